/*
 * Drives single bots, or small groups, through chosen situations on a flat stage and checks what
 * they decide, aim at, pick up, use and build. BotStage supplies the match, the loot and a wide
 * calm storm, and its helpers place bots, weapons, floor items and chests. Two ways of running a
 * bot are mixed: a direct decide() call makes one decision with no time passing, while steps() and
 * steps_until() advance the whole world so that movement, timers and queued frees happen too.
 * State is mostly forced by writing public fields first, so the order of setup, forced state and
 * decision matters in nearly every test.
 */
#include "game/actors/bot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../combat/combat_stage.h"
#include "engine/core/state_hash.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"
#include "game/combat/consumable_weapon.h"
#include "game/combat/decoy_body.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/power_core.h"
#include "game/core/display_quality.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/storm.h"

namespace zd::game {
namespace {

using test::CombatStage;

// Bots on the flat stage, in a match with a loot manager and a storm whose circle is centred on
// the origin with a radius of 500 m (still calm).
struct BotStage : CombatStage {
    // Both nodes hang from the tree's root, so these are plain pointers for reaching them. The
    // base stage is built first, which is why `tree` can be used here.
    Loot* loot = tree.root()->add<Loot>();
    Storm* storm = tree.root()->add<Storm>();

    // Links the two nodes into the match, where the bots find them. The radius is written after
    // setup() so that 500 m is what each test starts from; tests then move the centre or shrink
    // the radius to get the margin they want.
    BotStage() {
        match->loot = loot;
        match->storm = storm;
        storm->setup(false, 1);
        storm->state.radius = 500.0;
    }
    // The position is set before the node joins the tree, and the bot is registered with the match
    // after it. Ownership moves to the tree, so the returned reference lasts only as long as the
    // node does. Each bot starts with a pickaxe selected in slot 0, so "unarmed" in the tests
    // below means that it has no gun. The same skill and seed give the same random draws.
    Bot& bot(const glm::vec3& at, double skill = 0.5, std::uint64_t seed = 1) {
        auto made = std::make_unique<Bot>("Bot", skill, seed);
        made->set_position(at);
        Bot& b = *static_cast<Bot*>(tree.root()->add_child(std::move(made)));
        match->register_fighter(b);
        b.set_slot(0, WeaponFactory::create("pickaxe", b));
        b.select_slot(0);
        return b;
    }
    // Replaces whatever the slot held and hands back the weapon now in it, so that a test can
    // alter its stats or stack. It does not select the slot.
    Weapon& give(Fighter& f, const std::string& id, int slot) {
        f.set_slot(slot, WeaponFactory::create(id, f));
        return *f.slot(slot);
    }
    LootItem& floor_item(const LootData& d, const glm::vec3& at) { return *loot->spawn(d, at); }
    // The chest gets the stage's loot manager at setup.
    Chest& chest_at(const glm::vec3& at) {
        auto* c = tree.root()->add<Chest>();
        c->setup(*loot, at, 0.0f);
        return *c;
    }
};

// The two rows lie on straight lines in skill. Reaction, for one, fits 0.75 - 0.53 * skill: 0.75 -
// 0.1325 = 0.6175 at 0.25 and 0.75 - 0.4505 = 0.2995 at 0.85. More skill means a shorter reaction,
// a smaller aim error and fire cone, and a faster turn.
TEST(BotAim, SkillScalesReactionAimTurnAndFireCone) {
    struct Case {
        double skill, reaction, aim_error, turn_rate, fire_cone;
    };
    for (const Case c : {Case{0.25, 0.6175, 4.75, 4.875, 5.25}, Case{0.85, 0.2995, 1.75, 8.175, 3.45}}) {
        const BotAim a = BotAim::of(c.skill);
        EXPECT_NEAR(a.reaction, c.reaction, 1e-9) << c.skill;
        EXPECT_NEAR(a.aim_error, c.aim_error, 1e-9) << c.skill;
        EXPECT_NEAR(a.turn_rate, c.turn_rate, 1e-9) << c.skill;
        EXPECT_NEAR(a.fire_cone, c.fire_cone, 1e-9) << c.skill;
    }
}

// Counts decisions from outside: think_left() runs down between decisions, so a reading higher
// than the one before means that a decision was made and a new interval drawn.
TEST(BotDecisions, TheIntervalFollowsTheThinkingLevelWithASmallRandomExtra) {
    EXPECT_DOUBLE_EQ(bot_decision_interval(0), 0.12);
    EXPECT_DOUBLE_EQ(bot_decision_interval(1), 0.25);
    EXPECT_DOUBLE_EQ(bot_decision_interval(2), 0.5);
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    b.drop_goal = {0, 0, 0};
    int decisions = 0;
    double last = b.think_left();
    for (int i = 0; i < 240; ++i) {
        s.steps(1);
        if (b.think_left() > last) {
            ++decisions;
            // One step of 1/60 s may already have been taken off the new interval when it is read,
            // so the lower bound gives way by that much.
            EXPECT_GE(b.think_left(), 0.12 - 1.0 / 60.0 - 1e-9);
            EXPECT_LE(b.think_left(), 0.18);
        }
        last = b.think_left();
    }
    // Four seconds at 0.12 to 0.18 s a decision.
    EXPECT_GE(decisions, 22);
    // 4 / 0.18 is about 22.2 and 4 / 0.12 about 33.3, so the bounds are the slowest and the
    // fastest possible run, with the upper one rounded up.
    EXPECT_LE(decisions, 34);
}

// A player at x -150 and three bots 30, 100 and 170 m from it, on one display preset.
struct ThinkStage : BotStage {
    // One distance for each thinking level: 30 is below 64, 100 lies between 64 and 140, and 170
    // is beyond 140.
    static constexpr std::array<float, 3> AWAY = {30.0f, 100.0f, 170.0f};
    std::array<Bot*, 3> bots{};

    // `hold`: stunned for good, so they stay where they stand while they go on deciding.
    ThinkStage(const char* preset, bool hold) {
        // The preset goes in before any fighter is made, so the whole run takes place under one
        // preset.
        game.quality = *quality_preset(preset);
        player = &fighter({-150, 0, 0}, "Player");
        player->is_player = true;
        for (std::size_t i = 0; i < AWAY.size(); ++i) {
            // The seeds are 40, 41 and 42 on every preset: the bots differ from each other, but
            // each is the same bot from run to run, which the comparison between presets relies
            // on.
            bots[i] = &bot({-150 + AWAY[i], 0, 0}, 0.5, 40 + i);
            // The goal is the bot's own place, so the drop goal gives it no reason to travel.
            bots[i]->drop_goal = bots[i]->global_position();
            if (hold) bots[i]->stun_t = 1e6;
        }
    }
};

// Checks the distance table by itself, then in a running stage on each preset, where the intervals
// seen must fit the level that the distance calls for.
TEST(BotDecisions, TheThinkingLevelFollowsAFixedDistanceTableOnEveryPreset) {
    struct Row {
        float distance;
        int level;
    };
    // The pairs 63/64 and 140/141 pin both edges of the table. NAN compares false with every
    // number, and a distance that is not a number has to end up on the slowest level.
    for (const Row r : {Row{0, 0}, Row{63, 0}, Row{64, 1}, Row{140, 1}, Row{141, 2}, Row{NAN, 2}})
        EXPECT_EQ(bot_think_level(r.distance), r.level) << r.distance;
    constexpr std::array<int, 3> LEVEL = {0, 1, 2};
    for (const char* preset : {"low", "medium", "high"}) {
        SCOPED_TRACE(preset);
        ThinkStage s(preset, true);
        // `shortest` starts above any interval that can occur and `longest` at zero, so the first
        // fresh interval replaces both.
        std::array<double, 3> last{}, shortest{9, 9, 9}, longest{};
        for (int step = 0; step < 300; ++step) {
            s.steps(1);
            for (std::size_t i = 0; i < 3; ++i) {
                const double t = s.bots[i]->think_left();
                // The first step is left out because `last` still holds its zero then, and any
                // reading would look like a fresh interval.
                if (step > 0 && t > last[i]) {  // a fresh interval
                    shortest[i] = std::min(shortest[i], t);
                    longest[i] = std::max(longest[i], t);
                }
                last[i] = t;
            }
        }
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(s.bots[i]->think_level(), LEVEL[i]) << ThinkStage::AWAY[i];
            // The random extra is at most 0.06 s on every level: 0.12 to 0.18, 0.25 to 0.31 and
            // 0.5 to 0.56 s.
            const double base = bot_decision_interval(LEVEL[i]);
            EXPECT_GE(shortest[i], base - 1e-9) << ThinkStage::AWAY[i];
            EXPECT_LE(longest[i], base + 0.06 + 1e-9) << ThinkStage::AWAY[i];
        }
    }
}

// What the bots decided and did, step by step.
std::vector<std::uint64_t> think_trace(const char* preset, std::array<int, 3>& body_lods) {
    // Here the bots are not held, so they move and act, and a single differing decision carries on
    // into the positions and states of later steps.
    ThinkStage s(preset, false);
    std::vector<std::uint64_t> trace;
    for (int step = 0; step < 480; ++step) {
        s.steps(1);
        // A new hash for each step, not one running hash, so that the index of the first
        // difference tells when two runs part.
        StateHash h;
        for (const Bot* b : s.bots) {
            b->hash_state(h);
            // The time to the next decision is hashed too: two runs that think at different
            // moments differ here even while the bots still stand in the same places.
            h.add(b->think_left())
                .add(static_cast<int>(b->state))
                .add(b->intents.in_move.x)
                .add(b->intents.in_move.y);
        }
        trace.push_back(h.value());
    }
    // The levels of detail are read once, after the last step, and kept out of the hash because
    // they are expected to differ between presets.
    for (std::size_t i = 0; i < 3; ++i) body_lods[i] = s.bots[i]->character->lod();
    return trace;
}

// Runs the same scene on the lowest and the highest preset. The unequal levels of detail prove
// that the preset took effect; without that check, equal traces could simply mean that nothing had
// changed.
TEST(BotDecisions, TheDisplayPresetChangesNoDecision) {
    std::array<int, 3> low_lods{}, high_lods{};
    const std::vector<std::uint64_t> low = think_trace("low", low_lods),
                                     high = think_trace("high", high_lods);
    // The bodies do differ: the far ones are plainer on the low preset.
    EXPECT_NE(low_lods, high_lods);
    ASSERT_EQ(low.size(), high.size());
    // Stops at the first mismatch, since the steps after it would most likely differ as well and
    // only add noise.
    for (std::size_t i = 0; i < low.size(); ++i) ASSERT_EQ(low[i], high[i]) << "they part at step " << i + 1;
}

// Fixes the stats by hand so that the expected scores can be worked out and do not move when the
// weapon tables are rebalanced.
TEST(BotWeapons, TheChoiceFollowsTheRange) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    Weapon& shotgun = s.give(b, "shotgun", 1);
    Weapon& rifle = s.give(b, "ar", 2);
    Weapon& sniper = s.give(b, "sniper", 3);
    // Equal damage per second for the shotgun and the rifle.
    shotgun.stats["dmg"] = 10.0;
    shotgun.stats["pellets"] = 1.0;
    shotgun.stats["rate"] = 0.1;
    shotgun.stats["range"] = 100.0;
    rifle.stats["dmg"] = 10.0;
    rifle.stats["rate"] = 0.1;
    rifle.stats["range"] = 100.0;
    sniper.stats["range"] = 500.0;
    // 10 damage * 1 pellet / 0.1 s is 100 a second. The shotgun scores 1.6 times that at 10 m and
    // 0.35 times at 20 m; the rifle at 120 m, past its 100 m range, gets 100 * 0.2 = 20.
    EXPECT_NEAR(bot_weapon_score(b, shotgun, 10.0), 160.0, 1e-9);
    EXPECT_NEAR(bot_weapon_score(b, shotgun, 20.0), 35.0, 1e-9);
    EXPECT_NEAR(bot_weapon_score(b, rifle, 120.0), 20.0, 1e-9);  // beyond its range: a fifth
    // The pickaxe scores a small fixed 5 within reach and nothing at 3 m, so a gun that can fire
    // beats it easily, yet it still wins when no gun can.
    EXPECT_NEAR(bot_weapon_score(b, *b.slot(0), 2.0), 5.0, 1e-9);
    EXPECT_NEAR(bot_weapon_score(b, *b.slot(0), 3.0), 0.0, 1e-9);
    struct Case {
        double d;
        int slot;
    };
    // The shotgun wins near, the rifle once the shotgun's score has dropped, and the sniper at 90
    // m although the rifle still reaches that far.
    for (const Case c : {Case{10.0, 1}, Case{20.0, 2}, Case{90.0, 3}})
        EXPECT_EQ(bot_best_slot(b, c.d), c.slot) << c.d;
    // An empty gun without reserve is skipped; only the pickaxe is left near.
    b.ammo = AmmoPool::empty();
    // The reserve and the magazines must both be empty, as a gun with either could still be fired.
    // The guns stay in their slots, so has_real_weapon() has to look at ammunition and not only at
    // what is carried.
    for (int i = 1; i <= 3; ++i) b.slot(i)->set_magazine(0);
    EXPECT_EQ(bot_best_slot(b, 2.0), 0);
    EXPECT_FALSE(b.has_real_weapon());
}

TEST(BotWeapons, ViewRangeFollowsTheGunsRangeAndSkill) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0}, 0.5);
    // With only the pickaxe in hand the base is 60 m; a skill of 0.5 gives the factor 1.1, so the
    // bot sees 66 m.
    EXPECT_NEAR(b.view_range(), 60.0 * 1.1, 1e-9);
    Weapon& g = s.give(b, "ar", 1);
    g.stats["range"] = 200.0;
    // The range is read from the selected weapon, so giving the rifle is not enough. The expected
    // base of 140 is 0.7 of its 200 m, and the same 1.1 applies.
    b.select_slot(1);
    EXPECT_NEAR(b.view_range(), 140.0 * 1.1, 1e-9);
}

// One decision of a bot set up by `prepare`, starting in `from`.
struct StateCase {
    const char* what;
    BotState from;
    // Runs before the bot is put into `from`, so it can change the world, the bot's health or its
    // phase, but a state it sets would be overwritten.
    std::function<void(BotStage&, Bot&)> prepare;
    BotState want;
};

// Each row is one transition: a prepared world, a starting state, one decision and the state that
// must follow. Rows that share a setup but differ in the starting state show that some limits
// depend on what the bot is already doing.
TEST(BotDecisions, TheStateMachine) {
    const auto armed = [](BotStage& s, Bot& b) { s.give(b, "ar", 1); };
    const auto healer = [](BotStage& s, Bot& b) { s.give(b, "medkit", 4); };
    const auto enemy = [](BotStage& s, Bot&) { s.fighter({0, 0, -12}, "Enemy"); };
    // The bot at the origin, `margin` metres inside the 500 m circle.
    const auto margin = [](double m) {
        // The bot stands at the origin, so its distance to the centre is 500 - m and what is left
        // to the edge is m. For m = 10 the centre is at x 490; for m = -30 it is at 530 and the
        // bot is 30 m outside.
        return [m](BotStage& s, Bot&) { s.storm->state.center = {500.0 - m, 0.0}; };
    };
    const StateCase cases[] = {
        {"in the air", BotState::loot, [](BotStage&, Bot& b) { b.phase = Phase::DROP; }, BotState::drop},
        {"landed", BotState::drop, armed, BotState::roam},
        {"storm close", BotState::roam, margin(10.0), BotState::flee_storm},
        {"storm still near", BotState::flee_storm, margin(40.0), BotState::flee_storm},
        {"safe again", BotState::flee_storm, margin(70.0), BotState::loot},
        {"outside", BotState::engage, margin(-30.0), BotState::flee_storm},
        {"deep in the last small circle", BotState::flee_storm,
         [](BotStage& s, Bot&) { s.storm->state.radius = 8.0; }, BotState::loot},
        {"1 m inside the last 4 m circle", BotState::loot,
         [](BotStage& s, Bot&) {
             // Distance 3 from the centre of a 4 m circle leaves a margin of 1 m. A fixed margin
             // such as the 10 m that sends a bot fleeing in a wide circle could never be met here,
             // so the limit has to shrink with the circle.
             s.storm->state.radius = 4.0;
             s.storm->state.center = {3.0, 0.0};
         },
         BotState::loot},
        {"2 m inside the last 4 m circle", BotState::flee_storm,
         [](BotStage& s, Bot&) {
             s.storm->state.radius = 4.0;
             // The same small circle with a margin of 2 m, but starting from flight: the bot must
             // also be able to stop fleeing.
             s.storm->state.center = {2.0, 0.0};
         },
         BotState::loot},
        {"lava floor", BotState::roam,
         [](BotStage& s, Bot& b) {
             s.game.rules.set_flag(RuleKey::floor_lava, true);
             // The rule alone is not enough for this case; the bot also has to be standing on the
             // terrain itself.
             b.on_terrain = true;
         },
         BotState::shelter},
        {"lava gone", BotState::shelter, armed, BotState::roam},
        {"armed and well", BotState::loot, armed, BotState::roam},
        {"hurt with a medkit", BotState::loot,
         [&](BotStage& s, Bot& b) {
             healer(s, b);
             b.hp = 55.0;
         },
         BotState::heal},
        {"roaming hurt", BotState::roam,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             healer(s, b);
             b.hp = 50.0;
         },
         BotState::heal},
        {"bandages do nothing above 75", BotState::heal,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             s.give(b, "bandage", 4);
             // At exactly 75 a bandage no longer helps, so a bot with nothing better leaves the
             // heal state instead of waiting in it.
             b.hp = 75.0;
         },
         BotState::roam},
        {"healed", BotState::heal,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             healer(s, b);
             b.hp = 96.0;
         },
         BotState::roam},
        {"healed without a gun", BotState::heal,
         [&](BotStage& s, Bot& b) {
             healer(s, b);
             b.hp = 96.0;
         },
         BotState::loot},
        {"roaming without a gun", BotState::roam, [](BotStage&, Bot&) {}, BotState::loot},
        {"hurt under fire does not stop to heal", BotState::loot,
         [&](BotStage& s, Bot& b) {
             healer(s, b);
             b.hp = 55.0;
             // No step has run in this case, so damage at time 0 counts as having just happened.
             b.last_damage_time = 0.0;
         },
         BotState::loot},
        {"shot while healing", BotState::heal,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             healer(s, b);
             b.hp = 50.0;
             b.last_damage_time = 0.0;
         },
         BotState::roam},
        {"low, shot at by an enemy in view: it fights back", BotState::roam,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             healer(s, b);
             enemy(s, b);
             // Low health alone would keep it out of the fight, as the later row without recent
             // damage shows. The fresh hit is what makes it turn on the enemy.
             b.hp = 25.0;
             b.last_damage_time = 0.0;
         },
         BotState::engage},
        {"enemy in view", BotState::roam,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             enemy(s, b);
         },
         BotState::engage},
        {"enemy seen while low", BotState::loot,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             healer(s, b);
             enemy(s, b);
             // The same health, weapons and enemy as in the row where it fights back, but with no
             // recent damage: it does not start a fight.
             b.hp = 25.0;
         },
         BotState::roam},
        {"unarmed, enemy beyond 9 m", BotState::loot, enemy, BotState::loot},
        {"unarmed, enemy within 9 m", BotState::roam,
         [](BotStage& s, Bot&) {
             // At 6 m the bot engages with only its pickaxe; the row above uses the enemy at 12 m,
             // which it leaves alone.
             s.fighter({0, 0, -6}, "Enemy");
         },
         BotState::engage},
        {"fleeing sees no enemy", BotState::flee_storm,
         [&](BotStage& s, Bot& b) {
             armed(s, b);
             enemy(s, b);
             // A margin of 10 m keeps the flight going, and that outranks an enemy 12 m away that
             // would otherwise draw the armed bot in.
             s.storm->state.center = {490.0, 0.0};
         },
         BotState::flee_storm},
    };
    for (const StateCase& c : cases) {
        BotStage s;
        Bot& b = s.bot({0, 0, 0});
        // Set before prepare() so that the falling case can put the bot back in the air.
        b.phase = Phase::GROUND;
        c.prepare(s, b);
        b.state = c.from;
        // Called directly and once: no time passes, nothing moves, and only one transition can
        // happen.
        b.decide();
        // Names are compared instead of the enum values so that a failure prints readable states.
        EXPECT_EQ(bot_state_name(b.state), bot_state_name(c.want)) << c.what;
    }
}

TEST(BotDecisions, EngagementsEndWhenTheTargetIsGoneDeadOrFarAndHurt) {
    struct Case {
        const char* what;
        // Changes the world after the bot has taken its target, between the two decisions.
        std::function<void(BotStage&, Bot&, Fighter&)> then;
        BotState want;
    };
    const Case cases[] = {
        {"freed",
         [](BotStage& s, Bot&, Fighter& e) {
             // The match keeps plain pointers to its fighters, so the enemy leaves that list
             // before it is freed. The step carries out the queued free, after which `e` must not
             // be touched.
             std::erase(s.match->fighters, &e);
             e.queue_free();
             s.steps(1);
         },
         BotState::roam},
        {"dead", [](BotStage&, Bot&, Fighter& e) { e.take_damage(500.0, nullptr, e.global_position()); },
         BotState::roam},
        {"hurt, far, with a medkit",
         [](BotStage& s, Bot& b, Fighter& e) {
             s.give(b, "medkit", 4);
             b.hp = 20.0;
             // Health 20 with a medkit would not be enough for this case with the enemy at 12 m;
             // at 40 m there is room to break off.
             e.set_global_position({0, 0, -40});
         },
         BotState::heal},
    };
    for (const Case& c : cases) {
        BotStage s;
        Bot& b = s.bot({0, 0, 0});
        s.give(b, "ar", 1);
        Fighter& e = s.fighter({0, 0, -12}, "Enemy");
        b.state = BotState::roam;
        b.decide();
        ASSERT_EQ(b.state, BotState::engage) << c.what;
        // Without this check the null target at the end could pass for a bot that never had one.
        ASSERT_EQ(b.target.get(), &e);
        c.then(s, b, e);
        b.decide();
        EXPECT_EQ(bot_state_name(b.state), bot_state_name(c.want)) << c.what;
        EXPECT_EQ(b.target.get(), nullptr) << c.what;
    }
}

// Calls decide() without stepping, so the hold is counted in decisions and not by the clock.
// Through the first six the chest must stay both closed and chosen.
TEST(BotLoot, AChestWithAHoldOf09sOpensOnTheSeventhDecisionNearIt) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    Chest& c = s.chest_at({1.5f, 0, 0});
    b.state = BotState::loot;
    for (int i = 1; i <= 6; ++i) {
        b.decide();
        EXPECT_FALSE(c.opened) << i;
        EXPECT_EQ(b.chest.get(), &c);
    }
    b.decide();
    EXPECT_TRUE(c.opened);
    // An opened chest is let go at once, so the bot is free to look for its next goal.
    EXPECT_EQ(b.chest.get(), nullptr);
    EXPECT_EQ(b.stat_chests, 1);
}

// The bot's references must not keep a freed node alive or go on pointing at it. Each half takes a
// goal first, then removes it and decides again.
TEST(BotLoot, AForgottenChestOrFloorItemThatIsGoneIsGone) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    Chest& c = s.chest_at({10, 0, 0});
    b.state = BotState::loot;
    b.decide();
    ASSERT_EQ(b.chest.get(), &c);
    c.queue_free();
    // The free is only queued until the tree steps.
    s.steps(1);
    b.decide();
    EXPECT_EQ(b.chest.get(), nullptr);
    LootItem& item = s.floor_item({LootType::weapon, "ar", 1, "light", 0}, {8, 0, 0});
    b.decide();
    ASSERT_EQ(b.loot_goal.get(), &item);
    // Marked as picked before its removal, the way a real pickup would leave it, so that nothing
    // takes it again in between.
    item.picked = true;
    s.loot->remove(&item);
    s.steps(1);
    b.decide();
    EXPECT_EQ(b.loot_goal.get(), nullptr);
}

// Follows one item through a refusal that does not count, one that does, and the end of its entry
// in the list.
TEST(BotLoot, ARefusedItemIsBlacklistedForAMinuteByItsIdAndThenForgotten) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    // A full stack of medkits: another is refused.
    Weapon& held = s.give(b, "medkit", 4);
    // Filling the stack to its limit is what makes the pickup fail; with room for one more, the
    // bot would simply take the item.
    held.stack = LootTables::max_stack("medkit");
    LootItem& item = s.floor_item({LootType::heal, "medkit", 1, "", 1}, {1.0f, 0, 0});
    // While it is still in its launch delay a refusal is no reason to give up on it.
    item.pickup_delay = 0.5;
    b.state = BotState::loot;
    b.decide();
    EXPECT_FALSE(b.blacklisted(item.id()));
    item.pickup_delay = 0.0;
    b.decide();
    b.decide();
    EXPECT_TRUE(b.blacklisted(item.id()));
    // Still one entry after several decisions beside the same item.
    EXPECT_EQ(b.blacklist_size(), 1u);
    b.decide();
    EXPECT_NE(b.loot_goal.get(), &item) << "it looks elsewhere";
    // Once expired an entry leaves the list, not merely goes stale.
    const auto gone_id = item.id();  // the item is freed below
    // Shortens the entry to 1.0, which the 61 steps below (about 1.017 s) outlast, while the entry
    // for 12345 lasts until 100 and has to survive. The ids need not belong to a living item.
    b.blacklist(gone_id, 1.0);
    b.blacklist(12345, 100.0);
    item.picked = true;
    s.loot->remove(&item);
    s.steps(61);
    b.decide();
    // The size shows that the expired entry was really removed; blacklisted() alone could not tell
    // a removed entry from a stale one.
    EXPECT_EQ(b.blacklist_size(), 1u);
    EXPECT_FALSE(b.blacklisted(gone_id));
    EXPECT_TRUE(b.blacklisted(12345));
}

TEST(BotLoot, ThingsOutOfReachOrBehindWallsAreGivenUp) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    // An item on a ledge 3 m straight above: the steering stops beneath it.
    LootItem& above = s.floor_item({LootType::weapon, "ar", 1, "light", 0}, {0.5f, 3.0f, 0});
    b.state = BotState::loot;
    // One decision is enough, since the bot already stands 0.5 m from the point below the item and
    // walking cannot bring it closer.
    b.decide();
    EXPECT_TRUE(b.blacklisted(above.id()));
    // An item in a closed box: the bot gets no nearer and gives up after 4 s.
    LootItem& boxed = s.floor_item({LootType::weapon, "smg", 1, "light", 0}, {0, 0, -12});
    // Four walls around z -12, each 6 m long and 4 m high, close the box on all sides. The item
    // above is blacklisted by now, so this one becomes the goal.
    s.wall({0, 2, -9}, {6, 4, 0.5f});
    s.wall({0, 2, -15}, {6, 4, 0.5f});
    s.wall({-3, 2, -12}, {0.5f, 4, 6});
    s.wall({3, 2, -12}, {0.5f, 4, 6});
    const int steps = s.steps_until([&] { return b.blacklisted(boxed.id()); }, 60 * 12);
    // It must take longer than 4 s, because the bot first walks up to the wall and only then stops
    // getting nearer.
    EXPECT_GT(steps, 60 * 4);
}

TEST(BotMoves, TheSkydivePullsBackNearTheGoalAndGlidesTowardIt) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    // Starts 300 m up, heading for -z, where both goals lie.
    b.start_drop({0, 300, 0}, {0, 0, -1});
    b.drop_goal = {0, 0, -85};
    s.steps(1);
    EXPECT_EQ(b.phase, Phase::DROP);
    // With the goal 85 m ahead the bot holds back at half strength so as not to overshoot; at 120
    // m it pushes fully forward.
    EXPECT_FLOAT_EQ(b.intents.in_move.y, -0.5f);
    b.drop_goal = {0, 0, -120};
    s.steps(1);
    EXPECT_FLOAT_EQ(b.intents.in_move.y, 1.0f);
    const int landed = s.steps_until([&] { return b.phase == Phase::GROUND; }, 60 * 60);
    EXPECT_GT(landed, 0);
    EXPECT_TRUE(b.alive);
    // Full health after a fall from 300 m shows that the glider was open in time.
    EXPECT_NEAR(b.hp, 100.0, 1e-9) << "it lands in the glide";
}

TEST(BotMoves, AWallAheadTurnsTheBotAndAStuckBotBreaksFree) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    // The wall is 4 m wide and stands between the bot and the item, so the straight way is closed
    // but there is a way round on either side.
    s.wall({0, 2, -2.4f}, {4, 4, 0.5f});
    s.floor_item({LootType::weapon, "ar", 1, "light", 0}, {0, 0, -20});
    s.steps(1);  // the wall takes its place in the world
    b.state = BotState::loot;
    b.decide();
    ASSERT_TRUE(b.goal.has_value());
    // A known yaw makes the bot look straight at the wall, so that steering aside shows up in
    // in_move.x.
    b.intents.aim_yaw = 0.0f;
    s.steps(4);  // the probes look every fourth step
    EXPECT_GT(std::abs(b.intents.in_move.x), 0.5f) << "it steers sideways around the wall";
    // Boxed in on every side: the stuck timer starts a jumping turn.
    s.wall({0, 2, 3}, {4, 4, 0.5f});
    s.wall({-2.2f, 2, 0}, {0.5f, 4, 8});
    s.wall({2.2f, 2, 0}, {0.5f, 4, 8});
    bool jumped = false;
    // Looks after every step and stops at the first jump, since the input may be down for only a
    // moment.
    for (int i = 0; i < 180 && !jumped; ++i) {
        s.steps(1);
        jumped = b.intents.in_jump;
    }
    EXPECT_TRUE(jumped);
}

TEST(BotMoves, ABotHeldInARoomFindsTheDoorAndWalksOut) {
    BotStage s;
    // A 10 m room, 3 m high, whose one door (2.4 m) opens to the south (+z); the bot stands at
    // its north wall and wants the item 15 m north of the room.
    s.wall({0, 1.5f, -5}, {10.5f, 3, 0.5f});
    s.wall({-5, 1.5f, 0}, {0.5f, 3, 10.5f});
    s.wall({5, 1.5f, 0}, {0.5f, 3, 10.5f});
    // The two pieces reach from -5 to -1.2 and from 1.2 to 5, which leaves the 2.4 m door in the
    // middle.
    s.wall({-3.1f, 1.5f, 5}, {3.8f, 3, 0.5f});
    s.wall({3.1f, 1.5f, 5}, {3.8f, 3, 0.5f});
    Bot& b = s.bot({2, 0, -3.5f});
    s.floor_item({LootType::weapon, "ar", 1, "light", 0}, {2, 0, -20});
    s.steps(1);
    b.state = BotState::loot;
    const int stalled = s.steps_until([&] { return b.following_wall(); }, 60 * 4);
    ASSERT_GT(stalled, 0) << "a stall at the wall starts following it";
    // Wall following may only begin after FOLLOW_AFTER seconds without progress, so a short bump
    // into a wall does not set it off.
    EXPECT_GT(stalled, static_cast<int>(60 * Bot::FOLLOW_AFTER));
    // The south wall ends at z 5.25, so beyond 5.5 the bot is truly outside, having first moved
    // away from its goal to get there.
    const int out = s.steps_until([&] { return b.global_position().z > 5.5f; }, 60 * 10);
    EXPECT_GT(out, 0) << "it walks out by the door";
    const int got = s.steps_until([&] { return b.has_real_weapon(); }, 60 * 10);
    EXPECT_GT(got, 0) << "and round the room to the item";
}

// Gives the bot both powers, starts a fight and checks which of them one more decision sets off.
TEST(BotPowers, LowInAFightItRaisesItsBubbleAndHealPulseWhenReady) {
    struct Case {
        const char* what;
        double hp, shield, cooling;  // cooling: seconds left on the bubble's cooldown
        bool bubble, pulse;          // used?
    };
    // Low is under 0.4 of health plus half the shield (here 150).
    const Case cases[] = {
        {"hurt, no shield", 55.0, 0.0, 0.0, true, true},
        {"hurt, some shield", 30.0, 20.0, 0.0, true, true},
        {"well enough with the shield", 50.0, 20.0, 0.0, false, false},
        {"the bubble still cooling down", 30.0, 0.0, 5.0, false, true},
    };
    for (const Case& c : cases) {
        BotStage s;
        Bot& b = s.bot({0, 0, 0});
        s.give(b, "ar", 1);
        // The order decides the indices used below: the bubble is ability 0 and the heal pulse
        // ability 1.
        for (const char* id : {"shield_bubble", "heal_pulse"}) b.add_ability(Abilities::create(id, b));
        ASSERT_EQ(b.abilities.size(), 2u);
        s.fighter({0, 0, -12}, "Enemy");
        // The limit is 0.4 * 150 = 60. Health 55 is under it, and so is 30 with 20 of shield,
        // while 50 with 20 of shield is not.
        b.hp = c.hp;
        b.shield = c.shield;
        b.abilities[0]->cooldown_left = c.cooling;
        b.state = BotState::roam;
        b.decide();  // sees the enemy
        ASSERT_EQ(b.state, BotState::engage) << c.what;
        // The first decision only takes the target and enters the fight; powers are used by a
        // decision that starts in the engage state.
        b.decide();
        EXPECT_EQ(b.abilities[0]->active, c.bubble) << c.what;
        EXPECT_EQ(b.abilities[1]->active, c.pulse) << c.what;
    }
}

// The use is a random draw at each decision, so the test allows many of them. The fixed seed keeps
// the outcome the same from run to run.
TEST(BotPowers, AnEnemyWithinTenMetresDrawsADashOrBlinkNowAndThen) {
    struct Case {
        const char* ability;
        float distance;
        bool used;  // within 200 decisions; at 5 % a decision, a miss is a chance of 4e-5
    };
    for (const Case& c : {Case{"dash", 5.0f, true}, Case{"blink", 5.0f, true}, Case{"dash", 15.0f, false},
                          Case{"blink", 15.0f, false}}) {
        const std::string what = std::string(c.ability) + " at " + std::to_string(c.distance);
        BotStage s;
        Bot& b = s.bot({0, 0, 0}, 0.5, 7);
        s.give(b, "ar", 1);
        b.add_ability(Abilities::create(c.ability, b));
        ASSERT_EQ(b.abilities.size(), 1u);
        const Ability& a = *b.abilities[0];
        s.fighter({0, 0, -c.distance}, "Enemy");
        b.state = BotState::roam;
        b.decide();  // sees the enemy
        ASSERT_EQ(b.state, BotState::engage) << what;
        int decisions = 0;
        // A cooldown above zero is the sign that the power was used. No time passes between these
        // decisions, so it cannot run out unnoticed.
        while (a.cooldown_left <= 0.0 && decisions < 200) {
            b.decide();
            ++decisions;
        }
        EXPECT_EQ(a.cooldown_left > 0.0, c.used) << what << " after " << decisions << " decisions";
    }
}

TEST(BotPowers, ACoreThatFitsTheMomentIsSelectedAndStartedOnTheGround) {
    struct Case {
        const char* what;
        const char* core;
        std::function<void(BotStage&, Bot&)> prepare;
        bool starts;
    };
    // Returns a setup that places the enemy and puts the bot in the roam state; the bot has to
    // notice the enemy by itself during the steps.
    const auto enemy_at = [](float d) {
        return [d](BotStage& s, Bot& b) {
            s.fighter({0, 0, -d}, "Enemy");
            b.state = BotState::roam;
        };
    };
    // The same geometry as in the state machine test: the margin is what is left to the edge of
    // the 500 m circle, and a negative one puts the bot outside.
    const auto fleeing = [](double margin) {
        return [margin](BotStage& s, Bot& b) {
            s.storm->state.center = {500.0 - margin, 0.0};
            b.state = BotState::flee_storm;
        };
    };
    const Case cases[] = {
        {"strength, enemy at 10 m", "core_strength", enemy_at(10.0f), true},
        {"strength, enemy at 20 m", "core_strength", enemy_at(20.0f), false},
        {"speed, fleeing the storm", "core_speed", fleeing(10.0), true},
        {"speed, hurt in a fight", "core_speed",
         [&](BotStage& s, Bot& b) {
             enemy_at(20.0f)(s, b);
             b.hp = 35.0;
         },
         true},
        {"speed, well in a fight", "core_speed", enemy_at(20.0f), false},
        {"flight, fleeing from inside the storm", "core_flight", fleeing(-30.0), true},
        {"flight, fleeing inside the circle", "core_flight", fleeing(10.0), false},
        {"strength, enemy at 10 m, but in the air", "core_strength",
         [&](BotStage& s, Bot& b) {
             enemy_at(10.0f)(s, b);
             // The enemy is no longer the point here: the bot is 300 m up, and a core must not be
             // started before it is on the ground.
             b.start_drop({0, 300, 0}, {0, 0, -1});
         },
         false},
    };
    for (const Case& c : cases) {
        BotStage s;
        Bot& b = s.bot({0, 0, 0});
        s.give(b, "ar", 1);
        auto& core = static_cast<PowerCore&>(s.give(b, c.core, 2));
        // The rifle is in hand at the start, so slot 2 can only be selected later by the bot's own
        // choice.
        b.select_slot(1);
        c.prepare(s, b);
        // 12 steps are 0.2 s, longer than the longest interval of 0.18 s on the quickest thinking
        // level.
        s.steps(12);
        EXPECT_EQ(b.selected == 2, c.starts) << c.what;
        // Any state other than ready counts as started, whichever phase the core has reached by
        // then.
        EXPECT_EQ(core.state != CoreState::ready, c.starts) << c.what << ": " << core_state_name(core.state);
    }
}

TEST(BotPowers, ARunningCoreKeepsTheWeaponChoice) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0});
    s.give(b, "ar", 1);
    auto& core = static_cast<PowerCore&>(s.give(b, "core_strength", 2));
    Fighter& e = s.fighter({0, 0, -10}, "Enemy");
    b.state = BotState::roam;
    // The core must be running before the enemy is moved away, or the test would show only an
    // ordinary weapon choice.
    ASSERT_GT(s.steps_until([&] { return core.state != CoreState::ready; }, 30), 0);
    // Out of reach for fists: the rifle would win, but the core holds on.
    e.set_global_position({0, 0, -30});
    // A whole second, which covers several decisions, each of which could have switched back to
    // the rifle.
    s.steps(60);
    EXPECT_EQ(b.selected, 2);
}

// A decoy is preferred to a real enemy only when it is nearer than 0.8 of the enemy's distance.
// With the enemy at 10 m that limit is 8 m, so 7 m draws the bot and 9 m does not.
TEST(BotDecoys, ANearDecoyDrawsTheBotAndItsPopEndsTheFight) {
    struct Case {
        const char* what;
        float decoy_at, enemy_at;  // m ahead of the bot (0: no enemy)
        bool own;
        bool drawn;
    };
    const Case cases[] = {
        {"a decoy alone in view", 20.0f, 0.0f, false, true},
        {"a decoy nearer than 0.8 of the enemy", 7.0f, 10.0f, false, true},
        {"a decoy not near enough", 9.0f, 10.0f, false, false},
        {"its own decoy", 5.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        BotStage s;
        Bot& b = s.bot({0, 0, 0});
        s.give(b, "ar", 1);
        Fighter& sender = s.fighter({300, 0, 0}, "Sender");  // far out of view
        // The cast gives both branches the same type, so the result refers to the bot or the
        // sender itself.
        Fighter& owner = c.own ? static_cast<Fighter&>(b) : sender;
        Fighter* enemy = c.enemy_at > 0.0f ? &s.fighter({0, 0, -c.enemy_at}, "Enemy") : nullptr;
        auto* decoy = s.tree.root()->add<DecoyBody>();
        decoy->set_global_position({0, 0, -c.decoy_at});
        decoy->setup(owner);
        b.state = BotState::roam;
        b.decide();
        // When the decoy does not draw the bot, the enemy is expected instead, or null where there
        // is none, as with its own decoy.
        const Node3D* want = c.drawn ? static_cast<Node3D*>(decoy) : enemy;
        EXPECT_EQ(b.target.get(), want) << c.what;
        if (!c.drawn) continue;
        EXPECT_EQ(b.state, BotState::engage) << c.what;
        decoy->hp = 0.0;
        s.steps(2);  // it pops and leaves
        b.decide();
        // The decoy may already be freed here, so the pointer is only compared and never followed.
        EXPECT_NE(b.target.get(), decoy) << c.what;
        // With an enemy still in view the bot may take that one next, so a return to roaming is
        // required only when the decoy was alone.
        if (!enemy) EXPECT_EQ(bot_state_name(b.state), "roam") << c.what;
    }
}

TEST(BotFight, AnArmedBotAimsAndKillsAStandingEnemy) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0}, 0.85, 3);
    s.give(b, "ar", 1);
    b.select_slot(1);
    // Placed 3 m to the side so that the bot has to turn its aim before it can hit.
    Fighter& e = s.fighter({3, 0, -15}, "Enemy");
    b.state = BotState::roam;
    s.steps(30);
    EXPECT_EQ(b.state, BotState::engage);
    EXPECT_EQ(b.target.get(), &e);
    EXPECT_TRUE(b.intents.has_aim_target);
    const int steps = s.steps_until([&] { return !e.alive; }, 60 * 5);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(b.kills, 1);
    // Half a second for the bot to decide again and drop the dead target.
    s.steps(30);
    EXPECT_EQ(bot_state_name(b.state), "roam") << "a dead target ends the fight";
}

// Keeps the bot under attack until it puts up a wall, then checks the price and the match's record
// of it.
TEST(BotFight, UnderFireWithWoodItBuildsCover) {
    BotStage s;
    Bot& b = s.bot({0, 0, 0}, 0.85, 4);
    s.give(b, "ar", 1);
    b.wood = 50;
    Fighter& e = s.fighter({0, 0, -20}, "Enemy");
    b.state = BotState::roam;
    b.decide();
    ASSERT_EQ(b.state, BotState::engage);
    int built = 0;
    for (int i = 0; i < 20 && !built; ++i) {
        // One point of damage every 10 steps keeps the last hit recent and names the enemy as its
        // source. Over all 20 rounds that is at most 20 health from these hits.
        b.take_damage(1.0, &e, b.global_position());
        s.steps(10);
        built = b.walls_built;
    }
    EXPECT_EQ(built, 1);
    // One wall costs 10 wood: 50 - 10 = 40.
    EXPECT_EQ(b.wood, 40);
    EXPECT_EQ(s.match->build_cells.size(), 1u);
}

TEST(BotLife, TheSameSeedMakesTheSameBot) {
    BotStage s;
    // The first two share a seed but stand in different places, so equal glide heights show that
    // the draw depends on the seed and not on the position. The third has the next index under the
    // same match seed and must differ.
    Bot& a = s.bot({0, 0, 0}, 0.4, Bot::seed_for(99, 3));
    Bot& b = s.bot({5, 0, 0}, 0.4, Bot::seed_for(99, 3));
    Bot& c = s.bot({10, 0, 0}, 0.4, Bot::seed_for(99, 4));
    EXPECT_EQ(a.auto_glide_alt, b.auto_glide_alt);
    EXPECT_NE(a.auto_glide_alt, c.auto_glide_alt);
    // The height is drawn from 70 up to, but not including, 120.
    EXPECT_GE(a.auto_glide_alt, 70.0f);
    EXPECT_LT(a.auto_glide_alt, 120.0f);
    EXPECT_EQ(Bot::NAMES.size(), 30u);
    EXPECT_EQ(Bot::NAMES[0], "Blaze");
    EXPECT_EQ(Bot::NAMES[29], "Nyx");
}

}  // namespace
}  // namespace zd::game
