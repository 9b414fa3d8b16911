// The factory: a class for every kind, the catalogue rows in each weapon's own tuning, unknown
// ids and kinds, upgrade levels by holder; and what the network may set.
#include <gtest/gtest.h>

#include "combat_stage.h"
#include "game/combat/consumable_weapon.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/core/save.h"
#include "game/core/upgrades.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using test::CombatStage;

// One fighter holds all nine weapons in turn, each built with rarity 2 and a damage factor of 1.2.
// The factor shows in `dmg(10.0)`, which gives 10 × 1.2 = 12.
TEST(WeaponFactory, EveryBuiltKindFromItsRow) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    struct Case {
        const char* id;
        const char* pose;
        // Compared as an optional, so the pickaxe and the consumables must report no ammo type at
        // all, not just some other one.
        std::optional<Ammo> ammo;
        int mag;
    };
    for (const Case& c : {
             Case{"pistol", "pistol", Ammo::light, 12},
             Case{"smg", "rifle", Ammo::light, 30},
             Case{"ar", "rifle", Ammo::light, 30},
             Case{"shotgun", "rifle", Ammo::shells, 6},
             Case{"sniper", "sniper", Ammo::heavy, 5},
             Case{"launcher", "launcher", Ammo::rockets, 1},
             Case{"pickaxe", "melee", std::nullopt, 0},
             Case{"bandage", "core", std::nullopt, 0},
             Case{"shield_potion", "core", std::nullopt, 0},
         }) {
        std::unique_ptr<Weapon> w = WeaponFactory::create(c.id, f, 2, 1.2);
        // An ASSERT, because the lines below dereference `w`; with an EXPECT a null weapon would
        // crash the run instead of failing the test.
        ASSERT_TRUE(w) << c.id;
        EXPECT_EQ(w->item_id, c.id);
        EXPECT_EQ(w->display_name, rec_str(s.db->get_item(c.id), "name"));
        EXPECT_EQ(w->pose, c.pose) << c.id;
        EXPECT_EQ(w->ammo_type, c.ammo) << c.id;
        EXPECT_EQ(w->magazine(), c.mag) << c.id;
        EXPECT_EQ(w->rarity, 2);
        EXPECT_DOUBLE_EQ(w->dmg(10.0), 12.0);
        EXPECT_EQ(w->owner_f, &f);
        // The factory hands back a `unique_ptr`, so the caller owns the weapon and decides where
        // it joins the tree.
        EXPECT_FALSE(w->parent()) << "handed over unparented";
    }
    // The table above can't tell the classes apart, since the shotgun shares the "rifle" pose with
    // the smg. The casts do; the temporary weapon lives long enough for its pointer to be tested.
    EXPECT_TRUE(dynamic_cast<ShotgunWeapon*>(WeaponFactory::create("shotgun", f).get()));
    EXPECT_TRUE(dynamic_cast<LauncherWeapon*>(WeaponFactory::create("launcher", f).get()));
    EXPECT_TRUE(dynamic_cast<PickaxeWeapon*>(WeaponFactory::create("pickaxe", f).get()));
    EXPECT_TRUE(dynamic_cast<ConsumableWeapon*>(WeaponFactory::create("medkit", f).get()));
    // Each weapon keeps its own copy of the stats.
    std::unique_ptr<Weapon> a = WeaponFactory::create("ar", f), b = WeaponFactory::create("ar", f);
    // The write to `a` must reach neither its twin nor the catalogue row, which both still read
    // 19.
    a->stats["dmg"] = 99;
    EXPECT_EQ(rec_num(b->stats, "dmg"), 19);
    EXPECT_EQ(rec_num(s.db->get_item("ar")["stats"], "dmg"), 19);
}

TEST(WeaponFactory, UnknownIdsAndKindsGiveNothing) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    // The factory reports a refusal on stdout, so both calls are made inside one capture and their
    // messages are checked afterwards.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WeaponFactory::create("no_such_gun", f));
    // "dash" has a catalogue row, so it gets past the id lookup and is refused by its kind, with a
    // different message.
    EXPECT_FALSE(WeaponFactory::create("dash", f));  // an ability
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unknown weapon id no_such_gun"), std::string::npos) << out;
    EXPECT_NE(out.find("Unknown weapon kind dash"), std::string::npos) << out;
}

TEST(WeaponFactory, UpgradesOnlyForTheOwnerOfTheLevel) {
    CombatStage s;
    zd::test::TempDir dir;
    // The save sits in a temporary folder, so levels and ownership set here stay out of any real
    // profile.
    Save* save = s.tree.root()->add<Save>(dir.file("save.json"));
    save->load_game();
    save->give("ar");
    Upgrades::set_level("ar", 3);
    Upgrades::set_level("shotgun", 3);  // not owned
    Fighter& player = s.fighter({0, 0, 0});
    player.is_player = true;
    Fighter& bot = s.fighter({5, 0, 0});
    Fighter& remote = s.fighter({10, 0, 0});
    // A fighter with a `net_owner` takes its levels from `net_levels`, not from the local save:
    // its "ar" is level 2 although the save holds 3.
    remote.net_owner = 3;
    remote.net_levels = {{"ar", 2}, {"smg", 9}};

    // Moves ownership into a `GunWeapon` pointer to reach `tuning()`. The cast is unchecked, so
    // pass only ids that build guns.
    auto gun = [](std::unique_ptr<Weapon> w) {
        return std::unique_ptr<GunWeapon>(static_cast<GunWeapon*>(w.release()));
    };
    const auto mine = gun(WeaponFactory::create("ar", player));
    EXPECT_EQ(mine->magazine(), 38);
    EXPECT_NEAR(mine->tuning().reload, 1.7, 1e-12);
    // The bot is neither the player nor remote, so the saved level 3 does not apply and the
    // magazine keeps the row's 30.
    EXPECT_EQ(gun(WeaponFactory::create("ar", bot))->magazine(), 30);
    // Level 3 is stored for the shotgun, but without ownership it has no effect: still 6 shells.
    EXPECT_EQ(gun(WeaponFactory::create("shotgun", player))->magazine(), 6);
    const auto theirs = gun(WeaponFactory::create("ar", remote));
    // Level 2 already has the 1.7 reload, but the larger magazine comes with level 3. Thirty
    // rounds therefore show that the save's level was not used.
    EXPECT_EQ(theirs->magazine(), 30);
    EXPECT_NEAR(theirs->tuning().reload, 1.7, 1e-12);
    EXPECT_EQ(WeaponFactory::level_for("smg", remote), 3);  // clamped
    // A weapon the remote player sent no level for counts as level 1.
    EXPECT_EQ(WeaponFactory::level_for("pistol", remote), 1);
}

TEST(WeaponNetState, ValuesAreKeptOrClamped) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    std::unique_ptr<Weapon> ar = WeaponFactory::create("ar", f);
    ar->net_set({{"m", 12}, {"x", {{"rl", 0.5}, {"bl", 2.0}}}});
    EXPECT_EQ(ar->magazine(), 12);
    ar->net_set(Record::object());  // nothing given: nothing changes
    EXPECT_EQ(ar->magazine(), 12);
    EXPECT_EQ(ar->stack, 1);
    // Each value is clamped on its own: 4000 rounds become the full magazine of 30, and a stack of
    // -7 becomes 1.
    ar->net_set({{"m", 4000}, {"s", -7}});
    EXPECT_EQ(ar->magazine(), 30);
    EXPECT_EQ(ar->stack, 1);
    ar->net_set({{"m", -3}});
    EXPECT_EQ(ar->magazine(), 0);
    // The nested "x" values were sent only in the first call. Reading them back unchanged shows
    // that later updates without "x" left them alone.
    const Record state = ar->net_get();
    EXPECT_EQ(state["m"], 0);
    EXPECT_NEAR(num_or(state["x"]["rl"]), 0.5, 1e-9);
    EXPECT_NEAR(num_or(state["x"]["bl"]), 2.0, 1e-9);

    std::unique_ptr<Weapon> bandage = WeaponFactory::create("bandage", f);
    bandage->net_set({{"s", 9}});
    EXPECT_EQ(bandage->stack, 9);
    // The stack limit belongs to the item: 900 becomes 15 for bandages and 3 for medkits. Progress
    // is capped too, so 1e9 reads back as 3.0.
    bandage->net_set({{"s", 900}, {"x", {{"up", 1e9}}}});
    EXPECT_EQ(bandage->stack, 15);
    EXPECT_NEAR(static_cast<ConsumableWeapon&>(*bandage).progress(), 3.0, 1e-9);
    std::unique_ptr<Weapon> medkit = WeaponFactory::create("medkit", f);
    medkit->net_set({{"s", 900}});
    EXPECT_EQ(medkit->stack, 3);
}

TEST(WeaponHud, RecordsByClass) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    f.ammo[Ammo::light] = 44;
    const Record gun = WeaponFactory::create("smg", f)->hud_info();
    EXPECT_EQ(gun["name"], "Vector SMG");
    EXPECT_EQ(gun["ammo"], 30);
    // The reserve comes from the fighter's ammo of the weapon's type, not from the weapon itself.
    EXPECT_EQ(gun["reserve"], 44);
    // A gun that is not reloading reports -1.0, which keeps it apart from a reload at 0.0.
    EXPECT_EQ(gun["reloading"], -1.0);
    const Record pick = WeaponFactory::create("pickaxe", f)->hud_info();
    EXPECT_EQ(pick["wood"], f.wood);
    // The pickaxe has no magazine, so -1 stands in for the round count.
    EXPECT_EQ(pick["ammo"], -1);
    const Record heal = WeaponFactory::create("medkit", f)->hud_info();
    EXPECT_EQ(heal["stack"], 1);
    EXPECT_EQ(heal["use_progress"], 0.0);
}

}  // namespace
}  // namespace zd::game
