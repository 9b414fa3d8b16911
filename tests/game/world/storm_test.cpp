/*
 * Drives a storm in steps of a sixtieth of a second and checks its timetable, its circles, its
 * network form and what it shows. StormRun owns the storm, adds up the seconds and records its
 * signals, so a test can run to just before or just after a stage change and look at the state.
 * The server side moves by tick; a client takes states through apply_net and moves between them
 * with tick_client. The wall and the ring are brought up to date by process, which the tests call
 * after stepping and before looking at them.
 */
#include "game/world/storm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/mesh_instance.h"
#include "game/world/world_data.h"

namespace zd::game {
namespace {

constexpr double DT = 1.0 / 60.0;

// Steps a storm until it is done (or a time limit); the seconds each stage began at.
struct StormRun {
    Storm storm;
    std::vector<std::string> events;
    // Simulated seconds, not scaled by speed: at speed 2 the storm passes two seconds of its
    // timetable while t grows by one.
    double t = 0.0;

    // Both handlers below capture this, so a StormRun has to stay where it was built: after a copy
    // or a move they could still write to the old object's events.
    explicit StormRun(bool tech, std::uint64_t seed = 5) {
        storm.setup(tech, seed);
        storm.calm_over.connect(&storm, [this] { events.push_back("calm_over"); });
        storm.phase_started.connect(&storm, [this](int i) { events.push_back("phase " + std::to_string(i)); });
    }
    void until(double seconds, double speed = 1.0) {
        while (t < seconds - 1e-9) {
            storm.tick(DT, speed);
            t += DT;
        }
    }
    double until_done(double speed = 1.0) {
        // The 2000 s lie far above the 485 s of the longer table, so a storm that never finishes
        // ends the loop instead of hanging the test.
        while (storm.state.stage != StormStage::done && t < 2000.0) {
            storm.tick(DT, speed);
            t += DT;
        }
        return t;
    }
};

double table_time(std::span<const StormPhase> phases) {
    double s = 0.0;
    for (const auto& p : phases) s += p.shrink + p.hold;
    return s;
}

TEST(Storm, PhaseTablesLast440And437SecondsAfterTheCalm) {
    EXPECT_DOUBLE_EQ(table_time(Storm::BR_PHASES), 440.0);
    EXPECT_DOUBLE_EQ(table_time(Storm::TECH_PHASES), 437.0);
    struct Case {
        bool tech;
        int phases;
        double total;
        double final_dmg;
    };
    for (const Case c : {Case{false, 7, 485.0, 14.0}, Case{true, 11, 482.0, 16.0}}) {
        StormRun run(c.tech);
        EXPECT_EQ(run.storm.total_phases(), c.phases);
        // Every stage overshoots by less than a step, which is not carried over.
        const double done = run.until_done();
        // The calm plus a shrink and a hold for each phase are 2 * 7 + 1 = 15 stages, each less
        // than a step late: 15 / 60 = 0.25 s of slack for seven phases, 23 / 60 = 0.38 s for
        // eleven.
        EXPECT_NEAR(done, c.total, DT * (2 * c.phases + 1) + 1e-6) << c.tech;
        EXPECT_EQ(run.storm.state.radius, 4.0);
        EXPECT_EQ(run.storm.state.damage_per_sec, c.final_dmg);
        EXPECT_EQ(run.events.size(), static_cast<std::size_t>(c.phases + 1));
        EXPECT_STREQ(run.storm.stage_text(), "Final circle");
    }
}

TEST(Storm, TheCalmEndsWithCalmOverThenPhaseZeroFromTheWholeIsland) {
    StormRun run(false);
    EXPECT_STREQ(run.storm.stage_text(), "Storm forms in");
    EXPECT_FALSE(run.storm.state.hurting());
    run.until(44.9);
    EXPECT_TRUE(run.events.empty());
    // The calm lasts 45 s; the 0.05 s on top are three steps, which covers the step by which it
    // may end late.
    run.until(45.05);
    ASSERT_EQ(run.events.size(), 2u);
    EXPECT_EQ(run.events[0], "calm_over");
    EXPECT_EQ(run.events[1], "phase 0");
    const StormState& s = run.storm.state;
    EXPECT_EQ(s.from_radius, 1150.0);
    EXPECT_EQ(s.from_center, glm::dvec2(0.0));
    EXPECT_EQ(s.to_radius, 720.0);
    EXPECT_EQ(s.damage_per_sec, 1.0);
    EXPECT_STREQ(run.storm.stage_text(), "Storm closing");
}

TEST(Storm, StormSpeedTwoHalvesEveryStageButNotTheDamage) {
    StormRun run(false);
    // At double speed the calm ends after 45 / 2 = 22.5 s: 22.4 s are 44.8 s of storm time, still
    // calm, and 22.55 s are 45.1 s, past it.
    run.until(22.4, 2.0);
    EXPECT_TRUE(run.events.empty());
    run.until(22.55, 2.0);
    EXPECT_EQ(run.events.size(), 2u);
    EXPECT_EQ(run.storm.state.damage_per_sec, 1.0);
}

TEST(Storm, TheShrinkEasesBetweenTheCircles) {
    EXPECT_DOUBLE_EQ(storm_ease(0.5), 0.5);
    EXPECT_NEAR(storm_ease(0.25), 0.2125, 1e-12);
    EXPECT_DOUBLE_EQ(storm_ease(0.0), 0.0);
    EXPECT_DOUBLE_EQ(storm_ease(1.0), 1.0);
    StormRun run(false);
    run.until(45.0 + DT);  // phase 0 has begun
    // One spare step for the late end of the calm, then half of the 80 s shrink: 1150 + (720 -
    // 1150) * 0.5 = 935.
    run.until(45.0 + 40.0 + DT);
    const StormState& s = run.storm.state;
    const double t = 1.0 - s.timer / 80.0;
    EXPECT_NEAR(s.radius, 1150.0 + (720.0 - 1150.0) * storm_ease(t), 1e-9);
    EXPECT_NEAR(s.radius, 935.0, 2.0);  // halfway
    // Two stages have ended by now, hence two spare steps. The hold has to sit exactly on the
    // target, not on the last eased value, so radius and center are compared without a tolerance.
    run.until(45.0 + 80.0 + 2 * DT);
    EXPECT_EQ(s.stage, StormStage::hold);
    EXPECT_EQ(s.radius, 720.0);
    EXPECT_EQ(s.center, s.to_center);
    EXPECT_STREQ(run.storm.stage_text(), "Next storm in");
}

TEST(Storm, EveryNextCircleLiesInsideTheCurrentOneAndTheFinalOneOnTheIsland) {
    for (bool tech : {false, true})
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            StormRun run(tech, seed);
            double from_r = 0.0;
            glm::dvec2 from_c(0.0);
            int checked = -1;
            while (run.storm.state.stage != StormStage::done && run.t < 2000.0) {
                run.storm.tick(DT);
                run.t += DT;
                const StormState& s = run.storm.state;
                if (s.phase_index == checked) continue;
                checked = s.phase_index;
                from_r = s.from_radius;
                from_c = s.from_center;
                const double shift = glm::length(s.to_center - from_c);
                // A circle lies inside another when the shift plus its own radius is at most the
                // other's radius. The 0.85 is stricter: from 1150 to 720 the center may move
                // 365.5, not the full 430.
                EXPECT_LE(shift, 0.85 * (from_r - s.to_radius) + 1e-6) << seed << " " << checked;
                // Wholly inside the play area whenever it fits there.
                const double limit = std::max(WorldData::PLAY_RADIUS - s.to_radius, 0.0);
                EXPECT_LE(glm::length(s.to_center), limit + 1e-6) << seed << " " << checked;
            }
        }
}

TEST(Storm, MarginIsRadiusMinusHorizontalDistance) {
    Storm storm;
    storm.state.radius = 100.0;
    storm.state.center = {10.0, -20.0};
    EXPECT_DOUBLE_EQ(storm.margin({10, 500, -20}), 100.0);
    EXPECT_DOUBLE_EQ(storm.margin({110, 0, -20}), 0.0);
    EXPECT_TRUE(storm.state.inside(110, -20));
    EXPECT_FALSE(storm.state.inside(110.5, -20));
    EXPECT_DOUBLE_EQ(storm.margin({10, 0, 130}), -50.0);
}

TEST(Storm, NetworkStateRoundTrip) {
    StormRun server(false, 9);
    server.until(45.0 + 30.0);
    const auto net = server.storm.state.to_net();
    EXPECT_EQ(net[0], 1.0);
    EXPECT_EQ(net[1], 0.0);
    Storm client;
    // The seed differs from the server's 9, so the matching to_center further down has to come
    // from the message.
    client.setup(false, 1);
    // Nothing moves before the first state.
    client.tick_client(0.5);
    EXPECT_EQ(client.state.radius, 1150.0);
    ASSERT_TRUE(client.apply_net(net));
    const StormState& c = client.state;
    const StormState& s = server.storm.state;
    EXPECT_EQ(c.stage, StormStage::shrink);
    EXPECT_EQ(c.phase_index, 0);
    EXPECT_EQ(c.timer, s.timer);
    EXPECT_EQ(c.to_radius, s.to_radius);
    EXPECT_EQ(c.to_center, s.to_center);
    EXPECT_EQ(c.damage_per_sec, s.damage_per_sec);
    EXPECT_EQ(c.radius, 1150.0);  // eased toward, not applied at once
    for (int i = 0; i < 30; ++i) client.tick_client(DT);
    const double covered = (1150.0 - c.radius) / (1150.0 - s.radius);
    // Thirty steps are half a second, in which the radius closes about 95% of the gap. The server
    // is not stepped meanwhile, so s.radius stays the target, and the client's own countdown takes
    // 0.5 s off its timer.
    EXPECT_NEAR(covered, 0.95, 0.002);
    EXPECT_NEAR(c.timer, s.timer - 0.5, 1e-9);
}

TEST(Storm, BrokenNetworkStatesAreIgnoredAndThePhaseClamped) {
    Storm client;
    client.setup(false, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> good = {1, 2, 30, 400, 5, 6, 300, 7, 8, 3};
    EXPECT_FALSE(client.apply_net(std::span<const double>(good.data(), 9)));
    for (std::size_t i = 0; i < good.size(); ++i)
        for (double bad : {nan, inf, -inf}) {
            std::vector<double> v = good;
            v[i] = bad;
            EXPECT_FALSE(client.apply_net(v)) << i;
        }
    // The good values ask for stage 1, the shrink, so a storm that is still calm shows that no
    // refused state was applied.
    EXPECT_EQ(client.state.stage, StormStage::calm);
    client.tick_client(1.0);
    EXPECT_EQ(client.state.radius, 1150.0);
    struct Case {
        double stage, phase;
        StormStage want_stage;
        int want_phase;
    };
    // Stages are limited to calm through done, phases to -1 through 6, the last of seven. The
    // limit has to come before the conversion to an integer: 1e300 fits in no int, and converting
    // it is undefined.
    for (const Case c : {Case{9, 99, StormStage::done, 6}, Case{-3, -50, StormStage::calm, -1},
                         Case{2, 3, StormStage::hold, 3}, Case{1e300, 1e300, StormStage::done, 6},
                         Case{-1e300, -1e300, StormStage::calm, -1}}) {
        std::vector<double> v = good;
        v[0] = c.stage;
        v[1] = c.phase;
        ASSERT_TRUE(client.apply_net(v));
        EXPECT_EQ(client.state.stage, c.want_stage);
        EXPECT_EQ(client.state.phase_index, c.want_phase);
    }
}

TEST(Storm, TheWallShowsOutsideTheCalmAndFollowsTheCircle) {
    StormRun run(false);
    run.storm.process(DT);
    EXPECT_FALSE(run.storm.wall()->visible());
    EXPECT_FALSE(run.storm.next_ring()->visible());
    run.until(60.0);
    run.storm.process(DT);
    EXPECT_TRUE(run.storm.wall()->visible());
    EXPECT_TRUE(run.storm.next_ring()->visible());
    const Transform3 xf = run.storm.wall()->transform();
    EXPECT_NEAR(xf.basis[0][0], run.storm.state.radius, 1e-3);
    EXPECT_EQ(xf.origin.y, 250.0f);
    run.until_done();
    // Once the storm is done the wall stays up, but there is no next circle left to mark.
    run.storm.process(DT);
    EXPECT_TRUE(run.storm.wall()->visible());
    EXPECT_FALSE(run.storm.next_ring()->visible());
}

}  // namespace
}  // namespace zd::game
