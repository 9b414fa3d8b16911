/*
 * Flies one shot from launch to its end. launch() checks the input, fills the fields and adds the
 * node to the scene, which then owns it; after that physics_process() ages, steers and moves it
 * along a ray until something is struck or its life runs out. A strike goes through impact(),
 * which explodes, deals a direct hit or leaves an arrow stuck, and the other endings go straight
 * to finish(). The stuck_ and done_ flags stop further movement, and the weak handles let the shot
 * outlive its fighter and its target.
 */
#include "game/combat/projectile.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/physics/world.h"
#include "engine/render/particles3d.h"
#include "engine/ui/control.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/model_build.h"
#include "game/combat/weapon_models.h"
#include "game/core/fx.h"
#include "game/core/game.h"

namespace zd::game {
namespace {

constexpr double BLAST_KNOCK = 16.0;
constexpr double STUCK_LIFE = 4.0;  // s an arrow stays where it stuck
constexpr double TRAIL_LINGER = 0.6;

// `v` turned toward `to` (both unit) by at most `angle` radians.
glm::vec3 turn_toward(const glm::vec3& v, const glm::vec3& to, double angle) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const double between = std::acos(std::clamp(static_cast<double>(glm::dot(v, to)), -1.0, 1.0));
    if (between <= 0.001) return v;
    glm::vec3 axis = glm::cross(v, to);
    // Exactly opposite vectors have no single axis to turn about, so the direction stays as it is.
    if (glm::length(axis) < 1e-4f) return v;
    axis = glm::normalize(axis);
    // Limited by the angle left, so the turn never overshoots. At 3 rad/s and 60 steps a second
    // this is 0.05 rad a step.
    const float a = static_cast<float>(std::min(angle, between));
    // Rodrigues: v is perpendicular to the axis.
    return glm::normalize(v * std::cos(a) + glm::cross(axis, v) * std::sin(a));
}

}  // namespace

Projectile::Projectile() : Node3D("Projectile") {}

Projectile::~Projectile() = default;

Projectile* Projectile::launch(Fighter* f, const glm::vec3& start, const glm::vec3& dir, ProjectileKind kind,
                               double damage, double speed, const Color& color, const LaunchOptions& opt) {
    // Bad numbers are refused before anything is built, so callers must be ready for null.
    if (!finite_point(start) || !usable_dir(dir) || !std::isfinite(speed) || !std::isfinite(damage))
        return nullptr;
    Node* parent = f ? f->parent() : nullptr;
    if (!parent && Game::ptr()) parent = Game::get().host;
    if (!parent) return nullptr;
    auto p = std::make_unique<Projectile>();
    p->owner_f = f;
    p->kind = kind;
    p->damage = damage;
    p->color = color;
    const Game* game = Game::ptr();
    // The game rule scales the stored speed too, because home() later rebuilds the velocity from
    // it.
    p->speed = speed * (game ? game->rule(RuleKey::proj_speed) : 1.0);
    p->vel = glm::normalize(dir) * static_cast<float>(p->speed);
    p->opt = opt;
    p->set_position(start);
    // Added last: entering the tree reads velocity, kind, color and options, so they must be set
    // by now. The returned pointer does not own the projectile.
    return static_cast<Projectile*>(parent->add_child(std::move(p)));
}

void Projectile::enter_tree() {
    face_velocity();
    if (tree()->drawn()) build_visual();
}

// The long shapes are tipped a quarter turn about x to lie along z, with the nose at -z.
// face_velocity() points -z along the flight, so a new shape must follow the same layout.
void Projectile::build_visual() {
    const auto glow = WeaponModels::mat(color, 0.1f, 0.2f, 3.0f);
    switch (kind) {
        case ProjectileKind::rocket:
            add_child(make_shape(cylinder(0.09f, 0.09f, 0.6f).turned({-1.5708f, 0, 0}),
                                 WeaponModels::mat(Color::from_hex("#d8dce6"), 0.5f, 0.4f)));
            add_child(make_shape(cone(0.09f, 0.22f).turned({-1.5708f, 0, 0}).at({0, 0, -0.4f}),
                                 WeaponModels::mat(color, 0.3f, 0.4f, 1.0f)));
            add_child(make_shape(sphere(0.12f).scaled({1, 1.25f, 1}).at({0, 0, 0.35f}),
                                 WeaponModels::mat(Color(1.0f, 0.6f, 0.2f), 0.0f, 0.3f, 4.0f)));
            break;
        case ProjectileKind::arrow:
            add_child(make_shape(cylinder(0.012f, 0.012f, 0.9f).turned({-1.5708f, 0, 0}),
                                 WeaponModels::mat(Color::from_hex("#8a5a2b"), 0.0f, 0.7f)));
            add_child(make_shape(cone(0.03f, 0.12f).turned({-1.5708f, 0, 0}).at({0, 0, -0.5f}),
                                 WeaponModels::mat(Color::from_hex("#cfd6e6"), 0.8f, 0.3f)));
            break;
        case ProjectileKind::dart:
            add_child(make_shape(cone(0.06f, 0.5f).turned({-1.5708f, 0, 0}), glow));
            break;
        case ProjectileKind::bolt:
            add_child(make_shape(sphere(static_cast<float>(opt.size), 10, 6), glow));
            break;
    }
    if (Fx* fx = Fx::ptr()) {
        std::unique_ptr<Particles3D> trail =
            fx->make_emitter(color.times(1.6f), 70.0, 0.32, 1.6 * opt.size, 0.05, 0.0);
        // The trail is owned as a child. The weak handle lets later code find it, and stays empty
        // when there is no Fx.
        trail_ = static_cast<Particles3D*>(add_child(std::move(trail)));
    }
}

void Projectile::physics_process(double dt) {
    if (done_ || stuck_) return;
    age_ += dt;
    if (age_ >= opt.life) {
        if (opt.splash > 0.0) blast(global_position());
        finish();
        return;
    }
    // Homing sets the velocity back to the full speed, and this step's gravity is added
    // afterwards.
    home(dt);
    vel.y -= static_cast<float>(opt.gravity * dt);
    const glm::vec3 from = global_position();
    // The whole path of the step is tested, not just its end. At 40 m/s and 60 steps a second that
    // is 0.67 m, enough to jump over a thin wall.
    const glm::vec3 to = from + vel * static_cast<float>(dt);
    // A broken position ends the shot quietly, without a blast, before it can reach the ray or the
    // transform.
    if (!finite_point(to)) {
        finish();
        return;
    }
    physics::RayHit h;
    Fighter* owner = owner_f.get();
    if (owner)
        h = owner->ray(from, to, Damage::SHOT_MASK);
    else if (tree())
        h = physics::World::of(*tree()).ray(from, to, physics::Query{Damage::SHOT_MASK});
    if (!h) {
        set_global_position(to);
        face_velocity();
        return;
    }
    // Moved to the contact point first, so a stuck arrow and the end of the trail sit on the
    // surface.
    set_global_position(h.position);
    impact(h);
}

void Projectile::home(double dt) {
    Node3D* target = opt.target.get();
    if (!target || opt.turn_rate <= 0.0 || !usable_dir(vel)) return;
    const glm::vec3 pos = global_position();
    // Aims 1 m above the target's own position.
    glm::vec3 wanted = target->global_position() + glm::vec3(0, 1, 0) - pos;
    if (!usable_dir(wanted)) return;
    wanted = glm::normalize(wanted);
    const glm::vec3 cur = glm::normalize(vel);
    if (opt.avoid && tree()) {
        physics::Query q;
        q.mask = Damage::WORLD_MASK;
        const physics::RayHit probe = physics::World::of(*tree()).ray(pos, pos + cur * 4.0f, q);
        if (probe) {
            // Pushes the wish away from the surface and a little upward. Flying straight at a
            // wall, (0, 0, -1) plus 1.6 of the normal (0, 0, 1) plus 0.6 up gives (0, 0.6, 0.6), a
            // climb back at 45 degrees.
            const glm::vec3 steer = wanted + probe.normal * 1.6f + glm::vec3(0, 0.6f, 0);
            if (usable_dir(steer)) wanted = glm::normalize(steer);
        }
    }
    vel = turn_toward(cur, wanted, opt.turn_rate * dt) * static_cast<float>(speed);
}

void Projectile::face_velocity() {
    // A nearly still shot has no clear heading, so it keeps the one it had.
    if (glm::length(vel) <= 0.1f || !usable_dir(vel)) return;
    const LookFrame f = look_frame(glm::normalize(vel));
    Transform3 t = global_transform();
    t.basis = glm::mat3(f.right, f.up, -f.forward);
    set_global_transform(t);
}

void Projectile::blast(const glm::vec3& at) {
    if (Fx* fx = Fx::ptr()) fx->explosion(at, opt.splash, color);
    if (tree())
        Damage::explode(*tree(), at, opt.splash, damage, owner_f.get(), BLAST_KNOCK, true,
                        opt.prop_mult > 0.0 ? opt.prop_mult : 3.0);
}

// With a splash radius the blast does all the damage: no direct hit is dealt and the hit signal
// stays silent.
void Projectile::impact(const physics::RayHit& h) {
    if (opt.splash > 0.0) {
        blast(h.position);
        finish();
        return;
    }
    HitOptions ho;
    ho.dir = usable_dir(vel) ? glm::normalize(vel) : glm::vec3(0.0f);
    ho.prop_mult = opt.prop_mult;
    const HitInfo info =
        Damage::hit_collider(h.body, h.shape, damage, owner_f.get(), h.position, h.normal, ho);
    hit.emit(h.body, info);
    if (Fx* fx = Fx::ptr()) {
        fx->sparks(h.position, h.normal, color);
        if (info.type == HitType::fighter)
            fx->burst(h.position, Color(1.0f, 0.3f, 0.3f), 5, 3.0, 0.12, 0.25, -5.0, 60.0, h.normal);
    }
    // An arrow sticks in the world alone; one that strikes a fighter or anything else goes at
    // once. It skips finish(), so its trail just stops emitting and stays its child until both are
    // freed.
    if (kind == ProjectileKind::arrow && info.type == HitType::world) {
        stuck_ = true;
        vel = glm::vec3(0.0f);
        if (Particles3D* trail = trail_.get()) trail->emitting = false;
        tree()->after(this, STUCK_LIFE, [this] { queue_free(); });
        return;
    }
    finish();
}

// Ends the shot once, however often it is called. The trail is moved out to the Fx root so that
// particles already in the air can fade instead of vanishing with the projectile.
void Projectile::finish() {
    if (done_) return;
    done_ = true;
    Particles3D* trail = trail_.get();
    Fx* fx = Fx::ptr();
    if (trail && fx && fx->root()) {
        // Saved before the move and set again after it, so the trail keeps its place under the new
        // parent.
        const Transform3 at = trail->global_transform();
        trail->reparent(fx->root());
        trail->set_global_transform(at);
        trail->emitting = false;
        Weak<Particles3D> handle = trail;
        // The timer is tied to fx, since the projectile will be gone by then, and the weak handle
        // covers a trail freed earlier.
        tree()->after(fx, TRAIL_LINGER, [handle] {
            if (Particles3D* t = handle.get()) t->queue_free();
        });
    }
    queue_free();
}

}  // namespace zd::game
