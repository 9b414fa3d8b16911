#pragma once
// Sound recipes: a duration and layers of oscillators or noise, each with its own envelope,
// sweep and filter. Every sound of the game is synthesised from one of these.
#include <array>
#include <string_view>
#include <vector>

namespace zd::game {

enum class Wave { Sine, Square, Saw, Tri, Noise };

struct SfxLayer {
    Wave t = Wave::Sine;
    double f0 = 440.0;  // Hz at the start of the sweep
    double f1 = -1.0;   // Hz at the end of the recipe's duration; below 0: the same as f0
    double vol = 0.5;
    double atk = 0.002;  // attack in seconds (at least 0.0005 when synthesised)
    double dec = 6.0;    // exponential decay rate per second
    double lp = 1.0;     // one-pole low-pass factor, 1 = unfiltered
    double delay = 0.0;  // seconds before the layer starts
    double wob = 0.0;    // vibrato rate in Hz, 0 = none

    constexpr SfxLayer lowpass(double f) const { return with(&SfxLayer::lp, f); }
    constexpr SfxLayer at(double seconds) const { return with(&SfxLayer::delay, seconds); }
    constexpr SfxLayer attack(double seconds) const { return with(&SfxLayer::atk, seconds); }
    constexpr SfxLayer vibrato(double hz) const { return with(&SfxLayer::wob, hz); }

private:
    constexpr SfxLayer with(double SfxLayer::*field, double v) const {
        SfxLayer l = *this;
        l.*field = v;
        return l;
    }
};

struct SfxRecipe {
    std::string_view name;
    double dur = 0.1;  // seconds
    std::vector<SfxLayer> layers;
};

inline constexpr std::size_t SFX_RECIPE_COUNT = 74;
// The named recipes, and the short beep for any other name.
extern const std::array<SfxRecipe, SFX_RECIPE_COUNT> SFX_RECIPES;
extern const SfxRecipe SFX_FALLBACK;

}  // namespace zd::game
