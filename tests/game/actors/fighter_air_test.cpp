// The drop from the bus: skydive and glide speeds, opening and closing the glider, the
// automatic glider of a bus drop, and landings out of the air.
#include <gtest/gtest.h>

#include <cmath>

#include "fighter_stage.h"

namespace zd::game {
namespace {

using test::Stage;

// The flight from a drop is checked by writing a fighter's intents, advancing the stage in fixed
// steps and comparing phase, velocity and altitude with expected values. A fighter moves from DROP
// to GLIDE, may go back to DROP, and ends in GROUND. Intents are plain fields that the tests raise
// and lower by hand, so a press meant as one event is cleared after its step. The helper here
// ignores the fall and measures only the horizontal speed, since the two are expected separately.
float flat_speed(const Fighter& f) {
    return std::hypot(f.velocity.x, f.velocity.z);
}

// A fighter high above the stage (no terrain: its altitude is its height), skydiving along -z.
Fighter& diver(Stage& s, float height = 3000.0f) {
    Fighter& f = s.add();
    f.start_drop({0, height, 0}, {0, 0, -1});
    return f;
}

TEST(FighterAir, SkydiveAndGlideSpeeds) {
    struct Case {
        const char* what;
        bool glide;
        glm::vec2 move;
        float vy, speed;
    } cases[] = {
        {"skydive without input falls straight", false, {0, 0}, -48.0f, 0.0f},
        {"diving", false, {0, 1}, -62.0f, 20.0f},
        {"pulling back", false, {0, -1}, -36.0f, 26.0f},
        {"gliding", true, {0, 0}, -9.5f, 15.0f},
        {"gliding forward", true, {0, 1}, -9.5f, 29.0f},
        {"gliding and pulling back still flies forward", true, {0, -1}, -9.5f, 7.0f},
    };
    for (const Case& c : cases) {
        Stage s;
        Fighter& f = diver(s);
        if (c.glide) {
            f.intents.jump_pressed = true;
            s.steps(1);
            f.intents.jump_pressed = false;
            // The press is lowered before the long run below; left raised, it could ask the glider
            // to close again.
            ASSERT_EQ(f.phase, Phase::GLIDE) << c.what;
        }
        f.intents.in_move = c.move;
        // Speeds are approached over time, so the run must be long enough to settle within 1e-3.
        // Even diving at 62 m/s it uses up only a small part of the 3000 m, so no landing or
        // automatic glider disturbs it.
        s.steps(150);
        EXPECT_EQ(f.phase, c.glide ? Phase::GLIDE : Phase::DROP) << c.what;
        EXPECT_NEAR(f.velocity.y, c.vy, 1e-3) << c.what;
        EXPECT_NEAR(flat_speed(f), c.speed, 1e-3) << c.what;
        EXPECT_EQ(f.body_mode(), c.glide ? "glide" : "drop") << c.what;
    }
}

TEST(FighterAir, ClosingTheGliderOnlyHighUpAndNeverWithAnAutomaticGlider) {
    Stage s;
    Fighter& f = diver(s, 500.0f);
    f.intents.jump_pressed = true;
    s.steps(1);
    f.intents.jump_pressed = false;
    ASSERT_EQ(f.phase, Phase::GLIDE);
    // A step without a press shows that the glider stays open by itself and separates the two
    // presses.
    s.steps(1);
    EXPECT_EQ(f.phase, Phase::GLIDE);
    f.intents.jump_pressed = true;
    s.steps(1);
    f.intents.jump_pressed = false;
    EXPECT_EQ(f.phase, Phase::DROP) << "a new press closes it high up";

    Fighter& low = diver(s, 5.0f);
    low.intents.jump_pressed = true;
    // The press stays raised for all three steps: the first opens the glider, and the later ones
    // must not close it this low.
    s.steps(3);
    EXPECT_EQ(low.phase, Phase::GLIDE) << "below 6 m the glider stays open";

    Fighter& bot = diver(s, 500.0f);
    // At 500 m the fighter is far above this altitude, so the press opens the glider; the row
    // checks that merely having the altitude set forbids closing.
    bot.auto_glide_alt = 100.0f;
    s.steps(1);
    bot.intents.jump_pressed = true;
    s.steps(1);
    ASSERT_EQ(bot.phase, Phase::GLIDE);
    s.steps(2);
    EXPECT_EQ(bot.phase, Phase::GLIDE) << "an automatic glider never closes";
}

TEST(FighterAir, AutomaticGliderOfABot) {
    Stage s;
    Fighter& bot = diver(s, 300.0f);
    bot.auto_glide_alt = 90.0f;
    bot.intents.in_move = {0, 1};
    ASSERT_GT(s.steps_until([&] { return bot.phase == Phase::GLIDE; }, 1200), 0);
    EXPECT_LT(bot.altitude(), 90.0f);
    // A dive at 62 m/s loses about 1 m in a step of 1/60 s, so the glider must open within a step
    // or two of passing 90 m.
    EXPECT_GT(bot.altitude(), 88.0f);
}

// The press that takes a fighter off the bus is not a second press for the glider.
TEST(FighterAir, TheBusJumpPressDoesNotOpenTheGlider) {
    Stage s;
    Fighter& f = s.add({0, 330, 0});
    f.on_bus = true;
    s.steps(5);
    f.intents.in_jump = true;
    f.intents.jump_pressed = true;
    s.steps(1);  // the match sees the press and lets the fighter go before its next step
    f.on_bus = false;
    f.start_drop({0, 325.5f, 0}, {1, 0, 0});
    f.intents.jump_pressed = false;
    // The button itself is still held here; only a release followed by a new hold may count as a
    // press, even when jump_pressed is never raised.
    s.steps(3);
    EXPECT_EQ(f.phase, Phase::DROP);
    f.intents.in_jump = false;
    s.steps(1);
    f.intents.in_jump = true;
    s.steps(1);
    EXPECT_EQ(f.phase, Phase::GLIDE) << "a fresh press opens it";
}

TEST(FighterAir, ABusDropOpensItsGliderBeforeTheGroundAndMayCloseItAgain) {
    Stage s;
    Fighter& f = diver(s, 330.0f);
    f.intents.in_move = {0, 1};
    ASSERT_GT(s.steps_until([&] { return f.phase != Phase::DROP; }, 1200), 0);
    EXPECT_EQ(f.phase, Phase::GLIDE);
    EXPECT_LE(f.altitude(), Fighter::BUS_DROP_GLIDE_ALT);
    EXPECT_GT(f.altitude(), Fighter::BUS_DROP_GLIDE_ALT - 2.0f);
    s.steps(5);
    f.intents.jump_pressed = true;
    s.steps(1);
    f.intents.jump_pressed = false;
    EXPECT_EQ(f.phase, Phase::DROP) << "the automatic glider does not forbid closing it";
    s.steps(10);
    EXPECT_EQ(f.phase, Phase::DROP) << "nor does it open again by itself";
    // The landing would cost more than the 29 points above the floor of 1, so the exact 1.0 below
    // shows the loss being limited.
    f.hp = 30.0;
    ASSERT_GT(s.steps_until([&] { return f.phase == Phase::GROUND; }, 1200), 0);
    EXPECT_TRUE(f.alive) << "a skydive landing is never lethal by itself";
    EXPECT_DOUBLE_EQ(f.hp, 1.0);
}

TEST(FighterAir, GlideLandingGivesAShortInvulnerability) {
    Stage s;
    Fighter& f = diver(s, 40.0f);
    f.intents.jump_pressed = true;
    s.steps(1);
    f.intents.jump_pressed = false;
    ASSERT_GT(s.steps_until([&] { return f.phase == Phase::GROUND; }, 1200), 0);
    EXPECT_DOUBLE_EQ(f.hp, 100.0);
    // This is read on the step of the landing, before any of the half second has run off.
    EXPECT_NEAR(f.invuln_t, 0.5, 1e-9);
    EXPECT_EQ(f.body_mode(), "");
}

TEST(FighterAir, AltitudeOverTheGroundAndTheSea) {
    Stage s;
    Fighter& f = s.add({0, 50, 0});
    EXPECT_FLOAT_EQ(f.altitude(), 50.0f) << "without terrain, the height";
    s.make_ground(-8.0f);
    EXPECT_FLOAT_EQ(f.altitude(), 50.0f) << "the sea counts as ground at 0";
    // The ground level is the higher of terrain and sea: max(-8, 0) leaves 50 m, and the hill
    // gives 50 - 12 = 38. No step runs, so the fighter does not fall between the checks.
    s.raise(0, 0, 20, 12.0f);
    EXPECT_FLOAT_EQ(f.altitude(), 38.0f);
}

}  // namespace
}  // namespace zd::game
