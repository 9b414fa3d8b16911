#include "engine/physics/character_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/world.h"

namespace zd::physics {
namespace {

// Gap kept between the body and what it touches, so the next sweep starts outside.
constexpr float SAFE = 0.002f;
// Room around a move's reach for recovery's pushes.
constexpr float RECOVERY_ROOM = 0.1f;

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CharacterBody::CharacterBody(std::string name) : Body(std::move(name)) {
    set_collision_layer(2);
    set_collision_mask(3);
}

CharacterBody::~CharacterBody() = default;

void CharacterBody::set_capsule(float radius, float height, float center_y) {
    radius = std::max(radius, 0.01f);
    height = std::max(height, 2.0f * radius);
    center_y_ = center_y;
    sweep_shape_ = std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius);
    Transform3 at;
    at.origin = {0.0f, center_y, 0.0f};
    const ShapeDesc desc = ShapeDesc::capsule(radius, height, at);
    if (shape_count() == 0)
        add_shape(desc);
    else
        replace_shape(0, desc);
}

bool CharacterBody::is_floor(const glm::vec3& n) const {
    return n.y >= std::cos(floor_max_angle) - 1e-4f;
}

bool CharacterBody::sweep(const glm::vec3& from, const glm::vec3& motion, RayHit& hit) const {
    Transform3 a, b;
    a.origin = from + glm::vec3(0.0f, center_y_, 0.0f);
    b.origin = a.origin + motion;
    Body* self[] = {const_cast<CharacterBody*>(this)};
    hit = world()->sweep(*sweep_shape_, a, b, Query{collision_mask(), self}, clear_ ? &*clear_ : nullptr);
    return hit.hit;
}

void CharacterBody::recover() {
    btCollisionObject* o = bullet_object();
    Body* self[] = {this};
    for (int i = 0; i < 4; ++i) {
        // Touching within a millimetre is resting, not overlapping.
        const Penetration p =
            world()->penetration(*this, 0.001f, Query{collision_mask(), self}, clear_ ? &*clear_ : nullptr);
        if (p.deepest <= 0.0f) return;
        btTransform t = o->getWorldTransform();
        t.setOrigin(t.getOrigin() + to_bt(p.push));
        o->setWorldTransform(t);
    }
}

void CharacterBody::move_and_slide(double dt) {
    collisions_.clear();
    // Room for every slide, the snap and the ground, so a busy move never grows the list.
    collisions_.reserve(static_cast<std::size_t>(std::max(max_slides, 0)) + 2);
    const bool was_on_floor = on_floor_;
    on_floor_ = on_wall_ = on_ceiling_ = false;
    if (!finite(velocity)) {
        logf("physics: {} got a non-finite velocity; it stops", name());
        velocity = glm::vec3(0.0f);
    }
    if (!world() || !sweep_shape_ || !(dt > 0.0)) return;

    push_transform_if_moved();
    // On open ground nothing but the ground's grid stands within the move's reach: one look
    // around, and the grid alone answers the sweeps and overlaps that keep within it.
    {
        btVector3 lo, hi;
        bullet_object()->getCollisionShape()->getAabb(bullet_object()->getWorldTransform(), lo, hi);
        const glm::vec3 reach(glm::length(velocity) * static_cast<float>(dt) + floor_snap_length +
                              RECOVERY_ROOM);
        const Box box{to_glm(lo) - reach, to_glm(hi) + reach};
        Body* self[] = {this};
        clear_.reset();
        if (world()->only_grids_within(box, Query{collision_mask(), self})) clear_ = box;
    }
    recover();
    const Transform3 node_xf = global_transform();
    glm::vec3 pos = to_glm(bullet_object()->getWorldTransform().getOrigin());
    const float cos_floor = std::cos(floor_max_angle);

    glm::vec3 motion = velocity * static_cast<float>(dt);
    for (int i = 0; i < max_slides && glm::dot(motion, motion) > 1e-10f; ++i) {
        RayHit hit;
        if (!sweep(pos, motion, hit)) {
            pos += motion;
            break;
        }
        const glm::vec3 n = hit.normal;
        pos += motion * hit.fraction + n * SAFE;
        collisions_.push_back({hit.position, n, Weak<Body>(hit.body), hit.shape});
        glm::vec3 rest = motion * (1.0f - hit.fraction);
        if (is_floor(n)) {
            on_floor_ = true;
            floor_normal_ = n;
            // On a floor only the horizontal motion goes on, along the floor's plane: the body
            // neither sinks into it nor slides down it.
            const glm::vec3 h(rest.x, 0.0f, rest.z);
            rest = h + glm::vec3(0.0f, -(n.x * h.x + n.z * h.z) / n.y, 0.0f);
            if (velocity.y < 0.0f) velocity.y = 0.0f;
        } else if (n.y <= -cos_floor) {
            on_ceiling_ = true;
            rest -= n * glm::dot(rest, n);
            if (velocity.y > 0.0f) velocity.y = 0.0f;
        } else {
            on_wall_ = true;
            glm::vec3 wn = n;
            // A steep slope stops a body that stands on the ground; it never lifts it.
            if ((was_on_floor || on_floor_) && wn.y > 0.0f) {
                wn.y = 0.0f;
                const float len = glm::length(wn);
                wn = len > 1e-5f ? wn / len : n;
            }
            rest -= wn * glm::dot(rest, wn);
            const float vn = glm::dot(velocity, wn);
            if (vn < 0.0f) velocity -= wn * vn;
        }
        motion = rest;
    }

    if (!on_floor_ && was_on_floor && velocity.y <= 0.0f && floor_snap_length > 0.0f) {
        RayHit hit;
        const glm::vec3 down(0.0f, -floor_snap_length, 0.0f);
        if (sweep(pos, down, hit) && is_floor(hit.normal)) {
            pos.y += -floor_snap_length * hit.fraction + SAFE;
            on_floor_ = true;
            floor_normal_ = hit.normal;
            collisions_.push_back({hit.position, hit.normal, Weak<Body>(hit.body), hit.shape});
        } else if (hit.hit) {
            // Over the rounded edge of a step the capsule rests on the corner; the floor of the
            // next step lies below the feet. Stand on it; the next move's recovery clears the
            // corner.
            Body* self[] = {this};
            const RayHit ground =
                world()->ray(pos + glm::vec3(0.0f, 0.05f, 0.0f), pos + down, Query{collision_mask(), self});
            if (ground && is_floor(ground.normal)) {
                pos.y = ground.position.y + SAFE;
                on_floor_ = true;
                floor_normal_ = ground.normal;
                collisions_.push_back(
                    {ground.position, ground.normal, Weak<Body>(ground.body), ground.shape});
            }
        }
    }

    Transform3 t = node_xf;
    t.origin = pos;
    set_global_transform(t);
    push_transform_if_moved();
}

}  // namespace zd::physics
