// Scan, decoy and loot magnet: who is revealed, how a decoy walks, takes hits and pops, and
// what the magnet reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ability_stage.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/pet.h"
#include "game/combat/damage.h"
#include "game/combat/decoy_body.h"
#include "game/world/loot.h"
#include "game/world/loot_data.h"

namespace zd::game::test {
namespace {

TEST(Scan, RevealsOtherLivingFightersInItsRadiusForFiveSimulatedSeconds) {
    AbilityStage s;
    Fighter& f = s.standing({0, 0, 0}, "Scanner");
    f.is_player = true;
    // Level 2 reaches 70 * 1.3 = 91 m, so 90 is just inside and 92 just outside.
    Fighter& near = s.standing({90, 0, 0});
    Fighter& far = s.standing({0, 0, 92});
    // Well within reach, so only being dead can keep this one out of the count.
    Fighter& dead = s.standing({10, 0, 0});
    dead.take_damage(500, nullptr, {});
    auto& scan = s.give<Abilities::Scan>(f, "scan_pulse", 2);
    EXPECT_NEAR(scan.radius(), 91.0, 1e-9);
    std::string title, subtitle;
    s.fx->banner.connect(s.fx, [&](const std::string& t, const std::string& sub, const Color&) {
        title = t;
        subtitle = sub;
    });
    s.tree.set_time_scale(0.25);  // slowed time: the real clock runs ahead of the step clock
    s.steps(3);
    ASSERT_TRUE(scan.try_use());
    // The deadline is on the simulated clock, so slowing time must not shorten the reveal.
    EXPECT_DOUBLE_EQ(near.revealed_until, s.tree.sim_time() + 5.0);
    EXPECT_EQ(far.revealed_until, 0.0);
    EXPECT_EQ(dead.revealed_until, 0.0);
    EXPECT_EQ(f.revealed_until, 0.0);
    EXPECT_EQ(title, "SCAN");
    EXPECT_EQ(subtitle, "1 enemies detected");
    EXPECT_NEAR(scan.cooldown_total, 22.0 * 0.85, 1e-9);

    struct Case {
        int level;
        double radius;
    };
    // Level adds 30 % of the base radius each time: 70, 91, 112.
    for (const Case c : {Case{1, 70.0}, Case{3, 112.0}}) {
        Abilities::Scan other;
        other.setup(f, s.db->get_item("scan_pulse"));
        other.apply_level(c.level);
        EXPECT_NEAR(other.radius(), c.radius, 1e-9);
    }
}

TEST(Scan, AShorterRevealNeverCutsALongerOneShort) {
    AbilityStage s;
    Fighter& f = s.standing({0, 0, 0}, "Scanner");
    Fighter& enemy = s.standing({20, 0, 0});
    Fighter& locked = s.standing({0, 0, 30});
    auto& scan = s.give<Abilities::Scan>(f, "scan_pulse");
    auto pet = Pet::make(s.db->get_item("pet_bot"), &f);  // its sonar reveals for 3 s
    ASSERT_NE(pet, nullptr);
    s.tree.root()->add_child(std::move(pet));
    // A second before the sonar's first pulse the scan reveals both for 5 s; one of them was
    // already revealed for longer and keeps it.
    s.steps(static_cast<int>(std::lround((Pet::SONAR_EVERY - 1.0) * 60.0)));
    const double long_reveal = s.tree.sim_time() + 60.0;
    locked.revealed_until = long_reveal;
    ASSERT_TRUE(scan.try_use());
    const double scanned = s.tree.sim_time() + 5.0;
    EXPECT_DOUBLE_EQ(enemy.revealed_until, scanned);
    EXPECT_DOUBLE_EQ(locked.revealed_until, long_reveal);
    s.listen();
    // Two seconds of steps leave ample room for the pulse due in one; without this check the last
    // two lines could pass with no pulse at all.
    ASSERT_GT(s.steps_until([&] { return s.heard("scan"); }, 120), 0) << "the sonar pulsed";
    EXPECT_DOUBLE_EQ(enemy.revealed_until, scanned);
    EXPECT_DOUBLE_EQ(locked.revealed_until, long_reveal);
}

TEST(Decoy, WalksAheadAsASeeThroughDouble) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& decoy = s.give(f, "decoy");
    ASSERT_TRUE(decoy.try_use());
    ASSERT_EQ(s.tree.group_size(Abilities::DECOYS), 1u);
    auto* body = dynamic_cast<DecoyBody*>(s.tree.group(Abilities::DECOYS)[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->parent(), f.parent()) << "beside its owner";
    EXPECT_NEAR(glm::length(body->global_position() - glm::vec3(0, 0, -1.5f)), 0.0f, 0.01f);
    EXPECT_EQ(body->collision_layer(), 2u);
    EXPECT_EQ(body->collision_mask(), 1u);
    EXPECT_DOUBLE_EQ(body->hp, 30.0);
    EXPECT_DOUBLE_EQ(body->duration, 7.0);
    EXPECT_FALSE(body->explode);
    ASSERT_NE(body->character, nullptr);
    int see_through = 0, solid = 0;
    // Walks the whole node tree with an explicit stack. Nodes without a standard material are
    // skipped, and one mesh that misses any of the four ghost conditions counts as solid and fails
    // the test.
    std::vector<Node*> todo{body->character};
    while (!todo.empty()) {
        Node* n = todo.back();
        todo.pop_back();
        for (const auto& c : n->children()) todo.push_back(c.get());
        auto* mesh = dynamic_cast<MeshInstance3D*>(n);
        auto* mat = mesh ? dynamic_cast<StandardMaterial*>(mesh->material.get()) : nullptr;
        if (!mat) continue;
        const bool ghost = mat->transparency == Transparency::Alpha && mat->albedo.a == DecoyBody::ALPHA &&
                           mat->emission_enabled && mat->emission == body->color;
        (ghost ? see_through : solid) += 1;
    }
    EXPECT_GT(see_through, 5);
    EXPECT_EQ(solid, 0);

    // It starts 1.5 m ahead, and 60 steps at 6 m/s add 6 m, which gives -7.5.
    s.steps(60);
    EXPECT_NEAR(body->global_position().z, -7.5f, 0.15f) << "6 m/s along the owner's facing";
    EXPECT_NEAR(body->global_position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->global_position().y, 0.0f, 0.05f) << "on the floor";

    // The 60 steps above belong to its life too: 7 s * 60 = 420.
    const int popped = s.steps_until([&] { return s.tree.group_size(Abilities::DECOYS) == 0; });
    EXPECT_EQ(popped + 60, 420) << "7 s";
}

TEST(Decoy, TurnsAwayFromWallsLeftInEvenSecondsRightInOdd) {
    struct Case {
        // At 6 m/s a wall 3 m away is met within half a second, in second 0, so the turn is left.
        // One 8 m away takes up to 1.33 s, which here falls in second 1, so the turn is right.
        float wall;  // m ahead of the decoy's start
        float turn;
    };
    for (const Case c : {Case{3.0f, 1.4f}, Case{8.0f, -1.4f}}) {
        AbilityStage s;
        Fighter& f = s.standing();
        // Allows for the decoy's 1.5 m head start and half the wall's thickness, so c.wall is the
        // clear distance to the near face.
        s.wall({0, 2, -1.5f - c.wall - 0.5f}, {20, 4, 1});
        s.steps(1);
        ASSERT_TRUE(s.give(f, "decoy").try_use());
        auto* body = static_cast<DecoyBody*>(s.tree.group(Abilities::DECOYS)[0]);
        ASSERT_GT(s.steps_until([&] { return body->yaw != 0.0f; }, 180), 0) << c.wall;
        EXPECT_FLOAT_EQ(body->yaw, c.turn) << c.wall;
        EXPECT_NEAR(body->character->rotation().y, c.turn, 1e-5f);
    }
}

TEST(Decoy, ShotsPopItOnTheNextStepBlastsDoNot) {
    AbilityStage s;
    Fighter& f = s.standing();
    Fighter& shooter = s.standing({10, 0, 0});
    ASSERT_TRUE(s.give(f, "decoy").try_use());
    auto* body = static_cast<DecoyBody*>(s.tree.group(Abilities::DECOYS)[0]);
    // Centred on the decoy itself, so the unchanged health cannot be put down to distance.
    Damage::explode(s.tree, body->global_position() + glm::vec3(0, 1, 0), 5.0, 100.0, &shooter);
    EXPECT_DOUBLE_EQ(body->hp, 30.0) << "blasts pass decoys by";

    const glm::vec3 at = body->global_position() + glm::vec3(0, 1, 0);
    const physics::RayHit hit =
        shooter.ray(shooter.global_position() + glm::vec3(0, 1, 0), at + glm::vec3(0, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.body, body) << "shots strike it";
    // The shot's 30 equals the decoy's whole health.
    EXPECT_EQ(Damage::hit_collider(hit.body, hit.shape, 30.0, &shooter, hit.position, hit.normal).type,
              HitType::prop);
    EXPECT_LE(body->hp, 0.0);
    // The hit only lowers the health; the pop waits for the next step. The body pointer is valid
    // until then and must not be used after it.
    EXPECT_EQ(s.tree.group_size(Abilities::DECOYS), 1u);
    s.steps(1);
    EXPECT_EQ(s.tree.group_size(Abilities::DECOYS), 0u) << "popped and freed";
    EXPECT_DOUBLE_EQ(shooter.hp, 100.0) << "below level 3 the pop is harmless";
}

TEST(Decoy, AtLevelThreeItsPopIsABlastOnTheOwnersAccountAndItOutlivesItsOwner) {
    AbilityStage s;
    Fighter& f = s.standing();
    Fighter& near = s.standing({3, 0, -6});
    ASSERT_TRUE(s.give(f, "decoy", 3).try_use());
    auto* body = static_cast<DecoyBody*>(s.tree.group(Abilities::DECOYS)[0]);
    EXPECT_TRUE(body->explode);
    // Half a second brings the decoy to about z = -4.5, some 3.4 m from the fighter at (3, 0, -6).
    s.steps(30);
    // Health at zero pops it on the next step, with no shot fired, so the credit below must come
    // from the decoy's owner.
    body->hp = 0.0;
    s.steps(1);
    EXPECT_LT(near.hp, 100.0);
    EXPECT_GE(near.hp, 60.0) << "at most 40";
    EXPECT_EQ(near.last_source.get(), &f);

    Fighter& g = s.standing({40, 0, 0});
    ASSERT_TRUE(s.give(g, "decoy", 3).try_use());
    // The first decoy is already gone, so the count of one below is this decoy, half a second
    // after its owner's death.
    g.take_damage(500, nullptr, {});
    s.steps(30);
    EXPECT_EQ(s.tree.group_size(Abilities::DECOYS), 1u) << "it walks on without its owner";
}

TEST(Magnet, PullsFloorLootWithinItsRadiusAndCoolsDownEvenForNothing) {
    AbilityStage s;
    Fighter& f = s.standing();
    auto& magnet = s.give<Abilities::Magnet>(f, "magnet");
    ASSERT_TRUE(magnet.try_use()) << "no loot in the match";
    EXPECT_EQ(magnet.last_pulled, 0);
    EXPECT_DOUBLE_EQ(magnet.cooldown_left, 30.0);

    auto* loot = s.tree.root()->add<Loot>();
    s.match->loot = loot;
    // Spaced so that each level's radius of 30, 39 or 48 m takes in exactly one more item.
    for (const float x : {20.0f, 35.0f, 45.0f}) loot->spawn(LootRolls::ammo_data("light"), {x, 0, 0});
    struct Case {
        int level;
        double radius;
        int pulled;
    };
    for (const Case c : {Case{1, 30.0, 1}, Case{2, 39.0, 2}, Case{3, 48.0, 3}}) {
        // No step runs between the cases, and an item pulled at one level is expected to count
        // again at the next. The cooldown is cleared by hand, as the last use would still block
        // this one.
        magnet.level = c.level;
        magnet.cooldown_left = 0.0;
        EXPECT_NEAR(magnet.radius(), c.radius, 1e-9);
        ASSERT_TRUE(magnet.try_use());
        EXPECT_EQ(magnet.last_pulled, c.pulled) << c.level;
    }
    // The loot node belongs to the tree, so the match's plain pointer is cleared before the stage
    // is torn down.
    s.match->loot = nullptr;
}

}  // namespace
}  // namespace zd::game::test
