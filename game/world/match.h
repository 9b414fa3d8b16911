#pragma once
// The running match, the screen "match". It registers itself with the shell while it is in the
// scene, so every part can reach it through `match_ctx`.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "game/core/screen.h"
#include "game/world/built_piece.h"

namespace zd::game {

class Fighter;
class Loot;
class Pois;
class Storm;
class Terrain;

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
    Terrain* terrain = nullptr;
    Loot* loot = nullptr;
    Pois* pois = nullptr;
    Storm* storm = nullptr;
    BuildCells build_cells;
    // The match generator: its draws run in one fixed order on the server (or offline).
    Pcg32 rng;

    // Where bots go (match_queries.cpp). The next circle is the one the storm heads for (during
    // the calm, the current one).
    // Metres inside the safe circle, negative outside; 999 without a storm or in capture the flag.
    double storm_margin(const glm::vec3& p) const;
    // The next circle's centre, or the point 0.4 of its radius from the centre toward p when p
    // lies beyond 0.6 of the radius; on the ground. Without a storm, p on the ground.
    glm::vec3 storm_safe_point(const glm::vec3& p) const;
    // A uniform point within 0.8 of the next radius, kept within 0.9 of the play radius, on the
    // ground; without a storm, the origin.
    glm::vec3 random_point_in_safe_zone();
    // A place's centre plus up to 30 m in x and z, at the centre's height; without places, a
    // point of the safe zone.
    glm::vec3 random_loot_spot();

    // One fresh floor item tossed from 0.2 m above pos (a broken crate's).
    void spawn_loot_at(const glm::vec3& pos);

    // Joins a fighter to the match: it is listed in `fighters` and its death reaches the match.
    void register_fighter(Fighter& f);

private:
    void on_fighter_died(Fighter& victim, Fighter* killer);
};

}  // namespace zd::game
