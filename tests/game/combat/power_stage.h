#pragma once
// Fighters with power cores on the combat stage, and the presses that drive the cores.
#include <string>

#include "combat_stage.h"
#include "game/combat/power_core.h"

namespace zd::game::test {

inline constexpr double DT = 1.0 / 60.0;

// Whole steps that cover `seconds` of simulated time.
inline int steps_for(double seconds) {
    return static_cast<int>(seconds / DT + 0.5);
}

struct PowerStage : CombatStage {
    // A fighter at `at` holding the catalogue core `id` in slot 1, selected.
    template <class C = PowerCore>
    C& powered(Fighter& f, const std::string& id, bool single_use = false) {
        C& c = arm<C>(f, id, 1);
        c.single_use = single_use;
        return c;
    }
    // Holds fire for one step, then lets go for one.
    void tap_fire(Fighter& f) {
        f.intents.in_fire = true;
        steps(1);
        f.intents.in_fire = false;
        steps(1);
    }
    void tap_reload(Fighter& f) {
        f.intents.want_reload = true;
        steps(1);
    }
    // Presses fire and steps until the core is active; the steps taken after the press.
    int activate(Fighter& f, PowerCore& c) {
        f.intents.in_fire = true;
        steps(1);
        f.intents.in_fire = false;
        return steps_until([&] { return c.state == CoreState::active; });
    }
};

}  // namespace zd::game::test
