#pragma once
// The collision world of one scene tree, on Bullet: bodies, one simulation step per fixed
// step, and the queries.
//
// Layers and masks follow the game's rule, not Bullet's: a body is hit when the other side's
// mask includes its layer. A pair of bodies touches when either one's mask includes the
// other's layer; a query hits a body when the query's mask includes the body's layer, even when
// that body's own mask is empty (the ground has mask 0 and is still hit by every ray).
//
// A height field that is its body's only shape is queried through its grid (rays, and sweeps
// and overlaps of upright capsules); everything else goes through Bullet.
//
// Materials: Bullet multiplies the friction and the bounce of two bodies. Here a contact takes
// the smaller friction and the larger bounce, and static bodies default to friction 1 and
// bounce 0, so a ball's own numbers hold against the ground.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;

namespace zd {
class SceneTree;
}

namespace zd::physics {

class Body;

struct RayHit {
    bool hit = false;
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    Body* body = nullptr;
    int shape = -1;         // the body's stable shape index that was hit
    float fraction = 1.0f;  // along from -> to
    explicit operator bool() const { return hit; }
};

struct Query {
    std::uint32_t mask = 0xffffffffu;
    std::span<Body* const> exclude = {};
};

// An axis-aligned box.
struct Box {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    bool contains(const Box& b) const {
        return b.lo.x >= lo.x && b.lo.y >= lo.y && b.lo.z >= lo.z && b.hi.x <= hi.x && b.hi.y <= hi.y &&
               b.hi.z <= hi.z;
    }
};

// How to move a body out of what it overlaps: the ways out of its contacts, each by its depth,
// summed; and the deepest overlap.
struct Penetration {
    glm::vec3 push{0.0f};
    float deepest = 0.0f;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of a scene tree, made on first use. Bodies join it when they enter the tree.
    static World& of(SceneTree& tree);

    glm::vec3 gravity() const { return gravity_; }
    void set_gravity(const glm::vec3& g);

    // Steps the simulation once per fixed step of `tree`: the first rigid body to ask in a
    // step runs it; later calls in the same step do nothing.
    void step_for(const SceneTree& tree, double dt);
    void step(double dt);

    // The first body hit from `from` to `to`.
    RayHit ray(const glm::vec3& from, const glm::vec3& to, const Query& q = {}) const;
    // Every body with a shape within `radius` of `center`, each once, in no particular order.
    std::vector<Body*> overlap_sphere(const glm::vec3& center, float radius, const Query& q = {}) const;
    // The first hit of a convex shape swept from one place to another (the body-independent
    // part of move-and-slide).
    RayHit sweep(const btConvexShape& shape, const Transform3& from, const Transform3& to, const Query& q,
                 const Box* clear = nullptr) const;
    // What `body`, where Bullet has it now, overlaps deeper than `slop`.
    Penetration penetration(const Body& body, float slop, const Query& q, const Box* clear = nullptr) const;
    // Whether no body that the query accepts has a shape whose box meets `box`, but the grids.
    // Sweeps and overlaps given such a box (`clear`) leave Bullet out while they keep within it.
    bool only_grids_within(const Box& box, const Query& q) const;

    std::size_t body_count() const { return bodies_; }
    // Counts every change of the bodies that do not move by themselves (they join or leave,
    // move, or change a shape or a layer): while it stays, what stands still stays supported.
    std::uint64_t layout_revision() const { return layout_revision_; }
    btDiscreteDynamicsWorld& bullet() { return *dyn_; }

private:
    friend class Body;
    void add(Body& body);
    void remove(Body& body);
    // Whether any body that the query accepts (but `self`, and the grids when skipped) has a
    // shape whose box meets `box`.
    bool anything_near(const Box& box, const Body* self, bool skip_grids, const Query& q) const;

    struct Parts;
    std::unique_ptr<Parts> parts_;
    btDiscreteDynamicsWorld* dyn_ = nullptr;
    glm::vec3 gravity_{0.0f, -9.8f, 0.0f};
    std::uint64_t last_step_ = 0;
    std::size_t bodies_ = 0;
    std::uint64_t layout_revision_ = 0;
};

}  // namespace zd::physics
