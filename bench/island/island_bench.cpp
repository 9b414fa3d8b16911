// Terrain build time on the worker pool and on one thread, 10,000 ray queries and 1,000
// move-and-slide steps on the built island (ground, trees and rocks, the places' houses), in
// the open and among the houses of a place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <thread>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/character_body.h"
#include "engine/physics/world.h"
#include "game/world/pois.h"
#include "game/world/props.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

void BM_TerrainBuild(benchmark::State& state) {
    const auto jobs = state.range(0) ? Terrain::Jobs::Workers : Terrain::Jobs::MainThread;
    for (auto _ : state) {
        Terrain t;
        t.generate_now(jobs);
        benchmark::DoNotOptimize(t.heights.data());
    }
    state.SetLabel(jobs == Terrain::Jobs::Workers
                       ? "workers: " + std::to_string(JobPool::shared().workers()) + " threads"
                       : "one thread");
}
BENCHMARK(BM_TerrainBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The island in a scene tree: its collider, the tree bodies and the places in the physics world.
struct World {
    SceneTree tree;
    Terrain* terrain = nullptr;
    Pois* pois = nullptr;
    World() {
        terrain = tree.root()->add<Terrain>();
        terrain->generate_now();
        tree.root()->add<Props>()->populate_now(*terrain);
        pois = tree.root()->add<Pois>();
        pois->build_now(*terrain);
    }
};

World& world() {
    static World w;
    return w;
}

// Seconds per call, printed with its unit prefix (1.2us).
benchmark::Counter per_call(const benchmark::State& state, int calls_per_iteration) {
    return benchmark::Counter(static_cast<double>(calls_per_iteration) * state.iterations(),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Rays10k(benchmark::State& state) {
    World& w = world();
    auto& phys = physics::World::of(w.tree);
    Pcg32 rng(7);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const float x = static_cast<float>(rng.range(-700, 700)),
                        z = static_cast<float>(rng.range(-700, 700));
            const float h = w.terrain->height_at(x, z);
            // Half straight down, half level shots 80 m long at chest height.
            glm::vec3 from(x, h + 1.4f, z), to(x, h - 5.0f, z);
            if (i & 1) {
                const float a = static_cast<float>(rng.range(0, 6.2831853));
                to = from + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 80.0f;
            }
            hits += phys.ray(from, to, physics::Query{3}).hit;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = hits / (10000.0 * state.iterations());
    state.counters["per_ray"] = per_call(state, 10000);
}
BENCHMARK(BM_Rays10k)->Unit(benchmark::kMillisecond);

// A fighter's capsule run round a circle 37 m across from `start`, driven like the fighters'.
void run_circles(benchmark::State& state, const glm::vec3& start) {
    World& w = world();
    auto* body = w.tree.root()->add<physics::CharacterBody>();
    body->set_capsule(0.36f, 1.78f, 0.89f);
    body->floor_max_angle = 52.0f * 3.14159265f / 180.0f;
    body->floor_snap_length = 0.55f;
    for (auto _ : state) {
        body->set_position(start);
        for (int i = 0; i < 1000; ++i) {
            const float a = i * 0.004f;
            glm::vec3 v = body->velocity;
            v.x = std::cos(a) * 8.8f;
            v.z = std::sin(a) * 8.8f;
            v.y = body->is_on_floor() ? std::max(v.y, -2.0f) : std::max(v.y - 24.0f / 60.0f, -60.0f);
            body->velocity = v;
            body->move_and_slide(1.0 / 60.0);
        }
    }
    state.counters["per_move"] = per_call(state, 1000);
    body->queue_free();
    w.tree.step();
}

void BM_MoveAndSlide1000(benchmark::State& state) {
    const Terrain& t = *world().terrain;
    run_circles(state, {-120.0f, t.height_at(-120.0f, 200.0f) + 0.05f, 200.0f});
}
BENCHMARK(BM_MoveAndSlide1000)->Unit(benchmark::kMillisecond);

// From the floor of a place's first house, out through its walls and among the others.
void BM_MoveAndSlideAmongHouses1000(benchmark::State& state) {
    run_circles(state, world().pois->houses.front() + glm::vec3(0.0f, 0.05f, 0.0f));
}
BENCHMARK(BM_MoveAndSlideAmongHouses1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
