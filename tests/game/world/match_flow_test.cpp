// What a loaded battle royale does with deaths and its end, and what leaving pays: placings in
// the order of deaths, the winner, the bounty, the settlement written once with today's quests,
// a fallen player paid for its time alive, the practice range without placings, loadouts cut to
// what fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/core/scene_tree.h"
#include "game/actors/player.h"
#include "game/combat/ability.h"
#include "game/combat/weapon.h"
#include "game/core/progress.h"
#include "game/core/save.h"
#include "game/world/match_settle.h"
#include "game/world/storm.h"
#include "match_stage.h"

namespace zd::game::test {
namespace {

class MatchFlowTest : public MatchStage {
protected:
    // A loaded battle royale with `extra` more fighters, everyone dropped from the bus.
    Match& battle(int extra) {
        Match& m = open({{"mode", "br"}, {"bots", 0}, {"cfg", {{"seed", 3}}}});
        load(m);
        // Fighters that only stand, so nothing but the test decides who dies.
        for (int i = 0; i < extra; ++i) {
            auto* f = m.fighters_root->add<Fighter>("Rival");
            f->display_name = "Rival " + std::to_string(i + 1);
            m.enlist(*f);
            f->on_bus = true;
        }
        steps(60);
        for (Fighter* f : m.fighters)
            if (f->on_bus) m.jump_from_bus(*f);
        return m;
    }
    static void kill(Fighter& f, Fighter* by = nullptr) {
        DamageOptions opt;
        opt.ignore_shield = true;
        f.take_damage(10000.0, by, f.global_position(), opt);
    }
    Fighter& rival(Match& m, int i) { return *m.fighters[static_cast<std::size_t>(i + 1)]; }
};

TEST_F(MatchFlowTest, DeathsArePlacedInTheirOrderAndTheLastStandingWins) {
    Match& m = battle(2);
    steps(300);  // past the first 5 s
    kill(rival(m, 0), m.player);
    kill(rival(m, 1));
    EXPECT_EQ(m.place_of(rival(m, 0)), 3);
    EXPECT_EQ(m.place_of(rival(m, 1)), 2);
    ASSERT_EQ(feed.size(), 2u);
    EXPECT_EQ(feed[0], "You eliminated Rival 1");
    EXPECT_EQ(feed[1], "Rival 2 was lost to the storm");
    EXPECT_TRUE(has_banner("ELIMINATION"));
    tree.step();
    EXPECT_EQ(m.state, MatchState::over);
    EXPECT_EQ(m.winner.get(), m.player);
    EXPECT_EQ(m.place_of(*m.player), 1);
    EXPECT_TRUE(has_banner("VICTORY ROYALE"));

    const int writes = Save::get().writes();
    Weak<Node> alive(&m);
    ASSERT_TRUE(steps_until([&] { return game->current_name == "results"; }, 600));
    EXPECT_FALSE(alive);
    EXPECT_EQ(Save::get().writes(), writes + 1) << "the profile is written once";
    ASSERT_TRUE(game->last_result);
    EXPECT_EQ(game->last_result->place, 1);
    EXPECT_EQ(game->last_result->eliminations, 1);
    EXPECT_EQ(rec_int(Save::get().data["stats"], "wins"), 1);
}

TEST_F(MatchFlowTest, TheLastTwoDyingInOneStepLeaveNoWinner) {
    Match& m = battle(1);
    steps(300);
    kill(rival(m, 0));
    kill(*m.player);
    EXPECT_EQ(m.place_of(rival(m, 0)), 2);
    EXPECT_EQ(m.place_of(*m.player), 1);
    EXPECT_TRUE(has_banner("ELIMINATED"));
    tree.step();
    EXPECT_EQ(m.state, MatchState::over);
    EXPECT_EQ(m.winner.get(), nullptr);
}

TEST_F(MatchFlowTest, NoMatchEndsInItsFirstFiveSeconds) {
    Match& m = open({{"mode", "br"}, {"bots", 0}});
    load(m);
    EXPECT_EQ(m.alive_count(), 1);
    ASSERT_TRUE(steps_until([&] { return m.state == MatchState::over; }, 600));
    EXPECT_GT(m.time, Match::MIN_END_TIME);
    EXPECT_LT(m.time, Match::MIN_END_TIME + 0.1);
}

// Every half second each living fighter outside the safe circle loses half the storm's damage
// per second; those inside lose nothing.
TEST_F(MatchFlowTest, TheStormHurtsThoseOutsideEveryHalfSecond) {
    Match& m = battle(1);
    ASSERT_NE(m.storm, nullptr);
    Fighter& outside = rival(m, 0);
    steps(300);
    StormState& s = m.storm->state;
    s.stage = StormStage::done;
    const glm::vec3 at = m.player->global_position();
    s.center = {at.x, at.z};
    s.radius = 30.0;
    s.damage_per_sec = 4.0;
    outside.set_global_position(at + glm::vec3(200.0f, 0.0f, 0.0f));
    outside.velocity = glm::vec3(0.0f);
    const double player_hp = m.player->hp;
    std::vector<int> hurt_at;
    double last = outside.hp;
    for (int i = 0; i < 150; ++i) {
        tree.step();
        if (outside.hp < last) {
            EXPECT_NEAR(last - outside.hp, 2.0, 1e-9) << "step " << i;
            hurt_at.push_back(i);
            last = outside.hp;
        }
    }
    ASSERT_GE(hurt_at.size(), 4u);
    for (std::size_t k = 1; k < hurt_at.size(); ++k) EXPECT_EQ(hurt_at[k] - hurt_at[k - 1], 30);
    EXPECT_DOUBLE_EQ(m.player->hp, player_hp) << "inside the circle";
}

TEST_F(MatchFlowTest, TheBountyGoesToTheFighterWithMostEliminationsAndPaysItsHunter) {
    Match& m = battle(3);
    m.post_bounty(*m.player);
    EXPECT_TRUE(has_banner("BOUNTY BOARD"));
    EXPECT_FALSE(m.bounty_target);
    m.player->kills = 4;  // the reader's own count does not count
    rival(m, 1).kills = 2;
    rival(m, 2).kills = 2;
    m.post_bounty(*m.player);
    EXPECT_EQ(m.bounty_target.get(), &rival(m, 1)) << "the first of a tie";
    EXPECT_TRUE(has_banner("WANTED: RIVAL 2"));
    const auto tokens = Save::get().tokens();
    kill(rival(m, 1), m.player);
    EXPECT_FALSE(m.bounty_target);
    EXPECT_EQ(Save::get().tokens(), tokens + Match::BOUNTY_REWARD);
    EXPECT_TRUE(has_banner("BOUNTY CLAIMED"));
    // A target lost to the storm stays posted.
    m.post_bounty(*m.player);
    kill(rival(m, 2));
    EXPECT_EQ(m.bounty_target.get(), &rival(m, 2));
}

TEST_F(MatchFlowTest, TheEquippedPetComesAlongOnlyWhenItIsOwned) {
    Save::get().equip("pet", "pet_slime");
    Match& lacking = open({{"mode", "practice"}});
    load(lacking);
    EXPECT_FALSE(lacking.player->pet) << "not owned";
    Save::get().give("pet_slime");
    Match& m = open({{"mode", "practice"}});
    load(m);
    ASSERT_TRUE(m.player->pet);
    EXPECT_EQ(m.player->pet->parent(), &m) << "it lives under the match, not under the player";
}

TEST_F(MatchFlowTest, LeavingThePracticeRangeRecordsNoPlacingAndNoWin) {
    Match& m = open({{"mode", "practice"}});
    load(m);
    const Record stats_before = Save::get().data["stats"];
    steps(60 * 60 + 10);  // a minute of practice
    m.player->kills = 2;
    const auto tokens = Save::get().tokens();
    m.finish_and_leave();
    m.finish_and_leave();  // a second press pays nothing more
    ASSERT_TRUE(game->last_result);
    const MatchResult& r = *game->last_result;
    EXPECT_EQ(r.place, 0);
    ASSERT_TRUE(r.paid);
    EXPECT_EQ(r.paid->win, 0);
    // Participation, two eliminations and a minute.
    EXPECT_EQ(r.paid->total, 20 + 2 * 25 + 12);
    EXPECT_EQ(Save::get().tokens(), tokens + r.paid->total);
    EXPECT_EQ(r.xp, 60 + 2 * 25 + 15) << "no placing bonus, no win";
    const Record& stats = Save::get().data["stats"];
    EXPECT_EQ(rec_int(stats, "wins"), rec_int(stats_before, "wins"));
    EXPECT_EQ(rec_int(stats, "best_place"), rec_int(stats_before, "best_place", 99));
    EXPECT_EQ(rec_int(stats, "matches"), rec_int(stats_before, "matches") + 1);
}

TEST_F(MatchFlowTest, AWinWithThreeEliminationsAfterTenMinutesPays415TokensAnd495Xp) {
    const auto tokens = Save::get().tokens();
    const int writes = Save::get().writes();
    MatchOutcome o;
    o.place = 1;
    o.eliminations = 3;
    o.seconds = 600.0;
    o.damage = 420.0;
    o.chests = 2;
    const MatchResult r = settle_match(o);
    ASSERT_TRUE(r.paid);
    EXPECT_EQ(r.paid->total, 415);
    EXPECT_EQ(r.paid->win, 200);
    EXPECT_EQ(r.xp, 495);
    EXPECT_EQ(r.kills, 3);
    EXPECT_EQ(r.tokens_now, tokens + 415);
    EXPECT_EQ(Save::get().writes(), writes + 1);
    const Record& stats = Save::get().data["stats"];
    EXPECT_EQ(rec_int(stats, "wins"), 1);
    EXPECT_EQ(rec_int(stats, "best_place"), 1);
    EXPECT_EQ(rec_int(stats, "kills"), 3);
    // Capture the flag pays eliminations and three per capture; the arena its goals.
    EXPECT_EQ(reward_count({.mode = "ctf", .eliminations = 4, .captures = 2}), 10);
    EXPECT_EQ(reward_count({.mode = "arena", .eliminations = 4, .goals = 1}), 1);
}

// The settlement of a played match adds the player's figures to today's quests.
TEST_F(MatchFlowTest, ASettledMatchAdvancesTodaysQuests) {
    Match& m = battle(1);
    steps(300);
    m.player->stat_powers = 1;
    m.player->stat_chests = 2;
    m.player->stat_wood = 40;
    kill(rival(m, 0), m.player);
    ASSERT_TRUE(steps_until([&] { return game->current_name == "results"; }, 600));
    ASSERT_TRUE(game->last_result);
    const MatchResult& r = *game->last_result;
    const Record figures = {
        {"kills", 1},  {"damage", r.damage}, {"chests", 2}, {"matches", 1}, {"wins", 1},
        {"powers", 1}, {"wood", 40},         {"techs", 0},  {"goals", 0},   {"minutes", r.time / 60.0}};
    double advanced = 0.0;
    for (const Progress::QuestStatus& q : Progress::quests()) {
        const auto def = std::find_if(Progress::QUEST_POOL.begin(), Progress::QUEST_POOL.end(),
                                      [&](const Progress::QuestDef& d) { return d.id == q.id; });
        ASSERT_NE(def, Progress::QUEST_POOL.end()) << q.id;
        const double want = std::min(q.target, rec_num(figures, std::string(def->stat)));
        EXPECT_NEAR(q.progress, want, 1e-9) << q.id;
        advanced += q.progress;
    }
    EXPECT_GT(advanced, 0.0) << "today's quests count something the match did";
}

// Eliminated three minutes in and leaving some seconds later: paid for the time alive, at the
// placing of the death, though the field has thinned since.
TEST_F(MatchFlowTest, LeavingAfterAnEliminationPaysTheTimeAliveAtThePlacingOfTheDeath) {
    Match& m = battle(3);
    steps(60);
    m.time = 180.0;
    tree.step();
    kill(*m.player, &rival(m, 0));
    EXPECT_EQ(m.place_of(*m.player), 4);
    steps(600);
    kill(rival(m, 1));
    ASSERT_NE(m.state, MatchState::over);
    const auto tokens = Save::get().tokens();
    m.finish_and_leave();
    ASSERT_TRUE(game->last_result);
    const MatchResult& r = *game->last_result;
    EXPECT_NEAR(r.time, 180.0, 0.1);
    EXPECT_GT(m.time, 189.0);
    EXPECT_EQ(r.place, 4);
    ASSERT_TRUE(r.paid);
    EXPECT_EQ(r.paid->total, 20 + 50 + 36) << "participation, fourth place, three minutes";
    EXPECT_EQ(Save::get().tokens(), tokens + r.paid->total);
    EXPECT_EQ(r.xp, 60 + 45 + 30);
}

TEST_F(MatchFlowTest, ALoadoutFillsThreeSlotsAndMakesNothingItCannotPlace) {
    Match& m = open({{"mode", "practice"}});
    load(m);
    Fighter& f = *m.player;
    const Record ld = {{"name", "Four"},
                       {"weapons", {"ar", "smg", "shotgun", "sniper"}},
                       {"abilities", {"dash", "blink", "grapple"}}};
    m.equip_loadout(f, &ld, true);
    steps(1);  // released weapons leave at the frame's end
    ASSERT_NE(f.slot(1), nullptr);
    EXPECT_EQ(f.slot(1)->item_id, "ar");
    EXPECT_EQ(f.slot(2)->item_id, "smg");
    EXPECT_EQ(f.slot(3)->item_id, "shotgun");
    EXPECT_EQ(f.selected, 1);
    int weapons = 0;
    for (std::size_t i = 0; i < f.child_count(); ++i) weapons += dynamic_cast<Weapon*>(f.child(i)) ? 1 : 0;
    EXPECT_EQ(weapons, 4) << "the pickaxe and three weapons; the sniper was never made";
    // Untrusted, only what the profile owns: a fresh profile owns the pistol alone.
    const Record owned = {{"weapons", {"ar", "pistol", ""}}};
    m.equip_loadout(f, &owned, false);
    EXPECT_EQ(f.slot(1)->item_id, "pistol");
    // Two abilities at most, in the loadout's order.
    auto* quick = m.fighters_root->add<Fighter>("Quick");
    m.equip_loadout(*quick, &ld, true);
    ASSERT_EQ(quick->abilities.size(), 2u);
    EXPECT_EQ(quick->abilities[0]->id, "dash");
    EXPECT_EQ(quick->abilities[1]->id, "blink");
    // A loadout of the wrong shape gives the pickaxe.
    auto* fresh = m.fighters_root->add<Fighter>("Fresh");
    const Record odd = {{"weapons", 5}};
    m.equip_loadout(*fresh, &odd, true);
    EXPECT_NE(fresh->slot(0), nullptr);
    EXPECT_EQ(fresh->slot(1), nullptr);
    EXPECT_EQ(fresh->selected, 0);
}

// The whole list is read: gadgets go to the back without a slot, and ids that give nothing
// leave their place to the next; what is not made leaves no weapon behind.
TEST_F(MatchFlowTest, ALoadoutReadsPastGadgetsAndIdsThatGiveNothing) {
    Match& m = open({{"mode", "practice"}});
    load(m);
    struct Case {
        Record weapons;
        bool trusted;
        std::vector<std::string> hand;
        std::size_t gadgets;
    } cases[] = {
        {{"overwatch", "overwatch", "ar", "smg", "shotgun"}, true, {"ar", "smg", "shotgun"}, 2},
        {{"", "volleyball", "ar", 7, "smg", "shotgun"}, true, {"ar", "smg", "shotgun"}, 0},
        {{"ar", "smg", "shotgun", "sniper", "overwatch"}, true, {"ar", "smg", "shotgun"}, 1},
        // A fresh profile owns the pistol alone.
        {{"ar", "shotgun", "sniper", "pistol"}, false, {"pistol"}, 0},
    };
    for (const Case& c : cases) {
        auto* f = m.fighters_root->add<Fighter>("Armed");
        const Record ld = {{"weapons", c.weapons}};
        m.equip_loadout(*f, &ld, c.trusted);
        steps(1);  // released weapons leave at the frame's end
        for (std::size_t i = 0; i < 3; ++i) {
            const Weapon* w = f->slot(static_cast<int>(i) + 1);
            EXPECT_EQ(w ? w->item_id : "", i < c.hand.size() ? c.hand[i] : "")
                << c.weapons.dump() << " slot " << i + 1;
        }
        EXPECT_EQ(f->gadgets.size(), c.gadgets) << c.weapons.dump();
        for (const Weapon* g : f->gadgets) EXPECT_EQ(g->item_id, "overwatch");
        std::size_t weapons = 0;
        for (std::size_t i = 0; i < f->child_count(); ++i)
            weapons += dynamic_cast<Weapon*>(f->child(i)) ? 1 : 0;
        EXPECT_EQ(weapons, 1 + c.hand.size() + c.gadgets)
            << "the pickaxe and what was placed: " << c.weapons.dump();
    }
    // Abilities likewise: two at most, and an id that gives nothing takes no place.
    auto* quick = m.fighters_root->add<Fighter>("Quick");
    const Record ld = {{"abilities", {"", "volleyball", "dash", "blink", "grapple"}}};
    m.equip_loadout(*quick, &ld, true);
    ASSERT_EQ(quick->abilities.size(), 2u);
    EXPECT_EQ(quick->abilities[0]->id, "dash");
    EXPECT_EQ(quick->abilities[1]->id, "blink");
}

TEST_F(MatchFlowTest, AMatchLeftInsideItsOwnSignalStaysUntilTheFrameEnds) {
    Match& m = battle(1);
    Weak<Node> alive(&m);
    bool was_alive = false;
    m.player->died.connect(game, [&](Fighter&, Fighter*) {
        game->go_to("menu", Record::object(), true);
        was_alive = static_cast<bool>(alive);
    });
    kill(*m.player);
    EXPECT_TRUE(was_alive);
    EXPECT_TRUE(alive) << "freed at the frame's end, not during the signal";
    tree.step();
    EXPECT_FALSE(alive);
}

// Leaving from inside a step, the player's own or the match's, frees the match and the player
// at the end of that frame: the step that was running finishes first.
TEST_F(MatchFlowTest, AMatchLeftInsideAStepStaysUntilTheFrameEnds) {
    const std::function<void(Match&)> deaths[] = {
        // A drain rule kills the player in its own step.
        [this](Match&) { game->rules.set(RuleKey::regen, -1e6); },
        // The storm kills it in the match's.
        [](Match& m) {
            StormState& s = m.storm->state;
            s.stage = StormStage::done;
            const glm::vec3 at = m.player->global_position();
            s.center = {at.x + 500.0, at.z};
            s.radius = 30.0;
            s.damage_per_sec = 1e6;
        },
    };
    for (std::size_t i = 0; i < std::size(deaths); ++i) {
        Match& m = battle(1);
        steps(300);
        Weak<Node> match(&m), player(m.player);
        bool alive_then = false;
        m.player->died.connect(game, [&](Fighter&, Fighter*) {
            game->go_to("menu", Record::object(), true);
            alive_then = match && player;
        });
        deaths[i](m);
        tree.step();
        EXPECT_TRUE(alive_then) << "death " << i;
        EXPECT_FALSE(match) << "death " << i;
        EXPECT_FALSE(player) << "death " << i;
        EXPECT_EQ(game->current_name, "menu");
    }
}

TEST_F(MatchFlowTest, ADeathWithoutAKillerInAMatchWithoutAPlayerIsNobodysElimination) {
    auto* m = tree.root()->add<Match>();  // bare: no world, no player
    for (int i = 0; i < 3; ++i) {
        auto* f = m->add<Fighter>("Rival");
        f->display_name = "Rival " + std::to_string(i + 1);
        m->register_fighter(*f);
    }
    ASSERT_EQ(m->player, nullptr);
    kill(*m->fighters[0]);
    EXPECT_EQ(m->place_of(*m->fighters[0]), 3);
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0], "Rival 1 was lost to the storm");
    EXPECT_FALSE(has_banner("ELIMINATION"));
    kill(*m->fighters[1], m->fighters[2]);
    EXPECT_EQ(feed.back(), "Rival 3 eliminated Rival 2");
    EXPECT_FALSE(has_banner("ELIMINATION")) << "only the player's eliminations are announced";
    m->queue_free();
    tree.step();
}

}  // namespace
}  // namespace zd::game::test
