// Movement on foot: ground speeds, jumps with coyote time and the jump buffer, air jumps,
// landings, swimming, the rescue from below the world, size, facing and emotes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fighter_stage.h"

namespace zd::game {
namespace {

using test::LogWeapon;
using test::Stage;

// Movement is tested by placing a fighter on a stage, setting its intents and rules, stepping, and
// reading velocity, position and state. Jump tests depend on exact step counts: a button is held
// for one step and released, so that the next tap is a new press. Where terrain and the physics
// floor both matter, tests set them separately, because water depth and support come from
// different sources. The helper leaves vertical motion out, so speeds compare with the pace on
// foot.
float flat_speed(const Fighter& f) {
    return std::hypot(f.velocity.x, f.velocity.z);
}

// A fighter standing still on the stage's floor.
Fighter& settled(Stage& s, const glm::vec3& at = {0, 0, 0}) {
    Fighter& f = s.add(at);
    // Floor contact is found by moving, so a fighter just placed needs some steps before
    // is_on_floor holds and tests can start from a standing state.
    s.steps(10);
    EXPECT_TRUE(f.is_on_floor());
    return f;
}

// Speeds are factors on 5.6 for walking or 8.8 for sprinting. Aiming takes 0.8 and shallow water
// 0.6, and a sniper pose while aiming a further 0.6, so the sniper in water moves at 5.6 * 0.8 *
// 0.6 * 0.6 = 1.6128.
TEST(FighterMovement, GroundSpeeds) {
    struct Case {
        const char* what;
        std::function<void(Stage&, Fighter&)> setup;
        float speed;
    } cases[] = {
        {"walk",
         [](Stage&, Fighter& f) {
             f.intents.in_move = {0, 1};
         },
         5.6f},
        {"diagonal input is normalised",
         [](Stage&, Fighter& f) {
             f.intents.in_move = {1, 1};
         },
         5.6f},
        {"sprint forward",
         [](Stage&, Fighter& f) {
             f.intents.in_move = {0, 1};
             f.intents.in_sprint = true;
         },
         8.8f},
        {"sprint while strafing walks",
         [](Stage&, Fighter& f) {
             // A little forward input is not enough for a sprint when the push is mainly sideways.
             f.intents.in_move = {1, 0.1f};
             f.intents.in_sprint = true;
         },
         5.6f},
        {"sprint backwards walks",
         [](Stage&, Fighter& f) {
             f.intents.in_move = {0, -1};
             f.intents.in_sprint = true;
         },
         5.6f},
        {"aiming slows",
         [](Stage&, Fighter& f) {
             f.intents.in_move = {0, 1};
             f.intents.in_aim = true;
         },
         5.6f * 0.8f},
        {"always sprint: every way, aiming too",
         [](Stage& s, Fighter& f) {
             s.set_rule(RuleKey::always_sprint, 1);
             f.intents.in_move = {-1, 0};
             // Aiming would normally give 4.48, but under this rule it neither slows the fighter
             // nor ends the sprint.
             f.intents.in_aim = true;
         },
         8.8f},
        {"no sprint",
         [](Stage& s, Fighter& f) {
             s.set_rule(RuleKey::no_sprint, 1);
             f.intents.in_move = {0, 1};
             f.intents.in_sprint = true;
         },
         5.6f},
        {"speed rule",
         [](Stage& s, Fighter& f) {
             s.set_rule(RuleKey::speed, 1.5);
             f.intents.in_move = {0, 1};
         },
         8.4f},
        {"shallow water",
         [](Stage& s, Fighter& f) {
             // Ground at 0 and water at 0.5 make it half a metre deep, too shallow for swimming.
             s.make_ground(0.0f, 0.5f);
             f.intents.in_move = {0, 1};
         },
         5.6f * 0.6f},
        {"sniper aim in water",
         [](Stage& s, Fighter& f) {
             s.make_ground(0.0f, 0.5f);
             auto w = std::make_unique<LogWeapon>("sniper", nullptr);
             w->pose = "sniper";
             f.set_slot(0, std::move(w));
             f.intents.in_move = {0, 1};
             f.intents.in_aim = true;
         },
         5.6f * 0.8f * 0.6f * 0.6f},
        {"stunned",
         [](Stage&, Fighter& f) {
             f.intents.in_move = {0, 1};
             f.stun_t = 10.0;
         },
         0.0f},
    };
    for (const auto& c : cases) {
        Stage s;
        Fighter& f = settled(s);
        // The setup comes after settling, so each row starts from the same standing fighter.
        c.setup(s, f);
        s.steps(60);
        EXPECT_NEAR(flat_speed(f), c.speed, 1e-3) << c.what;
        EXPECT_TRUE(f.is_on_floor()) << c.what;
    }
}

TEST(FighterMovement, WishDirFollowsTheAim) {
    Stage s;
    Fighter& f = s.add();
    f.intents.aim_yaw = 0.5f;
    f.intents.in_move = {0, 1};
    // At yaw 0 forward is -z and right is +x. Turning by the aim gives (-sin, -cos) for forward
    // and (cos, -sin) for right.
    EXPECT_NEAR(f.wish_dir().x, -std::sin(0.5f), 1e-6);
    EXPECT_NEAR(f.wish_dir().z, -std::cos(0.5f), 1e-6);
    f.intents.in_move = {1, 0};
    EXPECT_NEAR(f.wish_dir().x, std::cos(0.5f), 1e-6);
    EXPECT_NEAR(f.wish_dir().z, -std::sin(0.5f), 1e-6);
    f.intents.in_move = {std::nanf(""), 1};
    // Input that is not a number becomes no movement, which keeps it out of velocity and position.
    EXPECT_EQ(f.wish_dir(), glm::vec3(0.0f));
}

// Presses jump for one step.
void tap_jump(Stage& s, Fighter& f) {
    f.intents.in_jump = true;
    s.steps(1);
    // Releasing here makes the next tap a fresh press; a button kept down would not start another
    // jump.
    f.intents.in_jump = false;
}

TEST(FighterMovement, JumpSpeedFromTheRule) {
    struct Case {
        double rule;
        float vy;
    } cases[] = {{1.0, 8.6f}, {2.25, 12.9f}, {0.0, 0.0f}};
    for (const Case& c : cases) {
        Stage s;
        s.set_rule(RuleKey::jump, c.rule);
        Fighter& f = settled(s);
        tap_jump(s, f);
        EXPECT_NEAR(f.velocity.y, c.vy, 1e-4) << c.rule;
    }
}

TEST(FighterMovement, CoyoteTimeAfterWalkingOffALedge) {
    struct Case {
        int late_steps;
        bool jumps;
    } cases[] = {{1, true}, {6, true}, {9, false}};
    for (const Case& c : cases) {
        Stage s;
        s.floor->set_global_position({-200, 0, 0});  // the floor ends at x = 0
        Fighter& f = settled(s, {-1.5f, 0, 0});
        f.intents.in_move = {1, 0};
        // This stops on the first step without floor, from which the late steps are counted.
        ASSERT_GT(s.steps_until([&] { return !f.is_on_floor(); }), 0);
        f.intents.in_move = {0, 0};
        // The tap takes a step of its own, so one fewer is waited: for 6 late steps, 5 pass and
        // the sixth carries the press.
        s.steps(c.late_steps - 1);
        tap_jump(s, f);
        // A jump starts at 8.6 while a falling fighter has negative speed, so 5 separates them
        // clearly.
        EXPECT_EQ(f.velocity.y > 5.0f, c.jumps) << c.late_steps << " steps late: vy " << f.velocity.y;
    }
}

TEST(FighterMovement, JumpBufferBeforeLanding) {
    // When does a fall from 3 m land?
    int landing = 0;
    {
        Stage s;
        Fighter& f = s.add({0, 3, 0});
        // The landing step is measured instead of written down, so the cases below stay right if
        // gravity changes.
        landing = s.steps_until([&] { return f.is_on_floor(); });
        ASSERT_GT(landing, 10);
    }
    struct Case {
        int early_steps;
        bool jumps;
    } cases[] = {{5, true}, {9, false}};
    for (const Case& c : cases) {
        Stage s;
        Fighter& f = s.add({0, 3, 0});
        // The tap's own step is counted in: with 5 early steps the press falls exactly 5 steps
        // before the measured landing.
        s.steps(landing - c.early_steps - 1);
        tap_jump(s, f);
        EXPECT_FALSE(f.is_on_floor());
        bool jumped = false;
        // The window covers the remaining fall and the take-off. Every step is checked because the
        // upward speed is lost again soon after the jump.
        for (int i = 0; i < 15; ++i) {
            s.steps(1);
            jumped = jumped || f.velocity.y > 5.0f;
        }
        EXPECT_EQ(jumped, c.jumps) << c.early_steps << " steps early";
    }
}

TEST(FighterMovement, AirJumpsFromTheRule) {
    Stage s;
    // The fraction is dropped, so 2.7 allows two air jumps. The jump from the floor does not count
    // against them.
    s.set_rule(RuleKey::air_jumps, 2.7);
    Fighter& f = settled(s);
    tap_jump(s, f);
    EXPECT_NEAR(f.velocity.y, 8.6f, 1e-4);
    for (int j = 0; j < 2; ++j) {
        s.steps(10);
        tap_jump(s, f);
        // Air jumps are weaker, 8.6 * 0.9 = 7.74, and they set the speed rather than add to what
        // is left of the last jump.
        EXPECT_NEAR(f.velocity.y, 8.6f * 0.9f, 1e-4) << "air jump " << j;
    }
    EXPECT_EQ(f.air_jumps_left(), 0);
    s.steps(10);
    const float before = f.velocity.y;
    tap_jump(s, f);
    EXPECT_LT(f.velocity.y, before) << "the budget is spent";
    s.steps_until([&] { return f.is_on_floor(); });
    // The budget is checked a step after touchdown, leaving the fighter one step on the floor to
    // restore it.
    s.steps(1);
    EXPECT_EQ(f.air_jumps_left(), 2) << "the floor restores it";
}

// Lands a fighter at a known speed: no gravity, so it falls at exactly `speed`.
struct Landing {
    const char* what;
    std::function<void(Stage&, Fighter&)> setup;
    double damage;
};

TEST(FighterMovement, FallDamageTable) {
    const Landing cases[] = {
        {"ground landing at 30 m/s", [](Stage&, Fighter&) {}, 32.0},
        {"fall damage rule", [](Stage& s, Fighter&) { s.set_rule(RuleKey::fall_dmg, 0.5); }, 16.0},
        {"no fall damage rule", [](Stage& s, Fighter&) { s.set_rule(RuleKey::fall_dmg, 0.0); }, 0.0},
        {"invulnerable", [](Stage&, Fighter& f) { f.invuln_t = 5.0; }, 0.0},
        {"during a power", [](Stage&, Fighter& f) { f.power_mode = "speed"; }, 0.0},
        {"fall immune", [](Stage&, Fighter& f) { f.fall_immune = true; }, 0.0},
        {"skydive landing at 30 m/s",
         [](Stage&, Fighter& f) {
             f.start_drop({0, 0.3f, 0}, {0, 0, -1});
             // The speed is set after start_drop so that the drop's own starting speed cannot
             // replace it.
             f.velocity = {0, -30, 0};
         },
         24.0},
        {"skydive landing on water",
         [](Stage& s, Fighter& f) {
             s.make_ground(-0.5f, 0.5f);
             f.start_drop({0, 0.3f, 0}, {0, 0, -1});
             f.velocity = {0, -30, 0};
         },
         0.0},
        {"glide landing",
         [](Stage&, Fighter& f) {
             // Starting at 3 m leaves room to open the glider before touching down, yet it is
             // below the 6 m under which a raised press cannot close it again.
             f.start_drop({0, 3.0f, 0}, {0, 0, -1});
             f.velocity = {0, -30, 0};
             f.intents.jump_pressed = true;
         },
         0.0},
    };
    for (const Landing& c : cases) {
        Stage s;
        s.set_rule(RuleKey::gravity, 0.0);
        Fighter& f = s.add({0, 1.0f, 0});
        f.velocity = {0, -30, 0};
        // The setup runs after the default speed is set, so a row can start a drop or choose
        // another speed.
        c.setup(s, f);
        s.steps(6);
        f.intents.jump_pressed = false;
        s.steps(6);
        EXPECT_NEAR(f.hp, 100.0 - c.damage, 1e-3) << c.what;
        EXPECT_EQ(f.phase, Phase::GROUND) << c.what;
    }
}

TEST(FighterMovement, NoLandingDamageIntoDeepWater) {
    Stage s;
    s.make_ground(-5.0f, 0.0f);
    // The physics floor must go down with the terrain; left at 0, it would catch the fighter
    // before it reached deep water.
    s.floor->set_global_position({0, -5, 0});
    Fighter& f = s.add({0, 2, 0});
    f.velocity = {0, -35, 0};
    s.steps(240);
    EXPECT_TRUE(f.swimming);
    EXPECT_DOUBLE_EQ(f.hp, 100.0);
    EXPECT_NEAR(f.global_position().y, -1.2f, 0.2f) << "swimmers float 1.2 m below the surface";
}

TEST(FighterMovement, SwimmingStartsDeeperThanItStops) {
    Stage s;
    s.make_ground(-5.0f, 0.0f);
    Fighter& f = s.add();
    struct Case {
        float depth;
        // The two thresholds differ, so a swimmer near the limit does not switch back and forth.
        // At 1.2 m a walker keeps walking, 1.31 starts the swimming, 1.1 keeps it and 1.0 ends it;
        // the second 1.2 then counts as walking again.
        bool swimming;
    } steps[] = {{1.2f, false}, {1.31f, true}, {1.1f, true}, {1.0f, false}, {1.2f, false}};
    for (const Case& c : steps) {
        s.floor->set_global_position({0, -c.depth, 0});
        // Floor and fighter move together, so the feet stand on the bottom and the depth of the
        // water is exactly the one in the row.
        f.set_global_position({0, -c.depth, 0});
        f.velocity = glm::vec3(0.0f);
        s.steps(1);
        EXPECT_EQ(f.swimming, c.swimming) << c.depth;
    }
    f.intents.in_jump = true;
    s.floor->set_global_position({0, -3, 0});
    f.set_global_position({0, -2, 0});
    s.steps(2);
    EXPECT_GE(f.velocity.y, 3.0f) << "jump held swims up";
}

TEST(FighterMovement, RescueFromBelowTheWorldLandsAboveTheGround) {
    struct Case {
        glm::vec3 at;
        float height;
    } cases[] = {{{0, -50, 0}, 82.0f}, {{150, -50, 150}, 30.0f}};
    for (const Case& c : cases) {
        Stage s;
        s.make_ground(0.0f);
        s.raise(0, 0, 30, 80.0f);
        Fighter& f = s.add(c.at);
        f.velocity = {3, -20, 1};
        s.steps(1);
        EXPECT_NEAR(f.global_position().y, c.height, 1e-3);
        // The step's own motion still counts, 3 m/s over 1/60 s being 0.05 m, before the rescue
        // clears the velocity.
        EXPECT_NEAR(f.global_position().x, c.at.x + 0.05f, 0.01f);
        EXPECT_EQ(f.velocity, glm::vec3(0.0f));
    }
}

TEST(FighterMovement, IslandEdgeHoldsFightersIn) {
    Stage s;
    // The floor is moved under the edge, so the fighter is held back by the limit and not by
    // running out of ground.
    s.floor->set_global_position({780, 0, 0});
    Fighter& f = settled(s, {769.9f, 0, 0});
    f.intents.in_move = {1, 0};
    s.steps(30);
    EXPECT_LE(std::hypot(f.global_position().x, f.global_position().z), WorldData::PLAY_RADIUS + 1e-3f);
}

TEST(FighterMovement, ForeignOverridesEndWithTheirOwner) {
    struct Mover : Node, MovementOverride {
        bool move(Fighter& f, double, bool) override {
            ++moves;
            f.velocity = {0, 0, -3};
            // Returning true tells the fighter that its movement has been dealt with, so walking
            // does not overwrite the velocity set above.
            return true;
        }
        int moves = 0;
    };
    Stage s;
    Fighter& f = settled(s);
    auto* mover = s.tree.root()->add<Mover>();
    // One object serves in two roles: it does the moving, and its life as a node bounds how long
    // the override lasts.
    f.set_movement_override(*mover, *mover);
    f.power_mode = "fly";
    s.steps(3);
    EXPECT_EQ(mover->moves, 3);
    EXPECT_NEAR(f.velocity.z, -3.0f, 1e-4);
    mover->queue_free();
    // The deletion is deferred, so steps must pass before the fighter can notice the loss. It then
    // also drops the power mode, which would otherwise stay with nobody driving it.
    s.steps(2);
    EXPECT_FALSE(f.has_movement_override());
    EXPECT_EQ(f.power_mode, "");

    Fighter& g = s.add({5, 0, 0});
    f.take_damage(5, &g, {});
    EXPECT_EQ(f.last_source.get(), &g);
    g.queue_free();
    s.steps(1);
    EXPECT_EQ(f.last_source.get(), nullptr) << "a remembered attacker that is gone counts as none";
}

TEST(FighterMovement, SizeAndHealthFollowTheRules) {
    Stage s;
    Fighter& f = settled(s);
    f.hp = 80;
    s.set_rule(RuleKey::size, 1.5);
    s.set_rule(RuleKey::max_hp, 0.5);
    s.steps(1);
    EXPECT_FLOAT_EQ(f.size_scale, 1.5f);
    EXPECT_NEAR(f.body_height(), 2.67f, 1e-5);
    const physics::ShapeDesc* cap = f.shape(0);
    ASSERT_NE(cap, nullptr);
    EXPECT_NEAR(cap->radius, 0.54f, 1e-5);
    EXPECT_NEAR(cap->height, 2.67f, 1e-5);
    EXPECT_NEAR(f.character->scale().x, 1.5f, 1e-5);
    EXPECT_DOUBLE_EQ(f.max_hp, 50.0);
    // Health keeps its share of the maximum: 80 of 100 becomes 40 of 50.
    EXPECT_DOUBLE_EQ(f.hp, 40.0);

    Fighter& dead = s.add({5, 0, 0});
    dead.take_damage(500, nullptr, {});
    s.set_rule(RuleKey::max_hp, 1.0);
    dead.apply_size();
    // Health above 0 does not mean alive, so code that asks whether a fighter lives must read
    // alive.
    EXPECT_DOUBLE_EQ(dead.hp, 1.0) << "a rule change lifts 0 to 1";
    EXPECT_FALSE(dead.alive);
}

TEST(FighterMovement, FacingAndMoveLocal) {
    Stage s;
    Fighter& f = settled(s);
    f.intents.in_move = {1, 0};
    f.intents.in_aim = true;
    s.steps(90);
    // Running along +x means a yaw of -pi/2. Because the body turns fully into the run, the
    // movement seen from the body is straight forward.
    EXPECT_NEAR(f.face_yaw, -1.5707963f, 0.01f) << "a running fighter faces where it runs, aiming or not";
    EXPECT_NEAR(f.character->move_local.y, 1.0f, 0.01f);
    f.intents.in_move = {0, 0};
    f.intents.aim_yaw = 1.0f;
    s.steps(120);
    EXPECT_NEAR(f.face_yaw, 1.0f, 0.01f) << "standing, it turns to the aim";
}

TEST(FighterMovement, DistantBodiesLoseDetail) {
    Stage s;
    Fighter& player = s.add();
    player.is_player = true;
    // Distances are measured from this fighter, so it must be set before the bodies are checked.
    s.player = &player;
    const float far = s.game.quality.bot_lod;
    // The places are fractions of the quality setting, so the three levels hold for any distance
    // configured there.
    Fighter& near = s.add({far * 0.3f, 0, 0});
    Fighter& mid = s.add({far * 0.6f, 0, 0});
    Fighter& away = s.add({far * 1.2f, 0, 0});
    s.steps(90);  // every check comes within 1.4 s
    EXPECT_EQ(near.character->lod(), 0);
    EXPECT_EQ(mid.character->lod(), 1);
    EXPECT_EQ(away.character->lod(), 2);
    EXPECT_EQ(player.character->lod(), 0);
}

TEST(FighterMovement, EmotesOnlyFromTheCatalogue) {
    Stage s;
    Fighter& f = settled(s);
    // Some of these are real body modes, but playing them as emotes would show a living fighter as
    // dead or gliding, so they are refused without any change.
    for (const char* bad : {"dead", "glide", "emote_nope", ""}) {
        f.play_emote(bad);
        EXPECT_EQ(f.emote_time(), 0.0) << bad;
        EXPECT_EQ(f.body_mode(), "") << bad;
    }
    f.play_emote("emote_wave");
    EXPECT_EQ(f.body_mode(), "emote_wave");
    f.intents.in_move = {0.15f, 0};
    s.steps(10);
    EXPECT_EQ(f.body_mode(), "emote_wave") << "a small push keeps it";
    // The limit for ending an emote lies between 0.15 and 0.3, so slight stick drift does not cut
    // it off.
    f.intents.in_move = {0.3f, 0};
    s.steps(1);
    EXPECT_EQ(f.body_mode(), "");
    EXPECT_EQ(f.emote_time(), 0.0);
}

}  // namespace
}  // namespace zd::game
