#pragma once
// The running match, the screen "match". It registers itself with the shell while it is in the
// scene, so every part can reach it through `match_ctx`.
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/node.h"
#include "game/core/screen.h"
#include "game/world/built_piece.h"

namespace zd::game {

class Loot;
class Pois;
class Storm;

class Match : public Node, public Screen {
public:
    Match();
    void enter_tree() override;
    void exit_tree() override;

    // Clears what the last match left in the world's class-wide state: the breakable props'
    // ids and every break hook (props, built pieces, trees).
    static void reset_world_hooks();

    std::string mode;
    Loot* loot = nullptr;
    Pois* pois = nullptr;
    Storm* storm = nullptr;
    BuildCells build_cells;

    // One fresh floor item tossed from 0.2 m above pos (a broken crate's).
    void spawn_loot_at(const glm::vec3& pos);
};

}  // namespace zd::game
