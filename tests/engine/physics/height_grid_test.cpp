// Queries that the grid answers must agree with Bullet's own triangles of the same height field.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/rng.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/character_body.h"
#include "physics_fixture.h"

namespace zd::physics {
namespace {

using testing::PhysicsScene;

constexpr std::uint32_t GRID = 1, TRIANGLES = 4;
const glm::vec3 ORIGIN{-20.0f, -5.0f, -30.0f};
constexpr float SPACING = 5.0f;
constexpr int SAMPLES = 17;  // the field spans 80 m from ORIGIN along x and z

// Rolling ground with slopes from flat to near 60 degrees, 5 m cells like the island's.
std::shared_ptr<HeightMap> rolling_map() {
    auto map = std::make_shared<HeightMap>();
    map->columns = map->rows = SAMPLES;
    map->spacing = SPACING;
    for (int z = 0; z < SAMPLES; ++z)
        for (int x = 0; x < SAMPLES; ++x)
            map->samples.push_back(6.0f * std::sin(x * 1.3f + z * 0.4f) + 2.0f * std::cos(z * 0.9f) +
                                   x * 0.3f);
    return map;
}

// Flat ground with a plateau 12 m high where both x and z are past the fifth sample: cliffs
// steeper than 60 degrees with sharp brows and a corner.
std::shared_ptr<HeightMap> plateau_map() {
    auto map = std::make_shared<HeightMap>();
    map->columns = map->rows = SAMPLES;
    map->spacing = SPACING;
    for (int z = 0; z < SAMPLES; ++z)
        for (int x = 0; x < SAMPLES; ++x) map->samples.push_back(x >= 4 && z >= 4 ? 12.0f : 0.0f);
    return map;
}

// The same field twice: on layer GRID as the only shape of its body, so queries go through the
// grid; on layer TRIANGLES with a second shape far below, so they go through Bullet's triangles.
struct TwinFields {
    PhysicsScene s;
    StaticBody* grid = nullptr;
    StaticBody* triangles = nullptr;

    explicit TwinFields(const std::shared_ptr<HeightMap>& map = rolling_map()) {
        Transform3 at;
        at.origin = ORIGIN;
        grid = s.add_body({0, 0, 0}, GRID, 0);
        grid->add_shape(ShapeDesc::height_field(map, at));
        triangles = s.add_body({0, 0, 0}, TRIANGLES, 0);
        triangles->add_shape(ShapeDesc::height_field(map, at));
        Transform3 below;
        below.origin = {0.0f, -500.0f, 0.0f};
        triangles->add_shape(ShapeDesc::box({1, 1, 1}, below));
    }
    // The ground's height at (x, z), from Bullet's triangles.
    float ground(float x, float z) const {
        return s.world.ray({x, 100, z}, {x, -100, z}, Query{TRIANGLES}).position.y;
    }
};

void expect_same(const RayHit& grid, const RayHit& triangles, const StaticBody* grid_body, float length,
                 const std::string& what, float tolerance = 0.002f) {
    ASSERT_EQ(grid.hit, triangles.hit) << what;
    if (!grid) return;
    EXPECT_NEAR(grid.fraction * length, triangles.fraction * length, tolerance) << what;
    EXPECT_GT(glm::dot(grid.normal, triangles.normal), 0.995f) << what;
    EXPECT_LT(glm::length(grid.position - triangles.position), 0.03f) << what;
    EXPECT_EQ(grid.body, grid_body) << what;
    EXPECT_EQ(grid.shape, 0) << what;
}

TEST(HeightGrid, FieldsThatAreTheirBodysOnlyShapeAnswerThroughTheGrid) {
    TwinFields f;
    EXPECT_EQ(f.grid->grid_shape(), 0);
    EXPECT_EQ(f.triangles->grid_shape(), -1);
    // Disabling the other shape leaves the field alone: its index stays its own.
    f.triangles->set_shape_disabled(1, true);
    EXPECT_EQ(f.triangles->grid_shape(), 0);
    auto* b = f.s.add_body({0, 0, 0}, 8, 0);
    b->add_shape(ShapeDesc::box({1, 1, 1}));
    b->add_shape(ShapeDesc::height_field(rolling_map()));
    b->set_shape_disabled(0, true);
    EXPECT_EQ(b->grid_shape(), 1);
    EXPECT_EQ(f.s.world.ray({20, 100, 20}, {20, -100, 20}, Query{8}).shape, 1);
    // A rotated field goes through Bullet.
    b->set_rotation({0.0f, 0.3f, 0.0f});
    f.s.tree.step();
    const RayHit h = f.s.world.ray({20, 100, 20}, {20, -100, 20}, Query{8});
    EXPECT_TRUE(h.hit);
    EXPECT_EQ(h.body, b);
    EXPECT_EQ(h.shape, 1);
}

TEST(HeightGrid, RaysHitWhatTheTrianglesHit) {
    TwinFields f;
    struct Case {
        const char* what;
        glm::vec3 from, to;
    } cases[] = {
        {"down on a sample", {-5, 50, -10}, {-5, -50, -10}},
        {"down on a cell edge", {-5, 50, -12.5f}, {-5, -50, -12.5f}},
        {"down beside the diagonal", {-2.49f, 50, -12.5f}, {-2.49f, -50, -12.5f}},
        {"down mid-cell", {1.3f, 50, 7.7f}, {1.3f, -50, 7.7f}},
        {"level through the hills", {-19, 2, 0}, {59, 2, 3}},
        {"in from outside the grid", {-40, 3, 10}, {30, -2, 10}},
        {"up from below", {10, -40, 10}, {10, 40, 10}},
        {"along a row of samples", {-20, 0, -20}, {60, 0, -20}},
        {"stopping short of the ground", {10, 50, 10}, {10, 40, 10}},
        {"outside the grid", {-25, 50, 0}, {-25, -50, 0}},
    };
    for (const auto& c : cases) {
        const float len = glm::length(c.to - c.from);
        expect_same(f.s.world.ray(c.from, c.to, Query{GRID}), f.s.world.ray(c.from, c.to, Query{TRIANGLES}),
                    f.grid, len, c.what);
    }
    // And a few hundred rays of every kind, inside the field's edges.
    Pcg32 rng(12);
    auto inside = [&] { return static_cast<float>(rng.range(-19.5, 59.5)); };
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 from(inside(), static_cast<float>(rng.range(-15, 25)), inside() - 10.0f);
        const glm::vec3 to(inside(), static_cast<float>(rng.range(-15, 25)), inside() - 10.0f);
        expect_same(f.s.world.ray(from, to, Query{GRID}), f.s.world.ray(from, to, Query{TRIANGLES}), f.grid,
                    glm::length(to - from), "ray " + std::to_string(i));
    }
}

TEST(HeightGrid, CapsuleSweepsTouchWhereTheTrianglesDo) {
    TwinFields f;
    btCapsuleShape capsule(0.36f, 1.78f - 0.72f);
    struct Case {
        const char* what;
        float x, z, lift;  // where the feet start: lifted above the ground there
        glm::vec3 motion;
        glm::vec2 ground_at{-1000.0f};  // the ground is measured here instead, when given
    } cases[] = {
        {"snap down mid-cell", 1.3f, 7.7f, 0.3f, {0, -0.55f, 0}},
        {"snap down on a cell edge", 5.0f, 7.7f, 0.3f, {0, -0.55f, 0}},
        {"snap down on a row edge", 1.3f, 10.0f, 0.3f, {0, -0.55f, 0}},
        {"snap down on the diagonal", 2.5f, 7.5f, 0.3f, {0, -0.55f, 0}},
        {"snap down on a sample", 5.0f, 10.0f, 0.3f, {0, -0.55f, 0}},
        {"landing from high up", 12.1f, -3.4f, 2.0f, {0.2f, -3.0f, 0.1f}},
        {"walking one way", 1.3f, 7.7f, 0.002f, {0.15f, 0, 0.05f}},
        {"walking the other way", 1.3f, 7.7f, 0.002f, {-0.15f, 0, -0.05f}},
        {"walking along z", 21.0f, 3.0f, 0.002f, {0, 0, 0.147f}},
        {"running across cells", -7.0f, -7.0f, 0.05f, {6.0f, -1.0f, 6.0f}},
        {"pushing into a hillside", 31.0f, 20.0f, 0.01f, {1.5f, 0, 0}},
        {"half over the grid's edge", -19.8f, 12.0f, 0.3f, {0, -0.55f, 0}},
        {"at the far corner", 59.9f, 49.9f, 0.3f, {0, -0.55f, 0}},
        {"beside the grid", -20.5f, 12.0f, 0.3f, {0, -0.55f, 0}},
        {"far outside", -30.0f, 12.0f, 0.3f, {0, -0.55f, 0}},
        {"rising under the ground", 10.0f, 10.0f, -4.0f, {0, 3.0f, 0}},
        {"moving away from the ground", 10.0f, 10.0f, 0.01f, {0, 0.5f, 0}},
        // A peak of the field stands at the sample at (0, 5).
        {"landing on a peak", 0.12f, 5.07f, 0.3f, {0, -0.55f, 0}, {0.0f, 5.0f}},
        {"brushing a peak's tip sideways", -1.0f, 5.2f, -0.3f, {2.0f, 0, 0}, {0.0f, 5.0f}},
        {"brushing a peak's ridge", -0.6f, 4.0f, -0.2f, {0, 0, 2.0f}, {0.0f, 5.0f}},
    };
    for (const auto& c : cases) {
        const glm::vec2 at = c.ground_at.x > -999.0f ? c.ground_at : glm::vec2(c.x, c.z);
        const float ground = at.x < -20.0f ? 0.0f : f.ground(std::min(at.x, 59.99f), std::min(at.y, 49.99f));
        Transform3 from, to;
        from.origin = {c.x, ground + c.lift + 0.89f, c.z};
        to.origin = from.origin + c.motion;
        expect_same(f.s.world.sweep(capsule, from, to, Query{GRID}),
                    f.s.world.sweep(capsule, from, to, Query{TRIANGLES}), f.grid, glm::length(c.motion),
                    c.what);
    }
}

TEST(HeightGrid, CapsuleSweepsMeetCliffsWhereTheTrianglesDo) {
    TwinFields f(plateau_map());
    btCapsuleShape capsule(0.36f, 1.78f - 0.72f);
    // The plateau's brows run along x = 0 and z = -10 (world); its corner is at (0, -10), 7 m up.
    // It ends at the grid's edges x = 60 and z = 50 like a wall.
    struct Case {
        const char* what;
        glm::vec3 feet, motion;
    } cases[] = {
        {"flying into a brow at the waist", {-1.0f, 6.0f, 3.0f}, {1.5f, 0, 0}},
        {"flying into a brow at the head", {-1.0f, 5.5f, 3.0f}, {1.5f, 0, 0.2f}},
        {"flying into the corner", {-1.0f, 6.0f, -11.0f}, {1.2f, 0, 1.2f}},
        {"walking into the foot of a cliff", {-7.0f, -4.998f, 3.0f}, {1.5f, 0, 0}},
        {"falling past a brow", {-0.5f, 9.0f, 3.0f}, {0, -3.0f, 0}},
        {"landing on the brow", {0.1f, 7.5f, 3.0f}, {0, -0.55f, 0}},
        {"flying into the grid's edge", {61.0f, 6.0f, 3.0f}, {-1.5f, 0, 0.3f}},
        {"flying into the grid's corner", {61.0f, 6.0f, 51.0f}, {-1.2f, 0, -1.2f}},
        {"rising past the grid's edge", {60.5f, 4.0f, 3.0f}, {0, 4.0f, 0}},
    };
    for (const auto& c : cases) {
        Transform3 from, to;
        from.origin = c.feet + glm::vec3(0.0f, 0.89f, 0.0f);
        to.origin = from.origin + c.motion;
        expect_same(f.s.world.sweep(capsule, from, to, Query{GRID}),
                    f.s.world.sweep(capsule, from, to, Query{TRIANGLES}), f.grid, glm::length(c.motion),
                    c.what);
    }
}

TEST(HeightGrid, OverlapsPushOutLikeTheTrianglesDo) {
    TwinFields f;
    auto* probe = f.s.add_body({0, 0, 0}, 2, 0);
    Transform3 at;
    at.origin = {0.0f, 0.89f, 0.0f};
    probe->add_shape(ShapeDesc::capsule(0.36f, 1.78f, at));
    // Over one triangle the way out is its own; where two meet, the grid takes the deeper one's
    // while Bullet sums both.
    struct Case {
        const char* what;
        float x, z, sink;
        float agree;  // the least cosine between the two ways out
    } cases[] = {
        {"sunk into a gentle slope", 1.3f, 7.7f, 0.05f, 0.999f},
        {"sunk into a steep slope", 31.0f, 20.0f, 0.08f, 0.999f},
        {"sunk on a cell edge", 5.0f, 7.7f, 0.05f, 0.95f},
        {"sunk on a sample", 5.0f, 10.0f, 0.05f, 0.9f},
        {"standing clear of the ground", 1.3f, 7.7f, -0.3f, 1.0f},
        {"beside the grid", -21.0f, 10.0f, 3.0f, 1.0f},
    };
    for (const auto& c : cases) {
        const float ground = c.x < -20.0f ? 0.0f : f.ground(c.x, c.z);
        probe->set_position({c.x, ground - c.sink, c.z});
        f.s.tree.step();
        const Penetration g = f.s.world.penetration(*probe, 0.001f, Query{GRID});
        const Penetration t = f.s.world.penetration(*probe, 0.001f, Query{TRIANGLES});
        EXPECT_NEAR(g.deepest, t.deepest, 0.005f) << c.what;
        EXPECT_EQ(g.deepest > 0.0f, t.deepest > 0.0f) << c.what;
        if (t.deepest <= 0.0f) continue;
        EXPECT_GT(glm::dot(glm::normalize(g.push), glm::normalize(t.push)), c.agree) << c.what;
        // Following the grid's way out a few times, as recovery does, clears the ground.
        for (int i = 0; i < 4; ++i) {
            probe->set_position(probe->position() + f.s.world.penetration(*probe, 0.001f, Query{GRID}).push);
            f.s.tree.step();
        }
        EXPECT_EQ(f.s.world.penetration(*probe, 0.001f, Query{GRID}).deepest, 0.0f) << c.what;
        EXPECT_EQ(f.s.world.penetration(*probe, 0.001f, Query{TRIANGLES}).deepest, 0.0f) << c.what;
    }
}

TEST(HeightGrid, AMovePushedFarOutOfTheGroundStillMeetsWhatStandsThere) {
    // Sunk a metre into flat ground, under a slab that lies beyond the move's first look
    // around: recovery lifts the body, and the move up must stop at the slab.
    PhysicsScene s;
    auto map = std::make_shared<HeightMap>();
    map->columns = map->rows = 9;
    map->spacing = 5.0f;
    map->samples.assign(81, 0.0f);
    Transform3 at;
    at.origin = {-20.0f, 0.0f, -20.0f};
    s.add_body()->add_shape(ShapeDesc::height_field(map, at));
    auto* slab = s.add_box({0, 2.45f, 0}, {4, 1, 4});  // its underside at 1.95
    auto* body = s.add_body<CharacterBody>({0, -1.0f, 0}, 2, 1);
    body->set_capsule(0.36f, 1.78f, 0.89f);
    body->velocity = {0, 21, 0};
    body->move_and_slide(1.0 / 60.0);
    EXPECT_LT(body->global_position().y, 1.95f - 1.78f + 0.01f);
    EXPECT_GT(body->global_position().y, 0.1f);
    ASSERT_FALSE(body->slide_collisions().empty());
    EXPECT_EQ(body->slide_collisions().back().collider.get(), slab);
    EXPECT_TRUE(body->is_on_ceiling());
}

TEST(HeightGrid, WalkersGoWhereTheyWouldOnTheTriangles) {
    // A fighter's capsule driven over the rolling field, once against each twin.
    glm::vec3 ends[2];
    int floor_steps[2] = {0, 0};
    int touched_grid = 0;
    for (int twin = 0; twin < 2; ++twin) {
        TwinFields f;
        auto* body = f.s.add_body<CharacterBody>({0, 0, 0}, 2, twin == 0 ? GRID : TRIANGLES);
        body->set_capsule(0.36f, 1.78f, 0.89f);
        body->floor_max_angle = 52.0f * 3.14159265f / 180.0f;
        body->floor_snap_length = 0.55f;
        body->set_position({0.0f, f.ground(0.0f, 0.0f) + 0.3f, 0.0f});
        for (int i = 0; i < 240; ++i) {
            const float a = i * 0.02f;
            glm::vec3 v = body->velocity;
            v.x = std::cos(a) * 6.0f;
            v.z = std::sin(a) * 6.0f;
            v.y = body->is_on_floor() ? std::max(v.y, -2.0f) : std::max(v.y - 0.4f, -60.0f);
            body->velocity = v;
            body->move_and_slide(1.0 / 60.0);
            f.s.tree.step();
            if (body->is_on_floor()) ++floor_steps[twin];
            if (twin == 0)
                for (const auto& c : body->slide_collisions())
                    touched_grid += c.collider.get() == f.grid && c.shape == 0;
        }
        ends[twin] = body->global_position();
    }
    EXPECT_LT(glm::length(ends[0] - ends[1]), 0.02f);
    EXPECT_NEAR(floor_steps[0], floor_steps[1], 2);
    // Over the crests it flies a while, as it would.
    EXPECT_GT(floor_steps[0], 90);
    EXPECT_GT(touched_grid, 90);
}

}  // namespace
}  // namespace zd::physics
