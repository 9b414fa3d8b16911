#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/body.h"
#include "engine/physics/bullet_util.h"

namespace zd::physics {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Body* body_of(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

// Bullet's own test wants both masks to match; its proxies therefore carry the layer and an
// all-ones mask, and the game's rule is applied here with the body's real mask.
std::uint32_t layer_of(const btBroadphaseProxy* p) {
    return static_cast<std::uint32_t>(p->m_collisionFilterGroup);
}
std::uint32_t mask_of(const btBroadphaseProxy* p) {
    const Body* b = body_of(static_cast<const btCollisionObject*>(p->m_clientObject));
    return b ? b->collision_mask() : 0u;
}

// A pair touches when either side's mask includes the other's layer.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return (mask_of(a) & layer_of(b)) != 0 || (mask_of(b) & layer_of(a)) != 0;
    }
};

btScalar combined_friction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::min(a->getFriction(), b->getFriction());
}

btScalar combined_bounce(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

bool query_accepts(const Query& q, const btBroadphaseProxy* proxy) {
    if ((layer_of(proxy) & q.mask) == 0) return false;
    const Body* b = body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b) return false;
    return std::find(q.exclude.begin(), q.exclude.end(), b) == q.exclude.end();
}

// The stable index of the compound child that a hit reports.
int hit_shape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const Body* b = body_of(o);
    if (!b) return -1;
    return b->shape_of_child(info ? info->m_triangleIndex : 0);
}

RayHit hit_of(const btVector3& at, const btVector3& normal, const btCollisionObject* o, int shape,
              float fraction) {
    RayHit h;
    h.hit = true;
    h.position = to_glm(at);
    h.normal = to_glm(normal.normalized());
    h.body = body_of(o);
    h.shape = shape;
    h.fraction = fraction;
    return h;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const Query& q)
        : ClosestRayResultCallback(from, to), q_(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(q_, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        shape = hit_shape(r.m_collisionObject, r.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    const Query& q_;
    int shape = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Query& q)
        : ClosestConvexResultCallback(from, to), q_(q), dir_(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(q_, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const btVector3 n = normal_in_world
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface that the motion leaves behind does not stop it.
        if (n.dot(dir_) >= 0.0f) return 1.0f;
        if (r.m_hitFraction < m_closestHitFraction)
            shape = hit_shape(r.m_hitCollisionObject, r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    const Query& q_;
    btVector3 dir_;
    int shape = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Query& q, const btCollisionObject* probe) : q_(q), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(q_, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        Body* body = body_of(other);
        if (body && std::find(found.begin(), found.end(), body) == found.end()) found.push_back(body);
        return 0;
    }
    const Query& q_;
    const btCollisionObject* probe_;
    std::vector<Body*> found;
};

}  // namespace

struct World::Parts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
};

World::World() : parts_(std::make_unique<Parts>()) {
    gCalculateCombinedFrictionCallback = &combined_friction;
    gCalculateCombinedRestitutionCallback = &combined_bounce;
    dyn_ = new btDiscreteDynamicsWorld(&parts_->dispatcher, &parts_->broadphase, &parts_->solver,
                                       &parts_->config);
    dyn_->getPairCache()->setOverlapFilterCallback(&parts_->filter);
    dyn_->setGravity(to_bt(gravity_));
}

World::~World() {
    delete dyn_;
}

World& World::of(SceneTree& tree) {
    // Keyed by the tree's root node, whose id no later tree shares. The worlds of trees that
    // are gone hold no bodies any more (bodies leave on exit) and are dropped here.
    static std::map<ObjectId, std::unique_ptr<World>> worlds;
    std::erase_if(worlds,
                  [](const auto& w) { return !Object::alive(w.first) && w.second->body_count() == 0; });
    auto& w = worlds[tree.root()->id()];
    if (!w) w = std::make_unique<World>();
    return *w;
}

void World::set_gravity(const glm::vec3& g) {
    gravity_ = g;
    dyn_->setGravity(to_bt(g));
}

void World::step_for(const SceneTree& tree, double dt) {
    if (tree.physics_step_count() == last_step_) return;
    last_step_ = tree.physics_step_count();
    step(dt);
}

void World::step(double dt) {
    if (dt <= 0.0) return;
    dyn_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
}

RayHit World::ray(const glm::vec3& from, const glm::vec3& to, const Query& q) const {
    RayHit out;
    const btVector3 a = to_bt(from), b = to_bt(to);
    if (!finite(from) || !finite(to) || (b - a).fuzzyZero()) return out;
    RayCallback cb(a, b, q);
    dyn_->rayTest(a, b, cb);
    if (!cb.hasHit()) return out;
    return hit_of(cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_collisionObject, cb.shape,
                  cb.m_closestHitFraction);
}

std::vector<Body*> World::overlap_sphere(const glm::vec3& center, float radius, const Query& q) const {
    if (!(radius > 0.0f) || !finite(center)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), to_bt(center)));
    OverlapCallback cb(q, &probe);
    dyn_->contactTest(&probe, cb);
    return cb.found;
}

RayHit World::sweep(const btConvexShape& shape, const Transform3& from, const Transform3& to,
                    const Query& q) const {
    RayHit out;
    if (!finite(from.origin) || !finite(to.origin)) return out;
    const btTransform a = to_bt(from), b = to_bt(to);
    if ((b.getOrigin() - a.getOrigin()).fuzzyZero()) return out;
    SweepCallback cb(a.getOrigin(), b.getOrigin(), q);
    dyn_->convexSweepTest(&shape, a, b, cb, 0.0f);
    if (!cb.hasHit()) return out;
    return hit_of(cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_hitCollisionObject, cb.shape,
                  cb.m_closestHitFraction);
}

void World::add(Body& body) {
    btCollisionObject* o = body.bullet_object();
    const auto layer = static_cast<int>(body.collision_layer());
    const int mask = -1;
    if (auto* rb = btRigidBody::upcast(o))
        dyn_->addRigidBody(rb, layer, mask);
    else
        dyn_->addCollisionObject(o, layer, mask);
    ++bodies_;
}

void World::remove(Body& body) {
    btCollisionObject* o = body.bullet_object();
    if (auto* rb = btRigidBody::upcast(o))
        dyn_->removeRigidBody(rb);
    else
        dyn_->removeCollisionObject(o);
    --bodies_;
}

}  // namespace zd::physics
