#pragma once
// The running match, the screen "match". It registers itself with the shell while it is in the
// scene, so every part can reach it through `match_ctx`.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "game/core/screen.h"
#include "game/world/built_piece.h"

namespace zd::game {

class Fighter;
class Loot;
class Pois;
class Storm;

class Match : public Node, public Screen {
public:
    Match();
    void enter_tree() override;
    void exit_tree() override;

    // The match registered with the shell, or null.
    static Match* running();

    // Clears what the last match left in the world's class-wide state: the breakable props'
    // ids and every break hook (props, built pieces, trees).
    static void reset_world_hooks();

    std::string mode;
    // The seed every peer shares; weapons draw their scatter from generators seeded by it.
    std::uint64_t seed = 0;
    // Every fighter of the match, living or dead, in the order they joined it.
    std::vector<Fighter*> fighters;
    Loot* loot = nullptr;
    Pois* pois = nullptr;
    Storm* storm = nullptr;
    BuildCells build_cells;

    // One fresh floor item tossed from 0.2 m above pos (a broken crate's).
    void spawn_loot_at(const glm::vec3& pos);

    // Joins a fighter to the match: it is listed in `fighters` and its death reaches the match.
    void register_fighter(Fighter& f);

private:
    void on_fighter_died(Fighter& victim, Fighter* killer);
};

}  // namespace zd::game
