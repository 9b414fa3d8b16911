/*
 * Checks the token economy: prices worked out from an item's rarity, category and sub-category,
 * the deals drawn for a date, the reward for a match, and the calls that spend or add tokens. The
 * deal price is taken from the base price, and price() picks between them by whether the item is
 * among today's deals. buy, buy_pack and apply_match_result change the shared save, so their tests
 * look at its data and at wrote(), which reports a write once and then reads false until the next
 * one.
 */
#include "game/core/economy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "profile_fixture.h"

namespace zd::game {
namespace {

using ::testing::ElementsAre;

class EconomyTest : public test::ProfileTest {
protected:
    // A weapon row of the given rarity and sub-category, or another category's row.
    static Record row(int rarity, const std::string& cat, const std::string& sub) {
        return {{"id", "x"}, {"cat", cat}, {"sub", sub}, {"rarity", rarity}};
    }
    // An id of that sub-category that is not today's deal.
    std::string not_featured(const std::string& sub) {
        // Free items cost nothing and featured ones cost less, so both are passed over to find an
        // item sold at its base price. The result is empty when the sub-category holds no such
        // item.
        for (const Record* e : db->of_sub(sub))
            if (!rec_bool(*e, "free") && !economy->is_featured(rec_str(*e, "id"))) return rec_str(*e, "id");
        return "";
    }
    // Filled by the listeners that tests connect to the purchased signal. GoogleTest builds a new
    // fixture for each test, so the count starts at 0.
    int purchases = 0;
    std::string last_purchase;
};

TEST_F(EconomyTest, WorkedPrices) {
    struct Case {
        int rarity;
        const char* cat;
        const char* sub;
        std::int64_t base, deal;
    };
    // The deal is 75 percent of the base price after that has been rounded. A power weapon of
    // rarity 0 comes to 405, rounded to 410, and 307.5 then rounds to 310; taking 75 percent of
    // the unrounded 405 would give 303.75 and so 300.
    for (const Case& c : {
             Case{3, "weapon", "power", 3240, 2430},    // core_speed
             Case{4, "weapon", "evolved", 5180, 3890},  // genesis: 517.5 and 388.5 tens round up
             Case{3, "weapon", "tracker", 2400, 1800},  // hunter
             Case{0, "hat", "hat", 150, 110},           // 112.5 rounds to 11 tens
             Case{2, "face", "face", 480, 360}, Case{1, "ability", "mobility", 480, 360},
             Case{1, "weapon", "standard", 450, 340},    // 337.5 rounds to 34 tens
             Case{4, "weapon", "power", 6080, 4560},     // 607.5 tens
             Case{0, "weapon", "power", 410, 310},       // 40.5 tens, then 30.75
             Case{0, "weapon", "evolved", 350, 260},     // 34.5 tens, then 26.25
             Case{4, "weapon", "standard", 3380, 2540},  // 337.5 tens, then 253.5
             Case{5, "skin", "skin", 12800, 9600}, Case{2, "pet", "pet", 1080, 810},
             Case{4, "internal", "internal", 4500, 3380},  // unknown factors are 1.0
         }) {
        const std::int64_t base = Economy::base_price(row(c.rarity, c.cat, c.sub));
        EXPECT_EQ(base, c.base) << c.rarity << " " << c.cat << " " << c.sub;
        EXPECT_EQ(Economy::deal_price(base), c.deal) << c.rarity << " " << c.cat << " " << c.sub;
    }
    EXPECT_EQ(Economy::base_price(db->get_item("genesis")), 5180);
    EXPECT_EQ(Economy::deal_price(Economy::base_price(db->get_item("genesis"))), 3890);
    // Rarities outside 0..5 clamp.
    EXPECT_EQ(Economy::base_price(row(9, "weapon", "tracker")), 8000);
    EXPECT_EQ(Economy::base_price(row(-3, "weapon", "tracker")), 300);
}

TEST_F(EconomyTest, EveryPriceIsWholeTens) {
    for (std::int64_t rarity = 0; rarity <= 5; ++rarity)
        for (const auto& [cat, c] : Economy::CATEGORY_MULT)
            for (const auto& [sub, s] : Economy::SUB_MULT) {
                const std::int64_t base =
                    Economy::base_price(row(static_cast<int>(rarity), std::string(cat), std::string(sub)));
                // Exact: rarity price x c/100 x s/100 tokens, to the nearest ten, halves up.
                const std::int64_t scaled = Db::RARITY_PRICE[rarity] * c * s;  // 1e-4 tokens
                // The factors are in hundredths, so a ten is 100000 units of the product. A
                // product of 51,750,000 gives 517 tens with a rest of 50000, which rounds up to
                // 5180 tokens.
                const std::int64_t tens = scaled / 100000, rest = scaled % 100000;
                EXPECT_EQ(base, (tens + (rest >= 50000 ? 1 : 0)) * 10) << rarity << cat << sub;
                const std::int64_t deal = Economy::deal_price(base);
                EXPECT_EQ(deal % 10, 0);
                // The same rounding in whole numbers: 5180 x 75 = 388500 gives 388 with a rest of
                // 500, so 389 tens or 3890 tokens.
                EXPECT_EQ(deal, (base * 75 / 1000 + (base * 75 % 1000 >= 500 ? 1 : 0)) * 10);
            }
}

TEST_F(EconomyTest, CatalogueItemsPriceByTheirRows) {
    EXPECT_EQ(economy->price("pistol"), 0);
    EXPECT_EQ(economy->price("glider_default"), 0);
    EXPECT_EQ(economy->price("no_such_item"), 0);
    for (const std::string& id : db->order()) {
        const Record& item = db->get_item(id);
        if (rec_bool(item, "free")) continue;
        const std::int64_t base = Economy::base_price(item);
        EXPECT_EQ(economy->price(id), economy->is_featured(id) ? Economy::deal_price(base) : base) << id;
    }
    const std::string standard_gun = not_featured("standard");
    // Stops the test when the helper found nothing, rather than comparing prices for an empty id.
    ASSERT_FALSE(standard_gun.empty());
    EXPECT_EQ(economy->price(standard_gun), Economy::base_price(db->get_item(standard_gun)));
}

TEST_F(EconomyTest, DailyDealsFollowTheDate) {
    const std::vector<std::string> today = economy->featured();
    ASSERT_EQ(today.size(), 6u);
    EXPECT_EQ(std::set(today.begin(), today.end()).size(), 6u);
    for (const std::string& id : today) {
        // A deal must be an item that is sold at all: not free, not internal, and of rarity 1 or
        // more.
        const Record& item = db->get_item(id);
        EXPECT_FALSE(rec_bool(item, "free")) << id;
        EXPECT_NE(rec_str(item, "cat"), "internal") << id;
        EXPECT_GE(rec_int(item, "rarity"), 1) << id;
        EXPECT_TRUE(economy->is_featured(id));
        EXPECT_EQ(economy->price(id), Economy::deal_price(Economy::base_price(item)));
    }
    EXPECT_EQ(economy->featured(), today);
    // The same date draws the same deals in a fresh service, on every machine.
    Economy other;
    EXPECT_EQ(other.featured(), today);
    // The exact list for the fixture's date, order included. A change to the way deals are drawn
    // can alter it, and players would then see other deals on the same day.
    EXPECT_THAT(today, ElementsAre("back_cape", "glider_cloud", "emote_airplane", "skin_void",
                                   "core_strength", "pickaxe_hammer"));

    std::set<std::vector<std::string>> lists = {today};
    for (const char* day : {"2026-03-15", "2026-03-16", "2027-01-01"}) {
        Progress::fake_today(day);
        lists.insert(economy->featured());
    }
    // The set merges equal lists, so four entries mean that each of the four dates drew its own.
    // The same service is asked throughout, so a list kept from an earlier date would show up
    // here.
    EXPECT_EQ(lists.size(), 4u);
    Progress::fake_today("2026-03-14");
    EXPECT_EQ(economy->featured(), today);
}

TEST_F(EconomyTest, MatchRewards) {
    struct Case {
        int kills, place;
        double seconds;
        RewardBreakdown want;
    };
    // The parts are 20 flat, 25 per kill, 200 for a win, a place bonus, one token per full 5
    // seconds, and the total. First place gets the win bonus instead of a place bonus; places 2
    // and 3 give 80, 4 and 5 give 50, 6 and 10 give 25. One kill, place 3 and 35 s make 20 + 25 +
    // 80 + 7 = 132. A negative time adds nothing.
    for (const Case& c : {
             Case{3, 1, 600, {20, 75, 200, 0, 120, 415}},
             Case{0, 11, 59, {20, 0, 0, 0, 11, 31}},
             Case{0, 2, 150, {20, 0, 0, 80, 30, 130}},
             Case{1, 3, 35, {20, 25, 0, 80, 7, 132}},
             Case{2, 5, 0, {20, 50, 0, 50, 0, 120}},
             Case{0, 4, 60, {20, 0, 0, 50, 12, 82}},
             Case{0, 6, 0, {20, 0, 0, 25, 0, 45}},
             Case{0, 10, 0, {20, 0, 0, 25, 0, 45}},
             Case{0, 24, -5, {20, 0, 0, 0, 0, 20}},
         }) {
        EXPECT_EQ(Economy::match_reward(c.kills, c.place, c.seconds), c.want)
            << c.kills << " " << c.place << " " << c.seconds;
    }
}

TEST_F(EconomyTest, BuyChecksInOrderAndChangesNothingOnFailure) {
    economy->purchased.connect(economy, [this](std::string id) {
        ++purchases;
        last_purchase = id;
    });
    int changes = 0;
    save->changed.connect(economy, [&changes] { ++changes; });
    const Record before = save->data;
    EXPECT_EQ(economy->buy("no_such_item"), "Unknown item");
    // A large balance rules out a lack of tokens, so the next two refusals must come from
    // ownership.
    save->data["tokens"] = 1000000;
    EXPECT_EQ(economy->buy("pistol"), "Already owned");
    EXPECT_EQ(economy->buy("emote_sad"), "Already owned");  // free counts as owned
    save->data["tokens"] = 10;
    const std::string item = not_featured("standard");
    EXPECT_EQ(economy->buy(item), "Not enough Battle Tokens");
    // The test changed the balance itself, so it puts the old value back before comparing the
    // whole save with the copy.
    save->data["tokens"] = before["tokens"];
    EXPECT_EQ(save->data, before);
    EXPECT_FALSE(wrote());
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(changes, 0);
    // The listener holds a reference to the local counter and must be gone before the test
    // returns.
    save->changed.disconnect_all(economy);
}

TEST_F(EconomyTest, BuyWithExactlyThePriceLeavesNothing) {
    economy->purchased.connect(economy, [this](std::string id) {
        ++purchases;
        last_purchase = id;
    });
    // One item at full price and one of today's deals. The balance is set to exactly the price, so
    // the check for enough tokens must accept equality.
    for (const std::string& id : {not_featured("standard"), economy->featured().front()}) {
        const std::int64_t price = economy->price(id);
        save->data["tokens"] = price;
        int changes = 0;
        const int counting = save->changed.connect(economy, [&changes] { ++changes; });
        EXPECT_EQ(economy->buy(id), "") << id;
        EXPECT_GT(changes, 0) << id;
        EXPECT_EQ(save->tokens(), 0);
        EXPECT_TRUE(save->owns(id));
        EXPECT_TRUE(wrote());
        EXPECT_EQ(last_purchase, id);
        changes = 0;
        EXPECT_EQ(economy->buy(id), "Already owned");
        EXPECT_FALSE(wrote());
        EXPECT_EQ(changes, 0);
        // The counter lives for one pass of the loop, so its listener is removed by its own id,
        // which leaves the purchased listener connected.
        save->changed.disconnect(counting);
    }
    EXPECT_EQ(purchases, 2);
}

TEST_F(EconomyTest, TokenPacks) {
    // The pack id is checked before payment comes into it: an unknown id gets the same answer with
    // test mode off and on.
    EXPECT_EQ(economy->buy_pack("pack_huge"), "Unknown pack");
    EXPECT_FALSE(economy->test_mode());
    EXPECT_EQ(economy->buy_pack("pack_s"), "Payments are not connected yet.");
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_FALSE(wrote());

    make_admin();
    EXPECT_TRUE(economy->test_mode());
    EXPECT_EQ(economy->buy_pack("pack_huge"), "Unknown pack");
    EXPECT_FALSE(wrote());
    EXPECT_EQ(economy->buy_pack("pack_m"), "");
    // In test mode the pack is credited without a payment: 500 + 3200 = 3700. The statistics count
    // those tokens as earned too.
    EXPECT_EQ(save->tokens(), 3700);
    EXPECT_EQ(rec_int(save->data["stats"], "tokens_earned"), 3200);
    EXPECT_TRUE(wrote());
}

TEST_F(EconomyTest, MatchResultIsBookedAndWritten) {
    const RewardBreakdown first = economy->apply_match_result(2, 7, 150, 310.5);
    // 150 s give 30 tokens and place 7 gives 25, so the total is 125 and the balance rises from
    // 500 to 625.
    EXPECT_EQ(first.total, 20 + 50 + 0 + 25 + 30);
    EXPECT_TRUE(wrote());
    // A reference into the save, so the checks after the later matches read the updated figures
    // through it.
    const Record& stats = save->data["stats"];
    EXPECT_EQ(save->tokens(), 500 + first.total);
    EXPECT_EQ(rec_int(stats, "best_place"), 7);
    EXPECT_EQ(rec_num(stats, "matches"), 1);
    EXPECT_EQ(rec_num(stats, "wins"), 0);
    EXPECT_EQ(rec_num(stats, "kills"), 2);
    EXPECT_DOUBLE_EQ(rec_num(stats, "damage"), 310.5);
    EXPECT_DOUBLE_EQ(rec_num(stats, "playtime"), 150);
    EXPECT_EQ(rec_int(stats, "tokens_earned"), first.total);

    economy->apply_match_result(3, 1, 600, 100);
    EXPECT_EQ(rec_int(stats, "best_place"), 1);
    EXPECT_EQ(rec_num(stats, "wins"), 1);
    // Place 12 must not replace a best place of 1, as a lower number is better. The match still
    // counts and pays 20 + 2 = 22.
    economy->apply_match_result(0, 12, 10, 0);
    EXPECT_EQ(rec_int(stats, "best_place"), 1);
    EXPECT_EQ(rec_num(stats, "matches"), 3);
    EXPECT_EQ(save->tokens(), 500 + first.total + 415 + 22);
}

TEST_F(EconomyTest, MatchFiguresThatAreNoCountsBookNothing) {
    const double nan = std::nan("");
    // Each pair joins one unusable figure with a good one, to show that the good one is still
    // booked.
    for (const auto& [seconds, damage] :
         {std::pair{nan, 40.0}, std::pair{-30.0, 40.0}, std::pair{120.0, nan}, std::pair{120.0, -HUGE_VAL}}) {
        // A copy, not a reference, so the figures from before the call remain for comparison.
        const Record stats = save->data["stats"];
        const RewardBreakdown r = economy->apply_match_result(1, 5, seconds, damage);
        // NaN is swapped for 0 to get the expected reward; -30 can be passed on, as match_reward
        // pays nothing for negative time.
        EXPECT_EQ(r.total, Economy::match_reward(1, 5, std::isfinite(seconds) ? seconds : 0).total);
        for (const char* key : {"playtime", "damage"}) {
            // The default of -1 makes a missing figure fail the comparison below instead of
            // reading as 0.
            const double now = rec_num(save->data["stats"], key, -1);
            EXPECT_TRUE(save->data["stats"][key].is_number()) << key;
            EXPECT_GE(now, rec_num(stats, key)) << key << " " << seconds << " " << damage;
        }
    }
    // Two of the four calls carry a valid 120 s and two a valid 40 damage, which makes 240 and 80.
    EXPECT_DOUBLE_EQ(rec_num(save->data["stats"], "playtime"), 240);
    EXPECT_DOUBLE_EQ(rec_num(save->data["stats"], "damage"), 80);
}

}  // namespace
}  // namespace zd::game
