#pragma once
// Physics bodies as scene nodes. A body joins the world of its scene tree when it enters the
// tree and leaves it on exit. Its shapes live in one Bullet compound; each keeps the index it
// was added under (what ray hits report) for the body's whole life.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/physics/shapes.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;

namespace zd::physics {

class World;

class Body : public Node3D {
public:
    explicit Body(std::string name = "Body");
    ~Body() override;

    std::uint32_t collision_layer() const { return layer_; }
    std::uint32_t collision_mask() const { return mask_; }
    void set_collision_layer(std::uint32_t layer);
    void set_collision_mask(std::uint32_t mask);

    // Adds a shape and gives its index (0, 1, 2, ... in order of adding).
    int add_shape(const ShapeDesc& shape);
    std::size_t shape_count() const { return shapes_.size(); }
    const ShapeDesc* shape(int index) const;
    // Gives shape `index` a new form (a resized capsule); the index and its disabled state stay.
    void replace_shape(int index, const ShapeDesc& shape);
    // A disabled shape takes no part in contacts or queries; its index stays its own.
    void set_shape_disabled(int index, bool disabled);
    bool shape_disabled(int index) const;

    float friction() const { return friction_; }
    float bounce() const { return bounce_; }
    void set_friction(float f);
    void set_bounce(float b);

    World* world() const { return world_; }
    btCollisionObject* bullet_object() const { return object_.get(); }
    // The stable index of the compound child that Bullet reports as `child`.
    int shape_of_child(int child) const;
    // The index of the height field that queries may answer through its grid: the body's only
    // enabled shape, placed unrotated; -1 when there is none.
    int grid_shape() const { return grid_shape_; }
    // Whether the body moves by itself (characters, rigid bodies). The others only move when
    // the game moves them, and each such change counts in the world's `layout_revision`.
    virtual bool moves_by_itself() const { return false; }

    void enter_tree() override;
    void exit_tree() override;
    void physics_process(double dt) override;

protected:
    // Made once on first need; a rigid body makes a btRigidBody, the others a plain object.
    virtual std::unique_ptr<btCollisionObject> make_object(btCompoundShape* shape);
    virtual void joined_world() {}
    virtual void shapes_changed() {}
    // Pushes the node's global transform to Bullet when the node moved since the last sync.
    void push_transform_if_moved();
    void pull_transform();
    btCompoundShape* compound() const { return compound_.get(); }
    void refilter();

private:
    void layout_changed();
    void ensure_object();
    void find_grid_shape();

    struct Entry {
        ShapeDesc desc;
        std::unique_ptr<btCollisionShape> shape;
        bool disabled = false;
    };
    std::vector<Entry> shapes_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionObject> object_;
    World* world_ = nullptr;
    std::uint32_t layer_ = 1;
    std::uint32_t mask_ = 1;
    float friction_ = 1.0f;
    float bounce_ = 0.0f;
    unsigned long long synced_version_ = ~0ull;
    int grid_shape_ = -1;
};

// Never moves by simulation; moving the node moves the body at the next fixed step.
class StaticBody : public Body {
public:
    explicit StaticBody(std::string name = "StaticBody") : Body(std::move(name)) {}
};

class RigidBody : public Body {
public:
    explicit RigidBody(std::string name = "RigidBody");

    float mass = 1.0f;  // kg; set before the body enters the tree
    float gravity_scale = 1.0f;
    float linear_damping = 0.0f;  // fraction of velocity lost per second
    float angular_damping = 0.0f;
    bool ccd = false;  // continuous collision for fast small bodies

    glm::vec3 linear_velocity() const;
    void set_linear_velocity(const glm::vec3& v);
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(const glm::vec3& w);
    void apply_impulse(const glm::vec3& impulse, const glm::vec3& offset = {0, 0, 0});
    // Re-reads mass, gravity scale, damping and CCD after a change while in the world.
    void refresh();

    void physics_process(double dt) override;
    bool moves_by_itself() const override { return true; }

protected:
    std::unique_ptr<btCollisionObject> make_object(btCompoundShape* shape) override;
    void joined_world() override;
    void shapes_changed() override;

private:
    glm::vec3 pending_v_{0.0f};
    glm::vec3 pending_w_{0.0f};
};

}  // namespace zd::physics
