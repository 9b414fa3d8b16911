#pragma once
// The match's build step "Placing loot and objects...": the usable objects and fixtures at the
// places' spawn points, then the floor loot. Every peer runs it in the same order with the same
// seeds, so chests roll the same contents and every item gets the same id.
#include <vector>

#include "engine/core/rng.h"

namespace zd {
class Node;
}

namespace zd::game {

class Interactable;
class Loot;
class Pois;
class Terrain;

struct WorldPlacement {
    // Chests (each turned by a yaw from the match's generator), shrines, vending machines,
    // terminals, springs, launch pads and bounty boards, in that order, under parent. The usable
    // ones in the order made; each one's net_id is its index there.
    static std::vector<Interactable*> place_objects(Node* parent, Loot& loot, const Pois& pois, Pcg32& match_rng);
    // One floor item at each loot point; 6 + 4 × tier tries around each place (4 to 46 m out,
    // kept where the ground is above 0.5 m); 160 tries over the island (kept above 1 m). Spots
    // come from the match's generator, records from the loot generator. How many were spawned.
    static int scatter_floor_loot(Loot& loot, const Pois& pois, const Terrain& terrain, Pcg32& match_rng);
};

}  // namespace zd::game
