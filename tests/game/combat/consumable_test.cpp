// Heal and shield items: use times, caps, cancelling, rules that block them, and the stack.
#include <gtest/gtest.h>

#include "combat_stage.h"
#include "game/combat/consumable_weapon.h"

namespace zd::game {
namespace {

using test::CombatStage;

// CombatStage advances a sixtieth of a second per step: 60 steps of holding a bandage read as a
// progress of 1.0, so progress counts seconds.
constexpr int STEPS_PER_S = 60;

struct UseCase {
    const char* id;
    double hp, shield;
    double reload_time;
    int hold_steps;
    double hp_after, shield_after;
    // Also fixes how many item_used signals are expected. Each row starts from a stack of 2, so 1
    // left means one signal and 2 left means none.
    int stack_after;
};

TEST(Consumables, UseTimesCapsAndEffects) {
    for (const UseCase& c : {
             // Held for 4 s although a bandage takes 3, so the refusal cannot come from letting go
             // too early.
             UseCase{"bandage", 80, 0, 1.0, 4 * STEPS_PER_S, 80, 0, 2},      // above its cap of 75: no use
             UseCase{"bandage", 70, 0, 1.0, 3 * STEPS_PER_S, 75, 0, 1},      // up to 75 only
             UseCase{"bandage", 30, 0, 1.0, 3 * STEPS_PER_S - 2, 30, 0, 2},  // not held long enough
             UseCase{"medkit", 20, 0, 1.0, 6 * STEPS_PER_S, 95, 0, 1},
             UseCase{"medkit", 20, 0, 0.5, 3 * STEPS_PER_S, 95, 0, 1},  // reload_time halves the use
             UseCase{"shield_small", 100, 40, 1.0, 2 * STEPS_PER_S, 100, 50, 1},    // cap 50
             UseCase{"shield_potion", 100, 90, 1.0, 4 * STEPS_PER_S, 100, 100, 1},  // not 140
             UseCase{"shield_potion", 100, 100, 1.0, 4 * STEPS_PER_S, 100, 100, 2},
         }) {
        CombatStage s;
        s.set_rule(RuleKey::reload_time, c.reload_time);
        Fighter& f = s.fighter({0, 0, 0});
        auto& item = s.arm<ConsumableWeapon>(f, c.id, 4);
        item.stack = 2;
        f.hp = c.hp;
        f.shield = c.shield;
        std::vector<std::string> used;
        f.item_used.connect(s.fx, [&](const std::string& kind) { used.push_back(kind); });
        // A step with the trigger still up, so that hold_steps counts held steps alone.
        s.steps(1);
        f.intents.in_fire = true;
        s.steps(c.hold_steps);
        f.intents.in_fire = false;
        s.steps(1);
        EXPECT_NEAR(f.hp, c.hp_after, 1e-9) << c.id << " " << c.hp;
        EXPECT_NEAR(f.shield, c.shield_after, 1e-9) << c.id << " " << c.shield;
        EXPECT_EQ(item.stack, c.stack_after) << c.id;
        EXPECT_EQ(used.size(), static_cast<std::size_t>(2 - c.stack_after)) << c.id;
        // Holds for every row: a finished use starts over from zero, and an early release throws
        // away what was held, as with the bandage let go after 178 of its 180 steps.
        EXPECT_EQ(item.progress(), 0.0) << c.id;
    }
}

TEST(Consumables, ReleaseAndHurtCancel) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto& bandage = s.arm<ConsumableWeapon>(f, "bandage", 4);
    f.hp = 40;
    f.intents.in_fire = true;
    s.steps(60);
    EXPECT_NEAR(bandage.progress(), 1.0, 1e-9);
    f.take_damage(0.4, nullptr, {});
    s.steps(1);
    EXPECT_GT(bandage.progress(), 0.9);
    f.take_damage(0.6, nullptr, {});
    // Read with no step in between: the hit itself clears the progress, not the next tick.
    EXPECT_EQ(bandage.progress(), 0.0);
    s.steps(30);
    f.intents.in_fire = false;
    s.steps(1);
    EXPECT_EQ(bandage.progress(), 0.0);
    // 40 − 0.4 − 0.6 = 39: the two hits count, and no bandage was used up, since the 30 further
    // steps are far short of 3 s.
    EXPECT_NEAR(f.hp, 39.0, 1e-9);
}

TEST(Consumables, TechRulesBlock) {
    struct Case {
        const char* id;
        RuleKey flag;
        // no_heal_items stops shield items as well as bandages, while no_shield_items leaves the
        // medkit usable.
        bool blocked;
    };
    for (const Case& c :
         {Case{"shield_small", RuleKey::no_heal_items, true}, Case{"bandage", RuleKey::no_heal_items, true},
          Case{"shield_small", RuleKey::no_shield_items, true},
          Case{"medkit", RuleKey::no_shield_items, false}}) {
        CombatStage s;
        s.game.rules.set_flag(c.flag, true);
        Fighter& f = s.fighter({0, 0, 0});
        f.is_player = true;
        std::vector<std::string> banners;
        s.fx->banner.connect(s.fx, [&](const std::string& t, const std::string& sub, const Color&) {
            banners.push_back(t + "|" + sub);
        });
        s.arm<ConsumableWeapon>(f, c.id, 4);
        f.hp = 10;
        s.steps(1);
        f.intents.in_fire = true;
        // The medkit's 6 s is the longest use in the table, so any item that is not blocked has
        // time to finish.
        s.steps(6 * STEPS_PER_S + 1);
        // True when nothing was gained. The unblocked medkit raises hp above 10, which makes the
        // left side false, as its row expects.
        EXPECT_EQ(f.hp == 10 && f.shield == 0, c.blocked) << c.id;
        if (c.blocked) {
            ASSERT_EQ(banners.size(), 1u) << c.id;  // once, on the press
            EXPECT_EQ(banners[0], "BLOCKED|This item is disabled by a Tech rule");
            EXPECT_EQ(f.slot(4)->stack, 1) << "a blocked item keeps its stack";
        }
    }
}

TEST(Consumables, TheLastItemLeavesTheHotbar) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    // Gives the fighter something to fall back to when slot 5 empties.
    f.set_slot(0, WeaponFactory::create("pickaxe", f));
    auto& potion = s.arm<ConsumableWeapon>(f, "shield_potion", 5);
    int changes = 0;
    f.hotbar_changed.connect(s.fx, [&] { ++changes; });
    // The potion is destroyed during the steps below, after which the reference dangles. The weak
    // handle can still be asked whether the weapon lives.
    Weak<Weapon> handle = &potion;
    f.intents.in_fire = true;
    // One use of 4 s, with a single step to spare; arm gave a stack of 1, so this use empties it.
    s.steps(4 * STEPS_PER_S + 1);
    EXPECT_EQ(f.slot(5), nullptr);
    EXPECT_EQ(f.selected, 0);
    EXPECT_EQ(f.current_weapon()->item_id, "pickaxe");
    EXPECT_GE(changes, 2);
    EXPECT_FALSE(handle.get()) << "released at the frame's end";
    EXPECT_DOUBLE_EQ(f.shield, 50.0);
}

}  // namespace
}  // namespace zd::game
