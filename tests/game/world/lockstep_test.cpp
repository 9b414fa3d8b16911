// Two islands, each with 24 capsules wandering over it, stepped side by side: they stay alike
// for a minute of play, and a difference of one millimetre or one random draw shows at the
// step it was made.
#include "support/lockstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/state_hash.h"
#include "engine/physics/character_body.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

constexpr int WALKERS = 24;
constexpr double TAU = 6.283185307179586;

// A fighter-sized capsule that keeps a heading, turns to a new one every so often and jumps
// now and then, all drawn from its own generator.
class Walker : public physics::CharacterBody {
public:
    static constexpr float SPEED = 6.0f, JUMP = 7.5f, GRAVITY = 24.0f;

    explicit Walker(std::uint64_t seed) : CharacterBody("Walker"), rng(seed) {
        set_capsule(0.36f, 1.78f, 0.89f);
        floor_max_angle = 52.0f * static_cast<float>(TAU / 360.0);
        floor_snap_length = 0.55f;
    }

    void physics_process(double dt) override {
        if (--turn_in_ <= 0) {
            heading_ = rng.range(0.0, TAU);
            turn_in_ = rng.range_int(30, 150);
        }
        glm::vec3 v(-std::sin(heading_) * SPEED, velocity.y, -std::cos(heading_) * SPEED);
        if (is_on_floor()) {
            v.y = 0.0f;
            if (--jump_in_ <= 0) {
                v.y = JUMP;
                jump_in_ = rng.range_int(60, 400);
                ++jumps;
            }
        } else {
            v.y = std::max(v.y - GRAVITY * static_cast<float>(dt), -60.0f);
        }
        velocity = v;
        move_and_slide(dt);
    }

    Pcg32 rng;
    int jumps = 0;

private:
    double heading_ = 0.0;
    std::int64_t turn_in_ = 0, jump_in_ = 0;
};

struct WalkWorld {
    SceneTree tree;
    std::vector<Walker*> walkers;
};

// The island's static colliders (ground, trees, rocks) again in `root`'s tree, sharing the
// built shapes, so each world has its own physics world without building the island twice.
void copy_colliders(const Node& from, Node& root) {
    if (const auto* src = dynamic_cast<const physics::StaticBody*>(&from)) {
        auto* body = root.add<physics::StaticBody>(src->name());
        body->set_global_transform(src->global_transform());
        body->set_collision_layer(src->collision_layer());
        body->set_collision_mask(src->collision_mask());
        body->set_friction(src->friction());
        body->set_bounce(src->bounce());
        for (std::size_t i = 0; i < src->shape_count(); ++i) {
            const int s = body->add_shape(*src->shape(static_cast<int>(i)));
            body->set_shape_disabled(s, src->shape_disabled(static_cast<int>(i)));
        }
    }
    for (const auto& child : from.children()) copy_colliders(*child, root);
}

std::unique_ptr<WalkWorld> make_world() {
    auto w = std::make_unique<WalkWorld>();
    const testing::Island& island = testing::island();
    copy_colliders(*island.tree.root(), *w->tree.root());
    // Six by four, 5 m apart, on open ground west of the centre.
    for (int i = 0; i < WALKERS; ++i) {
        auto* k = w->tree.root()->add<Walker>(1000 + i);
        const float x = -135.0f + 5.0f * static_cast<float>(i % 6),
                    z = 190.0f + 5.0f * static_cast<float>(i / 6);
        k->set_position({x, island.terrain->height_at(x, z) + 0.05f, z});
        w->walkers.push_back(k);
    }
    return w;
}

std::uint64_t hash_walkers(WalkWorld& w) {
    StateHash h;
    for (const Walker* k : w.walkers)
        h.add(k->global_position()).add(k->velocity).add(k->rng).add(k->is_on_floor());
    return h.value();
}

using Lockstep = test::Lockstep<WalkWorld>;

TEST(Lockstep, TwoIslandsOfWalkersStayAlikeForAMinute) {
    Lockstep run(make_world, hash_walkers);
    std::vector<glm::vec3> start;
    for (const Walker* k : run.a().walkers) start.push_back(k->global_position());
    const std::uint64_t built = hash_walkers(run.a());

    const test::Divergence d = run.run(3600);
    EXPECT_FALSE(d.found()) << d;
    EXPECT_EQ(d.steps, 3600);
    EXPECT_NE(d.a, built);

    // They really walked, jumped and stood on the ground.
    int far = 0, jumps = 0, grounded = 0;
    for (int i = 0; i < WALKERS; ++i) {
        const Walker* k = run.a().walkers[i];
        const glm::vec3 moved = k->global_position() - start[i];
        far += std::hypot(moved.x, moved.z) > 20.0f;
        jumps += k->jumps;
        grounded += k->is_on_floor();
        EXPECT_GT(k->global_position().y, -5.0f) << "walker " << i << " fell through the ground";
    }
    EXPECT_GE(far, WALKERS / 2);
    EXPECT_GE(jumps, WALKERS * 3);
    EXPECT_GE(grounded, WALKERS / 2);
}

TEST(Lockstep, ADifferenceShowsAtTheStepItWasMade) {
    struct Case {
        const char* what;
        int step;
        std::function<void(WalkWorld&)> change;
    } cases[] = {
        {"one walker nudged by a millimetre", 240,
         [](WalkWorld& w) {
             w.walkers[7]->set_position(w.walkers[7]->position() + glm::vec3(0.001f, 0, 0));
         }},
        {"one generator drawn once more", 333, [](WalkWorld& w) { w.walkers[13]->rng.next_u32(); }},
        {"as built", 0, [](WalkWorld& w) { w.walkers[0]->rng.next_u32(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lockstep run(make_world, hash_walkers);
        if (c.step == 0) c.change(run.b());
        const test::Divergence d = run.run(c.step + 60, [&](int step, WalkWorld&, WalkWorld& b) {
            if (step == c.step) c.change(b);
        });
        EXPECT_EQ(d.step, c.step) << d;
        EXPECT_EQ(d.steps, c.step) << "the run stops at the first difference";
        EXPECT_NE(d.a, d.b);
    }
}

}  // namespace
}  // namespace zd::game
