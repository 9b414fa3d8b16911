/*
 * Ties scene nodes to Bullet collision objects whose shapes are children of one compound. A
 * shape's index is its place in shapes_ and does not shift; each Bullet child carries that index
 * because child order can change. The object is made on first entering the tree, takes the node's
 * transform, then joins the World; leaving the tree removes it from the World but keeps it. Each
 * physics step pushes a moved node into Bullet, and RigidBody then has the world stepped and pulls
 * the result back. synced_version_ marks the last transform both sides agree on.
 */
#include "engine/physics/body.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/world.h"

namespace zd::physics {
namespace {

std::unique_ptr<btCollisionShape> make_shape(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeKind::Box:
            // Bullet wants half extents: a size of (2, 4, 6) is passed as (1, 2, 3).
            return std::make_unique<btBoxShape>(to_bt(d.size * 0.5f));
        case ShapeKind::Cylinder:
            return std::make_unique<btCylinderShape>(btVector3(d.radius, d.height * 0.5f, d.radius));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ShapeKind::Capsule:
            // Bullet's capsule height is the distance between the two end-sphere centres: height 2
            // with radius 0.5 gives 1. A height below twice the radius gives 0, which is a sphere.
            return std::make_unique<btCapsuleShape>(d.radius, std::max(0.0f, d.height - 2.0f * d.radius));
        case ShapeKind::HeightField: {
            const HeightMap& m = *d.heights;
            float lo = 0.0f, hi = 0.0f;
            if (!m.samples.empty()) {
                lo = hi = m.samples[0];
                for (float h : m.samples) {
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            }
            // Bullet keeps the pointer to the samples and does not copy them, so the height map
            // must outlive the shape. The lo and hi given here must match those in
            // child_transform, or the terrain sits at the wrong height.
            auto s = std::make_unique<btHeightfieldTerrainShape>(m.columns, m.rows, m.samples.data(), 1.0f,
                                                                 lo, hi, 1, PHY_FLOAT, false);
            // Bullet's grid has a spacing of 1, so the scale stretches it sideways and leaves
            // heights as they are.
            s->setLocalScaling(btVector3(m.spacing, 1.0f, m.spacing));
            return s;
        }
    }
    return nullptr;
}

// Bullet centres a height field on its range: the middle of the grid and of the heights sits
// at the shape's origin. This is where that centre must go so sample (0, 0) sits at the origin.
btTransform child_transform(const ShapeDesc& d) {
    btTransform t = to_bt(d.xf);
    if (d.kind == ShapeKind::HeightField && d.heights && !d.heights->samples.empty()) {
        const HeightMap& m = *d.heights;
        float lo = m.samples[0], hi = m.samples[0];
        for (float h : m.samples) {
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // Three columns at spacing 2 span 4, so the centre lies at x = 2; heights from 0 to 6 put
        // it at y = 3.
        const btVector3 centre((m.columns - 1) * m.spacing * 0.5f, (lo + hi) * 0.5f,
                               (m.rows - 1) * m.spacing * 0.5f);
        // The centre goes through the shape's own transform, so a rotated field still turns about
        // sample (0, 0).
        t.setOrigin(t * centre);
    }
    return t;
}

bool valid(const ShapeDesc& d) {
    if (d.kind == ShapeKind::HeightField) {
        const HeightMap* m = d.heights.get();
        // One cell needs a 2 by 2 grid, and the sample count must match exactly because Bullet
        // reads columns times rows values.
        return m && m->columns >= 2 && m->rows >= 2 &&
               m->samples.size() == std::size_t(m->columns) * m->rows && m->spacing > 0.0f;
    }
    return true;
}

}  // namespace

Body::Body(std::string name) : Node3D(std::move(name)), compound_(std::make_unique<btCompoundShape>()) {}

Body::~Body() {
    // Runs before the members are destroyed, so the World lets go of the object while it still
    // exists. exit_tree clears world_, so a body that has left is not removed twice.
    if (world_) world_->remove(*this);
}

void Body::set_collision_layer(std::uint32_t layer) {
    layer_ = layer;
    refilter();
}

void Body::set_collision_mask(std::uint32_t mask) {
    mask_ = mask;
    refilter();
}

void Body::refilter() {
    // Bullet keeps the pairs it found under the old filter; re-adding drops and remakes them.
    if (!world_) return;
    world_->remove(*this);
    world_->add(*this);
}

int Body::add_shape(const ShapeDesc& shape) {
    Entry e;
    e.desc = shape;
    if (!valid(shape)) {
        logf("physics: {} got an invalid height field; the shape stays empty", name());
        // The entry still takes an index. A later replace_shape can give it a valid shape, which
        // stays disabled until set_shape_disabled turns it on.
        e.disabled = true;
    } else {
        e.shape = make_shape(shape);
    }
    const int index = static_cast<int>(shapes_.size());
    if (e.shape) {
        e.shape->setUserIndex(index);
        compound_->addChildShape(child_transform(shape), e.shape.get());
    }
    shapes_.push_back(std::move(e));
    find_grid_shape();
    shapes_changed();
    layout_changed();
    // Bullet's broadphase keeps a bounding box per object, which must grow with the new child.
    if (world_) world_->bullet().updateSingleAabb(object_.get());
    return index;
}

const ShapeDesc* Body::shape(int index) const {
    if (index < 0 || index >= static_cast<int>(shapes_.size())) return nullptr;
    return &shapes_[index].desc;
}

void Body::replace_shape(int index, const ShapeDesc& shape) {
    // An invalid replacement is ignored and the old shape stays in use.
    if (index < 0 || index >= static_cast<int>(shapes_.size()) || !valid(shape)) return;
    Entry& e = shapes_[index];
    // The old child must leave the compound before e.shape is reassigned, since that destroys it
    // and the compound holds only a raw pointer. A disabled shape is not in the compound.
    if (e.shape && !e.disabled) compound_->removeChildShape(e.shape.get());
    e.desc = shape;
    e.shape = make_shape(shape);
    e.shape->setUserIndex(index);
    if (!e.disabled) compound_->addChildShape(child_transform(shape), e.shape.get());
    find_grid_shape();
    shapes_changed();
    layout_changed();
    if (world_) world_->bullet().updateSingleAabb(object_.get());
}

void Body::set_shape_disabled(int index, bool disabled) {
    if (index < 0 || index >= static_cast<int>(shapes_.size())) return;
    Entry& e = shapes_[index];
    // An entry without a Bullet shape cannot be enabled, and a repeated call changes nothing.
    if (!e.shape || e.disabled == disabled) return;
    e.disabled = disabled;
    // Bullet moves its last child into the gap; the children carry our indices, so nothing
    // that names a shape changes.
    if (disabled)
        compound_->removeChildShape(e.shape.get());
    else
        compound_->addChildShape(child_transform(e.desc), e.shape.get());
    find_grid_shape();
    shapes_changed();
    layout_changed();
    if (world_) {
        world_->bullet().updateSingleAabb(object_.get());
        // Contacts cached against the removed child must not linger.
        if (auto* proxy = object_->getBroadphaseHandle())
            world_->bullet().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                proxy, world_->bullet().getDispatcher());
    }
}

bool Body::shape_disabled(int index) const {
    if (index < 0 || index >= static_cast<int>(shapes_.size())) return true;
    return shapes_[index].disabled;
}

// Turns Bullet's child number into the index given by add_shape, or -1 when out of range. With one
// child the number is ignored, because a RigidBody may be simulated with that child directly,
// without the compound.
int Body::shape_of_child(int child) const {
    const int n = compound_->getNumChildShapes();
    if (n == 1) return compound_->getChildShape(0)->getUserIndex();
    if (child < 0 || child >= n) return -1;
    return compound_->getChildShape(child)->getUserIndex();
}

// Sets grid_shape_ to the height field's index when it is the only enabled shape and is not
// rotated, otherwise to -1. A field with a box beside it gives -1; disabling the box makes the
// field qualify again.
void Body::find_grid_shape() {
    int found = -1, enabled = 0;
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const Entry& e = shapes_[i];
        if (!e.shape || e.disabled) continue;
        ++enabled;
        if (e.desc.kind == ShapeKind::HeightField && orthonormalized(e.desc.xf.basis) == glm::mat3(1.0f))
            found = static_cast<int>(i);
    }
    const int grid = enabled == 1 ? found : -1;
    if (grid == grid_shape_) return;
    grid_shape_ = grid;
    // The body is re-added so that pairs found under the previous grid_shape_ are remade.
    refilter();
}

void Body::set_friction(float f) {
    friction_ = f;
    if (object_) object_->setFriction(f);
}

void Body::set_bounce(float b) {
    bounce_ = b;
    if (object_) object_->setRestitution(b);
}

std::unique_ptr<btCollisionObject> Body::make_object(btCompoundShape* shape) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    return o;
}

// Made on entering the tree and not in the constructor, where a call to make_object could not
// reach RigidBody's version. Friction and bounce set before then were stored and are applied here.
void Body::ensure_object() {
    if (object_) return;
    object_ = make_object(compound_.get());
    // Lets code that gets a Bullet object find its Body.
    object_->setUserPointer(this);
    object_->setFriction(friction_);
    object_->setRestitution(bounce_);
}

void Body::enter_tree() {
    Node3D::enter_tree();
    ensure_object();
    // No version in practical use equals this value, so the push below always happens. It comes
    // before the World gets the object, so the body joins at its right place.
    synced_version_ = ~0ull;
    push_transform_if_moved();
    world_ = &World::of(*tree());
    world_->add(*this);
    // Called once world_ is set, because RigidBody's refresh reads the World's gravity.
    joined_world();
}

void Body::exit_tree() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

void Body::physics_process(double) {
    push_transform_if_moved();
}

void Body::push_transform_if_moved() {
    // An unmoved node costs only this comparison.
    if (!object_ || transform_version() == synced_version_) return;
    object_->setWorldTransform(to_bt(global_transform()));
    // Rigid bodies hold a second transform for interpolation, which would still name the old place
    // after the node is moved.
    if (auto* rb = btRigidBody::upcast(object_.get()))
        rb->setInterpolationWorldTransform(object_->getWorldTransform());
    if (world_) world_->bullet().updateSingleAabb(object_.get());
    synced_version_ = transform_version();
    layout_changed();
}

void Body::layout_changed() {
    // Bodies that move by themselves are left out, so their motion does not raise the revision.
    if (world_ && !moves_by_itself()) ++world_->layout_revision_;
}

void Body::pull_transform() {
    if (!object_) return;
    Transform3 t = to_transform(object_->getWorldTransform());
    // Keep the node's own scale.
    const glm::mat3 old = global_transform().basis;
    // Bullet's rotation has columns of length 1; each is stretched to the old column's length, so
    // a node scaled by 2 along an axis stays so.
    for (int c = 0; c < 3; ++c) t.basis[c] *= glm::length(old[c]);
    set_global_transform(t);
    // Marks the result as already in Bullet; otherwise the next push would send it back as if the
    // game had moved the node.
    synced_version_ = transform_version();
}

// Rigid bodies.

RigidBody::RigidBody(std::string name) : Body(std::move(name)) {
    set_friction(1.0f);
}

// Bullet sweeps only convex shapes for continuous collision: a body of one convex shape centred
// on it is simulated with that shape itself.
static btCollisionShape* simulated_shape(btCompoundShape* shape) {
    if (shape->getNumChildShapes() == 1 && shape->getChildShape(0)->isConvex()) {
        const btTransform& t = shape->getChildTransform(0);
        // Used directly, the child loses its transform inside the compound, so that transform must
        // be the identity. A sphere offset by (0, 1, 0) stays in its compound.
        if (t.getOrigin().fuzzyZero() && t.getBasis() == btMatrix3x3::getIdentity())
            return shape->getChildShape(0);
    }
    return shape;
}

// Adding, removing or disabling a shape can switch between the compound and its only child, so the
// body is pointed at the right one and its inertia worked out again.
void RigidBody::shapes_changed() {
    auto* rb = btRigidBody::upcast(bullet_object());
    if (!rb) return;
    rb->setCollisionShape(simulated_shape(compound()));
    refresh();
}

std::unique_ptr<btCollisionObject> RigidBody::make_object(btCompoundShape* shape) {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* used = simulated_shape(shape);
    // With mass 0 the inertia stays zero, and Bullet treats the body as static.
    if (mass > 0.0f) used->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, used, inertia);
    auto rb = std::make_unique<btRigidBody>(info);
    // Keeps Bullet from overwriting the body's gravity with the world's on joining; refresh sets
    // the scaled value itself.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    return rb;
}

void RigidBody::joined_world() {
    refresh();
    // Velocities set before the object existed take effect here. A body that re-enters the tree
    // starts with the last velocity set, not the one the simulation had reached.
    set_linear_velocity(pending_v_);
    set_angular_velocity(pending_w_);
}

// Copies mass, damping, gravity scale and ccd into Bullet, so a change to one of them on a living
// body needs another refresh. Without a Bullet object it does nothing.
void RigidBody::refresh() {
    auto* rb = btRigidBody::upcast(bullet_object());
    if (!rb) return;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
    rb->setDamping(linear_damping, angular_damping);
    rb->setGravity(world() ? to_bt(world()->gravity() * gravity_scale) : btVector3(0, 0, 0));
    if (ccd) {
        btVector3 c;
        btScalar r = 0.5f;
        rb->getCollisionShape()->getBoundingSphere(c, r);
        // With a bounding radius of 1, sweeping starts once a step moves the body more than 0.5,
        // using a sphere of radius 0.5.
        rb->setCcdMotionThreshold(r * 0.5f);
        rb->setCcdSweptSphereRadius(r * 0.5f);
    } else {
        // A threshold of 0 switches the sweep off.
        rb->setCcdMotionThreshold(0.0f);
    }
    // A sleeping body would not react to the new values.
    rb->activate(true);
}

glm::vec3 RigidBody::linear_velocity() const {
    if (auto* rb = btRigidBody::upcast(bullet_object())) return to_glm(rb->getLinearVelocity());
    return pending_v_;
}

void RigidBody::set_linear_velocity(const glm::vec3& v) {
    pending_v_ = v;
    if (auto* rb = btRigidBody::upcast(bullet_object())) {
        rb->setLinearVelocity(to_bt(v));
        rb->activate(true);
    }
}

glm::vec3 RigidBody::angular_velocity() const {
    if (auto* rb = btRigidBody::upcast(bullet_object())) return to_glm(rb->getAngularVelocity());
    return pending_w_;
}

void RigidBody::set_angular_velocity(const glm::vec3& w) {
    pending_w_ = w;
    if (auto* rb = btRigidBody::upcast(bullet_object())) {
        rb->setAngularVelocity(to_bt(w));
        rb->activate(true);
    }
}

void RigidBody::apply_impulse(const glm::vec3& impulse, const glm::vec3& offset) {
    // Without a Bullet object the impulse is dropped, unlike a velocity, which is kept for later.
    if (auto* rb = btRigidBody::upcast(bullet_object())) {
        rb->applyImpulse(to_bt(impulse), to_bt(offset));
        rb->activate(true);
    }
}

void RigidBody::physics_process(double dt) {
    // Moves made by the game must reach Bullet first, or pull_transform would overwrite them with
    // the simulated place.
    push_transform_if_moved();
    if (world()) world()->step_for(*tree(), dt);
    pull_transform();
}

}  // namespace zd::physics
