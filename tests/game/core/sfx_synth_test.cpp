/*
 * Turns sound recipes into 16-bit samples and measures the result against values worked out
 * independently. The early tests check one property at a time, such as length, period, envelope,
 * sweep, delay, clamping or filtering, mostly on small recipes built in place. A plain second
 * implementation, reference(), then checks whole tone recipes sample by sample. Noise depends on
 * the random generator, so it is tested only by its roughness and by repeating a seed.
 */
#include "game/core/sfx_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/sample_buffer.h"

namespace zd::game {
namespace {

constexpr double RATE = SampleBuffer::RATE;

// Each call seeds a new generator, so equal recipes and seeds give equal samples whatever ran
// before.
std::vector<std::int16_t> synth(const SfxRecipe& r, std::uint64_t seed = 1) {
    Pcg32 rng(seed);
    return synthesise(r, rng);
}

const SfxRecipe& recipe(std::string_view name) {
    for (const SfxRecipe& r : SFX_RECIPES)
        if (r.name == name) return r;
    // A fatal assertion needs a void function, so this records a failure and returns the fallback
    // to keep the reference valid.
    ADD_FAILURE() << "no recipe " << name;
    return SFX_FALLBACK;
}

// Mean samples per cycle of the rising zero crossings in [from, to).
double period(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) crossings.push_back(static_cast<double>(i));
    if (crossings.size() < 2) return 0.0;
    // N crossings enclose N - 1 cycles. Using only the first and last spreads the whole-sample
    // rounding over all of them; fewer than two crossings give 0.
    return (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
}

// The largest magnitude within the samples [from, from + width).
double peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t width) {
    double m = 0.0;
    for (std::size_t i = from; i < from + width && i < s.size(); ++i) m = std::max(m, std::abs(double(s[i])));
    return m;
}

TEST(SfxSynth, EveryRecipeHasTheWholeSamplesOfItsDuration) {
    for (const SfxRecipe& r : SFX_RECIPES)
        EXPECT_EQ(synth(r).size(), static_cast<std::size_t>(r.dur * RATE)) << r.name;
    // At 22050 samples a second, 2205 samples are 0.1 s and 35280 are 1.6 s.
    EXPECT_EQ(synth(SFX_FALLBACK).size(), 2205u);
    EXPECT_EQ(synth(recipe("win")).size(), 35280u);
}

TEST(SfxSynth, SteadyTonesHaveTheirPeriodAndDecay) {
    struct Case {
        const SfxRecipe* r;
        double hz, vol, dec;
    };
    const Case cases[] = {
        {&recipe("countdown"), 880, 0.3, 14}, {&recipe("ui_hover"), 1200, 0.08, 70},
        {&recipe("level_up"), 500, 0.25, 4},  // only its first step sounds before 0.1 s
        {&recipe("win"), 523, 0.25, 2.5},     // only its first step sounds before 0.15 s
        {&SFX_FALLBACK, 440, 0.2, 30},
    };
    for (const Case& c : cases) {
        const auto s = synth(*c.r);
        // Stopping at 0.09 s, or 1984 samples, stays ahead of the later steps of level_up and win,
        // which would change the period.
        const std::size_t span = std::min<std::size_t>(s.size(), static_cast<std::size_t>(0.09 * RATE));
        EXPECT_NEAR(period(s, 0, span), RATE / c.hz, RATE / c.hz * 0.01) << c.r->name;
        // The window must hold a full cycle, or the peak could be missed. At 440 Hz that is 50 + 2
        // samples.
        const auto cycle = static_cast<std::size_t>(RATE / c.hz) + 2;
        for (double t : {0.01, 0.03, 0.045}) {
            const auto i = static_cast<std::size_t>(t * RATE);
            if (i + cycle >= span) continue;
            // The fallback at 0.01 s gives 0.2 × e^-0.3 × 32000, about 4741. The true peak comes
            // slightly later in the window, hence the 3% allowance.
            const double want = c.vol * std::exp(-c.dec * t) * 32000.0;
            EXPECT_NEAR(peak(s, i, cycle), want, want * 0.03 + 2.0) << c.r->name << " at " << t;
        }
    }
}

TEST(SfxSynth, ASquareWaveFollowsItsEnvelopeExactly) {
    const SfxRecipe r{
        "test", 0.2, {SfxLayer{.t = Wave::Square, .f0 = 300, .f1 = 300, .vol = 0.5, .atk = 0.01, .dec = 10}}};
    const auto s = synth(r);
    for (std::size_t i = 1; i < s.size(); i += 37) {
        const double t = i / RATE;
        const double e = std::min(t / 0.01, 1.0) * std::exp(-10.0 * t);
        // A square wave is always +1 or -1, so its magnitude is the envelope itself. At 0.1 s that
        // is 0.5 × e^-1 × 32000, about 5886.
        EXPECT_EQ(std::abs(s[i]), static_cast<int>(0.5 * e * 32000.0)) << i;
    }
}

TEST(SfxSynth, SawAndTriangleRepeatAtTheirPeriod) {
    for (Wave w : {Wave::Saw, Wave::Tri}) {
        // 441 Hz is 50 samples a cycle; without decay every cycle is the same.
        const SfxRecipe r{
            "test", 0.1, {SfxLayer{.t = w, .f0 = 441, .f1 = 441, .vol = 0.5, .atk = 0.0005, .dec = 0}}};
        const auto s = synth(r);
        EXPECT_NEAR(period(s, 0, s.size()), 50.0, 0.05);
        // Sample 100 is well past the attack of 0.0005 s, about 11 samples, so neighbouring cycles
        // have equal height.
        for (std::size_t i = 100; i + 50 < s.size(); i += 13) EXPECT_NEAR(s[i + 50], s[i], 2) << i;
    }
}

TEST(SfxSynth, ASweepIsExponentialOverTheWholeDuration) {
    const SfxRecipe r{"test", 1.0, {SfxLayer{.f0 = 100, .f1 = 1000, .vol = 0.5, .dec = 0}}};
    const auto s = synth(r);
    // Halfway the frequency is the geometric mean of the ends.
    const auto mid = static_cast<std::size_t>(0.5 * RATE);
    // The expected value is about 316 Hz, where a linear sweep would be at 550 Hz. The 400 samples
    // around the middle hold five or six cycles to average.
    EXPECT_NEAR(RATE / period(s, mid - 200, mid + 200), std::sqrt(100.0 * 1000.0), 8.0);
}

TEST(SfxSynth, ADelayedLayerIsSilentUntilItStarts) {
    const SfxRecipe r{"test", 0.2, {SfxLayer{.f0 = 440, .f1 = 440, .vol = 0.5, .dec = 0, .delay = 0.05}}};
    const auto s = synth(r);
    const auto start = static_cast<std::size_t>(0.05 * RATE);
    for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(s[i], 0) << i;
    // The full level is 0.5 × 32000 = 16000, and 200 samples cover about four cycles at 440 Hz.
    EXPECT_GT(peak(s, start, 200), 10000.0);
}

TEST(SfxSynth, LoudMixesClampAt32000) {
    const SfxRecipe r{"test", 0.05, {SfxLayer{.f0 = 200, .f1 = 200, .vol = 3.0, .dec = 0}}};
    const auto s = synth(r);
    // Unclamped, the peak would be 96000, which does not fit in 16 bits.
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 32000);
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -32000);
}

TEST(SfxSynth, ALowPassSoftensNoise) {
    auto energy = [](const std::vector<std::int16_t>& s) {
        double e = 0.0;
        // Sums the steps between neighbouring samples. A low-pass shrinks these steps, so a
        // smaller sum means smoother noise.
        for (std::size_t i = 1; i < s.size(); ++i) e += std::abs(double(s[i]) - double(s[i - 1]));
        return e;
    };
    const SfxRecipe raw{"test", 0.1, {SfxLayer{.t = Wave::Noise, .vol = 0.5, .dec = 0}}};
    const SfxRecipe soft{"test", 0.1, {SfxLayer{.t = Wave::Noise, .vol = 0.5, .dec = 0, .lp = 0.1}}};
    EXPECT_LT(energy(synth(soft)), energy(synth(raw)) * 0.3);
}

// The recipe formula written out plainly, for tone layers only (noise has no fixed value).
std::vector<int> reference(const SfxRecipe& r) {
    const auto n = static_cast<std::size_t>(r.dur * RATE);
    std::vector<double> mix(n, 0.0);
    for (const SfxLayer& l : r.layers) {
        // A negative f1 means the pitch stays at f0.
        const double f1 = l.f1 < 0.0 ? l.f0 : l.f1;
        double phase = 0.0, state = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / RATE - l.delay;
            if (t < 0.0) continue;
            // Time counts from the layer's start but is divided by the whole duration, so a
            // delayed layer stops short of f1. The lower bound of 1 keeps zero frequencies out of
            // the division and the power.
            double f = l.f0 * std::pow(std::max(f1, 1.0) / std::max(l.f0, 1.0), t / r.dur);
            if (l.wob > 0.0) f *= 1.0 + 0.05 * std::sin(2.0 * M_PI * l.wob * t);
            // Phase is accumulated rather than computed as f × t, because the frequency changes
            // from sample to sample.
            phase += f / RATE;
            const double p = phase - std::floor(phase);
            double v = 0.0;
            switch (l.t) {
                case Wave::Sine:
                    v = std::sin(2.0 * M_PI * phase);
                    break;
                case Wave::Square:
                    v = p < 0.5 ? 1.0 : -1.0;
                    break;
                case Wave::Saw:
                    v = 2.0 * p - 1.0;
                    break;
                case Wave::Tri:
                    // Runs from 1 at p = 0 through 0 at p = 0.25 to -1 at p = 0.5, then back up.
                    v = std::abs(4.0 * p - 2.0) - 1.0;
                    break;
                case Wave::Noise:
                    ADD_FAILURE() << r.name << " has noise";
                    break;
            }
            // One-pole low-pass: with lp at 1 the state equals v, and smaller values make it lag.
            // It runs before the envelope is applied.
            state += (v - state) * l.lp;
            mix[i] += state * l.vol * std::min(t / std::max(l.atk, 0.0005), 1.0) * std::exp(-l.dec * t);
        }
    }
    std::vector<int> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<int>(std::clamp(mix[i], -1.0, 1.0) * 32000.0);
    return out;
}

TEST(SfxSynth, ToneRecipesMatchTheFormulaSampleBySample) {
    const SfxRecipe wobbly{
        "test",
        0.3,
        {SfxLayer{.t = Wave::Square, .f0 = 900, .f1 = 300, .vol = 0.15, .dec = 12, .lp = 0.5, .wob = 40}}};
    for (const SfxRecipe* r :
         {&recipe("kill"), &recipe("heal"), &recipe("storm_warn"), &recipe("lock_on"), &recipe("scope"),
          &recipe("decoy"), &recipe("bounty"), &recipe("lose"), &recipe("error"), &SFX_FALLBACK, &wobbly}) {
        const auto got = synth(*r);
        const auto want = reference(*r);
        ASSERT_EQ(got.size(), want.size()) << r->name;
        int worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
        // One unit of slack allows for a tiny floating-point difference that falls on either side
        // of a whole number when truncated.
        EXPECT_LE(worst, 1) << r->name;
    }
}

TEST(SfxSynth, NoiseComesFromTheGivenGenerator) {
    const SfxRecipe& r = recipe("explosion");
    EXPECT_EQ(synth(r, 7), synth(r, 7));
    EXPECT_NE(synth(r, 7), synth(r, 8));
}

}  // namespace
}  // namespace zd::game
