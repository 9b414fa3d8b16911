#pragma once
// A kinematic body moved by move-and-slide: its shapes are swept through the world (convex
// sweep tests), it stops at what it meets and slides along it. Floors are surfaces whose normal
// lies within `floor_max_angle` of up; a body that stood on a floor follows the ground down
// by up to `floor_snap_length` (steps, slopes); on a floor it does not slide down (vertical
// motion into the floor stops, horizontal motion follows the floor's plane); walls never lift it.
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"

class btConvexShape;

namespace zd::physics {

struct SlideCollision {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    Weak<Body> collider;
    int shape = -1;
};

class CharacterBody : public Body {
public:
    explicit CharacterBody(std::string name = "CharacterBody");
    ~CharacterBody() override;

    glm::vec3 velocity{0.0f};
    float floor_max_angle = 0.785398f;  // radians (45 degrees)
    float floor_snap_length = 0.1f;     // metres
    int max_slides = 4;

    // The body's collider for sweeping: one capsule standing on the node's origin (`center_y`
    // above it). Replaces the sweep shape and the body's shape 0.
    void set_capsule(float radius, float height, float center_y);

    // Moves by velocity × dt, slides, snaps, and updates the contact state and velocity.
    void move_and_slide(double dt);

    bool moves_by_itself() const override { return true; }
    bool is_on_floor() const { return on_floor_; }
    bool is_on_wall() const { return on_wall_; }
    bool is_on_ceiling() const { return on_ceiling_; }
    glm::vec3 floor_normal() const { return floor_normal_; }
    // The collisions of the last move, in the order they happened.
    const std::vector<SlideCollision>& slide_collisions() const { return collisions_; }

private:
    bool sweep(const glm::vec3& from, const glm::vec3& motion, RayHit& hit) const;
    void recover();
    bool is_floor(const glm::vec3& n) const;

    std::unique_ptr<btConvexShape> sweep_shape_;
    float center_y_ = 0.0f;
    bool on_floor_ = false;
    bool on_wall_ = false;
    bool on_ceiling_ = false;
    // Around the move's reach, when nothing but the ground's grid stands there.
    std::optional<Box> clear_;
    glm::vec3 floor_normal_{0, 1, 0};
    std::vector<SlideCollision> collisions_;
};

}  // namespace zd::physics
