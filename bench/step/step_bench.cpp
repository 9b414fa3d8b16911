// A battle royale's fixed step without the game on top: 24 capsules walking on the built island
// (ground, trees, rocks), each steered by its own seeded generator, stepped headless for 600
// fixed steps (10 s of play). "simulation" has bare capsules; "posed" gives each a dressed body
// that poses as a drawn match would. Prints µs per fighter-step against the 7 µs budget of the
// whole match.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/character_body.h"
#include "game/actors/character.h"
#include "game/core/fx.h"
#include "game/world/props.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

constexpr int FIGHTERS = 24;
constexpr int STEPS = 600;

// A capsule that walks where its generator tells it: turns now and then, sprints, jumps.
class Walker : public physics::CharacterBody {
public:
    Walker(std::uint64_t seed, Character* body) : rng_(seed), body_(body) {
        set_capsule(0.36f, 1.78f, 0.89f);
        floor_max_angle = 52.0f * 3.14159265f / 180.0f;
        floor_snap_length = 0.55f;
        heading_ = static_cast<float>(rng_.range(0.0, 6.2831853));
    }
    void physics_process(double dt) override {
        if (rng_.next_u32() % 90 == 0) heading_ += static_cast<float>(rng_.range(-1.5, 1.5));
        const float speed = rng_.next_u32() % 4 == 0 ? 5.6f : 8.8f;
        glm::vec3 v = velocity;
        v.x = -std::sin(heading_) * speed;
        v.z = -std::cos(heading_) * speed;
        if (is_on_floor()) v.y = rng_.next_u32() % 120 == 0 ? 8.6f : std::max(v.y, -2.0f);
        else v.y = std::max(v.y - 24.0f * static_cast<float>(dt), -60.0f);
        velocity = v;
        move_and_slide(dt);
        if (body_) {
            body_->speed = speed;
            body_->grounded = is_on_floor();
            body_->vy = velocity.y;
            body_->sprint = speed > 6.0f;
            body_->aiming = rng_.next_u32() % 3 == 0;
            if (body_->pose.empty()) body_->pose = "rifle";
        }
    }

private:
    Pcg32 rng_;
    Character* body_;
    float heading_ = 0.0f;
};

struct Island {
    SceneTree tree;
    Terrain* terrain = nullptr;
    Island() {
        terrain = tree.root()->add<Terrain>();
        terrain->generate_now();
        tree.root()->add<Props>()->populate_now(*terrain);
    }
};

void run(benchmark::State& state, bool posed) {
    Fx fx;  // the trails' emitters
    std::int64_t fighter_steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Island island;
        island.tree.set_drawn(posed);
        std::vector<Walker*> walkers;
        for (int i = 0; i < FIGHTERS; ++i) {
            const float a = static_cast<float>(i) / FIGHTERS * 6.2831853f;
            const float x = std::cos(a) * 150.0f, z = std::sin(a) * 150.0f;
            auto w = std::make_unique<Walker>(1000 + i, nullptr);
            Walker* walker = w.get();
            if (posed) {
                auto c = std::make_unique<Character>();
                c->apply_look(default_look());
                w = std::make_unique<Walker>(1000 + i, c.get());
                walker = w.get();
                walker->add_child(std::move(c));
            }
            walker->set_position({x, island.terrain->height_at(x, z) + 0.05f, z});
            island.tree.root()->add_child(std::move(w));
            walkers.push_back(walker);
        }
        island.tree.step();  // the first step sizes every buffer
        state.ResumeTiming();
        for (int s = 0; s < STEPS; ++s) island.tree.step();
        fighter_steps += static_cast<std::int64_t>(STEPS) * FIGHTERS;
    }
    state.counters["us_per_fighter_step"] =
        benchmark::Counter(static_cast<double>(fighter_steps) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(fighter_steps) / FIGHTERS / 60.0,
                                                       benchmark::Counter::kIsRate);
}

void BM_TwentyFourWalkers_Simulation(benchmark::State& state) { run(state, false); }
void BM_TwentyFourWalkers_Posed(benchmark::State& state) { run(state, true); }
// The cost of what does not step: 10,000 idle 3D nodes (meshes, joints, props) under the root.
void BM_TenThousandIdleNodes(benchmark::State& state) {
    SceneTree tree;
    for (int i = 0; i < 10000; ++i) tree.root()->add<Node3D>();
    tree.step();
    for (auto _ : state) tree.step();
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TenThousandIdleNodes);

BENCHMARK(BM_TwentyFourWalkers_Simulation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TwentyFourWalkers_Posed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
