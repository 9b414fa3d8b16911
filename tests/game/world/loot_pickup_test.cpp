/*
 * Gives a fighter weapons, heals, ammo, wood and orbs through the loot node and checks what is
 * taken, refused, swapped out or spilled on death. Each test builds its own small world, fills
 * some hotbar slots directly and then offers loot records, reading the result from the fighter's
 * slots, ammo and gadgets and from the items left lying. Slots 4 to 6 act as loot slots, while
 * lower ones hold the loadout, and many of the cases turn on that difference.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "game/actors/fighter.h"
#include "game/combat/power_core.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/world/loot.h"

namespace zd::game {
namespace {

// Members are built in the order declared and destroyed in reverse: the game and the tree exist
// before the nodes are added, and the fighter goes before the tree. The tree owns the two nodes,
// so the pointers are just for access.
struct Pickup {
    Game game;
    SceneTree tree;
    Db* db = nullptr;
    Loot* loot = nullptr;
    Fighter f;

    Pickup() {
        db = tree.root()->add<Db>();
        loot = tree.root()->add<Loot>();
        // Pools start at zero, so an ammo count in a test is exactly what its pickups brought.
        f.ammo = AmmoPool::empty();
    }
    // Fills the slot directly, past the pickup rules, so a test can set up hotbars that no pickup
    // would produce.
    void give(int slot, const char* id, int rarity = 0) { f.set_slot(slot, WeaponFactory::create(id, f, rarity)); }
    // Spawned without the launch flag, so the item can be taken at once. When refused, it stays in
    // the loot list, which the counts below rely on.
    bool take(const LootData& d) { return loot->try_pickup(f, loot->spawn(d, {0, 0, 0})); }
};

// The same rarity 3 pistol is offered twice to a holder of a rarity 0 one. Held in slot 2 it turns
// into 30 light rounds and the old gun stays; held in slot 5 it takes the old gun's place.
TEST(LootPickup, ASecondPistolIsAmmoAndABetterOneReplacesOnlyInALootSlot) {
    Pickup p;
    p.give(2, "pistol");
    EXPECT_TRUE(p.take(LootRolls::weapon_data("pistol", 3)));
    EXPECT_EQ(p.f.ammo[Ammo::light], 30);
    EXPECT_EQ(p.f.slot(2)->rarity, 0);
    EXPECT_EQ(p.loot->count(), 0u);
    Pickup q;
    q.give(5, "pistol");
    EXPECT_TRUE(q.take(LootRolls::weapon_data("pistol", 3)));
    EXPECT_EQ(q.f.slot(5)->rarity, 3);
    ASSERT_EQ(q.loot->count(), 1u);  // the old pistol, tossed
    EXPECT_EQ(q.loot->items()[0]->data, LootRolls::weapon_data("pistol", 0));
}

TEST(LootPickup, WithFullLootSlotsANewWeaponTakesSlotSixOrTheSelectedOne) {
    Pickup p;
    p.give(4, "smg");
    p.give(5, "ar");
    p.give(6, "shotgun");
    p.give(1, "pistol");
    // Slot 1 is no loot slot, so the selection cannot name the one to replace and the new weapon
    // falls back to slot 6. With slot 5 selected further down, slot 5 is the one swapped.
    p.f.selected = 1;
    EXPECT_TRUE(p.take(LootRolls::weapon_data("sniper", 1)));
    EXPECT_EQ(p.f.slot(6)->item_id, "sniper");
    EXPECT_EQ(p.f.ammo[Ammo::heavy], 5);  // a sniper brings 5 rounds, not a box of 6
    ASSERT_EQ(p.loot->count(), 1u);
    EXPECT_EQ(p.loot->items()[0]->data.id, "shotgun");
    p.f.selected = 5;
    EXPECT_TRUE(p.take(LootRolls::weapon_data("launcher", 1)));
    EXPECT_EQ(p.f.slot(5)->item_id, "launcher");
    EXPECT_EQ(p.f.ammo[Ammo::rockets], 3);
}

// The full loot slots matter: a pickup that tossed out the old weapon before it had made the new
// one would lose the shotgun here.
TEST(LootPickup, AWeaponThatCannotBeMadeTakesNothingAndDropsNothing) {
    Pickup p;
    p.give(4, "smg");
    p.give(5, "ar");
    p.give(6, "shotgun");
    LootData unknown = LootRolls::weapon_data("no_such_gun", 2);
    LootItem* item = p.loot->spawn(unknown, {0, 0, 0});
    EXPECT_FALSE(p.loot->try_pickup(p.f, item));
    EXPECT_FALSE(item->picked);
    EXPECT_EQ(p.f.slot(6)->item_id, "shotgun");
    EXPECT_EQ(p.loot->count(), 1u);  // the item still lies there; nothing was tossed out
    EXPECT_EQ(p.f.ammo[Ammo::light], 0);
}

TEST(LootPickup, BandagesStackToFifteen) {
    Pickup p;
    LootData bandages = LootRolls::heal_data("bandage");
    bandages.amount = 14;
    EXPECT_TRUE(p.take(bandages));
    ASSERT_NE(p.f.slot(4), nullptr);
    EXPECT_EQ(p.f.slot(4)->stack, 14);
    // 14 + 3 is cut to 15 and still counts as a pickup. The next offer is refused because the
    // stack is already full.
    bandages.amount = 3;
    EXPECT_TRUE(p.take(bandages));
    EXPECT_EQ(p.f.slot(4)->stack, 15);
    EXPECT_FALSE(p.take(bandages));
}

TEST(LootPickup, AmmoAndWoodAreTakenAndTheDeadTakeNothing) {
    Pickup p;
    p.f.wood = 0;
    // The rule multiplies what is gathered: 45 wood at a gain of 2 gives 90.
    p.game.rules.set(RuleKey::wood_gain, 2.0);
    EXPECT_TRUE(p.take({LootType::wood, "", 0, "", 45}));
    EXPECT_EQ(p.f.wood, 90);
    EXPECT_TRUE(p.take(LootRolls::ammo_data("shells")));
    EXPECT_EQ(p.f.ammo[Ammo::shells], 8);
    p.f.alive = false;
    EXPECT_FALSE(p.take(LootRolls::ammo_data("shells")));
}

// The comparisons further down use this same record, so a dropped orb must come back with the
// type, id and rarity it had.
LootData orb(const char* id) {
    return {LootType::orb, id, 3, "", 0};
}

// Null both for an empty slot and for a weapon of another class, so one null check covers the two.
const PowerCore* core_in(const Fighter& f, int slot) {
    return dynamic_cast<const PowerCore*>(f.slot(slot));
}

TEST(LootPickup, AnOrbBecomesASingleUseCoreInTheFirstFreeLootSlotAndIsSelected) {
    Pickup p;
    p.give(1, "pistol");
    p.f.selected = 1;
    // Slot 4 is filled to make slot 5 the first free loot slot. The free slots 2 and 3 must be
    // passed over.
    p.give(4, "smg");
    ASSERT_TRUE(p.take(orb("core_speed")));
    const PowerCore* core = core_in(p.f, 5);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->item_id, "core_speed");
    EXPECT_TRUE(core->single_use);
    EXPECT_EQ(core->rarity, 3);
    EXPECT_EQ(core->state, CoreState::ready);
    EXPECT_EQ(p.f.selected, 5);
    EXPECT_EQ(p.loot->count(), 0u);
}

TEST(LootPickup, AnOrbIsRefusedWhileThatCoreIsHeldInAnySlotAndTakenByAnother) {
    Pickup p;
    p.give(2, "core_flight");  // a loadout core counts too
    EXPECT_FALSE(p.take(orb("core_flight")));
    EXPECT_EQ(p.f.slot(4), nullptr);
    EXPECT_EQ(p.loot->count(), 1u);
    EXPECT_TRUE(p.take(orb("core_strength")));
    EXPECT_FALSE(p.take(orb("core_strength")));
    ASSERT_NE(core_in(p.f, 4), nullptr);
    EXPECT_EQ(core_in(p.f, 4)->item_id, "core_strength");
}

TEST(LootPickup, WithFullLootSlotsAnOrbTakesSlotSixAndADisplacedOrbLiesAsOneAndStaysSingleUse) {
    Pickup p;
    p.give(4, "smg");
    p.give(5, "ar");
    p.give(6, "bandage");
    // The stack has to survive the swap: the bandages must lie there as one heal record with an
    // amount of 12.
    p.f.slot(6)->stack = 12;
    ASSERT_TRUE(p.take(orb("core_flight")));
    ASSERT_NE(core_in(p.f, 6), nullptr);
    EXPECT_EQ(p.f.selected, 6);
    ASSERT_EQ(p.loot->count(), 1u);
    EXPECT_EQ(p.loot->items()[0]->data, (LootData{LootType::heal, "bandage", 0, "", 12}));

    // A weapon picked up now takes slot 6 (the selected loot slot) and lays the orb out as an orb.
    EXPECT_TRUE(p.take(LootRolls::weapon_data("sniper", 1)));
    EXPECT_EQ(p.f.slot(6)->item_id, "sniper");
    // New items go to the back of the list, behind the bandages that were laid out first.
    LootItem* lying = p.loot->items().back().get();
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->data, orb("core_flight"));
    // A tossed item cannot be taken until its delay has run out. Clearing the delay tests the
    // retake without stepping the tree.
    lying->pickup_delay = 0.0;
    // Frees a loot slot, so the orb comes back as a core there without another swap.
    p.f.set_slot(5, nullptr);
    ASSERT_TRUE(p.loot->try_pickup(p.f, lying));
    ASSERT_NE(core_in(p.f, 5), nullptr);
    EXPECT_TRUE(core_in(p.f, 5)->single_use);
}

TEST(LootPickup, ALaunchedItemWaitsSixTenthsForEveryone) {
    Pickup p;
    LootItem* item = p.loot->spawn(LootRolls::ammo_data("light"), {0, 0, 0}, true);
    EXPECT_FALSE(p.loot->try_pickup(p.f, item));
    // 36 steps at 60 a second make the 0.6 s.
    for (int i = 0; i < 36; ++i) p.tree.step();
    EXPECT_TRUE(p.loot->try_pickup(p.f, item));
}

TEST(LootPickup, SpecialWeaponsGoToALootSlotAtTheirOwnDamage) {
    for (const char* id : {"genesis", "hunter"}) {
        Pickup p;
        EXPECT_TRUE(p.take({LootType::special, id, 4, "", 0})) << id;
        ASSERT_TRUE(p.f.slot(4)) << id;
        EXPECT_EQ(p.f.slot(4)->item_id, id);
        EXPECT_DOUBLE_EQ(p.f.slot(4)->dmg_mult, 1.0) << id;
        EXPECT_EQ(p.f.ammo[Ammo::energy], 0) << id << ": a rolled special brings no ammo";
        EXPECT_TRUE(p.f.gadgets.empty());
        // A second one of the same kind is ammo when the record carries its type, else refused.
        EXPECT_FALSE(p.take({LootType::special, id, 4, "", 0})) << id;
        EXPECT_TRUE(p.take({LootType::special, id, 4, "energy", 0})) << id;
        EXPECT_GT(p.f.ammo[Ammo::energy], 0) << id;
        EXPECT_FALSE(p.f.slot(5)) << id;
    }
}

TEST(LootPickup, TheBackSniperIsWornOnTheBackOnceAndLeavesTheHotbarAlone) {
    Pickup p;
    p.give(4, "smg");
    p.give(5, "ar");
    p.give(6, "shotgun");
    int changes = 0;
    p.f.hotbar_changed.connect(p.loot, [&] { ++changes; });
    EXPECT_TRUE(p.take({LootType::special, "overwatch", 4, "", 0}));
    ASSERT_EQ(p.f.gadgets.size(), 1u);
    EXPECT_EQ(p.f.gadgets[0]->item_id, "overwatch");
    EXPECT_TRUE(p.f.gadgets[0]->passive);
    EXPECT_EQ(p.f.gadgets[0]->rarity, 4);
    EXPECT_DOUBLE_EQ(p.f.gadgets[0]->dmg_mult, 1.0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.f.slot(6)->item_id, "shotgun");  // nothing was swapped out for it
    EXPECT_EQ(p.loot->count(), 0u);
    // Offered this time as a plain weapon of another rarity, and still refused: what counts is
    // that the fighter already wears one.
    LootItem* second = p.loot->spawn({LootType::weapon, "overwatch", 2, "", 0}, {0, 0, 0});
    EXPECT_FALSE(p.loot->try_pickup(p.f, second));
    EXPECT_FALSE(second->picked);
    EXPECT_EQ(p.f.gadgets.size(), 1u);
}

TEST(LootPickup, GivingAPassiveWeaponPutsItOnTheBack) {
    Pickup p;
    std::unique_ptr<Weapon> w = WeaponFactory::create("overwatch", p.f);
    ASSERT_TRUE(w);
    // Kept because a successful give empties the unique_ptr. The weapon lives on as a child of the
    // fighter, so the raw pointer stays valid for the checks.
    Weapon* raw = w.get();
    EXPECT_TRUE(p.f.give_weapon(w));
    EXPECT_FALSE(w);
    ASSERT_EQ(p.f.gadgets.size(), 1u);
    EXPECT_EQ(p.f.gadgets[0], raw);
    EXPECT_EQ(raw->parent(), &p.f);
    for (int i = 0; i < Fighter::HOTBAR; ++i) EXPECT_NE(p.f.slot(i), raw);
}

// The comparison is by position, so the order of the spill counts too. Heals fall from any slot,
// here 2 and 6, but weapons just from loot slots: the pistol in slot 1 is not in the list. The 60
// light rounds come out as one standard box, and 350 wood as 200.
TEST(LootPickup, ADyingFighterSpillsHealItemsLootSlotWeaponsThenAmmoAndWood) {
    Pickup p;
    p.give(1, "pistol");
    p.give(2, "bandage");
    p.f.slot(2)->stack = 4;
    p.give(4, "smg", 2);
    p.give(6, "shield_potion");
    p.f.ammo[Ammo::light] = 60;
    p.f.ammo[Ammo::shells] = 10;  // not more than 10: no box
    p.f.ammo[Ammo::energy] = 11;
    p.f.wood = 350;
    p.loot->drop_items_of(p.f);
    std::vector<LootData> spilled;
    for (const Weak<LootItem>& item : p.loot->items()) spilled.push_back(item->data);
    const std::vector<LootData> expected = {
        {LootType::heal, "bandage", 0, "", 4},
        LootRolls::weapon_data("smg", 2),
        {LootType::heal, "shield_potion", 0, "", 1},
        LootRolls::ammo_data("light"),
        LootRolls::ammo_data("energy"),
        {LootType::wood, "", 0, "", 200},
    };
    EXPECT_EQ(spilled, expected);
    for (const Weak<LootItem>& item : p.loot->items()) EXPECT_TRUE(item->flight.active);
    // What the fighter holds stays as it was.
    EXPECT_EQ(p.f.slot(1)->item_id, "pistol");
    // Spilling makes new loot from what is held and does not empty the slots, the ammo or the
    // wood.
    EXPECT_EQ(p.f.slot(4)->item_id, "smg");
    EXPECT_EQ(p.f.ammo[Ammo::light], 60);
    EXPECT_EQ(p.f.wood, 350);
}


TEST(LootPickup, ADyingFighterSpillsItsPowerOrbsButNoLoadoutCore) {
    Pickup p;
    p.f.ammo = AmmoPool::empty();
    // With no wood or ammo to spill, the single item counted at the end can only come from the
    // slots.
    p.f.wood = 0;
    p.give(3, "core_flight");
    p.give(5, "core_speed");  // a core that is no orb, even in a loot slot
    // Slot 5 is taken, so the orb lands in slot 4. Both loot slots now hold cores, and the one
    // that came from an orb is the one that falls.
    ASSERT_TRUE(p.take(orb("core_strength")));
    ASSERT_NE(core_in(p.f, 4), nullptr);
    p.loot->drop_items_of(p.f);
    ASSERT_EQ(p.loot->count(), 1u);
    EXPECT_EQ(p.loot->items()[0]->data, orb("core_strength"));
}

}  // namespace
}  // namespace zd::game
