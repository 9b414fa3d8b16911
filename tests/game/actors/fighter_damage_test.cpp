// Damage intake: shield first, reductions, rule multipliers, refusals, knockback, thorns, the
// pet's revival, the credit for damage dealt, death and respawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fighter_stage.h"

namespace zd::game {
namespace {

using test::LogAbility;
using test::LogWeapon;
using test::Stage;

// Hits are passed straight to take_damage, and the tests compare its result with the health,
// shield, credit, signals and weapon events left behind. Rules are set on the stage and shape what
// the call does to both the victim and the attacker. Consequences such as thorns, rewards, revival
// and death are complete when the call returns, so steps are run only where time or physics
// matters, as for a timer or a resting corpse. Weapons write their events into the stage's log,
// which makes the order of a death comparable as a list.
struct IntakeCase {
    const char* what;
    double shield, hit;
    DamageOptions opt;
    double bubble, resist;
    double hp_after, shield_after, dealt;
    bool killed;
};

// A lambda without captures converts to this plain function pointer, which lets a table row set
// one option inline and leave the others at their defaults.
DamageOptions with(void (*set)(DamageOptions&)) {
    DamageOptions o;
    set(o);
    return o;
}

TEST(FighterDamage, IntakeTable) {
    const double inf = std::numeric_limits<double>::infinity();
    // With 30 shield, a hit of 50 takes the shield and 20 health, leaving 80. Bubble and resist
    // add up: 0.7 + 0.5 = 1.2 is capped at 0.9, so 10 of 100 gets through; multiplying the
    // remainders would have given 15. The overkill row reports 150 dealt although only 120 points
    // were there to lose.
    const IntakeCase cases[] = {
        {"shield first, rest to health", 30, 50, {}, 0, 0, 80, 0, 50, false},
        {"shield takes all", 80, 50, {}, 0, 0, 100, 30, 50, false},
        {"no shield", 0, 50, {}, 0, 0, 50, 0, 50, false},
        {"ignore shield", 50, 30, with([](DamageOptions& o) { o.ignore_shield = true; }), 0, 0, 70, 50, 30,
         false},
        {"bubble and resist cap at 0.9", 0, 100, {}, 0.7, 0.5, 90, 0, 10, false},
        {"overkill is dealt in full", 20, 150, {}, 0, 0, 0, 0, 150, true},
        {"zero refused", 10, 0, {}, 0, 0, 100, 10, 0, false},
        {"negative refused", 10, -5, {}, 0, 0, 100, 10, 0, false},
        {"not a number refused", 10, std::nan(""), {}, 0, 0, 100, 10, 0, false},
        {"infinity refused", 10, inf, {}, 0, 0, 100, 10, 0, false},
        {"head echoed", 0, 10, with([](DamageOptions& o) { o.head = true; }), 0, 0, 90, 0, 10, false},
    };
    for (const IntakeCase& c : cases) {
        Stage s;
        Fighter& f = s.add();
        f.shield = c.shield;
        f.shield_bubble_reduction = c.bubble;
        f.resist_extra = c.resist;
        // Without an attacker there is no credit or thorns, so the row measures the intake alone.
        const DamageResult r = f.take_damage(c.hit, nullptr, {0, 1, 0}, c.opt);
        EXPECT_NEAR(f.hp, c.hp_after, 1e-9) << c.what;
        EXPECT_NEAR(f.shield, c.shield_after, 1e-9) << c.what;
        EXPECT_NEAR(r.dealt, c.dealt, 1e-9) << c.what;
        EXPECT_EQ(r.killed, c.killed) << c.what;
        EXPECT_EQ(f.alive, !c.killed) << c.what;
        // A refused hit must not report a head hit, so the echo depends on damage having been
        // dealt.
        EXPECT_EQ(r.head, c.opt.head && r.dealt > 0) << c.what;
    }
}

// Every row hits for 10. Outgoing and incoming rules multiply, 10 * 2 * 1.5 = 30, while the storm
// factor of 3 counts only when the hit is marked as storm. Invulnerability refuses ordinary and
// storm hits but lets a tech hit through.
TEST(FighterDamage, RulesInvulnerabilityAndTags) {
    struct Case {
        const char* what;
        double invuln;
        DamageOptions opt;
        double dmg_out, dmg_in, storm;
        double dealt;
    } cases[] = {
        {"damage rules multiply", 0, {}, 2.0, 1.5, 1.0, 30},
        {"storm rule only on storm hits", 0, {}, 1.0, 1.0, 3.0, 10},
        {"storm hit", 0, with([](DamageOptions& o) { o.storm = true; }), 1.0, 1.0, 3.0, 30},
        {"invulnerable refuses", 1.0, {}, 1.0, 1.0, 1.0, 0},
        {"invulnerable refuses the storm", 1.0, with([](DamageOptions& o) { o.storm = true; }), 1, 1, 1, 0},
        {"tech passes invulnerability", 1.0, with([](DamageOptions& o) { o.tech = true; }), 1, 1, 1, 10},
    };
    for (const Case& c : cases) {
        Stage s;
        s.set_rule(RuleKey::dmg_out, c.dmg_out);
        s.set_rule(RuleKey::dmg_in, c.dmg_in);
        s.set_rule(RuleKey::storm_dmg, c.storm);
        Fighter& f = s.add();
        f.invuln_t = c.invuln;
        EXPECT_NEAR(f.take_damage(10, nullptr, {}, c.opt).dealt, c.dealt, 1e-9) << c.what;
    }
}

TEST(FighterDamage, FeedbackSoundsFollowWhatTookTheHit) {
    struct Case {
        double shield;
        const char* sound;
    } cases[] = {{30, "hurt"}, {80, "shield_hit"}, {0, "hurt"}};
    // A hit of 50 against 30 shield still reaches health and sounds as "hurt"; against 80 it stops
    // in the shield and sounds different.
    for (const Case& c : cases) {
        Stage s;
        Fighter& f = s.add();
        f.shield = c.shield;
        s.listen();
        f.take_damage(50, nullptr, {0, 1, 0});
        EXPECT_TRUE(s.heard(c.sound)) << c.shield;
        EXPECT_EQ(f.flinch_side(), -1.0f);
        // Listening anew forgets the sounds of the first hit, which would otherwise satisfy the
        // check after the silent one.
        s.listen();
        DamageOptions quiet;
        quiet.silent = true;
        f.take_damage(1, nullptr, {0, 1, 0}, quiet);
        EXPECT_FALSE(s.heard("hurt"));
        EXPECT_EQ(f.flinch_side(), -1.0f) << "a silent hit is not felt";
    }
}

TEST(FighterDamage, TeamsAndHostility) {
    Stage s;
    Fighter& a = s.add();
    Fighter& b = s.add({3, 0, 0});
    EXPECT_GT(b.take_damage(10, &a, {}).dealt, 0.0) << "without teams everyone can hurt";
    // Both must carry the same team for the refusal; changing only b back is enough to make them
    // hostile again.
    a.ctf_team = b.ctf_team = 1;
    EXPECT_EQ(b.take_damage(10, &a, {}).dealt, 0.0) << "a teammate's hit is refused";
    EXPECT_FALSE(a.is_hostile_to(b));
    b.ctf_team = 0;
    EXPECT_TRUE(a.is_hostile_to(b));
    EXPECT_FALSE(a.is_hostile_to(a));
    EXPECT_GT(b.take_damage(10, &a, {}).dealt, 0.0);
    EXPECT_EQ(b.last_source.get(), &a);
    // The two hits that landed count 10 each; the refused one between them adds nothing.
    EXPECT_DOUBLE_EQ(a.damage_dealt, 20.0);
}

TEST(FighterDamage, CreditGoesToALivingAttackerOnly) {
    Stage s;
    Fighter& a = s.add();
    Fighter& b = s.add({3, 0, 0});
    b.take_damage(150, &a, {});
    EXPECT_EQ(a.kills, 1);
    EXPECT_DOUBLE_EQ(a.damage_dealt, 150.0) << "overkill is credited in full";
    Fighter& c = s.add({6, 0, 0});
    // This kills the attacker without a source, so nobody else's credit is involved.
    a.take_damage(500, nullptr, {});
    ASSERT_FALSE(a.alive);
    EXPECT_GT(c.take_damage(10, &a, {}).dealt, 0.0) << "a dead attacker's hit still lands";
    EXPECT_DOUBLE_EQ(a.damage_dealt, 150.0) << "but earns nothing";
    // The dead attacker is not even remembered as the last source.
    EXPECT_EQ(c.last_source.get(), nullptr);
    Fighter& d = s.add({9, 0, 0});
    d.take_damage(10, &d, {});
    EXPECT_DOUBLE_EQ(d.damage_dealt, 0.0) << "hurting oneself earns no credit";
}

TEST(FighterDamage, KillRulesAndLifesteal) {
    Stage s;
    s.set_rule(RuleKey::lifesteal, 0.5);
    s.set_rule(RuleKey::kill_heal, 20);
    s.set_rule(RuleKey::kill_shield, 15);
    Fighter& a = s.add();
    a.hp = 40;
    Fighter& b = s.add({3, 0, 0});
    b.take_damage(30, &a, {});
    // Lifesteal returns half of the 30 dealt: 40 + 15 = 55.
    EXPECT_DOUBLE_EQ(a.hp, 55.0);
    b.take_damage(80, &a, {});
    // The second hit meets only 70 health, yet lifesteal counts all 80 dealt. The sum 55 + 40 + 20
    // = 115 is cut to the maximum of 100.
    EXPECT_DOUBLE_EQ(a.hp, 100.0) << "lifesteal 40, kill heal 20, capped";
    EXPECT_DOUBLE_EQ(a.shield, 15.0);
}

TEST(FighterDamage, ThornsReflectOnceWithoutSource) {
    Stage s;
    s.set_rule(RuleKey::thorns, 0.5);
    Fighter& a = s.add();
    Fighter& b = s.add({3, 0, 0});
    int a_hits = 0;
    // It starts as something other than null, so the null check below proves that the signal
    // really delivered a null source.
    Node* a_source = &b;
    a.damaged.connect(&a, [&](double, Node* src, const glm::vec3&) {
        ++a_hits;
        a_source = src;
    });
    // Half of 40 comes back as 20. If the reflection named b as its source, it would count as b's
    // hit and could be reflected in turn.
    b.take_damage(40, &a, {});
    EXPECT_DOUBLE_EQ(b.hp, 60.0);
    EXPECT_DOUBLE_EQ(a.hp, 80.0);
    EXPECT_EQ(a_hits, 1);
    EXPECT_EQ(a_source, nullptr);
    EXPECT_DOUBLE_EQ(b.damage_dealt, 0.0) << "thorns carry no source, so no credit and no echo";
    a.invuln_t = 5.0;
    b.take_damage(20, &a, {});
    EXPECT_DOUBLE_EQ(a.hp, 70.0) << "thorns are rule damage and pass invulnerability";
}

// Thorns can kill the attacker inside its own hit; its lifesteal and kill rewards then find it
// dead and must not heal it.
TEST(FighterDamage, ADeadFighterTakesNoHealNorShield) {
    Stage s;
    s.set_rule(RuleKey::thorns, 1.0);
    s.set_rule(RuleKey::lifesteal, 1.0);
    s.set_rule(RuleKey::kill_heal, 50);
    s.set_rule(RuleKey::kill_shield, 50);
    Fighter& a = s.add();
    // The attacker has so little health that the 120 reflected from its own hit kills it before
    // take_damage returns.
    a.hp = 10;
    Fighter& b = s.add({3, 0, 0});
    b.take_damage(120, &a, {});
    EXPECT_FALSE(b.alive);
    EXPECT_FALSE(a.alive);
    EXPECT_DOUBLE_EQ(a.hp, 0.0);
    EXPECT_DOUBLE_EQ(a.shield, 0.0);
    // The direct calls must refuse a dead fighter too; otherwise it would have health while alive
    // stays false.
    a.heal(30);
    a.add_shield(30);
    EXPECT_DOUBLE_EQ(a.hp, 0.0);
    EXPECT_DOUBLE_EQ(a.shield, 0.0);
}

// Infinity is refused although it is above zero, because the amount must also be finite. A value
// that is not a number would otherwise spread into health and shield through every later sum.
TEST(FighterDamage, HealAndShieldTakeOnlyAmountsAboveZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double amount, hp_after, shield_after;
    } cases[] = {
        {"a heal", 25, 75, 45},
        {"not a number", std::nan(""), 50, 20},
        {"infinity", inf, 50, 20},
        {"minus infinity", -inf, 50, 20},
        {"negative", -10, 50, 20},
        {"zero", 0, 50, 20},
    };
    for (const Case& c : cases) {
        Stage s;
        Fighter& f = s.add();
        f.hp = 50;
        f.shield = 20;
        f.heal(c.amount);
        f.add_shield(c.amount);
        EXPECT_DOUBLE_EQ(f.hp, c.hp_after) << c.what;
        EXPECT_DOUBLE_EQ(f.shield, c.shield_after) << c.what;
    }
}

TEST(FighterDamage, PetRevivalOnceThenDeath) {
    Stage s;
    Fighter& a = s.add();
    Fighter& b = s.add({3, 0, 0});
    b.pet_revive_ready = true;
    int deaths = 0;
    b.died.connect(&b, [&](Fighter&, Fighter*) { ++deaths; });
    // The hit exceeds the 100 health, so it would be lethal. The revival is used up, sets health
    // to 40 and starts 2 s of invulnerability, and the attacker is told of no kill.
    const DamageResult r = b.take_damage(130, &a, {});
    EXPECT_FALSE(r.killed);
    EXPECT_TRUE(b.alive);
    EXPECT_DOUBLE_EQ(b.hp, 40.0);
    EXPECT_DOUBLE_EQ(b.invuln_t, 2.0);
    EXPECT_EQ(a.kills, 0) << "a pending revival counts as survival";
    EXPECT_FALSE(b.pet_revive_ready);
    EXPECT_EQ(b.take_damage(100, &a, {}).dealt, 0.0) << "invulnerable after the revival";
    // These steps outlast the 2 s, so the next lethal hit lands and finds no revival left.
    s.steps(125);
    EXPECT_TRUE(b.take_damage(100, &a, {}).killed);
    EXPECT_EQ(a.kills, 1);
    // The signal fired for the real death only, not for the one the revival prevented.
    EXPECT_EQ(deaths, 1);
}

TEST(FighterDamage, DeathOrderAndASecondDeath) {
    Stage s;
    Fighter& a = s.add();
    Fighter& b = s.add({3, 0, 0});
    auto w = std::make_unique<LogWeapon>("gun", &s.log);
    auto gadget = std::make_unique<LogWeapon>("gadget", &s.log);
    gadget->passive = true;
    // give_weapon takes a reference to a pointer to Weapon in order to empty it on success, and a
    // pointer to the derived type cannot bind to that.
    std::unique_ptr<Weapon> gw = std::move(gadget);
    b.set_slot(1, std::move(w));
    ASSERT_TRUE(b.give_weapon(gw));
    auto* ab = static_cast<LogAbility*>(nullptr);
    {
        auto ability = std::make_unique<LogAbility>();
        // The raw pointer is taken before ownership moves to the fighter, so that the test can
        // still read the ability's counters.
        ab = ability.get();
        ab->setup(b, Record::object());
        b.add_ability(std::move(ability));
    }
    b.power_mode = "speed";
    b.died.connect(&b, [&](Fighter& victim, Fighter* killer) {
        // The suffix would show a victim still marked alive when the signal fires; the expected
        // "died:a" therefore also proves that alive is cleared first.
        s.log.push_back("died:" + std::string(killer == &a ? "a" : "none") + (victim.alive ? ":alive" : ""));
    });
    s.log.clear();
    b.take_damage(200, &a, {});
    // The weapon hears of the damage first, items are dropped next, gadgets learn of the death
    // before the hotbar's weapons, and the signal comes last, when listeners find the death
    // complete.
    const std::vector<std::string> expected = {"gun:damaged", "drop_items:1", "gadget:owner_died",
                                               "gun:owner_died", "died:a"};
    std::vector<std::string> seen;
    // The gadget's damage notice is left out, so its place among the others is not fixed by this
    // test.
    for (const auto& e : s.log)
        if (e != "gadget:damaged") seen.push_back(e);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ab->deaths, 1);
    // A corpse leaves every collision layer, so nothing that searches by layer can find it.
    EXPECT_EQ(b.collision_layer(), 0u);
    EXPECT_EQ(b.power_mode, "");
    EXPECT_EQ(b.body_mode(), "dead");
    EXPECT_NE(b.slots[1], nullptr) << "the hotbar keeps its weapons";
    s.log.clear();
    EXPECT_EQ(b.take_damage(50, &a, {}).dealt, 0.0);
    EXPECT_TRUE(s.log.empty()) << "a second death does nothing";
    EXPECT_EQ(a.kills, 1);
}

// A corpse that lies still skips its sweeps until the ground around it changes; every change
// of what it may rest on must still let it fall or follow.
TEST(FighterDamage, ACorpseAtRestFallsOrFollowsWhenItsGroundChanges) {
    struct Case {
        const char* what;
        // Each change acts on the world after the corpse has settled; the corpse itself is never
        // touched.
        void (*change)(Stage&, physics::StaticBody&);
        float rest_y;  // where its feet end, on the floor (0) or on the moved platform
    };
    // Freeing the platform or disabling its shape drops the corpse 5 m to the floor, and moving it
    // down by 2 leaves the feet at 3. In the last row only the floor loses its layer, so the
    // corpse must stay where the platform carries it.
    const Case cases[] = {
        {"nothing changes", [](Stage&, physics::StaticBody&) {}, 5.0f},
        {"the platform is freed", [](Stage&, physics::StaticBody& p) { p.queue_free(); }, 0.0f},
        {"its shape is disabled", [](Stage&, physics::StaticBody& p) { p.set_shape_disabled(0, true); }, 0.0f},
        {"it moves down", [](Stage&, physics::StaticBody& p) { p.set_position({0, -2, 0}); }, 3.0f},
        {"another body leaves", [](Stage& s, physics::StaticBody&) { s.floor->set_collision_layer(0); },
         5.0f},
    };
    for (const Case& c : cases) {
        Stage s;
        auto* platform = s.tree.root()->add<physics::StaticBody>("Platform");
        // The box is 1 high around y = 4.5, so its top, where the feet rest, lies at 5.
        platform->add_shape(physics::ShapeDesc::box({4, 1, 4}, Transform3(glm::mat3(1.0f), {0, 4.5f, 0})));
        Fighter& f = s.add({0, 5.5f, 0});
        s.steps(30);
        f.take_damage(500, nullptr, {});
        ASSERT_FALSE(f.alive);
        // The corpse needs time to come to rest before the change; changed earlier, it would still
        // be moving and the case of a resting body would not be reached.
        s.steps(60);
        ASSERT_TRUE(f.is_on_floor()) << c.what;
        ASSERT_NEAR(f.global_position().y, 5.0f, 0.1f) << c.what;
        c.change(s, *platform);
        // The wait has to cover a fall of 5 m and the landing after it.
        s.steps(120);
        EXPECT_NEAR(f.global_position().y, c.rest_y, 0.1f) << c.what;
        EXPECT_TRUE(f.is_on_floor()) << c.what;
    }
}

TEST(FighterDamage, KnockbackWithoutHorizontalPartPushesOnlyUp) {
    Stage s;
    Fighter& f = s.add();
    s.steps(10);
    ASSERT_TRUE(f.is_on_floor());
    DamageOptions up;
    up.knock = 10.0;
    // This direction has no horizontal part, so scaling that part to length 1 would divide by
    // zero.
    up.dir = {0, 1, 0};
    f.take_damage(5, nullptr, {}, up);
    EXPECT_FLOAT_EQ(f.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(f.velocity.z, 0.0f);
    // The upward push is 0.35 of the knock, whatever the direction's own height.
    EXPECT_FLOAT_EQ(f.velocity.y, 3.5f);
    s.steps(5);
    const glm::vec3 p = f.global_position();
    // One sum is enough: a coordinate that is not a number or infinite makes the whole sum fail
    // the test.
    EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));

    DamageOptions side;
    side.knock = 10.0;
    // Only the horizontal part (3, 4) of length 5 is scaled to the knock, giving 10 * 3 / 5 = 6
    // and 10 * 4 / 5 = 8. The 5 in the middle has no effect.
    side.dir = {3, 5, 4};
    Fighter& g = s.add({20, 0, 0});
    s.steps(10);
    g.take_damage(5, nullptr, {}, side);
    EXPECT_NEAR(g.velocity.x, 6.0f, 1e-4);
    EXPECT_NEAR(g.velocity.z, 8.0f, 1e-4);
    EXPECT_NEAR(g.velocity.y, 3.5f, 1e-4);
}

TEST(FighterDamage, StunHoldsTheLongerTime) {
    Stage s;
    Fighter& f = s.add();
    DamageOptions o;
    o.stun = 1.0;
    f.take_damage(1, nullptr, {}, o);
    // Stuns do not add up, and a shorter one must not cut a running one; no step passes, so
    // exactly 1.0 remains.
    o.stun = 0.5;
    f.take_damage(1, nullptr, {}, o);
    EXPECT_DOUBLE_EQ(f.stun_t, 1.0);
}

TEST(FighterDamage, StormDamageIsSilentAndMultiplied) {
    Stage s;
    s.set_rule(RuleKey::storm_dmg, 2.0);
    Fighter& f = s.add();
    s.listen();
    f.take_storm_damage(5);
    EXPECT_DOUBLE_EQ(f.hp, 90.0);
    EXPECT_FALSE(s.heard("hurt"));
}

TEST(FighterDamage, RespawnRestoresAndEmptiesTheHotbar) {
    Stage s;
    Fighter& f = s.add();
    f.set_slot(0, std::make_unique<LogWeapon>("pickaxe", &s.log));
    f.set_slot(2, std::make_unique<LogWeapon>("gun", &s.log));
    f.select_slot(2);
    f.wood = 300;
    f.take_damage(500, nullptr, {});
    int changes = 0;
    // It is connected after the death, so the count covers the respawn alone.
    f.hotbar_changed.connect(&f, [&] { ++changes; });
    f.respawn({10, 5, 10}, 1.2f);
    EXPECT_TRUE(f.alive);
    EXPECT_DOUBLE_EQ(f.hp, f.max_hp);
    EXPECT_DOUBLE_EQ(f.shield, 0.0);
    EXPECT_DOUBLE_EQ(f.invuln_t, 2.5);
    EXPECT_EQ(f.collision_layer(), Fighter::LAYER);
    EXPECT_EQ(f.selected, 0);
    EXPECT_EQ(changes, 2);
    for (const Weapon* w : f.slots) EXPECT_EQ(w, nullptr);
    // Materials survive a respawn, unlike the hotbar.
    EXPECT_EQ(f.wood, 300);
    EXPECT_FLOAT_EQ(f.face_yaw, 1.2f);
    // The aim is set along with the body; with an old aim, the standing fighter would turn away
    // from its new facing again.
    EXPECT_FLOAT_EQ(f.intents.aim_yaw, 1.2f);
    EXPECT_EQ(f.global_position(), glm::vec3(10, 5, 10));
    EXPECT_EQ(f.body_mode(), "");
}

}  // namespace
}  // namespace zd::game
