/*
 * Steps a Bullet world and answers rays, overlaps, sweeps and penetration tests in it. Rays and
 * upright capsule sweeps ask the height grids first, then search Bullet's broadphase only as far
 * as the ground, so that a hit found there takes precedence. Penetration adds up the pushes of
 * grids and convex shapes, and leaves the rest to Bullet's contact test. The queries are const but
 * share the walk stacks in Parts, so two of them must not run at once on one world.
 */
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/body.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/height_grid.h"
#include "engine/physics/ray_shapes.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace zd::physics {
namespace {

// ray, overlap_sphere and sweep give an empty result for NaN or infinite input, instead of passing
// it on to the tree walks.
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The user pointer is a void pointer, so it must have been stored as a Body*. An object without
// one, such as the probe of overlap_sphere, gives null.
Body* body_of(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

// Bullet's own test wants both masks to match; its proxies therefore carry the layer and an
// all-ones mask, and the game's rule is applied here with the body's real mask.
std::uint32_t layer_of(const btBroadphaseProxy* p) {
    return static_cast<std::uint32_t>(p->m_collisionFilterGroup);
}
// An object without a body gets mask 0 and so asks for no contacts itself.
std::uint32_t mask_of(const btBroadphaseProxy* p) {
    const Body* b = body_of(static_cast<const btCollisionObject*>(p->m_clientObject));
    return b ? b->collision_mask() : 0u;
}

// A pair touches when either side's mask includes the other's layer.
struct PairFilter : btOverlapFilterCallback {
    // One side is enough: a body of layer 1 with mask 0 still meets a body of layer 2 whose mask
    // is 1.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return (mask_of(a) & layer_of(b)) != 0 || (mask_of(b) & layer_of(a)) != 0;
    }
};

// The more slippery side decides: 0.1 against 0.8 gives 0.1.
btScalar combined_friction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::min(a->getFriction(), b->getFriction());
}

// The bouncier side decides: 0 against 0.5 gives 0.5.
btScalar combined_bounce(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

// Compares each entry with the identity, so scale fails as well as rotation. The grids and the
// upright capsule casts work along the world's axes and rely on this.
bool unrotated(const btMatrix3x3& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::abs(m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-6f) return false;
    return true;
}

// Whether queries answer the body's height field through its grid: not while it is turned.
bool answers_by_grid(const Body& b) {
    return b.grid_shape() >= 0 && unrotated(b.bullet_object()->getWorldTransform().getBasis());
}

// The grid of a body that answers by it, placed where Bullet has the body now.
std::optional<HeightGrid> grid_of(const Body& b) {
    // The sum of origins below is right only without rotation, which this check ensures. The grid
    // refers to the body's height map and must not outlive it.
    if (!answers_by_grid(b)) return std::nullopt;
    const ShapeDesc& d = *b.shape(b.grid_shape());
    return HeightGrid(*d.heights, to_glm(b.bullet_object()->getWorldTransform().getOrigin()) + d.xf.origin);
}

// The filter for bodies in the grid list; query_accepts applies the same rule to Bullet's proxies.
bool accepts(const Query& q, const Body& b) {
    return (b.collision_layer() & q.mask) != 0 &&
           std::find(q.exclude.begin(), q.exclude.end(), &b) == q.exclude.end();
}

// Whether Bullet's part of a query looks at the proxy's body; `skip_grids` when the grids
// answer for it.
bool query_accepts(const Query& q, const btBroadphaseProxy* proxy, bool skip_grids) {
    if ((layer_of(proxy) & q.mask) == 0) return false;
    const Body* b = body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // A turned height field is not skipped, since no grid answers for it and Bullet has to.
    if (!b || (skip_grids && answers_by_grid(*b))) return false;
    return std::find(q.exclude.begin(), q.exclude.end(), b) == q.exclude.end();
}

// A capsule standing upright from start to end, as the grids can sweep it.
bool upright_capsule(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     UprightCapsule& out) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& c = static_cast<const btCapsuleShape&>(shape);
    // Both ends must be unturned, as the grid sweep moves the capsule without rotating it.
    if (c.getUpAxis() != 1 || !unrotated(from.getBasis()) || !unrotated(to.getBasis())) return false;
    out.radius = c.getRadius();
    // Half the length between the centres of the two caps, without the caps: a capsule 1.8 high
    // with radius 0.3 has 0.6.
    out.half = c.getHalfHeight();
    return true;
}

// The stable index of the compound child that a hit reports.
int hit_shape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const Body* b = body_of(o);
    if (!b) return -1;
    // Bullet passes a compound's child index in m_triangleIndex. The body turns it into the index
    // the shape was added under.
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

RayHit grid_hit(const SurfaceHit& s, Body* body) {
    RayHit h;
    h.hit = true;
    h.position = s.position;
    h.normal = s.normal;
    h.body = body;
    h.shape = body->grid_shape();
    h.fraction = s.fraction;
    return h;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const Query& q)
        : ClosestRayResultCallback(from, to), q_(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(q_, proxy, true); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // Bullet reports a ray hit here only when it is no farther than the closest so far, so the
        // shape written last belongs to the closest hit.
        shape = hit_shape(r.m_collisionObject, r.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    const Query& q_;
    int shape = -1;
};

// The tree of a compound's children, or null for any other shape.
const btDbvt* child_tree(const btCollisionShape* shape) {
    // A compound built without a tree gives null too, and then goes to Bullet as a whole.
    return shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree() : nullptr;
}

// Hands each child that a walk of a compound's tree reaches to `search.child(object, index)`.
template <class Search>
struct EachChild : btDbvt::ICollide {
    EachChild(Search& search, btCollisionObject* o) : search_(search), o_(o) {}
    // The leaves of a compound's tree carry the child's index as their data.
    void Process(const btDbvtNode* leaf) override { search_.child(o_, leaf->dataAsInt); }
    Search& search_;
    btCollisionObject* o_;
};

// Bullet's part of a ray. Its broadphase finds the bodies; a compound (a block of trees) is
// searched through its own tree, its simple shapes solved exactly, and Bullet answers the rest.
struct RayGather : btBroadphaseRayCallback {
    RayGather(const btVector3& from, const btVector3& to, const Query& q,
              btAlignedObjectArray<const btDbvtNode*>& stack)
        : from_(from), to_(to), q_(q), stack_(stack) {
        // Bullet's broadphase reads these three members from the callback, so they must be set
        // before rayTest is called.
        aim(to - from, m_rayDirectionInverse, m_signs, m_lambda_max);
    }

    // The inverse direction, its signs and the length of a ray, as Bullet's tree walks want them.
    static void aim(const btVector3& d, btVector3& inverse, unsigned (&signs)[3], btScalar& length) {
        // Needs d to have some length; the queries return or skip the search for a motion near
        // zero.
        const btVector3 dir = d.normalized();
        for (int i = 0; i < 3; ++i) {
            // A large number stands in for 1 / 0, because infinity times zero would give NaN in
            // the box tests.
            inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            signs[i] = inverse[i] < 0;
        }
        // The dot product with its own direction is the length: (3, 0, 4) · (0.6, 0, 0.8) = 5.
        length = dir.dot(d);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!query_accepts(q_, proxy, true)) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btDbvt* tree = child_tree(o->getCollisionShape());
        if (!tree) return ask_bullet(o, o->getCollisionShape(), o->getWorldTransform(), -1);
        EachChild<RayGather> children(*this, o);
        const btTransform inv = o->getWorldTransform().inverse();
        // The boxes in the compound's tree are in its own space, so the ray is moved there for the
        // walk.
        const btVector3 from = inv * from_, to = inv * to_;
        btVector3 inverse;
        unsigned signs[3];
        btScalar length;
        aim(to - from, inverse, signs, length);
        const btVector3 none(0, 0, 0);
        // The walk covers the whole ray even after a hit; `best` is what rejects children farther
        // away.
        tree->rayTestInternal(tree->m_root, from, to, inverse, signs, length, none, none, stack_, children);
        return true;
    }

    void child(btCollisionObject* o, int i) {
        const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
        const btCollisionShape* shape = compound->getChildShape(i);
        const btTransform xf = o->getWorldTransform() * compound->getChildTransform(i);
        const btTransform inv = xf.inverse();
        const btVector3 from = inv * from_;
        btVector3 normal;
        // Moving and turning the ray into the child's space keeps fractions along it, so `best`
        // can be compared between children and bodies.
        switch (ray_simple_shape(*shape, from, inv * to_ - from, best, normal)) {
            case ShapeRay::Hit:
                object = o;
                // The normal is a direction: it is turned back to world space but not moved.
                this->normal = xf.getBasis() * normal;
                this->shape = body_of(o)->shape_of_child(i);
                break;
            case ShapeRay::Miss:
                break;
            case ShapeRay::Unanswered:
                ask_bullet(o, shape, xf, i);
                break;
        }
    }

    // Bullet's own answer for a shape of the object placed at `xf`; `child` names the compound
    // child that it is, or -1 for the object's whole shape. True, for the walk to go on.
    bool ask_bullet(btCollisionObject* o, const btCollisionShape* shape, const btTransform& xf, int child) {
        RayCallback cb(from_, to_, q_);
        // Starting from `best` lets Bullet drop whatever lies behind the hit already found.
        cb.m_closestHitFraction = best;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from_),
                                        btTransform(btMatrix3x3::getIdentity(), to_), o, shape, xf, cb);
        if (!cb.hasHit() || !(cb.m_closestHitFraction < best)) return true;
        best = cb.m_closestHitFraction;
        object = o;
        normal = cb.m_hitNormalWorld;
        // A child tested alone does not tell Bullet's callback its place in the compound, so its
        // index comes from `child`.
        this->shape = child < 0 ? cb.shape : body_of(o)->shape_of_child(child);
        return true;
    }

    btVector3 from_, to_;
    const Query& q_;
    btAlignedObjectArray<const btDbvtNode*>& stack_;
    // A fraction of from_ to to_, which the caller has already shortened to the ground.
    btScalar best = 1;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    int shape = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Query& q, bool skip_grids)
        : ClosestConvexResultCallback(from, to), q_(q), dir_(to - from), skip_grids_(skip_grids) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return query_accepts(q_, proxy, skip_grids_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        // Bullet hands the normal over in world space or in the object's; the comparison with the
        // motion needs world space.
        const btVector3 n = normal_in_world
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface that the motion leaves behind does not stop it.
        if (n.dot(dir_) >= 0.0f) return 1.0f;
        // Done before the base class lowers m_closestHitFraction, since afterwards the new hit
        // would no longer compare as nearer.
        if (r.m_hitFraction < m_closestHitFraction)
            shape = hit_shape(r.m_hitCollisionObject, r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    const Query& q_;
    btVector3 dir_;
    bool skip_grids_;
    int shape = -1;
};

// Bullet's part of an upright capsule's sweep. Its broadphase finds the bodies; a compound (a
// place's houses, a block of trees) is searched through its own tree, its upright boxes solved
// exactly, and Bullet answers the rest.
struct SweepGather : btBroadphaseRayCallback {
    SweepGather(const btConvexShape& cast, const UprightCapsule& capsule, const btTransform& from,
                const btTransform& to, const Box& swept, const Query& q,
                btAlignedObjectArray<const btDbvtNode*>& stack)
        : cast_(cast), capsule_(capsule), from_(from), to_(to), swept_(swept), q_(q), stack_(stack) {
        RayGather::aim(to.getOrigin() - from.getOrigin(), m_rayDirectionInverse, m_signs, m_lambda_max);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!query_accepts(q_, proxy, true)) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btDbvt* tree = child_tree(o->getCollisionShape());
        if (!tree) return ask_bullet(o, o->getCollisionShape(), o->getWorldTransform(), -1);
        EachChild<SweepGather> children(*this, o);
        btVector3 lo, hi;
        // The box around the turned box can only be larger, so the walk may visit too many
        // children but misses none.
        btTransformAabb(to_bt(swept_.lo), to_bt(swept_.hi), 0.0f, o->getWorldTransform().inverse(), lo, hi);
        tree->collideTVNoStackAlloc(tree->m_root, btDbvtVolume::FromMM(lo, hi), stack_, children);
        return true;
    }

    void child(btCollisionObject* o, int i) {
        const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
        const btCollisionShape* shape = compound->getChildShape(i);
        const btTransform xf = o->getWorldTransform() * compound->getChildTransform(i);
        const btMatrix3x3& basis = xf.getBasis();
        // True for a box turned about y alone. The capsule then still stands upright in the box's
        // space, which the exact cast needs.
        const bool upright = std::abs(basis[1][1] - 1.0f) < 1e-6f;
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE || !upright) {
            ask_bullet(o, shape, xf, i);
            return;
        }
        const btTransform inv = xf.inverse();
        SurfaceHit h;
        h.fraction = best;
        const glm::vec3 start = to_glm(inv * from_.getOrigin());
        // The motion is a direction, so only the rotation applies; `start` is a point and takes
        // the full transform.
        const glm::vec3 motion = to_glm(inv.getBasis() * (to_.getOrigin() - from_.getOrigin()));
        // Bullet rounds a box's edges by its margin: a smaller box grown by it.
        const auto* box = static_cast<const btBoxShape*>(shape);
        const glm::vec3 half = to_glm(box->getHalfExtentsWithoutMargin());
        // The margin moves from the box to the capsule. A half extent of 1 with margin 0.04
        // becomes 0.96, and a radius of 0.3 becomes 0.34, so they touch at the same distance.
        const UprightCapsule grown{capsule_.half, capsule_.radius + box->getMargin()};
        if (!cast_capsule_box(grown, start, motion, half, h)) return;
        best = h.fraction;
        object = o;
        // The cast touched the smaller box, so the point is pushed out along the normal by the
        // margin to reach the real surface.
        position = xf * to_bt(h.position + h.normal * box->getMargin());
        normal = basis * to_bt(h.normal);
        this->shape = body_of(o)->shape_of_child(i);
    }

    // Bullet's own answer for a shape of the object placed at `xf`; `child` names the compound
    // child that it is, or -1 for the object's whole shape. True, for the walk to go on.
    bool ask_bullet(btCollisionObject* o, const btCollisionShape* shape, const btTransform& xf, int child) {
        SweepCallback cb(from_.getOrigin(), to_.getOrigin(), q_, true);
        // Only a hit nearer than those of earlier bodies and children is wanted.
        cb.m_closestHitFraction = best;
        btCollisionWorld::objectQuerySingle(&cast_, from_, to_, o, shape, xf, cb, 0.0f);
        if (!cb.hasHit() || !(cb.m_closestHitFraction < best)) return true;
        best = cb.m_closestHitFraction;
        object = o;
        position = cb.m_hitPointWorld;
        normal = cb.m_hitNormalWorld;
        this->shape = child < 0 ? cb.shape : body_of(o)->shape_of_child(child);
        return true;
    }

    const btConvexShape& cast_;
    UprightCapsule capsule_;
    btTransform from_, to_;
    Box swept_;
    const Query& q_;
    btAlignedObjectArray<const btDbvtNode*>& stack_;
    btScalar best = 1;
    const btCollisionObject* object = nullptr;
    btVector3 position{0, 0, 0}, normal{0, 0, 0};
    int shape = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Query& q, const btCollisionObject* probe) : q_(q), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(q_, proxy, false); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may also report points that are close but still apart; a positive distance is a
        // gap, not an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair.
        const btCollisionObject* other =
            a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        Body* body = body_of(other);
        // A body gives one result per contact point, so it is listed once, in the order first met.
        if (body && std::find(found.begin(), found.end(), body) == found.end()) found.push_back(body);
        return 0;
    }
    const Query& q_;
    const btCollisionObject* probe_;
    std::vector<Body*> found;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, float slop, const Query& q, bool skip_grids)
        : self_(self), slop_(slop), q_(q), skip_grids_(skip_grids) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return query_accepts(q_, proxy, skip_grids_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet's distance is negative when the shapes overlap: -0.05 is a depth of 0.05.
        const float depth = -cp.getDistance();
        if (depth <= slop_) return 0;
        // The normal points from the second object toward the first.
        const btVector3 n = a->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // `push` sums over contact points while `deepest` takes the largest. Two points 0.02 deep
        // with the same normal give a push of 0.04 and a deepest of 0.02.
        deepest = std::max(deepest, depth);
        push += n * depth;
        return 0;
    }
    const btCollisionObject* self_;
    float slop_;
    const Query& q_;
    bool skip_grids_;
    btVector3 push{0, 0, 0};
    float deepest = 0.0f;
};

// Whether a compound has a child whose box meets the given one (in the compound's space).
struct AnyLeaf : btDbvt::ICollide {
    void Process(const btDbvtNode*) override { found = true; }
    bool found = false;
};

}  // namespace

// The dynamics world keeps pointers to these members, so it must be deleted before them. The
// dispatcher is declared after the configuration because it is built from it.
struct World::Parts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    std::vector<Body*> grids;                       // in the order they joined
    btAlignedObjectArray<const btDbvtNode*> stack;  // kept between queries
    // Walks nest: while one over the bodies runs on `stack`, one over a compound's children runs
    // on `child_stack`. With a single stack the inner walk would overwrite the outer one.
    btAlignedObjectArray<const btDbvtNode*> child_stack;
    btAlignedObjectArray<const btDbvtNode*> ray_stack;

    // Room for the deepest walk of any tree here, so the first walk that goes deep (the first
    // capsule that meets a house, many steps into a match) does not allocate mid-step.
    Parts() {
        for (auto* s : {&stack, &child_stack, &ray_stack}) s->reserve(STACK_ROOM);
    }
    static constexpr int STACK_ROOM = 256;
};

namespace {

// The push out of everything convex that overlaps `self` (a compound of convex shapes) within
// `box`, by a closest-points test per pair of shapes. Unlike Bullet's contact test it makes no
// collision algorithms, so it allocates nothing. False when it meets a shape that is not convex
// (the caller then asks Bullet).
bool convex_penetration(const btCollisionObject& self, const Box& box, float slop, const Query& q, bool skip_grids,
                        btDbvtBroadphase& broadphase, btAlignedObjectArray<const btDbvtNode*>& stack,
                        btAlignedObjectArray<const btDbvtNode*>& child_stack, Penetration& out) {
    const auto* own = static_cast<const btCompoundShape*>(self.getCollisionShape());
    if (!own->isCompound()) return false;
    for (int i = 0; i < own->getNumChildShapes(); ++i)
        if (!own->getChildShape(i)->isConvex()) return false;

    // Adds up the pushes of each pair made of one of our shapes and one other shape.
    struct Pair {
        const btCollisionObject& self;
        const btCompoundShape& own;
        float slop;
        btVector3 push{0, 0, 0};
        float deepest = 0.0f;
        void against(const btConvexShape& other, const btTransform& other_xf) {
            for (int i = 0; i < own.getNumChildShapes(); ++i) {
                const auto* mine = static_cast<const btConvexShape*>(own.getChildShape(i));
                // The closest-points test works out the gap while the shapes are apart; the EPA
                // solver gives depth and direction once they overlap. Both helpers live on the
                // stack.
                btVoronoiSimplexSolver simplex;
                btGjkEpaPenetrationDepthSolver epa;
                btGjkPairDetector gjk(mine, &other, &simplex, &epa);
                btGjkPairDetector::ClosestPointInput in;
                in.m_transformA = self.getWorldTransform() * own.getChildTransform(i);
                in.m_transformB = other_xf;
                btPointCollector hit;
                gjk.getClosestPoints(in, hit, nullptr);
                const float depth = -hit.m_distance;
                // Without a result the distance means nothing. Depths up to `slop` are left in, as
                // in the grid and contact tests.
                if (!hit.m_hasResult || depth <= slop) continue;
                push += hit.m_normalOnBInWorld * depth;  // from the other shape toward ours
                deepest = std::max(deepest, depth);
            }
        }
    };
    struct Leaves : btDbvt::ICollide {
        Leaves(Pair& pair, const Query& q, bool skip_grids, btAlignedObjectArray<const btDbvtNode*>& stack)
            : pair_(pair), q_(q), skip_grids_(skip_grids), stack_(stack) {}
        void Process(const btDbvtNode* leaf) override {
            // The walk cannot be stopped from here, so after an unsolvable shape the remaining
            // leaves are passed over.
            if (!solvable) return;
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The body itself is in the broadphase too and would otherwise collide with itself.
            if (o == &pair_.self || !query_accepts(q_, proxy, skip_grids_)) return;
            const btCollisionShape* shape = o->getCollisionShape();
            if (!shape->isCompound()) {
                if (!shape->isConvex()) solvable = false;
                else pair_.against(*static_cast<const btConvexShape*>(shape), o->getWorldTransform());
                return;
            }
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            struct Children : btDbvt::ICollide {
                Children(Pair& pair, const btCollisionObject& o, const btCompoundShape& c, bool& solvable)
                    : pair_(pair), o_(o), c_(c), solvable_(solvable) {}
                void Process(const btDbvtNode* leaf) override { solve(leaf->dataAsInt); }
                void solve(int child) {
                    const btCollisionShape* s = c_.getChildShape(child);
                    if (!s->isConvex()) {
                        solvable_ = false;
                        return;
                    }
                    pair_.against(*static_cast<const btConvexShape*>(s), o_.getWorldTransform() * c_.getChildTransform(child));
                }
                Pair& pair_;
                const btCollisionObject& o_;
                const btCompoundShape& c_;
                bool& solvable_;
            } children(pair_, *o, *compound, solvable);
            if (const btDbvt* tree = compound->getDynamicAabbTree()) {
                btVector3 local_lo, local_hi;
                // The children's boxes are in the compound's space, so the query box is brought
                // there before the walk.
                btTransformAabb(box.Mins(), box.Maxs(), 0.0f, o->getWorldTransform().inverse(), local_lo, local_hi);
                tree->collideTVNoStackAlloc(tree->m_root, btDbvtVolume::FromMM(local_lo, local_hi), stack_, children);
            } else {
                // Without a tree every child is tested, near or not.
                for (int i = 0; i < compound->getNumChildShapes(); ++i) children.solve(i);
            }
        }
        Pair& pair_;
        const Query& q_;
        bool skip_grids_;
        btAlignedObjectArray<const btDbvtNode*>& stack_;
        btDbvtVolume box;
        bool solvable = true;
    };
    Pair pair{self, *own, slop};
    Leaves leaves(pair, q, skip_grids, child_stack);
    leaves.box = btDbvtVolume::FromMM(to_bt(box.lo), to_bt(box.hi));
    // Bullet keeps two trees, one for objects that moved lately and one for those at rest; both
    // have to be searched.
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, leaves.box, stack, leaves);
    // `out` is still unchanged here, so Bullet's contact test can start over without counting a
    // pair twice.
    if (!leaves.solvable) return false;
    // Added to what the grids have already put in `out`.
    out.push += to_glm(pair.push);
    out.deepest = std::max(out.deepest, pair.deepest);
    return true;
}

}  // namespace

World::World() : parts_(std::make_unique<Parts>()) {
    // These two callbacks are globals of Bullet, so they apply to every Bullet world in the
    // process.
    gCalculateCombinedFrictionCallback = &combined_friction;
    gCalculateCombinedRestitutionCallback = &combined_bounce;
    dyn_ = new btDiscreteDynamicsWorld(&parts_->dispatcher, &parts_->broadphase, &parts_->solver,
                                       &parts_->config);
    dyn_->getPairCache()->setOverlapFilterCallback(&parts_->filter);
    // Pairs for the simulation are found when it steps, not each time a moved body updates its
    // box (a character moves many times between steps).
    parts_->broadphase.m_deferedcollide = true;
    dyn_->setGravity(to_bt(gravity_));
}

World::~World() {
    // parts_ is destroyed after this body has run, so the dynamics world goes while its
    // broadphase, dispatcher and solver still exist.
    delete dyn_;
}

World& World::of(SceneTree& tree) {
    // Keyed by the tree's root node, whose id no later tree shares. The worlds of trees that
    // are gone hold no bodies any more (bodies leave on exit) and are dropped here.
    static std::map<ObjectId, std::unique_ptr<World>> worlds;
    // A world whose tree is gone is kept while bodies remain in it, because each still has to be
    // removed from it.
    std::erase_if(worlds,
                  [](const auto& w) { return !Object::alive(w.first) && w.second->body_count() == 0; });
    // Later insertions into a std::map leave references valid, so the returned world stays put
    // until it is dropped.
    auto& w = worlds[tree.root()->id()];
    if (!w) w = std::make_unique<World>();
    return *w;
}

void World::set_gravity(const glm::vec3& g) {
    gravity_ = g;
    dyn_->setGravity(to_bt(g));
}

void World::step_for(const SceneTree& tree, double dt) {
    // However many callers ask during one physics step of the tree, only the first call steps the
    // world.
    if (tree.physics_step_count() == last_step_) return;
    last_step_ = tree.physics_step_count();
    step(dt);
}

void World::step(double dt) {
    if (dt <= 0.0) return;
    // With 0 substeps Bullet makes a single step of exactly dt, with no fixed step and no
    // interpolation.
    dyn_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
}

RayHit World::ray(const glm::vec3& from, const glm::vec3& to, const Query& q) const {
    RayHit out;
    const btVector3 a = to_bt(from), b = to_bt(to);
    // A ray of almost no length hits nothing; its direction could not be worked out either.
    if (!finite(from) || !finite(to) || (b - a).fuzzyZero()) return out;
    SurfaceHit ground;
    Body* ground_body = nullptr;
    for (Body* body : parts_->grids) {
        if (!accepts(q, *body)) continue;
        // Each grid starts from the fraction left by the one before, so the last body to report a
        // hit holds the nearest ground.
        if (const auto grid = grid_of(*body); grid && grid->ray(from, to, ground)) ground_body = body;
    }
    // Bullet looks only as far as the ground.
    const btVector3 end = a.lerp(b, ground.fraction);
    // With the ground right at the start there is no length left to search or to normalise.
    if (!(end - a).fuzzyZero()) {
        RayGather gather(a, end, q, parts_->ray_stack);
        parts_->broadphase.rayTest(a, end, gather);
        // gather.best counts along the shortened ray, so it is scaled back: ground at 0.4 and a
        // hit at 0.5 of that way give 0.2 of the full ray.
        if (gather.object)
            return hit_of(a.lerp(end, gather.best), gather.normal, gather.object, gather.shape,
                          gather.best * ground.fraction);
    }
    return ground_body ? grid_hit(ground, ground_body) : out;
}

std::vector<Body*> World::overlap_sphere(const glm::vec3& center, float radius, const Query& q) const {
    // The negated comparison refuses a NaN radius as well as zero and negative ones.
    if (!(radius > 0.0f) || !finite(center)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // The probe is not added to the world; it and its sphere need to exist only for the contact
    // test below.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), to_bt(center)));
    OverlapCallback cb(q, &probe);
    // Height fields are not skipped here: Bullet tests them, whether they are turned or not.
    dyn_->contactTest(&probe, cb);
    return cb.found;
}

RayHit World::sweep(const btConvexShape& shape, const Transform3& from, const Transform3& to, const Query& q,
                    const Box* clear) const {
    RayHit out;
    if (!finite(from.origin) || !finite(to.origin)) return out;
    const btTransform a = to_bt(from), b = to_bt(to);
    if ((b.getOrigin() - a.getOrigin()).fuzzyZero()) return out;
    UprightCapsule capsule;
    // For any other shape, or a turned capsule, no grid is asked and Bullet sweeps against the
    // height fields as well.
    const bool on_grid = upright_capsule(shape, a, b, capsule);
    SurfaceHit ground;
    Body* ground_body = nullptr;
    if (on_grid) {
        for (Body* body : parts_->grids) {
            if (!accepts(q, *body)) continue;
            const auto grid = grid_of(*body);
            // Each cast is limited by the nearest ground so far, so the last body that reports a
            // hit wins.
            if (grid && grid->cast_capsule(capsule, from.origin, to.origin - from.origin, ground))
                ground_body = body;
        }
    }
    // Only the origin is shortened to the ground; the rotation stays that of the target.
    btTransform end = b;
    end.setOrigin(a.getOrigin().lerp(b.getOrigin(), ground.fraction));
    // Without turning, the boxes at both ends hold all that the sweep passes.
    btVector3 lo, hi, end_lo, end_hi;
    shape.getAabb(a, lo, hi);
    shape.getAabb(end, end_lo, end_hi);
    lo.setMin(end_lo);
    hi.setMax(end_hi);
    // `clear` must be a box in which nothing but grids stands for this query, as only_grids_within
    // reports. When it holds the whole swept box, the search of Bullet's broadphase is skipped.
    const Box swept{to_glm(lo), to_glm(hi)};
    // The capsule's own search of the broadphase costs no more than a look for what is near.
    const bool others = !on_grid || !clear || !clear->contains(swept);
    if (others && !(end.getOrigin() - a.getOrigin()).fuzzyZero()) {
        if (on_grid) {
            btVector3 cast_lo, cast_hi;
            // The shape's box about its own origin widens the broadphase's ray, so that bodies
            // beside the centre line are found too.
            shape.getAabb(btTransform::getIdentity(), cast_lo, cast_hi);
            SweepGather gather(shape, capsule, a, end, swept, q, parts_->ray_stack);
            parts_->broadphase.rayTest(a.getOrigin(), end.getOrigin(), gather, cast_lo, cast_hi);
            if (gather.object)
                return hit_of(gather.position, gather.normal, gather.object, gather.shape,
                              gather.best * ground.fraction);
        } else {
            SweepCallback cb(a.getOrigin(), end.getOrigin(), q, false);
            // The general path: Bullet sweeps the shape itself and filters through SweepCallback,
            // grids included.
            dyn_->convexSweepTest(&shape, a, end, cb, 0.0f);
            if (cb.hasHit())
                return hit_of(cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_hitCollisionObject, cb.shape,
                              cb.m_closestHitFraction * ground.fraction);
        }
    }
    return ground_body ? grid_hit(ground, ground_body) : out;
}

Penetration World::penetration(const Body& body, float slop, const Query& q, const Box* clear) const {
    Penetration out;
    btCollisionObject* o = body.bullet_object();
    // A body without a Bullet object overlaps nothing.
    if (!o) return out;
    const btTransform& xf = o->getWorldTransform();
    // The grids answer for a body made only of upright capsules.
    bool on_grid = unrotated(xf.getBasis());
    for (std::size_t i = 0; i < body.shape_count() && on_grid; ++i) {
        const ShapeDesc& d = *body.shape(static_cast<int>(i));
        // Disabled shapes do not matter here. One enabled shape that is not an upright capsule
        // sends the whole body to Bullet, grids included.
        if (!body.shape_disabled(static_cast<int>(i)) &&
            (d.kind != ShapeKind::Capsule || !unrotated(to_bt(d.xf).getBasis())))
            on_grid = false;
    }
    if (on_grid) {
        for (Body* ground : parts_->grids) {
            if (!accepts(q, *ground)) continue;
            const auto grid = grid_of(*ground);
            if (!grid) continue;
            for (std::size_t i = 0; i < body.shape_count(); ++i) {
                if (body.shape_disabled(static_cast<int>(i))) continue;
                const ShapeDesc& d = *body.shape(static_cast<int>(i));
                // Half the length between the cap centres: height 1.8 and radius 0.3 give 0.9 -
                // 0.3 = 0.6. A height below twice the radius gives 0, which is a ball.
                const UprightCapsule capsule{std::max(0.0f, d.height * 0.5f - d.radius), d.radius};
                const glm::vec3 center = to_glm(xf * to_bt(d.xf.origin));
                glm::vec3 way(0.0f);
                const float depth = grid->capsule_overlap(capsule, center, slop, way);
                // Each capsule adds at most one push per grid; `way` starts at zero, so a capsule
                // without overlap adds nothing.
                out.push += way * depth;
                out.deepest = std::max(out.deepest, depth);
            }
        }
    }
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(xf, lo, hi);
    const Box box{to_glm(lo), to_glm(hi)};
    // `clear` says nothing about the ground, so it may end the query only when the grids have
    // already answered for it.
    if (on_grid && clear && clear->contains(box)) return out;
    // This look at boxes alone spares the shape tests when nothing stands near.
    if (!anything_near(box, &body, on_grid, q)) return out;
    if (convex_penetration(*o, box, slop, q, on_grid, parts_->broadphase, parts_->stack, parts_->child_stack, out))
        return out;
    // Reached when one of the shapes is not convex. `out` holds only the share of the grids by
    // now, and Bullet's is added to it.
    PenetrationCallback cb(o, slop, q, on_grid);
    dyn_->contactTest(o, cb);
    out.push += to_glm(cb.push);
    out.deepest = std::max(out.deepest, cb.deepest);
    return out;
}

bool World::only_grids_within(const Box& box, const Query& q) const {
    // No body is left out but those the query excludes. A turned height field counts as something
    // else here, since its grid cannot answer.
    return !anything_near(box, nullptr, true, q);
}

// Compares bounding boxes only, so true means that something may touch, while false rules out an
// overlap with any body the query accepts.
bool World::anything_near(const Box& box, const Body* self, bool skip_grids, const Query& q) const {
    struct Near : btDbvt::ICollide {
        Near(const Body* self, bool skip_grids, const Query& q,
             btAlignedObjectArray<const btDbvtNode*>& stack)
            : self_(self), skip_grids_(skip_grids), q_(q), stack_(stack) {}
        void Process(const btDbvtNode* leaf) override {
            // The walk goes on after a find, so later leaves return at once.
            if (found) return;
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (body_of(o) == self_ || !query_accepts(q_, proxy, skip_grids_)) return;
            const auto* compound = o->getCollisionShape()->isCompound()
                                       ? static_cast<const btCompoundShape*>(o->getCollisionShape())
                                       : nullptr;
            const btDbvt* tree = compound ? compound->getDynamicAabbTree() : nullptr;
            // Without a tree of children, the body's own box meeting the query box is enough to
            // count as near.
            if (!tree) {
                found = true;
                return;
            }
            // A block of trees spans far; only its children's boxes tell whether one is near.
            btVector3 local_lo, local_hi;
            btTransformAabb(box.Mins(), box.Maxs(), 0.0f, o->getWorldTransform().inverse(), local_lo,
                            local_hi);
            AnyLeaf child;
            tree->collideTVNoStackAlloc(tree->m_root, btDbvtVolume::FromMM(local_lo, local_hi), stack_,
                                        child);
            found = child.found;
        }
        const Body* self_;
        bool skip_grids_;
        const Query& q_;
        btAlignedObjectArray<const btDbvtNode*>& stack_;
        btDbvtVolume box;
        bool found = false;
    };
    // The children's walk gets its own stack because it runs inside the walk over the bodies,
    // which uses parts_->stack.
    Near near(self, skip_grids, q, parts_->child_stack);
    near.box = btDbvtVolume::FromMM(to_bt(box.lo), to_bt(box.hi));
    for (btDbvt& set : parts_->broadphase.m_sets) {
        set.collideTVNoStackAlloc(set.m_root, near.box, parts_->stack, near);
        if (near.found) return true;
    }
    return false;
}

void World::add(Body& body) {
    btCollisionObject* o = body.bullet_object();
    const auto layer = static_cast<int>(body.collision_layer());
    // All bits set, so that Bullet's own mask check passes and PairFilter can decide with the
    // bodies' real masks.
    const int mask = -1;
    // A rigid body has to go in through addRigidBody to be simulated and to get the world's
    // gravity; other objects only take part in collisions.
    if (auto* rb = btRigidBody::upcast(o))
        dyn_->addRigidBody(rb, layer, mask);
    else
        dyn_->addCollisionObject(o, layer, mask);
    if (body.grid_shape() >= 0) parts_->grids.push_back(&body);
    ++bodies_;
    // Counts changes among the bodies that do not move by themselves, so a character joining or
    // leaving does not alter it.
    if (!body.moves_by_itself()) ++layout_revision_;
}

void World::remove(Body& body) {
    btCollisionObject* o = body.bullet_object();
    if (auto* rb = btRigidBody::upcast(o))
        dyn_->removeRigidBody(rb);
    else
        dyn_->removeCollisionObject(o);
    // The list holds plain pointers that every ray and capsule query follows, so the body must
    // leave it before it is destroyed. For a body without a grid this does nothing.
    std::erase(parts_->grids, &body);
    --bodies_;
    if (!body.moves_by_itself()) ++layout_revision_;
}

}  // namespace zd::physics
