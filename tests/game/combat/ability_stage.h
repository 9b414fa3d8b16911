#pragma once
// Fighters with catalogue abilities on the combat stage: each ability made by the factory and
// handed to its fighter, as a match equips a loadout.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat_stage.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"
#include "game/combat/ability_kinds.h"

namespace zd::game::test {

struct AbilityStage : CombatStage {
    // A fighter of the match standing on the floor at `at`.
    Fighter& standing(const glm::vec3& at = {0, 0, 0}, const std::string& name = "Fighter") {
        Fighter& f = fighter(at, name);
        steps(1);
        return f;
    }
    // The catalogue ability `id` made for `f` and added to it, raised to `level`.
    template <class A = Ability>
    A& give(Fighter& f, const std::string& id, int level = 1) {
        std::unique_ptr<Ability> made = Abilities::create(id, f);
        auto* typed = dynamic_cast<A*>(made.get());
        EXPECT_NE(typed, nullptr) << id;
        if (level > 1) made->apply_level(level);
        f.add_ability(std::move(made));
        return *typed;
    }
};

}  // namespace zd::game::test
