#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "game/actors/fighter.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/world/loot.h"

namespace zd::game {
namespace {

struct Pickup {
    Game game;
    SceneTree tree;
    Db* db = nullptr;
    Loot* loot = nullptr;
    Fighter f;

    Pickup() {
        db = tree.root()->add<Db>();
        loot = tree.root()->add<Loot>();
        f.ammo = AmmoPool::empty();
    }
    void give(int slot, const char* id, int rarity = 0) { f.set_slot(slot, WeaponFactory::create(id, f, rarity)); }
    bool take(const LootData& d) { return loot->try_pickup(f, loot->spawn(d, {0, 0, 0})); }
};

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
    bandages.amount = 3;
    EXPECT_TRUE(p.take(bandages));
    EXPECT_EQ(p.f.slot(4)->stack, 15);
    EXPECT_FALSE(p.take(bandages));
}

TEST(LootPickup, AmmoAndWoodAreTakenAndTheDeadTakeNothing) {
    Pickup p;
    p.f.wood = 0;
    p.game.rules.set(RuleKey::wood_gain, 2.0);
    EXPECT_TRUE(p.take({LootType::wood, "", 0, "", 45}));
    EXPECT_EQ(p.f.wood, 90);
    EXPECT_TRUE(p.take(LootRolls::ammo_data("shells")));
    EXPECT_EQ(p.f.ammo[Ammo::shells], 8);
    p.f.alive = false;
    EXPECT_FALSE(p.take(LootRolls::ammo_data("shells")));
}

TEST(LootPickup, ALaunchedItemWaitsSixTenthsForEveryone) {
    Pickup p;
    LootItem* item = p.loot->spawn(LootRolls::ammo_data("light"), {0, 0, 0}, true);
    EXPECT_FALSE(p.loot->try_pickup(p.f, item));
    for (int i = 0; i < 36; ++i) p.tree.step();
    EXPECT_TRUE(p.loot->try_pickup(p.f, item));
}

}  // namespace
}  // namespace zd::game
