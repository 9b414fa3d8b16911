#pragma once
// Fills the HUD's per-frame state from the live match: the player's vitals, hotbar, held item
// and gadgets, the storm, the fighters for the markers, the scoreboard and the maps. Objects
// remembered from one frame to the next (a lock target, the spectated fighter) are resolved
// through their ids, so one that is gone shows nothing.
#include <vector>

#include "engine/core/record.h"
#include "game/ui/hud_state.h"

namespace zd {
class Camera3D;
}

namespace zd::game {

class Fighter;
class Match;
class Weapon;

// The most code points of a peer's name the HUD shows.
inline constexpr std::size_t HUD_NAME_CHARS = 20;

// The held item's HudInfo record, every key read with its default. The evolution level is held
// to 1..6 (the record may come from the network); the lock target is named, or null once it
// is gone.
HudWeapon read_hud_info(const Record& info);
// The hotbar box of one carried item.
HudSlot read_slot(const Weapon& w);

// The local player's fighter of the match, or null.
Fighter* hud_player(const Match& m);

struct HudGatherInput {
    const Match* match = nullptr;
    const Fighter* player = nullptr;
    const Camera3D* camera = nullptr;  // the player's view; null: nothing world-anchored
    float w = 1280.0f, h = 720.0f;
    double sim_time = 0.0;  // the simulation's seconds, which reveals count in
    double now = 0.0;       // the monotonic clock, seconds
    const std::vector<HudTech>* techs = nullptr;
};

void gather_hud_state(const HudGatherInput& in, HudState& out);

}  // namespace zd::game
