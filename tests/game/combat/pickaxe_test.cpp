// The pickaxe: swings on the clock of its cooldown, strikes 0.16 s later through the cone, and
// reaches past it with a ray that chops trees for wood.
#include <gtest/gtest.h>

#include "combat_stage.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/world/tree_body.h"

namespace zd::game {
namespace {

using test::CombatStage;

TEST(Pickaxe, ConeThenRayByDistance) {
    struct Case {
        float distance;
        double dealt;  // the cone's 20 within 3.2 m, the ray's 30 beyond
    };
    for (const Case& c : {Case{2.0f, 20.0}, Case{4.0f, 30.0}, Case{6.0f, 0.0}}) {
        CombatStage s;
        Fighter& f = s.fighter({0, 0, 0});
        Fighter& victim = s.fighter({0, 0, -c.distance});
        s.arm<PickaxeWeapon>(f, "pickaxe", 0);
        s.steps(1);
        f.intents.aim_pitch = -0.1f;  // down onto the chest from the eyes
        f.intents.in_fire = true;
        s.steps(1);
        f.intents.in_fire = false;
        s.steps(8);  // 0.15 s: not yet
        EXPECT_DOUBLE_EQ(victim.hp, 100.0) << c.distance;
        s.steps(2);
        EXPECT_NEAR(100.0 - victim.hp, c.dealt, 1e-9) << c.distance;
    }
}

TEST(Pickaxe, SwingsOnItsCooldown) {
    CombatStage s;
    s.set_rule(RuleKey::fire_rate, 2.0);
    Fighter& f = s.fighter({0, 0, 0});
    Fighter& victim = s.fighter({0, 0, -2});
    s.arm<PickaxeWeapon>(f, "pickaxe", 0);
    s.steps(1);
    f.intents.in_fire = true;
    int hits = 0;
    victim.damaged.connect(s.fx, [&](double, Node*, const glm::vec3&) { ++hits; });
    s.steps(60);  // held for 1 s: a swing every 0.275 s (17 steps): at steps 1, 18, 35, 52
    f.intents.in_fire = false;
    s.steps(20);
    // The cone's knock pushes the victim back: the last strike reaches it by the ray.
    EXPECT_EQ(hits, 4);
}

TEST(Pickaxe, ChopsTreesForWood) {
    CombatStage s;
    Fighter& f = s.fighter({0, 0, 0});
    auto* trees = s.tree.root()->add<TreeBody>();
    PropEntry e;
    e.hp = 60.0f;
    e.wood = 12;
    e.kind = "tree";
    e.pos = {0, 0, -3.5f};
    trees->add_entry(physics::ShapeDesc::cylinder(0.4f, 8.0f, Transform3(glm::mat3(1.0f), {0, 4, -3.5f})), e);
    s.arm<PickaxeWeapon>(f, "pickaxe", 0);
    s.steps(1);
    const int wood = f.wood;
    for (int swing = 0; swing < 2; ++swing) {
        f.intents.in_fire = true;
        s.steps(1);
        f.intents.in_fire = false;
        s.steps(40);
    }
    EXPECT_FALSE(trees->entries[0].alive);
    EXPECT_EQ(f.wood, wood + 12);
}

}  // namespace
}  // namespace zd::game
