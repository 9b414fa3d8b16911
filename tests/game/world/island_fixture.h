#pragma once
// The island, built once per test binary and shared by every test that only reads it.
#include "game/world/terrain.h"

namespace zd::game::testing {

// Built on the worker pool at the default 5 m cell; never in a scene tree.
const Terrain& island();

}  // namespace zd::game::testing
