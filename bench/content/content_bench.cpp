// Building the island's content a slice per frame, as a loading screen sees it: the longest
// slice (one place, or the camps, or the chests and floor loot) against a 60 Hz frame; and the
// fixed-step cost of the storm, the floor items and the fixtures once everything stands.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "game/core/db.h"
#include "game/world/chest.h"
#include "game/world/destructible.h"
#include "game/world/loot.h"
#include "game/world/pois.h"
#include "game/world/props.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "game/world/world_objects.h"

namespace zd::game {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Island {
    SceneTree tree;
    Terrain* terrain = nullptr;
    Island() {
        tree.root()->add<Db>();
        terrain = tree.root()->add<Terrain>();
        terrain->generate_now();
        tree.root()->add<Props>()->populate_now(*terrain);
    }
};

Island& island() {
    static Island is;
    return is;
}

// One content build: the places a frame at a time, then the objects and floor loot in one
// slice. The longest slice, in milliseconds.
double build_content(Island& is, Loot*& loot_out) {
    Destructible::reset_ids();
    auto* pois = is.tree.root()->add<Pois>();
    pois->build(*is.terrain);
    double longest = 0.0;
    while (!pois->is_built()) {
        const auto t0 = Clock::now();
        is.tree.step();
        longest = std::max(longest, ms_since(t0));
    }
    const auto t0 = Clock::now();
    auto* loot = is.tree.root()->add<Loot>();
    loot->rng.seed(1234 + 17);
    loot->terrain = is.terrain;
    Pcg32 yaw(1234);
    for (const glm::vec3& p : pois->spawns.chest)
        is.tree.root()->add<Chest>()->setup(*loot, p, static_cast<float>(yaw.randf() * 6.283));
    for (const glm::vec3& p : pois->spawns.shrine) is.tree.root()->add<WorldObjects::Shrine>()->setup(*loot, p);
    for (const glm::vec3& p : pois->spawns.spring) is.tree.root()->add<WorldObjects::Spring>()->setup(p);
    for (const PadSpawn& p : pois->spawns.pad)
        is.tree.root()->add<WorldObjects::LaunchPad>()->setup(p.pos, p.vel, p.color);
    for (const glm::vec3& p : pois->spawns.loot) loot->spawn(loot->rolls().floor_data(0.0), p);
    is.tree.step();
    longest = std::max(longest, ms_since(t0));
    loot_out = loot;
    return longest;
}

void BM_ContentBuildLongestSlice(benchmark::State& state) {
    Island& is = island();
    double worst = 0.0;
    for (auto _ : state) {
        Loot* loot = nullptr;
        worst = std::max(worst, build_content(is, loot));
        state.PauseTiming();
        for (std::size_t i = is.tree.root()->child_count(); i-- > 3;) is.tree.root()->child(i)->queue_free();
        is.tree.step();
        state.ResumeTiming();
    }
    state.counters["longest_slice_ms"] = worst;
    std::printf("longest main-thread slice of the content build: %.2f ms (a frame is 16.7 ms)\n", worst);
}
BENCHMARK(BM_ContentBuildLongestSlice)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentStep(benchmark::State& state) {
    Island& is = island();
    Loot* loot = nullptr;
    build_content(is, loot);
    auto* storm = is.tree.root()->add<Storm>();
    storm->setup(false, 3);
    for (auto _ : state) {
        storm->tick(1.0 / 60.0);
        is.tree.step();
    }
    state.SetLabel(std::to_string(loot->count()) + " floor items");
}
BENCHMARK(BM_ContentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
