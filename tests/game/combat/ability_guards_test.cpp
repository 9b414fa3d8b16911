// The shield bubble and the heal pulse: how much they give, how long, and what ends them.
#include <gtest/gtest.h>

#include "ability_stage.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"

namespace zd::game::test {
namespace {

TEST(Bubble, CutsIncomingDamageForItsTimeUnderADome) {
    struct Case {
        int level;
        // The fraction of damage kept out. Health and hit are both 100 below, so 0.7 leaves 100 -
        // 30 = 70, which equals 100 * cut.
        double cut;
        // At 60 steps a second, 300 is 5 s and 480 is 8 s.
        int steps;  // of the dome's life
    };
    for (const Case c : {Case{1, 0.7, 300}, Case{3, 0.8, 480}}) {
        AbilityStage s;
        Fighter& f = s.standing();
        auto& bubble = s.give<Abilities::Bubble>(f, "shield_bubble", c.level);
        ASSERT_TRUE(bubble.try_use());
        EXPECT_TRUE(bubble.active);
        EXPECT_DOUBLE_EQ(f.shield_bubble_reduction, c.cut);
        MeshInstance3D* dome = bubble.dome();
        ASSERT_NE(dome, nullptr);
        EXPECT_EQ(dome->parent(), &f);
        EXPECT_EQ(dome->position(), glm::vec3(0, 1, 0));
        auto* mat = dynamic_cast<StandardMaterial*>(dome->material.get());
        ASSERT_NE(mat, nullptr);
        EXPECT_EQ(mat->transparency, Transparency::Alpha);
        EXPECT_EQ(mat->cull, CullMode::None);
        EXPECT_EQ(mat->shading, Shading::Unshaded);
        EXPECT_NEAR(dome->scale().x, 0.1f, 1e-6f);
        // 20 steps are 0.33 s, just past the 0.3 s of growth. They are added back when the whole
        // life is counted below.
        s.steps(20);
        EXPECT_NEAR(dome->scale().x, 1.0f, 1e-6f) << "grown in 0.3 s";
        EXPECT_GE(mat->albedo.a, 0.1f);
        EXPECT_LE(mat->albedo.a, 0.22f);

        f.take_damage(100, nullptr, {});
        EXPECT_NEAR(f.hp, 100.0 * c.cut, 1e-9) << "took " << 1.0 - c.cut << " of the hit";
        EXPECT_NEAR(s.steps_until([&] { return !bubble.active; }, 1000) + 20, c.steps, 1) << c.level;
        EXPECT_EQ(f.shield_bubble_reduction, 0.0);
        // The effect ends first and the node goes one step later, so the local dome and mat
        // pointers must not be used after this.
        s.steps(1);
        EXPECT_EQ(bubble.dome(), nullptr) << "the dome is freed";
    }
}

TEST(Bubble, EndsWithItsOwner) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& bubble = s.give<Abilities::Bubble>(f, "shield_bubble");
    ASSERT_TRUE(bubble.try_use());
    s.steps(10);
    // The bubble is still up, but a cut of 0.7 leaves 300 of the 1000, enough to kill.
    f.take_damage(1000, nullptr, {});
    ASSERT_FALSE(f.alive);
    EXPECT_FALSE(bubble.active);
    EXPECT_EQ(f.shield_bubble_reduction, 0.0);
    s.steps(1);
    EXPECT_EQ(bubble.dome(), nullptr);
}

TEST(HealPulse, HealsFortyOverThreeSecondsAndHitsDoNotStopIt) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& pulse = s.give<Abilities::HealPulse>(f, "heal_pulse");
    // Low enough that neither half of the healing reaches the cap, which would hide a wrong rate.
    f.hp = 50.0;
    ASSERT_TRUE(pulse.try_use());
    ASSERT_NE(pulse.emitter(), nullptr);
    EXPECT_EQ(pulse.emitter()->parent(), &f);
    EXPECT_NEAR(pulse.emitter()->emission_sphere_radius, 0.6f, 1e-6f);
    // 90 steps are 1.5 s, half of the 40 points: 50 + 20 = 70. The hit takes it to 60 and the
    // second half brings it to 80.
    s.steps(90);
    EXPECT_NEAR(f.hp, 70.0, 1e-6) << "13.3 a second";
    f.take_damage(10, nullptr, {});
    EXPECT_TRUE(pulse.active) << "a hit does not stop it";
    EXPECT_NEAR(s.steps_until([&] { return !pulse.active; }) + 90, 180, 1);
    EXPECT_NEAR(f.hp, 80.0, 1e-6);
    EXPECT_EQ(f.shield, 0.0);
    s.steps(1);
    EXPECT_EQ(pulse.emitter(), nullptr);
}

TEST(HealPulse, RefusedAtFullHealthAndAtLevelThreeItEndsWithShield) {
    AbilityStage s;
    Fighter& f = s.standing();
    f.is_player = true;
    auto& pulse = s.give<Abilities::HealPulse>(f, "heal_pulse", 3);
    // The two values bracket the limit: half a point missing is refused and costs no cooldown, 1.1
    // points missing is accepted.
    f.hp = 99.5;
    s.listen();
    EXPECT_FALSE(pulse.try_use());
    EXPECT_TRUE(s.heard("error"));
    EXPECT_EQ(pulse.cooldown_left, 0.0);
    f.hp = 98.9;
    ASSERT_TRUE(pulse.try_use());
    // 200 steps outlast the 180 of the pulse. Health stops at 100 and the level 3 shield arrives
    // with the normal end.
    s.steps(200);
    EXPECT_FALSE(pulse.active);
    EXPECT_DOUBLE_EQ(f.hp, 100.0);
    EXPECT_DOUBLE_EQ(f.shield, 25.0);
}

TEST(HealPulse, EndsWithItsOwnerWithoutTheShield) {
    AbilityStage s;
    Fighter& f = s.standing();
    // Level 3 is needed here, since a lower level might give no shield in any case and the check
    // would prove nothing.
    auto& pulse = s.give<Abilities::HealPulse>(f, "heal_pulse", 3);
    f.hp = 40.0;
    ASSERT_TRUE(pulse.try_use());
    s.steps(30);
    f.take_damage(1000, nullptr, {});
    EXPECT_FALSE(pulse.active);
    EXPECT_EQ(f.shield, 0.0);
    s.steps(1);
    EXPECT_EQ(pulse.emitter(), nullptr);
}

}  // namespace
}  // namespace zd::game::test
