#pragma once
// The synthesiser: turns a recipe into 16-bit samples at SampleBuffer::RATE.
#include <cstdint>
#include <vector>

#include "engine/core/rng.h"
#include "game/core/sfx_recipes.h"

namespace zd::game {

// Noise layers draw from `rng`.
std::vector<std::int16_t> synthesise(const SfxRecipe& recipe, Pcg32& rng);

}  // namespace zd::game
