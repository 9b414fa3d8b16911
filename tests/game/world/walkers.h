#pragma once
// Fighter-sized capsules wandering over the island, each steered by its own seeded generator,
// in a scene tree of their own that shares the island's built colliders.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "engine/physics/body.h"
#include "engine/physics/character_body.h"
#include "island_fixture.h"

namespace zd::game::testing {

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
inline void copy_colliders(const Node& from, Node& root) {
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

inline std::unique_ptr<WalkWorld> make_walk_world() {
    auto w = std::make_unique<WalkWorld>();
    const Island& island = testing::island();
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

}  // namespace zd::game::testing
