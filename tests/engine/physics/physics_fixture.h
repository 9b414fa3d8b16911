/*
 * Gives each test its own scene tree and physics world, and hands out plain pointers to bodies
 * that the tree owns.
 */
#pragma once
// A scene tree with helpers that make static bodies for the physics tests.
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/core/transform.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"

namespace zd::physics::testing {

struct PhysicsScene {
    SceneTree tree;
    // Must stay below tree: members are initialised in order of declaration, and this one needs
    // the tree built.
    World& world = World::of(tree);

    template <class T = StaticBody>
    T* add_body(const glm::vec3& at = {0, 0, 0}, std::uint32_t layer = 1, std::uint32_t mask = 0) {
        auto b = std::make_unique<T>();
        b->set_position(at);
        b->set_collision_layer(layer);
        b->set_collision_mask(mask);
        return static_cast<T*>(tree.root()->add_child(std::move(b)));
    }
    StaticBody* add_box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& euler = {0, 0, 0}) {
        auto* b = add_body<StaticBody>();
        // Place and tilt go into the shape while the node stays at the origin, so a later
        // set_position shifts the box by that much from center.
        b->add_shape(ShapeDesc::box(size, Transform3(basis_from_euler(euler), center)));
        return b;
    }
};

}  // namespace zd::physics::testing
