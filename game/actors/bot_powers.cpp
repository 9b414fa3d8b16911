// What the bot does with the abilities it carries and the power cores it holds.
#include <glm/geometric.hpp>
#include <initializer_list>
#include <string_view>

#include "game/actors/bot.h"
#include "game/combat/ability.h"
#include "game/combat/power_flight.h"
#include "game/combat/power_speed.h"
#include "game/combat/power_strength.h"
#include "game/world/match.h"

namespace zd::game {

// Counts the successful uses, not the ids asked for. Abilities are tried in the order they are
// carried, whatever the order of ids, and try_use runs only once the id matches and the cooldown
// has run out.
int Bot::use_abilities(std::initializer_list<std::string_view> ids) {
    int used = 0;
    for (Ability* a : abilities)
        for (std::string_view id : ids)
            if (a->id == id && a->cooldown_left <= 0.0 && a->try_use()) ++used;
    return used;
}

bool Bot::low_with_shield() const {
    // Shield capacity counts half: with max_hp 100 and max_shield 100, health() is measured
    // against 150.
    return health() / (max_hp + 0.5 * max_shield) < LOW_POWER;
}

void Bot::use_powers(Match& m) {
    if (phase != Phase::GROUND) return;
    // A core that is charging or running holds the bot's hands.
    if (const Weapon* cur = current_weapon(); cur && !cur->can_switch_away()) return;
    const Node3D* t = target.get();
    // With no target the distance becomes huge, so a reach test cannot pass.
    const double d = t ? glm::length(t->global_position() - global_position()) : 1e9;
    const bool fleeing = state == BotState::flee_storm;
    for (int i = 1; i < HOTBAR; ++i) {
        // The cast gives null for an empty slot as well as for an item that is not a power core.
        const auto* core = dynamic_cast<const PowerCore*>(slot(i));
        if (!core || core->state != CoreState::ready) continue;
        bool wanted = false;
        if (dynamic_cast<const PowerStrength*>(core)) wanted = t && d < STRENGTH_REACH;
        if (dynamic_cast<const PowerSpeed*>(core)) wanted = fleeing || (t && health() < LOW_POWER * max_hp);
        // Fleeing is not enough for flight; the storm margin at the bot's position must already be
        // negative.
        if (dynamic_cast<const PowerFlight*>(core))
            wanted = fleeing && m.storm_margin(global_position()) < 0.0;
        if (!wanted) continue;
        select_slot(i);
        press_fire_ = PRESS_TIME;
    }
}

}  // namespace zd::game
