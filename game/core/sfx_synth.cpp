/*
 * Renders a recipe to 16-bit samples: each layer is added to one floating-point mix, which is
 * clamped only at the end, so layers may exceed full scale on the way.
 */
#include "game/core/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/sample_buffer.h"

namespace zd::game {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Only noise draws from `rng`, one number per sample, so the order of layers affects the result.
double wave_value(Wave w, double phase, Pcg32& rng) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(TWO_PI * phase);
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
        case Wave::Tri:
            return std::abs(4.0 * p - 2.0) - 1.0;
        case Wave::Noise:
            break;
    }
    return rng.range(-1.0, 1.0);
}

void add_layer(std::vector<double>& out, const SfxLayer& l, double dur, Pcg32& rng) {
    constexpr double rate = SampleBuffer::RATE;
    const double f1 = l.f1 < 0.0 ? l.f0 : l.f1;
    // The 1 Hz floors avoid a division by zero and a zero ratio. From 200 to 800 Hz the ratio is
    // 4, giving 400 Hz halfway.
    const double sweep = std::max(f1, 1.0) / std::max(l.f0, 1.0);
    const double atk = std::max(l.atk, 0.0005);
    double phase = 0.0, filtered = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate - l.delay;
        if (t < 0.0) continue;
        double f = l.f0 * std::pow(sweep, t / dur);
        if (l.wob > 0.0) f *= 1.0 + 0.05 * std::sin(TWO_PI * l.wob * t);
        // Summing the phase step by step keeps the wave continuous while its frequency changes.
        phase += f / rate;
        filtered += (wave_value(l.t, phase, rng) - filtered) * l.lp;
        // The rise from 0 avoids a click at the layer's start.
        const double envelope = std::min(t / atk, 1.0) * std::exp(-l.dec * t);
        out[i] += filtered * l.vol * envelope;
    }
}

}  // namespace

std::vector<std::int16_t> synthesise(const SfxRecipe& recipe, Pcg32& rng) {
    const auto n = static_cast<std::size_t>(std::max(0.0, recipe.dur * SampleBuffer::RATE));
    std::vector<double> mix(n, 0.0);
    for (const SfxLayer& layer : recipe.layers) add_layer(mix, layer, recipe.dur, rng);
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0, 1.0) * 32000.0);
    return samples;
}

}  // namespace zd::game
