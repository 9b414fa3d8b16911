#include <gtest/gtest.h>

#include <cmath>

#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

// Ground that rises toward +x and +z, so a wrong height shows.
struct SlopedGround : Terrain {
    float height_at(float x, float z) const override { return 10.0f + 0.01f * x + 0.02f * z; }
};

struct QueryMatch {
    SlopedGround ground;
    Storm storm;
    Pois pois;
    Match match;

    QueryMatch() {
        storm.setup(false, 3);
        match.terrain = &ground;
        match.storm = &storm;
        match.pois = &pois;
        match.rng.seed(42);
    }
    // The storm heading for a circle of radius r around c (a shrink under way).
    void heading_for(glm::dvec2 c, double r) {
        storm.state.stage = StormStage::shrink;
        storm.state.to_center = c;
        storm.state.to_radius = r;
    }
};

TEST(MatchQueries, StormMarginIsTheDistanceInsideOr999WithoutAStormOrInCaptureTheFlag) {
    QueryMatch q;
    q.storm.state.center = {100.0, 0.0};
    q.storm.state.radius = 300.0;
    EXPECT_DOUBLE_EQ(q.match.storm_margin({100, 5, 0}), 300.0);
    EXPECT_DOUBLE_EQ(q.match.storm_margin({500, 5, 0}), -100.0);
    q.match.mode = "ctf";
    EXPECT_DOUBLE_EQ(q.match.storm_margin({500, 5, 0}), 999.0);
    q.match.mode = "br";
    q.match.storm = nullptr;
    EXPECT_DOUBLE_EQ(q.match.storm_margin({500, 5, 0}), 999.0);
}

TEST(MatchQueries, TheSafePointIsTheNextCentreOrTowardTheFighterOnTheGround) {
    QueryMatch q;
    // During the calm the next circle is the current one.
    q.storm.state.center = {50.0, -20.0};
    q.storm.state.radius = 1000.0;
    glm::vec3 p = q.match.storm_safe_point({60, 0, -20});
    EXPECT_FLOAT_EQ(p.x, 50.0f);
    EXPECT_FLOAT_EQ(p.z, -20.0f);
    EXPECT_FLOAT_EQ(p.y, q.ground.height_at(50.0f, -20.0f));

    q.heading_for({200.0, 100.0}, 250.0);
    struct Case {
        glm::vec3 from;
        glm::vec2 want;
    };
    for (const Case c : {Case{{200, 0, 100}, {200, 100}},    // at the centre: the centre itself
                         Case{{340, 0, 100}, {200, 100}},    // within 0.6 of the radius
                         Case{{900, 0, 100}, {300, 100}},    // far outside: 0.4 radius its way
                         Case{{200, 0, -600}, {200, 0}}}) {  // the same from below
        p = q.match.storm_safe_point(c.from);
        EXPECT_NEAR(p.x, c.want.x, 1e-3) << c.from.x << "," << c.from.z;
        EXPECT_NEAR(p.z, c.want.y, 1e-3) << c.from.x << "," << c.from.z;
        EXPECT_FLOAT_EQ(p.y, q.ground.height_at(p.x, p.z));
    }
}

TEST(MatchQueries, RandomSafePointsLieInTheNextCircleAndOnTheIsland) {
    QueryMatch q;
    q.heading_for({-100.0, 50.0}, 200.0);
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 p = q.match.random_point_in_safe_zone();
        EXPECT_LE(std::hypot(p.x + 100.0, p.z - 50.0), 160.0 + 1e-3);
        EXPECT_FLOAT_EQ(p.y, q.ground.height_at(p.x, p.z));
    }
    // Near the island's edge no coordinate goes beyond 0.9 of the play radius.
    q.heading_for({760.0, -760.0}, 300.0);
    double most_x = 0.0, least_z = 0.0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 p = q.match.random_point_in_safe_zone();
        most_x = std::max(most_x, static_cast<double>(p.x));
        least_z = std::min(least_z, static_cast<double>(p.z));
    }
    EXPECT_LE(most_x, 693.0 + 1e-3);
    EXPECT_GE(least_z, -693.0 - 1e-3);
    EXPECT_GT(most_x, 692.0);  // clamped, not merely inside

    q.match.storm = nullptr;
    const glm::vec3 origin = q.match.random_point_in_safe_zone();
    EXPECT_EQ(glm::vec2(origin.x, origin.z), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(origin.y, 10.0f);
}

TEST(MatchQueries, LootSpotsLieNearAPlaceAtItsHeightAndFollowTheSeed) {
    QueryMatch q;
    q.pois.poi_list = {{"a", "A", "town", {100, 4, 100}, 1},
                       {"b", "B", "town", {-300, 9, 250}, 2},
                       {"c", "C", "town", {400, 2, -500}, 0}};
    int near[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 p = q.match.random_loot_spot();
        int found = -1;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& c = q.pois.poi_list[static_cast<std::size_t>(k)].pos;
            if (std::abs(p.x - c.x) <= 30.0f && std::abs(p.z - c.z) <= 30.0f && p.y == c.y) found = k;
        }
        ASSERT_GE(found, 0) << p.x << "," << p.z;
        ++near[found];
    }
    for (int n : near) EXPECT_GT(n, 60);

    QueryMatch again;
    again.pois.poi_list = q.pois.poi_list;
    q.match.rng.seed(7);
    again.match.rng.seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(q.match.random_loot_spot(), again.match.random_loot_spot());
}

TEST(MatchQueries, WithoutPlacesALootSpotIsInTheSafeZoneOrTheOrigin) {
    QueryMatch q;
    q.heading_for({300.0, 300.0}, 100.0);
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 p = q.match.random_loot_spot();
        EXPECT_LE(std::hypot(p.x - 300.0, p.z - 300.0), 80.0 + 1e-3);
    }
    q.match.pois = nullptr;
    q.match.storm = nullptr;
    const glm::vec3 p = q.match.random_loot_spot();
    EXPECT_EQ(glm::vec2(p.x, p.z), glm::vec2(0.0f));
}

}  // namespace
}  // namespace zd::game
