/*
 * Checks levels, season tiers and daily quests against a fresh profile whose date is fixed. Tests
 * change the stored record directly or through Progress, then compare three things: what the call
 * returned, what the record now holds, and whether the file was written. Drawing the day's quests
 * and paying a reward write the file, while gaining XP and recording a match change memory alone.
 * Since asking whether the file was written also removes it, the order of those checks matters.
 */
#include "game/core/progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "profile_fixture.h"

namespace zd::game {
namespace {

using ::testing::ElementsAre;

// A fresh profile holds 500 tokens and no XP; the totals expected below start from that.
class ProgressTest : public test::ProfileTest {
protected:
    // This goes past add_xp and sets the total outright, so a test can stand at an exact level.
    void set_xp(std::int64_t xp) { save->data["progress"]["xp"] = xp; }
    std::vector<std::string> quest_ids() {
        std::vector<std::string> out;
        // Asking for the quests is not a pure read: the first call of a day draws them and writes
        // the file.
        for (const auto& q : Progress::quests()) out.push_back(q.id);
        return out;
    }
    // XP that reaches `level` from nothing.
    static std::int64_t xp_to(int level) {
        std::int64_t sum = 0;
        // The target level's own cost is left out, since it is what leads on to the next one.
        // Level 5 needs 370 + 440 + 510 + 580 = 1900.
        for (int l = 1; l < level; ++l) sum += Progress::xp_for_level(l);
        return sum;
    }
};

TEST_F(ProgressTest, LevelCurve) {
    struct Case {
        std::int64_t xp;
        int level;
        std::int64_t into, need;
    };
    // The cases sit on both sides of a threshold: 369 is still level 1, 370 is level 2 with
    // nothing into it. At level 40 the pair is 1 of 1, so the fraction reads full and never
    // divides by zero, and a negative total counts as none.
    for (const Case& c : {Case{0, 1, 0, 370}, Case{369, 1, 369, 370}, Case{370, 2, 0, 440},
                          Case{809, 2, 439, 440}, Case{810, 3, 0, 510}, Case{66299, 39, 3029, 3030},
                          Case{66300, 40, 1, 1}, Case{100000, 40, 1, 1}, Case{-50, 1, 0, 370}}) {
        const Progress::LevelInfo info = Progress::level_info(c.xp);
        EXPECT_EQ(info.level, c.level) << c.xp;
        EXPECT_EQ(info.into, c.into) << c.xp;
        EXPECT_EQ(info.need, c.need) << c.xp;
        EXPECT_DOUBLE_EQ(info.frac, static_cast<double>(c.into) / static_cast<double>(c.need)) << c.xp;
    }
    // The cost rises by 70 a level from 370 to 3030, and 39 such steps averaging 1700 make 66300.
    EXPECT_EQ(xp_to(40), 66300);
    EXPECT_EQ(Progress::xp_for_level(1), 370);
    EXPECT_EQ(Progress::xp_for_level(39), 3030);
}

TEST_F(ProgressTest, AddXpReportsLevels) {
    EXPECT_EQ(Progress::level(), 1);
    const Progress::XpGain gain = Progress::add_xp(900);
    EXPECT_EQ(gain.gained, 900);
    EXPECT_EQ(gain.level_before, 1);
    // The first two levels cost 370 + 440 = 810, so 900 passes two thresholds in one call and
    // leaves 90 towards the next.
    EXPECT_EQ(gain.level_after, 3);
    EXPECT_EQ(rec_int(save->data["progress"], "xp"), 900);
    EXPECT_FALSE(wrote());
}

TEST_F(ProgressTest, MatchXp) {
    struct Case {
        int kills, place;
        double seconds;
        bool win;
        std::int64_t xp;
    };
    // The totals fit 60 for playing, 30 for the top ten, 30 more for the top three, 25 a kill, 1
    // for each full 4 seconds and 150 for a win. The first case is 60 + 60 + 75 + 150 + 150 = 495.
    // Places 3 and 4, and 10 and 11, mark the borders; 59 seconds give 14, and a negative time
    // gives nothing.
    for (const Case& c : {Case{3, 1, 600, true, 495}, Case{0, 11, 59, false, 74}, Case{0, 10, 59, false, 104},
                          Case{0, 3, 0, false, 120}, Case{0, 4, 0, false, 90}, Case{1, 2, 240, false, 205},
                          Case{0, 20, -1, false, 60}}) {
        EXPECT_EQ(Progress::match_xp(c.kills, c.place, c.seconds, c.win), c.xp)
            << c.kills << " " << c.place << " " << c.seconds;
    }
}

TEST_F(ProgressTest, TierRewards) {
    // Every fifth tier has an item; the others pay tokens alone and must return an empty item
    // name.
    const std::map<int, std::string> items = {{5, "back_pack"},     {10, "trail_spark"},  {15, "emote_dance"},
                                              {20, "hat_horns"},    {25, "skin_camper"},  {30, "pet_slime"},
                                              {35, "run_sprinter"}, {40, "skin_sprinter"}};
    for (int tier = 1; tier <= Progress::MAX_LEVEL; ++tier) {
        const Progress::TierReward r = Progress::reward_for_tier(tier);
        EXPECT_EQ(r.tokens, 100 + 15 * tier);
        const auto it = items.find(tier);
        EXPECT_EQ(r.item, it == items.end() ? "" : it->second) << tier;
        // An item named here but absent from the catalogue could not be given, so the two tables
        // are held together.
        EXPECT_TRUE(r.item.empty() || db->has_item(r.item)) << r.item;
    }
}

TEST_F(ProgressTest, ClaimPaysReachedTiersOnce) {
    // This is exactly enough for level 5, so tier 5 is open and tier 6 is not.
    set_xp(xp_to(5));
    const auto reward = Progress::claim(5);
    ASSERT_TRUE(reward);
    EXPECT_EQ(*reward, (Progress::TierReward{175, "back_pack"}));
    EXPECT_TRUE(save->owns("back_pack"));
    // Tier 5 pays 100 + 15 * 5 = 175 on top of the starting 500.
    EXPECT_EQ(save->tokens(), 675);
    EXPECT_EQ(rec_int(save->data["stats"], "tokens_earned"), 175);
    EXPECT_TRUE(Progress::is_claimed(5));
    EXPECT_TRUE(wrote());

    EXPECT_FALSE(Progress::claim(5));  // claimed
    EXPECT_FALSE(Progress::claim(6));  // above the level
    EXPECT_EQ(save->tokens(), 675);
    // The earlier check removed the file, so its absence now shows that the refused claims wrote
    // nothing.
    EXPECT_FALSE(wrote());
    EXPECT_THAT(save->data["progress"]["claimed_tiers"], ElementsAre(5));
}

TEST_F(ProgressTest, ClaimOutsideTheSeasonChangesNothing) {
    // The XP is far beyond the last level, so a refusal can come only from the tier's range and
    // not from a level too low.
    set_xp(1000000);
    const Record before = save->data;
    for (int tier : {0, -1, -40, 41, 1000}) EXPECT_FALSE(Progress::claim(tier)) << tier;
    // Comparing the whole record also catches a stray entry in the claimed list.
    EXPECT_EQ(save->data, before);
    EXPECT_FALSE(wrote());
    // The last tier is still claimable, which shows the upper limit is inclusive.
    EXPECT_TRUE(Progress::claim(40));
}

TEST_F(ProgressTest, ClaimOfAnOwnedItemGivesTokensOnly) {
    set_xp(xp_to(25));
    save->give("skin_camper");
    const Record owned = save->data["owned"];
    const auto reward = Progress::claim(25);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->tokens, 475);
    // The item is still reported although it was owned already; the unchanged list shows it was
    // not added twice.
    EXPECT_EQ(reward->item, "skin_camper");
    EXPECT_EQ(save->data["owned"], owned);
    EXPECT_EQ(save->tokens(), 975);
}

TEST_F(ProgressTest, ClaimedTiersReadBackAsFractions) {
    // One entry is a floating-point number and one an integer, so the lookup must compare by value
    // and not by the stored number type.
    save->data["progress"]["claimed_tiers"] = Record::array({3.0, 7});
    EXPECT_TRUE(Progress::is_claimed(3));
    EXPECT_TRUE(Progress::is_claimed(7));
    EXPECT_FALSE(Progress::is_claimed(4));
}

TEST_F(ProgressTest, QuestPoolHoldsTwelveDifferentQuests) {
    struct Row {
        const char *id, *text, *stat;
        double target;
        std::int64_t reward;
    };
    const std::vector<Row> rows = {
        {"kills5", "Eliminate 5 fighters", "kills", 5, 150},
        {"kills2", "Eliminate 2 fighters", "kills", 2, 70},
        {"damage1000", "Deal 1,000 damage", "damage", 1000, 120},
        {"damage400", "Deal 400 damage", "damage", 400, 60},
        {"chests4", "Open 4 chests", "chests", 4, 90},
        {"matches3", "Play 3 matches", "matches", 3, 100},
        {"win1", "Win a match", "wins", 1, 250},
        {"power2", "Use a power core 2 times", "powers", 2, 110},
        {"survive6", "Survive 6 minutes in a match", "minutes", 6, 130},
        {"wood300", "Gather 300 wood", "wood", 300, 80},
        {"tech3", "Survive 3 Tech rules in Tech Battle", "techs", 3, 140},
        {"goals2", "Score 2 goals in Ball Arena", "goals", 2, 120},
    };
    // Rows are compared by index, so the size must match before the loop, and the order of the
    // pool is part of the check.
    ASSERT_EQ(Progress::QUEST_POOL.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Progress::QuestDef& q = Progress::QUEST_POOL[i];
        EXPECT_EQ(q.id, rows[i].id) << i;
        EXPECT_EQ(q.text, rows[i].text) << rows[i].id;
        EXPECT_EQ(q.stat, rows[i].stat) << rows[i].id;
        EXPECT_EQ(q.target, rows[i].target) << rows[i].id;
        EXPECT_EQ(q.reward, rows[i].reward) << rows[i].id;
    }
}

TEST_F(ProgressTest, OnlyTokenAndItemChangesRaiseTheProfileSignal) {
    int changes = 0;
    // The economy node serves only as the owner of this connection.
    save->changed.connect(economy, [&changes] { ++changes; });
    Progress::quests();
    Progress::add_xp(10000);
    // Five kills finish "kills5", one of the quests drawn for the fixed date, which is claimed
    // further down.
    Progress::record_match({{"kills", 5}});
    EXPECT_FALSE(Progress::claim(99));
    EXPECT_EQ(Progress::claim_quest("win1"), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Progress::claim(5));  // tokens and back_pack
    // The tier raises the signal twice, once for the tokens and once for the item. The quest after
    // it pays tokens and raises it once.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Progress::claim_quest("kills5"), 150);
    EXPECT_EQ(changes, 3);
    // The handler refers to a local variable, so it must be disconnected before the test returns
    // while the profile lives on.
    save->changed.disconnect_all(economy);
}

TEST_F(ProgressTest, QuestsAreDrawnOncePerDay) {
    const std::vector<std::string> today = quest_ids();
    EXPECT_TRUE(wrote());  // the first call of a day draws and writes
    ASSERT_EQ(today.size(), 3u);
    // A set drops duplicates, so a size of three means no quest was drawn twice.
    EXPECT_EQ(std::set(today.begin(), today.end()).size(), 3u);
    EXPECT_THAT(today, ElementsAre("power2", "kills5", "tech3"));
    EXPECT_EQ(quest_ids(), today);
    EXPECT_FALSE(wrote());
    EXPECT_EQ(save->data["progress"]["quest_day"], "2026-03-14");
    for (const auto& q : Progress::quests()) {
        const auto def = std::find_if(Progress::QUEST_POOL.begin(), Progress::QUEST_POOL.end(),
                                      [&](const Progress::QuestDef& d) { return d.id == q.id; });
        // The iterator is dereferenced next, so an unknown id has to stop the test here.
        ASSERT_NE(def, Progress::QUEST_POOL.end());
        EXPECT_EQ(q.text, def->text);
        EXPECT_EQ(q.target, def->target);
        EXPECT_EQ(q.reward, def->reward);
        EXPECT_EQ(q.progress, 0);
        EXPECT_FALSE(q.done);
        EXPECT_FALSE(q.claimed);
    }
    // The stored record holds each quest's whole definition.
    EXPECT_EQ(save->data["progress"]["quests"]["kills5"]["stat"], "kills");

    std::set<std::vector<std::string>> lists = {today};
    for (const char* day : {"2026-03-15", "2026-03-16", "2026-12-31"}) {
        Progress::fake_today(day);
        lists.insert(quest_ids());
        EXPECT_TRUE(wrote());
    }
    // Four days are drawn and three different lists are enough, which allows two days to coincide
    // by chance.
    EXPECT_GE(lists.size(), 3u);
    Progress::fake_today("2026-03-14");
    // The draw depends on the date and not on what was drawn in between, so going back yields the
    // same list in the same order.
    EXPECT_EQ(quest_ids(), today);
}

TEST_F(ProgressTest, MatchesFeedTodaysQuests) {
    Progress::quests();
    EXPECT_TRUE(wrote());
    Progress::record_match({{"kills", 3}, {"powers", 1}, {"matches", 1}, {"minutes", 2.5}});
    Progress::record_match({{"kills", 4}, {"damage", 500.0}});
    const auto q = Progress::quests();  // power2, kills5, tech3
    EXPECT_EQ(q[1].progress, 5);        // 7 kills, capped at the target
    EXPECT_TRUE(q[1].done);
    // The stored count is not capped; the cap applies when the quest is read.
    EXPECT_EQ(rec_num(save->data["progress"]["quest_progress"], "kills5"), 7);
    EXPECT_EQ(q[0].progress, 1);
    EXPECT_FALSE(q[0].done);
    EXPECT_EQ(q[2].progress, 0);  // no "techs" in either match
    EXPECT_FALSE(save->data["progress"]["quest_progress"].contains("tech3"));
    EXPECT_FALSE(wrote());
}

TEST_F(ProgressTest, ClaimQuestPaysDoneQuestsOnce) {
    Progress::quests();
    // The result is ignored on purpose: the call removes the file written by the draw, so that the
    // next check sees later writes alone.
    wrote();
    EXPECT_EQ(Progress::claim_quest("kills5"), 0);  // not done
    EXPECT_EQ(Progress::claim_quest("win1"), 0);    // not among today's
    EXPECT_EQ(Progress::claim_quest("nothing"), 0);
    EXPECT_FALSE(wrote());
    Progress::record_match({{"kills", 5}});
    EXPECT_EQ(Progress::claim_quest("kills5"), 150);
    EXPECT_TRUE(wrote());
    EXPECT_EQ(save->tokens(), 650);
    // The 80 XP come from the claim, since recording a match adds none by itself.
    EXPECT_EQ(rec_int(save->data["progress"], "xp"), 80);
    EXPECT_TRUE(Progress::quests()[1].claimed);
    EXPECT_EQ(Progress::claim_quest("kills5"), 0);  // claimed
    EXPECT_EQ(save->tokens(), 650);
    EXPECT_FALSE(wrote());
}

TEST_F(ProgressTest, ANewDayDropsYesterdaysProgress) {
    Progress::quests();
    Progress::record_match({{"kills", 5}});
    Progress::fake_today("2026-03-15");
    const auto q = Progress::quests();
    // Progress is cleared when the new day's quests are drawn, so the call above must come first.
    EXPECT_TRUE(save->data["progress"]["quest_progress"].empty());
    for (const auto& s : q) EXPECT_EQ(s.progress, 0);
    // This holds whether or not the new day draws the same quest again, because its count is gone.
    EXPECT_EQ(Progress::claim_quest("kills5"), 0);
}

TEST_F(ProgressTest, TodayKeyIsTheLocalDate) {
    Progress::fake_today("");
    const std::string key = Progress::today_key();
    // The real date differs from run to run, so only the shape is checked: ten characters with
    // dashes after the year and the month.
    ASSERT_EQ(key.size(), 10u);
    EXPECT_EQ(key[4], '-');
    EXPECT_EQ(key[7], '-');
}

}  // namespace
}  // namespace zd::game
