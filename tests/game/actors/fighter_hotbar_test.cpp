// The hotbar: filling slots, gadgets, selection and its refusals, cycling, dropping, and what
// the weapons and abilities receive each step.
#include <gtest/gtest.h>

#include "fighter_stage.h"

namespace zd::game {
namespace {

using test::LogAbility;
using test::LogWeapon;
using test::Stage;

// Fighters get weapons that write selection and deselection into a log, and the tests compare that
// log, the slots and the count of hotbar changes after each call. Ownership enters through
// unique_ptr and comes back only from a drop or a refused gift, while plain pointers serve for
// looking at weapons the fighter holds. The slot tests run without steps, since those calls act at
// once. Input, by contrast, reaches weapons and abilities only when the stage steps.
std::unique_ptr<Weapon> weapon(const std::string& id, std::vector<std::string>* log = nullptr) {
    return std::make_unique<LogWeapon>(id, log);
}

// Each slot gives the first letter of its weapon's id or a dot when empty, so ".x..abc" reads as
// seven slots from 0 to 6.
std::string ids(const Fighter& f) {
    std::string out;
    for (const Weapon* w : f.slots) out += w ? w->item_id.substr(0, 1) : std::string(".");
    return out;
}

TEST(FighterHotbar, GiveWeaponFillsTheFirstFreeSlotFromItsStart) {
    Stage s;
    Fighter& f = s.add();
    int changes = 0;
    f.hotbar_changed.connect(&f, [&] { ++changes; });
    for (const char* id : {"a", "b", "c"}) {
        auto w = weapon(id);
        EXPECT_TRUE(f.give_weapon(w));
        // A successful gift empties the caller's pointer, which shows that ownership has moved.
        EXPECT_EQ(w, nullptr);
    }
    // The search starts at slot 4 by default, so three weapons fill the loot slots although 0 to 3
    // are free.
    EXPECT_EQ(ids(f), "....abc");
    EXPECT_EQ(f.first_free_loot_slot(), -1);
    auto extra = weapon("x");
    EXPECT_FALSE(f.give_weapon(extra)) << "a full hotbar keeps nothing";
    ASSERT_NE(extra, nullptr) << "the weapon stays with the caller";
    // An explicit start of 1 lets the search use a slot ahead of the loot range.
    EXPECT_TRUE(f.give_weapon(extra, 1));
    EXPECT_EQ(ids(f), ".x..abc");
    // Three gifts and the one with a start make four; the refused gift announces nothing.
    EXPECT_EQ(changes, 4);

    auto gadget = weapon("g");
    // A passive weapon goes to the gadgets, so it is accepted even while the loot slots are full.
    gadget->passive = true;
    EXPECT_TRUE(f.give_weapon(gadget));
    EXPECT_EQ(f.gadgets.size(), 1u);
    EXPECT_EQ(ids(f), ".x..abc");
    EXPECT_EQ(changes, 5);
}

TEST(FighterHotbar, SelectSlotRefusals) {
    Stage s;
    Fighter& f = s.add();
    f.set_slot(0, weapon("p", &s.log));
    f.set_slot(3, weapon("q", &s.log));
    EXPECT_TRUE(f.slots[0]->is_selected()) << "a weapon put into the selected slot is selected";
    int changes = 0;
    f.hotbar_changed.connect(&f, [&] { ++changes; });
    f.select_slot(5);
    EXPECT_EQ(f.selected, 0) << "an empty slot is refused";
    f.select_slot(0);
    EXPECT_EQ(changes, 0) << "the selected slot again changes nothing";
    static_cast<LogWeapon*>(f.slots[0])->locked = true;
    f.select_slot(3);
    EXPECT_EQ(f.selected, 0) << "a weapon that locks switching keeps the hand";
    static_cast<LogWeapon*>(f.slots[0])->locked = false;
    f.select_slot(3);
    EXPECT_EQ(f.selected, 3);
    EXPECT_EQ(changes, 1);
    f.select_slot(-4);
    EXPECT_EQ(f.selected, 0) << "indices are clamped";
    // 99 is clamped to 6, and that empty slot is then refused like any other.
    f.select_slot(99);
    EXPECT_EQ(f.selected, 0) << "slot 6 is empty";
    // Refused selections leave no trace here: the weapon in hand is never deselected before the
    // new slot has been accepted.
    const std::vector<std::string> expected = {"p:select", "p:deselect", "q:select", "q:deselect",
                                               "p:select"};
    EXPECT_EQ(s.log, expected);
}

// Indices wrap over seven slots: 0 - 2 = -2 becomes 5. Empty slots are passed over, and when
// nothing else is occupied the search comes back to the slot it started from.
TEST(FighterHotbar, CycleSlotWrapsBothWays) {
    struct Case {
        const char* what;
        std::vector<int> occupied;
        int from, dir, to;
    } cases[] = {
        {"+1 from 6 to 0", {0, 6}, 6, 1, 0},        {"+1 skips empties", {0, 2, 5}, 2, 1, 5},
        {"-1 from 0 wraps to 6", {0, 6}, 0, -1, 6}, {"-1 from 0 finds the last occupied", {0, 3}, 0, -1, 3},
        {"-2 steps by two", {0, 5}, 0, -2, 5},      {"only the selected slot", {4}, 4, 1, 4},
    };
    for (const Case& c : cases) {
        Stage s;
        Fighter& f = s.add();
        for (int i : c.occupied) f.set_slot(i, weapon("w"));
        f.select_slot(c.from);
        ASSERT_EQ(f.selected, c.from) << c.what;
        f.cycle_slot(c.dir);
        EXPECT_EQ(f.selected, c.to) << c.what;
    }
}

TEST(FighterHotbar, SlotIndicesOutsideTheBarAreIgnored) {
    Stage s;
    Fighter& f = s.add();
    f.set_slot(6, weapon("w"));
    for (int i : {-1, 7, 100, -100}) {
        EXPECT_EQ(f.drop_slot_item(i), nullptr) << i;
        f.set_slot(i, weapon("x"));
        f.set_slot_visual(i, weapon("y"));
        EXPECT_EQ(f.slot(i), nullptr) << i;
    }
    EXPECT_EQ(ids(f), "......w");
}

TEST(FighterHotbar, SetSlotOnTheSelectedSlotSwapsWithoutDeselecting) {
    Stage s;
    Fighter& f = s.add();
    f.set_slot(0, weapon("old", &s.log));
    // The replaced weapon is only queued for deletion and no step runs, so this pointer can still
    // be read below.
    Weapon* old = f.slots[0];
    f.set_slot(0, weapon("new", &s.log));
    const std::vector<std::string> expected = {"old:select", "new:select"};
    EXPECT_EQ(s.log, expected);
    EXPECT_TRUE(old->is_queued_for_deletion());
    EXPECT_EQ(f.current_weapon()->item_id, "new");
}

TEST(FighterHotbar, DropSlotItemHandsTheWeaponOver) {
    Stage s;
    Fighter& f = s.add();
    f.set_slot(0, weapon("p", &s.log));
    f.set_slot(4, weapon("q", &s.log));
    f.select_slot(4);
    s.log.clear();
    // The weapon is deselected and taken out of its parent before the caller receives it, so it
    // can be placed elsewhere.
    std::unique_ptr<Weapon> w = f.drop_slot_item(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(s.log, std::vector<std::string>{"q:deselect"});
    EXPECT_EQ(f.selected, 4) << "the selection stays until the caller mends it";
    EXPECT_EQ(f.drop_slot_item(4), nullptr);
    f.ensure_selected_valid();
    EXPECT_EQ(f.selected, 0);
}

TEST(FighterHotbar, WeaponsBlockedByPowers) {
    Stage s;
    Fighter& f = s.add();
    // Charging for speed blocks weapons although the speed power itself does not, so the check
    // cannot go by the name of the power alone.
    for (const char* m : {"charge_fly", "fly", "charge_speed", "charge_strength", "strength"}) {
        f.power_mode = m;
        EXPECT_TRUE(f.weapons_blocked()) << m;
    }
    for (const char* m : {"", "speed", "car", "emote_flip"}) {
        f.power_mode = m;
        EXPECT_FALSE(f.weapons_blocked()) << m;
    }
}

TEST(FighterHotbar, WeaponsAndAbilitiesGetInputOnlyInControl) {
    Stage s;
    Fighter& f = s.add();
    f.set_slot(0, weapon("p"));
    f.set_slot(1, weapon("q"));
    auto* cur = static_cast<LogWeapon*>(f.slots[0]);
    auto* other = static_cast<LogWeapon*>(f.slots[1]);
    auto ability = std::make_unique<LogAbility>();
    LogAbility* ab = ability.get();
    ab->setup(f, Record::object());
    f.add_ability(std::move(ability));
    s.steps(5);

    f.intents.in_fire = true;
    s.steps(1);
    EXPECT_TRUE(cur->last.fire_held && cur->last.fire_pressed);
    EXPECT_DOUBLE_EQ(f.recent_fire(), 2.5);
    EXPECT_GT(other->background_ticks, 0);
    s.steps(1);
    // Held lasts as long as the button, whereas pressed is true only for the first step.
    EXPECT_FALSE(cur->last.fire_pressed);
    f.intents.in_fire = false;
    s.steps(1);
    EXPECT_TRUE(cur->last.fire_released);

    // A stun: no input for weapons, no ability use, and a press held through it stays spent.
    f.stun_t = 0.5;
    f.intents.in_fire = true;
    f.intents.want_ability[0] = true;
    f.intents.ability_pressed[0] = true;
    s.steps(1);
    f.intents.ability_pressed[0] = false;
    EXPECT_FALSE(cur->last.fire_held || cur->last.fire_pressed);
    // Together with the step above this outlasts the 0.5 s stun. The trigger, still held, counts
    // as held again, but the ability button does not count as a new press.
    s.steps(40);
    EXPECT_EQ(f.stun_t, 0.0);
    EXPECT_TRUE(cur->last.fire_held);
    EXPECT_EQ(ab->uses, 0);
    // The button must be seen released for one step before holding it can use the ability.
    f.intents.want_ability[0] = false;
    s.steps(1);
    f.intents.want_ability[0] = true;
    s.steps(1);
    EXPECT_EQ(ab->uses, 1);
    // More than 40 of the steps so far must have ticked the ability, which is possible only if it
    // also ticks during the stun.
    EXPECT_GT(ab->ticks, 40);

    f.intents.want_reload = true;
    s.steps(1);
    EXPECT_FALSE(f.intents.want_reload) << "a reload lives one step";
}

TEST(FighterHotbar, WeaponsGivenBeforeJoiningAreTakenUpOnJoining) {
    Stage s;
    auto f = std::make_unique<Fighter>();
    f->set_slot(0, weapon("p", &s.log));
    f->set_slot(2, weapon("q", &s.log));
    EXPECT_TRUE(s.log.empty()) << "no hand to hold it yet";
    // Joining the tree selects the weapon in the current slot 0; the one in slot 2 gets no event.
    s.tree.root()->add_child(std::move(f));
    EXPECT_EQ(s.log, std::vector<std::string>{"p:select"});
}

}  // namespace
}  // namespace zd::game
