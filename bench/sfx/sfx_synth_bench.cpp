// Synthesises every sound recipe once per iteration: the main-thread cost of hearing each sound
// of the game for the first time.
#include <benchmark/benchmark.h>

#include "game/core/sfx_synth.h"

namespace {

void BM_SynthesiseEveryRecipe(benchmark::State& state) {
    zd::Pcg32 rng(1);
    std::size_t samples = 0;
    for (auto _ : state) {
        for (const zd::game::SfxRecipe& r : zd::game::SFX_RECIPES) {
            auto s = zd::game::synthesise(r, rng);
            samples += s.size();
            benchmark::DoNotOptimize(s.data());
        }
    }
    state.counters["samples_per_s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseEveryRecipe)->Unit(benchmark::kMillisecond);

void BM_SynthesiseLongest(benchmark::State& state) {
    zd::Pcg32 rng(1);
    const zd::game::SfxRecipe* win = nullptr;
    for (const auto& r : zd::game::SFX_RECIPES)
        if (r.name == "win") win = &r;
    for (auto _ : state) benchmark::DoNotOptimize(zd::game::synthesise(*win, rng).data());
}
BENCHMARK(BM_SynthesiseLongest)->Unit(benchmark::kMicrosecond);

}  // namespace
