#pragma once
// The screen table: the twelve screen names and how to make each. A screen whose part of the
// game is not there yet has no maker and counts as not available.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/node.h"

namespace zd::game {

struct SceneEntry {
    std::string_view name;
    std::string_view module;  // where the screen lives in the source tree
    std::function<std::unique_ptr<Node>()> make;  // empty: not available
};

const std::array<SceneEntry, 12>& scenes();
// The entry of that name, or null when the table has no such name.
const SceneEntry* find_scene(std::string_view name);

}  // namespace zd::game
