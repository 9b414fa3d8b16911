// A minute of a battle royale of bots: 24 bots on the real island with its chests, floor loot
// and storm, stepped headless for 3,600 fixed steps with everything a step holds (the storm,
// loot, bots' decisions and actions, movement, weapons). Prints µs per fighter-step against
// the 7 µs budget of the whole match.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "support/bot_match.h"
#include "support/thread_clock.h"

namespace zd::game {
namespace {

constexpr int FIGHTERS = 24;
constexpr int STEPS = 3600;

void BM_TwentyFourBots(benchmark::State& state) {
    std::int64_t fighter_steps = 0;
    double seconds = 0.0;
    int alive = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::BotMatch m(FIGHTERS, 77);
        m.tree.step();  // the first step sizes every buffer
        state.ResumeTiming();
        const double t0 = test::thread_seconds();
        for (int s = 0; s < STEPS; ++s) m.tree.step();
        seconds += test::thread_seconds() - t0;
        fighter_steps += static_cast<std::int64_t>(STEPS) * FIGHTERS;
        alive = m.alive();
    }
    const double us = seconds * 1e6 / static_cast<double>(fighter_steps);
    state.counters["us_per_fighter_step"] = us;
    state.counters["alive_after"] = alive;
    std::printf("bots: %.2f us of CPU time per fighter-step (budget of the whole match: 7 us)\n", us);
}

BENCHMARK(BM_TwentyFourBots)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
