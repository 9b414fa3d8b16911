/*
 * Checks item upgrades from price to effect, on a profile and catalogue supplied by the shared
 * fixture. Levels live in the profile under ability_levels and run from 1 to 3; buying takes
 * tokens and raises the level by one. The same level then selects perk texts, changes a copy of an
 * item's stats, or shortens an ability's cooldown. Most expectations are tables of worked values,
 * so a changed factor shows up as a named row.
 */
#include "game/core/upgrades.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace zd::game {
namespace {

using ::testing::ElementsAre;

class UpgradesTest : public test::ProfileTest {};

TEST_F(UpgradesTest, PricesByRarityAndLevel) {
    struct Case {
        const char* id;
        int level;
        std::int64_t cost;
    };
    // The level is the one the item has now, so the row for level 1 is the price of reaching level
    // 2. Each second step costs twice the first, and an unknown item costs 0.
    for (const Case& c : {
             Case{"pistol", 1, 180},
             Case{"pistol", 2, 360},  // common
             Case{"smg", 1, 360},
             Case{"smg", 2, 720},  // uncommon
             Case{"shotgun", 1, 720},
             Case{"shotgun", 2, 1440},  // rare
             Case{"sniper", 1, 1440},
             Case{"sniper", 2, 2880},  // epic: 2400 × 0.6, × 1.2
             Case{"prism", 1, 2700},
             Case{"prism", 2, 5400},  // legendary
             Case{"dash", 1, 180},
             Case{"blink", 2, 2880},  // abilities alike
             Case{"no_such_item", 1, 0},
         })
        EXPECT_EQ(Upgrades::cost(c.id, c.level), c.cost) << c.id << " " << c.level;
}

TEST_F(UpgradesTest, LevelsReadAndWriteClamped) {
    EXPECT_EQ(Upgrades::level("smg"), 1);
    int changes = 0;
    save->changed.connect(save, [&] { ++changes; });
    Upgrades::set_level("smg", 7);
    EXPECT_EQ(Upgrades::level("smg"), 3);
    EXPECT_EQ(save->data["ability_levels"]["smg"], 3);
    Upgrades::set_level("smg", -2);
    EXPECT_EQ(Upgrades::level("smg"), 1);
    // Each set_level call signals one change but writes no file, so saving is left to the caller.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(wrote());
    // An edited profile reads as the nearest bound; a value that is no number as level 1.
    save->data["ability_levels"]["ar"] = 9;
    save->data["ability_levels"]["arc"] = 0;
    // These edits go straight into the data and bypass set_level, so the limits must also hold
    // when a level is read.
    save->data["ability_levels"]["bow"] = "high";
    EXPECT_EQ(Upgrades::level("ar"), 3);
    EXPECT_EQ(Upgrades::level("arc"), 1);
    EXPECT_EQ(Upgrades::level("bow"), 1);
}

TEST_F(UpgradesTest, BuyingTakesTokensThenRaisesAndWrites) {
    save->give("shotgun");
    // Tops the balance up or down to exactly 1000, so the first purchase at 720 leaves 280.
    save->add_tokens(1000 - save->tokens());
    // Asking wrote() also clears its answer. This call discards writes made during the setup, so
    // the later check sees only the purchase.
    wrote();
    EXPECT_EQ(Upgrades::buy_upgrade("shotgun"), "");
    EXPECT_EQ(Upgrades::level("shotgun"), 2);
    EXPECT_EQ(save->tokens(), 280);
    EXPECT_TRUE(wrote());
    // Too few tokens for 1440: nothing changes.
    EXPECT_EQ(Upgrades::buy_upgrade("shotgun"), "Not enough Battle Tokens");
    EXPECT_EQ(Upgrades::level("shotgun"), 2);
    EXPECT_EQ(save->tokens(), 280);
    EXPECT_FALSE(wrote());
    save->add_tokens(2000);
    // The balance is now 2280, enough for the 1440 of the second step. An empty string means
    // success; otherwise the text is the reason shown.
    EXPECT_EQ(Upgrades::buy_upgrade("shotgun"), "");
    EXPECT_EQ(Upgrades::level("shotgun"), 3);
    EXPECT_FALSE(Upgrades::can_upgrade("shotgun"));
    // At the top, not owned or unknown: refused, nothing spent.
    const std::int64_t left = save->tokens();
    // All three cases return the same text, so the caller cannot tell them apart by the message.
    for (const char* id : {"shotgun", "sniper", "no_such_item"})
        EXPECT_EQ(Upgrades::buy_upgrade(id), "Already at max level") << id;
    EXPECT_EQ(save->tokens(), left);
    // Free items count as owned.
    EXPECT_TRUE(Upgrades::can_upgrade("pistol"));
}

TEST_F(UpgradesTest, PerksByAbilityKindOrSubCategory) {
    // The list has one text for level 2 and one for level 3. An item without perks, such as
    // medkit, still gives two entries, both empty, while an unknown item gives an empty list.
    EXPECT_THAT(Upgrades::perks("grapple"),
                ElementsAre("Cooldown -15%, reel in 25% faster", "Cooldown -30%, reel in 50% faster"));
    EXPECT_THAT(Upgrades::perks("shield_bubble"),
                ElementsAre("Cooldown -15%", "Cooldown -30%, +3s duration, 80% damage reduction"));
    EXPECT_THAT(Upgrades::perks("scan_pulse"),
                ElementsAre("Cooldown -15%, radius +30%", "Cooldown -30%, radius +60%"));
    EXPECT_THAT(Upgrades::perks("ar"),
                ElementsAre("Quick Hands: reload 15% faster", "Extended Mag: +25% magazine size"));
    EXPECT_THAT(Upgrades::perks("genesis"), ElementsAre("Evolves 10% faster", "Evolves 20% faster"));
    EXPECT_THAT(Upgrades::perks("hunter"),
                ElementsAre("Lock-on 25% faster", "Seeker darts turn 30% sharper"));
    EXPECT_THAT(Upgrades::perks("overwatch"), ElementsAre("Cooldown -15%", "Cooldown -30%"));
    EXPECT_THAT(Upgrades::perks("core_speed"), ElementsAre("Power drains 15% slower", "Cooldown -20%"));
    EXPECT_THAT(Upgrades::perks("medkit"), ElementsAre("", ""));
    EXPECT_TRUE(Upgrades::perks("no_such_item").empty());
}

// The stats of a catalogue row after a level.
Record upgraded(const Db& db, const std::string& id, int level) {
    const Record& item = db.get_item(id);
    // The level is applied to this separate record, because the catalogue row serves every later
    // lookup.
    Record stats = item["stats"];
    Upgrades::apply_stats_level(stats, rec_str(item, "sub"), level);
    return stats;
}

TEST_F(UpgradesTest, StatsChangeBySubCategory) {
    struct Case {
        const char* id;
        int level;
        const char* key;
        double value;
    };
    // Level 3 keeps what level 2 gave: ar stays at 2.0 × 0.85 = 1.7 for reload and gains a
    // magazine of 30 × 1.25 = 37.5, stored as 38. Cooldown factors replace each other instead:
    // overwatch goes from 20 to 17 and then 14, which is 20 × 0.7, not 17 × 0.7.
    for (const Case& c : {
             Case{"ar", 1, "reload", 2.0},
             Case{"ar", 2, "reload", 1.7},
             Case{"ar", 2, "mag", 30},
             Case{"ar", 3, "reload", 1.7},
             Case{"ar", 3, "mag", 38},
             Case{"shotgun", 3, "mag", 8},
             Case{"launcher", 3, "mag", 2},
             Case{"bow", 3, "mag", 2},
             Case{"bow", 2, "reload", 0.425},
             Case{"hunter", 2, "lock_time", 0.6},
             Case{"hunter", 2, "turn", 5.5},
             Case{"hunter", 3, "turn", 7.15},
             Case{"overwatch", 2, "cooldown", 17.0},
             Case{"overwatch", 3, "cooldown", 14.0},
             Case{"core_flight", 2, "drain", 7.65},
             Case{"core_flight", 2, "cooldown", 25.0},
             Case{"core_flight", 3, "cooldown", 20.0},
             Case{"medkit", 3, "time", 6.0},
         })
        EXPECT_NEAR(rec_num(upgraded(*db, c.id, c.level), c.key), c.value, 1e-9)
            << c.id << " " << c.level << " " << c.key;

    const Record two = upgraded(*db, "genesis", 2), three = upgraded(*db, "genesis", 3);
    // Both rows scale the same thresholds, by 0.9 and by 0.8: 100 becomes 90 or 80, and 260
    // becomes 234 or 208. The first stays 0.
    const double l2[] = {0, 90, 234, 450, 765, 1170}, l3[] = {0, 80, 208, 400, 680, 1040};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(num_or(two["levels"][i]), l2[i], 1e-9);
        EXPECT_NEAR(num_or(three["levels"][i]), l3[i], 1e-9);
    }
    // A row without the key takes its default before the factor.
    Record bare = Record::object();
    Upgrades::apply_stats_level(bare, "standard", 2);
    // The default reload here is 1.5, and 1.5 × 0.85 = 1.275.
    EXPECT_NEAR(rec_num(bare, "reload"), 1.275, 1e-9);
    // The catalogue's own row stays as it was.
    EXPECT_EQ(rec_num(db->get_item("ar")["stats"], "reload"), 2.0);
}

TEST_F(UpgradesTest, AbilityCooldownShrinksByLevel) {
    EXPECT_DOUBLE_EQ(10.0 * Upgrades::ability_cooldown_factor(1), 10.0);
    EXPECT_DOUBLE_EQ(10.0 * Upgrades::ability_cooldown_factor(2), 8.5);
    // The level 3 factor is 0.697, not a round 0.7. It is compared with a tiny tolerance because
    // such a product need not be exact in binary.
    EXPECT_NEAR(10.0 * Upgrades::ability_cooldown_factor(3), 6.97, 1e-12);
}

}  // namespace
}  // namespace zd::game
