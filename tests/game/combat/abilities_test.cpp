// The ability factory and what every ability shares: levels, cooldowns and refusals.
#include <gtest/gtest.h>

#include <typeinfo>

#include "ability_stage.h"
#include "game/core/save.h"
#include "game/core/upgrades.h"
#include "support/temp_dir.h"

namespace zd::game::test {
namespace {

// Compares the concrete type through typeid, so an id that builds the wrong class fails even when
// its name, colour and cooldown are right.
TEST(Abilities, EveryCatalogueAbilityHasItsKindCooldownAndColour) {
    AbilityStage s;
    Fighter& f = s.standing();
    struct Case {
        const char* id;
        const std::type_info& kind;
        double cooldown;
        const char* color;
        const char* name;
    };
    const Case cases[] = {
        {"dash", typeid(Abilities::Dash), 4.0, "#c7cdd8", "Quick Dash"},
        {"blink", typeid(Abilities::Blink), 9.0, "#b871ff", "Blink"},
        {"grapple", typeid(Abilities::Grapple), 6.0, "#4aa8ff", "Grapple Hook"},
        {"shield_bubble", typeid(Abilities::Bubble), 28.0, "#6ddc6d", "Shield Bubble"},
        {"heal_pulse", typeid(Abilities::HealPulse), 30.0, "#ff9ecb", "Heal Pulse"},
        {"scan_pulse", typeid(Abilities::Scan), 22.0, "#4affe8", "Scan Pulse"},
        {"decoy", typeid(Abilities::Decoy), 30.0, "#7ad7ff", "Hologram Decoy"},
        {"magnet", typeid(Abilities::Magnet), 30.0, "#ffd24a", "Loot Magnet"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Ability> a = Abilities::create(c.id, f);
        // A null result has to stop the test here, because the checks below dereference the
        // pointer.
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(typeid(*a), c.kind) << c.id;
        EXPECT_EQ(a->id, c.id);
        EXPECT_EQ(a->display_name, c.name);
        EXPECT_EQ(rec_str(a->def, "kind"), rec_str(s.db->get_item(c.id), "kind"));
        EXPECT_DOUBLE_EQ(a->cooldown_total, c.cooldown) << c.id;
        EXPECT_EQ(a->color.to_hex(), c.color) << c.id;
        EXPECT_EQ(a->level, 1);
        EXPECT_EQ(a->cooldown_left, 0.0);
        EXPECT_FALSE(a->active);
        EXPECT_EQ(a->owner_f, &f);
    }
    // An unknown id and a known item of another kind both give null, so callers must check the
    // result of create().
    EXPECT_EQ(Abilities::create("no_such_ability", f), nullptr);
    EXPECT_EQ(Abilities::create("pistol", f), nullptr) << "a weapon is no ability";
}

// Level 2 multiplies the cooldown by 0.85 and level 3 by a further 0.82, so blink goes from 9 s to
// 7.65 s and then 6.273 s. The local player's level comes from the profile and a remote fighter's
// from its net_levels; a bot stays at level 1.
TEST(Abilities, LevelsComeFromTheProfileOrTheRoster) {
    zd::test::TempDir dir;
    AbilityStage s;
    Save* save = s.tree.root()->add<Save>(dir.file("save.json"));
    save->load_game();
    // Set after load_game() and in a temporary profile, so the player's blink is at level 3
    // whatever the machine's own save holds.
    Upgrades::set_level("blink", 3);
    Fighter& player = s.standing({0, 0, 0}, "Player");
    player.is_player = true;
    Fighter& bot = s.standing({5, 0, 0}, "Bot");
    Fighter& remote = s.standing({10, 0, 0}, "Remote");
    remote.net_owner = 2;
    // An id missing from this record counts as level 1, which the grapple case relies on.
    remote.net_levels = Record{{"blink", 2}, {"dash", 7}};
    Fighter& host = s.standing({15, 0, 0}, "Host");
    // With net_owner at 1 the record is not consulted: blink is listed at 3 below, yet the case
    // expects level 1.
    host.net_owner = 1;
    host.net_levels = Record{{"blink", 3}};
    struct Case {
        Fighter* f;
        const char* id;
        int level;
        double cooldown;
    };
    const Case cases[] = {
        {&player, "blink", 3, 9.0 * 0.85 * 0.82},  // not owned: the level still counts
        {&player, "dash", 1, 4.0},
        {&bot, "blink", 1, 9.0},
        {&remote, "blink", 2, 9.0 * 0.85},
        {&remote, "dash", 3, 4.0 * 0.85 * 0.82},  // clamped to 3
        {&remote, "grapple", 1, 6.0},
        {&host, "blink", 1, 9.0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Ability> a = Abilities::create(c.id, *c.f);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->level, c.level) << c.f->display_name << " " << c.id;
        EXPECT_NEAR(a->cooldown_total, c.cooldown, 1e-9) << c.f->display_name << " " << c.id;
    }
    std::unique_ptr<Ability> dash = Abilities::create("dash", bot);
    // Changing the level of an ability that already exists recomputes its total: 4.0 * 0.85 * 0.82
    // = 2.788.
    dash->apply_level(3);
    EXPECT_NEAR(dash->cooldown_total, 2.788, 1e-9);
}

TEST(Abilities, CooldownsFollowTheRulesAndTheRingRunsFromFullToEmpty) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& magnet = s.give(f, "magnet");
    // This rule changes how fast the cooldown drains and not where it starts: it still begins at
    // 30 but empties in 900 steps, which is 15 s.
    s.set_rule(RuleKey::energy_regen, 2.0);
    ASSERT_TRUE(magnet.try_use());
    EXPECT_DOUBLE_EQ(magnet.cooldown_left, 30.0);
    EXPECT_DOUBLE_EQ(magnet.cooldown_frac(), 1.0);
    EXPECT_NEAR(s.steps_until([&] { return magnet.cooldown_left == 0.0; }, 2000), 900, 1) << "30 s in 15";

    s.set_rule(RuleKey::energy_regen, 1.0);
    // This one scales the starting value instead, 30 * 0.5 = 15. The fraction still begins at 1,
    // so its divisor has to be scaled as well.
    s.set_rule(RuleKey::cd_mult, 0.5);
    ASSERT_TRUE(magnet.try_use());
    EXPECT_DOUBLE_EQ(magnet.cooldown_left, 15.0);
    EXPECT_DOUBLE_EQ(magnet.cooldown_frac(), 1.0);
    // 450 steps are 7.5 s, half of 15.
    s.steps(450);
    EXPECT_NEAR(magnet.cooldown_frac(), 0.5, 1e-6);
    // 910 steps in all run past the 900 needed, so this also shows that the fraction rests at 0
    // instead of going negative.
    s.steps(460);
    EXPECT_EQ(magnet.cooldown_frac(), 0.0);

    // A cooldown of nothing still answers a fraction (the floor of its divisor).
    magnet.cooldown_total = 0.0;
    // 0.005 giving 0.5 puts the divisor's floor at 0.01. With 3.0 left the quotient would be 300,
    // so the result is also capped at 1.
    magnet.cooldown_left = 0.005;
    EXPECT_NEAR(magnet.cooldown_frac(), 0.5, 1e-9);
    magnet.cooldown_left = 3.0;
    EXPECT_EQ(magnet.cooldown_frac(), 1.0);
}

TEST(Abilities, UsesAreRefusedWhileCoolingWhileActiveAndWhenTheOwnerIsDead) {
    AbilityStage s;
    Fighter& player = s.standing({0, 0, 0}, "Player");
    player.is_player = true;
    Fighter& bot = s.standing({10, 0, 0}, "Bot");
    auto& mine = s.give(player, "magnet");
    auto& theirs = s.give(bot, "magnet");

    ASSERT_TRUE(mine.try_use());
    s.listen();
    EXPECT_FALSE(mine.try_use());
    EXPECT_TRUE(s.heard("error")) << "the local player hears the refusal";
    EXPECT_DOUBLE_EQ(mine.cooldown_left, 30.0) << "a refusal does not restart the cooldown";
    ASSERT_TRUE(theirs.try_use());
    // Listening starts afresh here; otherwise the player's error sound from above would still
    // count as heard.
    s.listen();
    EXPECT_FALSE(theirs.try_use());
    EXPECT_FALSE(s.heard("error")) << "a bot's refusal is silent";

    auto& dash = s.give(bot, "dash");
    ASSERT_TRUE(dash.try_use());
    // Clearing the cooldown by hand leaves the running dash as the one reason to refuse.
    dash.cooldown_left = 0.0;
    EXPECT_TRUE(dash.active);
    EXPECT_FALSE(dash.try_use()) << "still dashing";

    // 20 steps outlast both the 12-step burst and its 0.3 s of invulnerability (18 steps), so the
    // damage lands and the dash is no longer active when the dead owner is tested.
    s.steps(20);
    bot.take_damage(500, nullptr, {});
    ASSERT_FALSE(bot.alive);
    dash.cooldown_left = 0.0;
    EXPECT_FALSE(dash.try_use()) << "the owner is dead";
    EXPECT_EQ(dash.cooldown_left, 0.0);
}

TEST(Abilities, TheFighterTriggersItsFirstTwoOnAPressOnTheGround) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& dash = s.give<Abilities::Dash>(f, "dash");
    auto& magnet = s.give<Abilities::Magnet>(f, "magnet");
    f.intents.want_ability = {false, true};
    s.steps(1);
    EXPECT_FALSE(dash.active);
    EXPECT_DOUBLE_EQ(magnet.cooldown_left, 30.0);
    // The second button stays down from the step before while the first goes from up to down, so
    // only the dash sees a new press. The magnet has merely drained one step, to about 29.983.
    f.intents.want_ability = {true, true};
    s.steps(1);
    EXPECT_TRUE(dash.active);
    EXPECT_GT(magnet.cooldown_left, 29.9) << "a held button fires once";
}

TEST(Abilities, TipsSayWhatTheAbilitiesDo) {
    AbilityStage s;
    const auto tips = [&](const char* id) { return s.db->get_item(id)["tips"]; };
    // Whole arrays are compared, so an added, missing or reordered tip fails too.
    EXPECT_EQ(tips("blink"), Record::array({"9s cooldown", "Stops short of walls"}));
    EXPECT_EQ(tips("heal_pulse"), Record::array({"Heals 40 over 3s", "Keeps healing when you're hit"}));
}

}  // namespace
}  // namespace zd::game::test
