/*
 * Checks loot rolling and the items lying in the world. The rolling tests draw thousands of
 * results from seeded generators and compare shares with tolerances, so a run repeats exactly and
 * a change in the order of draws can shift the counts. The world tests drop light ammo into a Loot
 * node inside a scene tree. Timed behaviour and deferred deletion show only once the tree is
 * stepped.
 */
#include "game/world/loot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/scene_tree.h"
#include "game/core/db.h"

namespace zd::game {
namespace {

constexpr double DT = 1.0 / 60.0;

// Declared first in a test, so the Db exists before anything is rolled and, as locals are
// destroyed in reverse order, outlives the rolls.
struct Catalogue {
    Db db;  // rarities and names of heal items, orbs and specials
};

TEST(LootRolls, TheSameSeedRollsTheSameLoot) {
    Catalogue cat;
    Pcg32 a(1234 + 17), b(1234 + 17);
    // Each side has its own generator, so equal results come from equal seeds and an equal order
    // of calls. Drawing from one side alone would put the two out of step.
    LootRolls ra{a}, rb{b};
    for (int i = 0; i < 300; ++i) EXPECT_EQ(ra.floor_data(0.0), rb.floor_data(0.0)) << i;
    for (int i = 0; i < 65; ++i) EXPECT_EQ(ra.chest_bundle(0.0), rb.chest_bundle(0.0)) << i;
    EXPECT_EQ(ra.vault_bundle(), rb.vault_bundle());
    Pcg32 c(99);
    LootRolls rc{c};
    int same = 0;
    for (int i = 0; i < 50; ++i) same += ra.floor_data(0.0) == rc.floor_data(0.0);
    // Different seeds may still roll the same item by chance, so some matches among the 50 are
    // allowed.
    EXPECT_LT(same, 25);
}

TEST(LootRolls, FloorItemsHaveTheirShares) {
    Catalogue cat;
    Pcg32 rng(7);
    LootRolls r{rng};
    std::map<LootType, int> n;
    std::set<int> bandages;
    const int total = 20000;
    for (int i = 0; i < total; ++i) {
        const LootData d = r.floor_data(0.0);
        ++n[d.type];
        switch (d.type) {
            case LootType::weapon: EXPECT_EQ(d.ammo, LootTables::ammo_for(d.id)); break;
            case LootType::ammo: EXPECT_EQ(d.amount, LootTables::ammo_amount(d.ammo)); break;
            case LootType::heal:
                if (d.id == "bandage")
                    bandages.insert(d.amount);
                else
                    EXPECT_EQ(d.amount, 1);
                break;
            case LootType::wood:
                EXPECT_GE(d.amount, 25);
                EXPECT_LE(d.amount, 60);
                break;
            default: break;
        }
        EXPECT_NE(d.type, LootType::special);
        EXPECT_LE(d.rarity, 4);
    }
    // Comparing the whole set shows that 2, 3 and 4 each occur and that no other stack size does.
    EXPECT_EQ(bandages, (std::set<int>{2, 3, 4}));
    // The five shares add up to 1, which leaves no room for a special. At 20000 rolls the standard
    // deviation of the weapon share is about 0.0033, so 0.015 leaves room for chance but not for a
    // changed table.
    EXPECT_NEAR(n[LootType::weapon] / double(total), 0.32, 0.015);
    EXPECT_NEAR(n[LootType::ammo] / double(total), 0.28, 0.015);
    EXPECT_NEAR(n[LootType::heal] / double(total), 0.26, 0.015);
    EXPECT_NEAR(n[LootType::wood] / double(total), 0.125, 0.01);
    EXPECT_NEAR(n[LootType::orb] / double(total), 0.015, 0.005);
}

TEST(LootRolls, LuckShiftsRarityAndNothingIsMythic) {
    Pcg32 rng(3);
    LootRolls r{rng};
    // The sixth slot gives a roll of 5 a place to be counted; with five slots it would write past
    // the array.
    std::array<int, 6> hits{};
    for (int i = 0; i < 20000; ++i) ++hits[r.roll_rarity(LootTables::FLOOR_RARITY, 1.0)];
    EXPECT_EQ(hits[5], 0);
    // Weights 50, 60, 56, 40, 16 of 222.
    const double w[5] = {50, 60, 56, 40, 16};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(hits[i] / 20000.0, w[i] / 222.0, 0.012) << i;
}

TEST(LootRolls, ChestContentsAndTheirExtraWeapons) {
    Catalogue cat;
    Pcg32 rng(11);
    LootRolls r{rng};
    const auto bundle = r.chest_bundle(0.0);
    // Stops the test here if the bundle is short, since the lines below index its first three
    // items.
    ASSERT_GE(bundle.size(), 3u);
    EXPECT_EQ(bundle[0].type, LootType::weapon);
    EXPECT_EQ(bundle[1].type, LootType::ammo);
    EXPECT_EQ(bundle[1].ammo, bundle[0].ammo);
    // Multiplies before dividing because this is integer arithmetic: 5 * 3 / 2 is 7, while 5 * (3
    // / 2) would be 5.
    EXPECT_EQ(bundle[1].amount, LootTables::ammo_amount(bundle[0].ammo) * 3 / 2);
    EXPECT_EQ(bundle[2].type, LootType::heal);
    struct Case {
        double rule;
        double share_with_one;
        std::size_t most;
    };
    // The part of the rule above 1 is the expected number of extra weapons: 1.5 gives one in about
    // half of the 4000 chests, 2.0 exactly one, 4.0 exactly three.
    for (const Case c : {Case{1.0, 0.0, 0}, Case{1.5, 0.5, 1}, Case{2.0, 1.0, 1}, Case{4.0, 1.0, 3}}) {
        int with = 0;
        for (int i = 0; i < 4000; ++i) {
            const auto extra = r.chest_extras(c.rule, 0.0);
            EXPECT_LE(extra.size(), c.most);
            if (c.rule >= 2.0) {
                EXPECT_GE(extra.size(), static_cast<std::size_t>(c.rule - 1.0));
            }
            for (const auto& e : extra) EXPECT_EQ(e.type, LootType::weapon);
            // Counts chests with at least one extra, not the weapons, so the share for 4.0 is 1.0
            // rather than 3.0.
            with += !extra.empty();
        }
        EXPECT_NEAR(with / 4000.0, c.share_with_one, 0.03) << c.rule;
    }
}

TEST(LootRolls, AmmoBoxesByMultiplier) {
    // The amounts are those after the multiplier of 1.5: 45 light comes from a box of 30.
    const std::pair<const char*, int> rows[] = {{"light", 45}, {"shells", 12}, {"heavy", 9},
                                                {"rockets", 4}, {"arrows", 18}, {"energy", 60}};
    for (const auto& [type, n] : rows) EXPECT_EQ(LootRolls::ammo_data(type, 1.5).amount, n) << type;
    EXPECT_EQ(LootTables::ammo_for("nothing"), "light");
    EXPECT_EQ(LootTables::max_stack("bandage"), 15);
    EXPECT_EQ(LootTables::max_stack("other"), 5);
}

TEST(LootData, RecordsRoundTrip) {
    const LootData rows[] = {
        {LootType::weapon, "ar", 3, "light", 0}, {LootType::ammo, "", 0, "shells", 8},
        {LootType::heal, "bandage", 0, "", 3},   {LootType::wood, "", 0, "", 40},
        {LootType::orb, "core_speed", 4, "", 0}, {LootType::special, "genesis", 4, "energy", 0},
    };
    // from_record gives an optional; an empty one is unequal to the row, so a failed parse fails
    // the check without being dereferenced.
    for (const auto& d : rows) EXPECT_EQ(LootData::from_record(d.to_record()), d) << loot_type_name(d.type);
    EXPECT_FALSE(LootData::from_record(Record{{"type", "cake"}}).has_value());
}

// The tree owns the Loot node and loot only points at it. The signal handler captures this, so a
// Field must not be copied or moved.
struct Field {
    Catalogue cat;
    SceneTree tree;
    Loot* loot = nullptr;
    std::vector<int> removed;
    Field() {
        loot = tree.root()->add<Loot>();
        loot->removed.connect(loot, [this](int id) { removed.push_back(id); });
    }
    // A forced id of -1 leaves the choice to the counter.
    LootItem* drop(const glm::vec3& at, bool launch = false, int forced = -1) {
        return loot->spawn(LootRolls::ammo_data("light"), at, launch, forced);
    }
};

TEST(Loot, IdsCountFromOneAndAForcedIdLeavesTheCounter) {
    Field f;
    EXPECT_EQ(f.drop({0, 0, 0})->net_id, 1);
    EXPECT_EQ(f.drop({1, 0, 0}, false, 7)->net_id, 7);
    EXPECT_EQ(f.loot->next_id(), 2);
    EXPECT_EQ(f.drop({2, 0, 0})->net_id, 2);
    EXPECT_EQ(f.loot->count(), 3u);
}

TEST(Loot, AForcedIdThatCollidesFreesTheOldItemFully) {
    Field f;
    LootItem* old = f.drop({0, 0, 0}, false, 5);
    LootItem* fresh = f.drop({3, 0, 0}, false, 5);
    EXPECT_EQ(f.loot->find(5), fresh);
    EXPECT_EQ(f.loot->count(), 1u);
    // Deletion is deferred, so the old item can still be read here, but not after the step below.
    EXPECT_TRUE(old->picked);
    EXPECT_TRUE(old->is_queued_for_deletion());
    f.tree.step();
    // Asks at the old item's own position: were it still listed, it would win at distance 0 over
    // the fresh one at 3.
    EXPECT_EQ(f.loot->nearest({0, 0, 0}, 10.0f), fresh);
}

TEST(Loot, RemovingAnItemLeavesAnotherItemOfItsIdAlone) {
    Field f;
    LootItem* a = f.drop({0, 0, 0});
    // A second item claims a's id, then the stale first one is removed by a late caller.
    LootItem* b = f.drop({1, 0, 0}, false, a->net_id);
    // The id now belongs to b, so removal has to compare the item itself and not just its id.
    f.loot->remove(a);
    EXPECT_EQ(f.loot->find(b->net_id), b);
    EXPECT_EQ(f.loot->count(), 1u);
    f.loot->remove(b);
    EXPECT_EQ(f.loot->find(b->net_id), nullptr);
    EXPECT_EQ(f.loot->count(), 0u);
}

TEST(Loot, NearestIsStrictlyWithinTheRadiusAndTheEarlierWinsATie) {
    Field f;
    LootItem* a = f.drop({2, 0, 0});
    LootItem* b = f.drop({-2, 0, 0});
    f.drop({2.7f, 0, 5});
    EXPECT_EQ(f.loot->nearest({0, 0, 0}, 3.0f), a);
    b->picked = true;
    // b lies exactly here but is picked and so skipped; a is 4 away.
    EXPECT_EQ(f.loot->nearest({-2, 0, 0}, 0.5f), nullptr);
    // The third item is exactly 2.7 away, and a distance equal to the radius does not count.
    EXPECT_EQ(f.loot->nearest({0, 0, 5}, 2.7f), nullptr);
}

TEST(Loot, ALaunchedItemFliesAndCannotBeTakenForSixTenths) {
    Field f;
    LootItem* item = f.drop({0, 10, 0}, true);
    EXPECT_EQ(item->pickup_delay, 0.6);
    double peak = 0.0;
    int steps = 0;
    // The limit of 100 ends the loop even if the delay never runs down. Normally 0.6 s at 60 steps
    // per second takes 36.
    while (item->pickup_delay > 0.0 && steps < 100) {
        f.tree.step();
        peak = std::max(peak, double(item->position().y));
        ++steps;
    }
    EXPECT_EQ(steps, 36);
    EXPECT_NEAR(peak, 11.6, 1e-3);
    for (int i = 0; i < 20; ++i) f.tree.step();
    const glm::vec3 p = item->position();
    EXPECT_FALSE(item->flight.active);
    EXPECT_NEAR(p.y, 10.05f, 1e-4f);  // no ground: the start height, 5 cm up
    EXPECT_LE(std::abs(p.x), 1.6f);
    EXPECT_LE(std::abs(p.z), 1.6f);
}

TEST(Loot, TheMagnetPullsItemsWithinItsRadius) {
    Field f;
    LootItem* near = f.drop({3, 0, 0});
    LootItem* far = f.drop({30, 0, 0});
    EXPECT_EQ(f.loot->magnet({0, 0, 0}, 5.0f, {0, 1, 0}), 1);
    for (int i = 0; i < 40; ++i) f.tree.step();
    // The item comes to rest 0.3 above the target point given to magnet.
    EXPECT_NEAR(glm::length(near->position() - glm::vec3(0, 1.3f, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(far->position(), glm::vec3(30, 0, 0));
    // The magnet only moves an item; it does not take it.
    EXPECT_FALSE(near->picked);
}

TEST(LootItem, TitlesByType) {
    Catalogue cat;
    struct Case {
        LootData d;
        const char* title;
    };
    const Case cases[] = {
        {{LootType::ammo, "", 0, "light", 30}, "Light ammo x30"},
        {{LootType::wood, "", 0, "", 45}, "Wood x45"},
        {{LootType::special, "genesis", 4, "", 0}, "Genesis Rifle"},
    };
    for (const auto& c : cases) {
        LootItem item;
        item.data = c.d;
        EXPECT_EQ(item.title(), c.title);
    }
    // A weapon's title starts with its rarity, unlike the special above, which shows its name
    // alone.
    LootItem gun;
    gun.data = LootRolls::weapon_data("pistol", 2);
    EXPECT_EQ(gun.title(), std::string(Db::rarity_name(2)) + " Trusty Pistol");
}

}  // namespace
}  // namespace zd::game
