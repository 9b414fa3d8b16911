/*
 * Checks the fixture's shared island, which carries the finished terrain and props together with
 * the hash, frame count and progress reports of a main-thread build. Tests that need another cell
 * size or an unfinished build make their own Terrain, and connect to its progress before
 * generating. The others compare the map image and the water meshes with fixed values or with the
 * height, water and color data of the same terrain. They only read the shared island, so they do
 * not depend on the order they run in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/mesh_instance.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

using testing::island;
using testing::island_hash;

// Pinned: the island is the same on every run and every machine.
constexpr std::uint64_t ISLAND_HASH = 1749163499501938397ull;

TEST(TerrainBuild, WorkersAndTheMainThreadBuildTheSameIslandEveryRun) {
    const auto& is = island();
    const std::uint64_t workers = island_hash(*is.terrain, *is.props);
    EXPECT_EQ(is.main_thread_hash, workers);
    // The comparison above catches a result that depends on threading, this one a changed island.
    // A wanted change to the terrain or the props alters both hashes alike, and ISLAND_HASH then
    // has to be replaced.
    EXPECT_EQ(workers, ISLAND_HASH);
}

TEST(TerrainBuild, ProgressReportsInOrderOverFrames) {
    const auto& is = island();
    // Rows in 16-job slices, chunks in 8-job slices, a frame every 32 chunks, every 8 columns
    // of the scatter.
    EXPECT_GE(is.main_thread_frames, 321 / 16 + 256 / 8 + 8 + 137 / 8);
    const auto& reports = is.main_thread_reports;
    // Three stage starts, one report for every 32 of the 256 chunks, and the end: 3 + 8 + 1 = 12.
    ASSERT_EQ(reports.size(), 12u);
    EXPECT_EQ(reports[0], std::make_pair(0.0f, std::string("Shaping the island...")));
    EXPECT_EQ(reports[1], std::make_pair(0.3f, std::string("Painting biomes...")));
    EXPECT_EQ(reports[2], std::make_pair(0.6f, std::string("Building terrain meshes...")));
    for (int k = 0; k < 8; ++k) {
        // Chunks count from 0, so report k comes with chunk 32k + 31: k = 0 gives 0.6 + 0.2 * 31 /
        // 256 = 0.624, and k = 7 gives 0.799.
        EXPECT_FLOAT_EQ(reports[3 + k].first, 0.6f + 0.2f * (32 * k + 31) / 256.0f);
        EXPECT_EQ(reports[3 + k].second, "Building terrain meshes...");
    }
    EXPECT_NEAR(reports[10].first, 0.799f, 1e-3f);
    EXPECT_EQ(reports[11], std::make_pair(0.85f, std::string("Terrain ready")));
}

TEST(TerrainBuild, CoarseCellBuildsFewerChunks) {
    Terrain t;
    t.configure(8.0);
    std::vector<float> fractions;
    t.progress.connect(&t, [&](float f, const std::string&) { fractions.push_back(f); });
    t.generate_now(Terrain::Jobs::Workers);
    // 1600 m in cells of 8 m are 200 cells and 201 vertices a side. The map has one pixel for two
    // cells, and chunks of 20 cells make 10 * 10 of them.
    EXPECT_EQ(t.heights.size(), 201u * 201u);
    EXPECT_EQ(t.map_image.width, 100);
    int chunks = 0;
    for (const auto& c : t.children())
        if (c->name().rfind("Chunk", 0) == 0) ++chunks;
    EXPECT_EQ(chunks, 100);
    EXPECT_EQ(fractions.size(), 3u + 3u + 1u);  // 100 chunks report 3 times
}

TEST(TerrainBuild, ATerrainFreedWhileBuildingWaitsForItsJobs) {
    for (auto jobs : {Terrain::Jobs::Workers, Terrain::Jobs::MainThread}) {
        auto t = std::make_unique<Terrain>();
        t->generate(jobs);
        EXPECT_FALSE(t->is_built());
        // Nothing is compared after this: the destructor has to wait for jobs that may still use
        // the terrain, and a failure would show as a crash or a hang.
        t.reset();
    }
}

TEST(TerrainBuild, MapImageShowsWaterAndLand) {
    const Terrain& t = *island().terrain;
    auto px = [&](float x, float z) {
        // The square starts at -800 and a pixel covers two cells, 10 m: x = 625 gives 1425 / 10,
        // so column 142.
        const int ix = static_cast<int>((x + 800.0f) / (2 * t.CELL)),
                  iz = static_cast<int>((z + 800.0f) / (2 * t.CELL));
        const auto* p = t.map_image.pixel(ix, iz);
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Deep sea in a corner: the darkest sea blue.
    EXPECT_EQ(px(-790, -790), glm::ivec3(20, 51, 97));
    // A lake shows the lake blue; the plains are green; the crater is dark.
    EXPECT_EQ(px(t.lakes()[0].pos.x, t.lakes()[0].pos.y), glm::ivec3(51, 115, 168));
    const glm::ivec3 plains = px(-30, 70);
    EXPECT_GT(plains.y, plains.x);
    EXPECT_GT(plains.y, plains.z);
    const glm::ivec3 crater = px(625, 35);
    EXPECT_LT(crater.x + crater.y + crater.z, 150);
}

TEST(TerrainBuild, WaterSurfaces) {
    const Terrain& t = *island().terrain;
    ASSERT_NE(t.water, nullptr);
    EXPECT_EQ(t.water->name(), "Sea");
    auto* sea = dynamic_cast<MeshInstance3D*>(t.water);
    ASSERT_NE(sea, nullptr);
    EXPECT_FALSE(sea->cast_shadow);
    EXPECT_NEAR(sea->mesh->aabb().size().x, 6000.0f, 1e-2f);
    EXPECT_NEAR(sea->mesh->aabb().min.y, -0.05f, 1e-5f);
    auto* mat = dynamic_cast<ShaderMaterial*>(sea->material.get());
    ASSERT_NE(mat, nullptr);
    EXPECT_FALSE(mat->shader()->broken());
    EXPECT_EQ(mat->cull, CullMode::None);  // drawn from both faces
    EXPECT_TRUE(mat->is_transparent());
    ASSERT_TRUE(mat->param("flow"));
    EXPECT_EQ(std::get<float>(*mat->param("flow")), 0.0f);
    int lakes = 0, rivers = 0;
    for (const auto& c : t.children()) {
        auto* mi = dynamic_cast<MeshInstance3D*>(c.get());
        if (!mi) continue;
        if (mi->name().rfind("Lake", 0) == 0) {
            ++lakes;
            EXPECT_EQ(mi->mesh->index_count(), 56u * 3u);
            for (const auto& n : mi->mesh->data().normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
        }
        if (mi->name().rfind("River", 0) == 0) {
            ++rivers;
            EXPECT_EQ(std::get<float>(*dynamic_cast<ShaderMaterial*>(mi->material.get())->param("flow")),
                      1.0f);
            // A river descends, so its normals may lean, here by up to about 26 degrees, while
            // those of a lake point straight up.
            for (const auto& n : mi->mesh->data().normals) EXPECT_GT(n.y, 0.9f);
        }
    }
    EXPECT_EQ(lakes, 4);
    EXPECT_EQ(rivers, 2);
}

}  // namespace
}  // namespace zd::game

namespace zd::game {
namespace {

// The map's water colours, at vertices the island really has: river water stored over the
// sea floor shows the sea; ground just under a lake or river surface keeps its own colour.
TEST(TerrainBuild, MapPixelsOfWaterEdges) {
    const Terrain& t = *island().terrain;
    auto pixel = [&](int xi, int zi) {
        // Pixel i shows vertex 2i, which is why the loops below visit even vertices only.
        const auto* p = t.map_image.pixel(xi / 2, zi / 2);
        return glm::ivec3(p[0], p[1], p[2]);
    };
    auto bytes = [](const glm::vec3& c) {
        return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    int sea = 0, shallow = 0;
    for (int zi = 0; zi < t.N; zi += 2) {
        for (int xi = 0; xi < t.N; xi += 2) {
            const float h = t.heights[zi * t.V + xi], wl = t.water_levels[zi * t.V + xi];
            if (wl <= Terrain::NO_WATER + 1.0f) continue;
            if (h < -0.1f) {
                // The blue darkens down to a depth of 10 m and then stays: at 5 m f is 0.5 and the
                // color (0.12, 0.27, 0.465). The stored water level plays no part in it.
                const float f = std::clamp(-h / 10.0f, 0.0f, 1.0f);
                const glm::vec3 blue = glm::vec3(0.16f, 0.34f, 0.55f) +
                                       (glm::vec3(0.08f, 0.2f, 0.38f) - glm::vec3(0.16f, 0.34f, 0.55f)) * f;
                EXPECT_EQ(pixel(xi, zi), bytes(blue)) << xi << "," << zi;
                ++sea;
            } else if (h < wl && h >= wl - 0.1f) {
                const int cx = xi / Terrain::CHUNK, cz = zi / Terrain::CHUNK;
                const ChunkArrays c = t.chunk_arrays(cz * t.CHUNKS + cx);
                // A chunk's rows hold 21 vertices. Vertex (146, 100) falls in chunk column 7, row
                // 5, at k = 0 * 21 + 6 = 6. A vertex on a shared edge is looked up in the later
                // chunk, which holds the same color for it.
                const int k = (zi - cz * Terrain::CHUNK) * 21 + (xi - cx * Terrain::CHUNK);
                EXPECT_EQ(pixel(xi, zi), bytes(c.colors[k])) << xi << "," << zi;
                ++shallow;
            }
        }
    }
    // Without these counts the test would also pass if the loops had found no such vertex to
    // compare.
    EXPECT_GT(sea, 0);
    EXPECT_GT(shallow, 0);
}

}  // namespace
}  // namespace zd::game
