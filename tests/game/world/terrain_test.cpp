#include <chrono>

#include <gtest/gtest.h>

#include "island_fixture.h"

namespace zd::game {
namespace {

using testing::island;

TEST(Terrain, BuildsTheGrids) {
    const auto t0 = std::chrono::steady_clock::now();
    const Terrain& t = island();
    printf("build %lld ms\n", (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    EXPECT_EQ(t.heights.size(), 321u * 321u);
    EXPECT_EQ(t.map_image.width, 160);
    for (const auto& p : WorldData::POIS) printf("%s h=%.2f biome=%d\n", std::string(p.id).c_str(), t.height_at(p.pos.x, p.pos.y), t.biome_at(p.pos.x, p.pos.y));
    for (const auto& l : t.lakes()) printf("lake level %.2f\n", l.level);
    for (const auto& r : t.rivers()) printf("river pts %zu first %.2f last %.2f\n", r.pts.size(), r.levels.front(), r.levels.back());
}

}  // namespace
}  // namespace zd::game
namespace zd::game { TEST(Terrain, DumpMap) { write_png("/tmp/island_map.png", testing::island().map_image); } }
