// The fighters' share of a battle royale's fixed step: 24 fighters (each its own seeded
// wanderer: walking, sprinting, jumping, lifted now and then to skydive and glide down) over the
// built island with its trees and rocks, stepped headless for 3,600 fixed steps (a minute of
// play). Prints µs per fighter-step against the 7 µs budget of the whole match. The powered run
// gives every fighter a flight, speed or strength core that it starts again whenever it is
// ready, with the effects service there as on a server.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "game/actors/match_link.h"
#include "game/combat/power_core.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/props.h"
#include "game/world/terrain.h"
#include "support/thread_clock.h"
#include "support/wanderer.h"

namespace zd::game {
namespace {

constexpr int FIGHTERS = 24;
constexpr int STEPS = 3600;

struct Island : MatchLink {
    SceneTree tree;
    Terrain* ground = nullptr;
    Island() {
        ground = tree.root()->add<Terrain>();
        ground->generate_now();
        tree.root()->add<Props>()->populate_now(*ground);
    }
    const Terrain* terrain() const override { return ground; }
    const Fighter* local_player() const override { return nullptr; }
    void drop_items_of(Fighter&) override {}
    int net_id_of(const Fighter&) const override { return -1; }
};

void run_fighters(benchmark::State& state, bool powered) {
    Game game;  // the live rules, neutral
    if (powered) AudioServer::start(AudioServer::Output::Null);
    constexpr const char* CORES[] = {"core_flight", "core_speed", "core_strength"};
    std::int64_t fighter_steps = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Island island;
        game.match_link = &island;
        std::vector<PowerCore*> cores;
        if (powered) {
            island.tree.root()->add<Db>();
            island.tree.root()->add<Fx>();
            island.tree.root()->add<Sfx>();
        }
        std::vector<Fighter*> fighters;
        for (int i = 0; i < FIGHTERS; ++i) {
            auto* f = island.tree.root()->add<test::Wanderer>(7000 + i);
            const float x = -135.0f + 5.0f * static_cast<float>(i % 6),
                        z = 190.0f + 5.0f * static_cast<float>(i / 6);
            f->set_global_position({x, island.ground->height_at(x, z) + 0.05f, z});
            fighters.push_back(f);
            if (!powered) continue;
            std::unique_ptr<Weapon> w = WeaponFactory::create(CORES[i % 3], *f);
            cores.push_back(dynamic_cast<PowerCore*>(w.get()));
            f->set_slot(1, std::move(w));
            f->select_slot(1);
        }
        const auto restart_cores = [&] {
            for (std::size_t i = 0; i < cores.size(); ++i)
                if (cores[i]->state == CoreState::ready && fighters[i]->phase == Phase::GROUND &&
                    fighters[i]->power_mode.empty())
                    cores[i]->begin();
        };
        island.tree.step();  // the first step sizes every buffer
        state.ResumeTiming();
        const double t0 = test::thread_seconds();
        for (int s = 0; s < STEPS; ++s) {
            restart_cores();
            island.tree.step();
        }
        seconds += test::thread_seconds() - t0;
        fighter_steps += static_cast<std::int64_t>(STEPS) * FIGHTERS;
        game.match_link = nullptr;
    }
    const double us = seconds * 1e6 / static_cast<double>(fighter_steps);
    state.counters["us_per_fighter_step"] = us;
    std::printf("%s: %.2f us of CPU time per fighter-step (budget of the whole match: 7 us)\n",
                powered ? "powered fighters" : "fighters", us);
}

void BM_TwentyFourFighters(benchmark::State& state) {
    run_fighters(state, false);
}

void BM_TwentyFourPoweredFighters(benchmark::State& state) {
    run_fighters(state, true);
}

BENCHMARK(BM_TwentyFourFighters)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TwentyFourPoweredFighters)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
