#pragma once
// The island, built once per test binary and shared by every test that only reads it: the
// terrain (on the worker pool, 5 m cell) and its props, in a scene tree of their own.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/world/props.h"
#include "game/world/terrain.h"

namespace zd::game::testing {

struct Island {
    SceneTree tree;
    Terrain* terrain = nullptr;
    Props* props = nullptr;
    // The same island built first on the main thread, a frame at a time (then freed).
    std::uint64_t main_thread_hash = 0;
    std::vector<std::pair<float, std::string>> main_thread_reports;
    int main_thread_frames = 0;
};

// Built on first use: the main-thread island first, then the shared one on the worker pool, so
// the tree registry holds the shared island's bodies.
Island& island();
const Terrain& terrain();

// A hash of what every peer must build alike: heights, water levels, the map image and the
// tree list (blocks, kinds, transforms, colours).
std::uint64_t island_hash(const Terrain& t, const Props& p);

}  // namespace zd::game::testing
