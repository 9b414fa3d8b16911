/*
 * Runs a gun on the holder's back that fires by itself. Damage taken by the holder adds up until
 * it is enough to pick a target; update() then takes the arm through raising, aiming, firing and
 * folding, with one timer that restarts at each change of state. The hit is worked out from the
 * holder's position, facing and height, while the arm, laser and tracers follow the drawn model,
 * so the gun also works when nothing is drawn. Target and model parts are weak references, checked
 * at each use.
 */
#include "game/combat/back_sniper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/core/vec_math.h"
#include "engine/physics/world.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/character_rig.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/damage.h"
#include "game/combat/gun_cycle.h"
#include "game/combat/model_build.h"
#include "game/combat/weapon_models.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

constexpr double SMOOTH_TIME = 0.5;  // s of the arm's swing up or down
constexpr double AIM_RATE = 14.0;
constexpr double FACE_HOLD = 0.2;  // s the body keeps turning to the target after each step
constexpr double KNOCK = 6.0;
constexpr float RECOIL_PUSH = 2.0f;
const glm::vec3 RECOIL_OFFSET{0.0f, 0.05f, 0.22f};
const Color LASER_COLOR(1.0f, 0.15f, 0.15f);
const Color SHOT_GLOW(1.0f, 0.8f, 0.4f);

// Takes seconds, not a fraction, and holds at 1 after SMOOTH_TIME: 0.125 s gives x = 0.25 and a
// result of about 0.16.
double smoothstep(double t) {
    const double x = std::clamp(t / SMOOTH_TIME, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Runs from 0 to 1 but rises to about 1.1 on the way, which makes the arm swing slightly past its
// aim and come back.
double ease_out_back(double x) {
    constexpr double c = 1.70158;
    const double y = x - 1.0;
    return 1.0 + y * y * ((c + 1.0) * y + c);
}

const glm::quat& folded() {
    static const glm::quat q = glm::quat_cast(basis_from_euler(BackSniper::FOLDED_ROT));
    return q;
}

glm::vec3 raised_point(const Fighter& f, float h) {
    return f.global_position() + glm::vec3(0.0f, h, 0.0f);
}

}  // namespace

void BackSniper::on_setup() {
    passive = true;
    pose.clear();
    cooldown_s_ = rec_num(stats, "cooldown", 20.0);
    trigger_ = rec_num(stats, "trigger", 8.0);
    range_ = rec_num(stats, "range", 260.0);
    dmg_ = rec_num(stats, "dmg", 70.0);
    color_ = Color::from_hex(rec_str(stats, "color", "#ffb02e"), Color::from_hex("#ffb02e"));
    Node3D* root = model();
    // Each part is searched for inside the one before, so a missing arm also leaves rifle and
    // muzzle null. That is logged and not fatal: the code that poses the arm checks for it.
    auto* arm = root ? dynamic_cast<Node3D*>(root->find_child("Arm", false)) : nullptr;
    auto* rifle = arm ? dynamic_cast<Node3D*>(arm->find_child("Rifle", false)) : nullptr;
    auto* muzzle = rifle ? dynamic_cast<Node3D*>(rifle->find_child("Muzzle", false)) : nullptr;
    if (!muzzle) logf("The back sniper's model {} lacks its arm, rifle or muzzle.", rec_str(stats, "model"));
    arm_ = arm;
    rifle_ = rifle;
    muzzle_ = muzzle;
    if (arm) {
        arm->set_position(REST_POS);
        arm->set_basis(glm::mat3_cast(folded()));
    }
    // The box is 1 m long on z so that show_laser() can stretch it to the beam's length through
    // its basis alone.
    auto laser = std::make_unique<MeshInstance3D>(Mesh::box({0.012f, 0.012f, 1.0f}),
                                                  WeaponModels::mat(LASER_COLOR, 0.0f, 0.3f, 4.0f));
    laser->set_name("Laser");
    laser->cast_shadow = false;
    laser->set_visible(false);
    laser->set_interpolated(false);
    laser_ = static_cast<MeshInstance3D*>(add_child(std::move(laser)));
}

MeshInstance3D* BackSniper::laser() const {
    return laser_.get();
}

// True when the arm exists and its tree is drawn. Otherwise the arm's transform is not kept up to
// date, and callers use shot_muzzle() or skip the posing.
bool BackSniper::posed() const {
    const Node3D* a = arm_.get();
    return a && a->is_inside_tree() && a->tree()->drawn();
}

// Rebuilds the muzzle from the holder's position, yaw and body height, without reading the arm.
// The raised mount point is scaled to the body, turned by the yaw and then extended toward the
// target by the reach of the muzzle.
glm::vec3 BackSniper::shot_muzzle(const glm::vec3& toward) const {
    if (!owner_f) return global_position();
    const float scale = owner_f->body_height() / Fighter::HEIGHT;
    const glm::vec3 local = (rest_position("back_mount") + RAISED_POS) * scale;
    const glm::mat3 turn = basis_from_euler({0.0f, owner_f->face_yaw, 0.0f});
    const glm::vec3 pivot = owner_f->global_position() + turn * local;
    const glm::vec3 along = toward - pivot;
    // A target right at the pivot gives no direction to normalise, so the pivot itself is
    // returned.
    return usable_dir(along) ? pivot + glm::normalize(along) * MUZZLE_REACH : pivot;
}

glm::vec3 BackSniper::arm_point() const {
    if (posed()) return arm_.get()->global_position();
    const Fighter* t = target.get();
    return shot_muzzle(t ? raised_point(*t, AIM_RAISE) : global_position());
}

void BackSniper::on_owner_damaged(double amount, Node* source) {
    // Damage is added up in every state, even during the cooldown, so the first hit after it may
    // be enough to deploy.
    pending_damage += amount;
    if (s != S::IDLE || cd > 0.0 || !owner_f || !owner_f->alive) return;
    // With the default trigger of 8, a single hit of 4 is enough, while hits of 3 need three in a
    // row (9). The sum is cleared below once a target is found; without one it is kept for the
    // next hit.
    if (amount < 0.5 * trigger_ && pending_damage < trigger_) return;
    Fighter* chosen = choose(source);
    if (!chosen) return;
    target = chosen;
    pending_damage = 0.0;
    deploy();
}

bool BackSniper::in_sight(const Fighter& f) const {
    const physics::RayHit hit =
        owner_f->ray(owner_f->eye_pos(), raised_point(f, AIM_RAISE), Damage::SHOT_MASK);
    // A ray that reaches the point without touching anything also counts as sight.
    return !hit || hit.body == &f;
}

Fighter* BackSniper::choose(Node* source) const {
    if (!owner_f) return nullptr;
    const glm::vec3 here = owner_f->global_position();
    auto* attacker = dynamic_cast<Fighter*>(source);
    // Whoever dealt the damage comes first, even if others are nearer, as long as that fighter is
    // alive, within range and visible. Failing that, the nearest visible fighter is taken.
    if (attacker && attacker != owner_f && attacker->alive &&
        glm::distance(here, attacker->global_position()) <= range_ && in_sight(*attacker))
        return attacker;
    Fighter* best = nullptr;
    double best_d = range_;
    for (Fighter* f : Damage::fighters()) {
        if (!f || f == owner_f || !f->alive) continue;
        const double d = glm::distance(here, f->global_position());
        // best_d starts at the range and shrinks with each find, so this one test covers both
        // range and nearest. It stands before the sight check to spare a ray for fighters too far
        // away.
        if (d >= best_d || !in_sight(*f)) continue;
        best = f;
        best_d = d;
    }
    return best;
}

void BackSniper::enter(S next) {
    s = next;
    state_t_ = 0.0;
}

void BackSniper::deploy() {
    enter(S::DEPLOY);
    sound_at_holder("deploy", 0.0);
    play_clip("brace", 2.2, {{"yaw", 0.5}});
    Fx* fx = Fx::ptr();
    if (!fx) return;
    if (for_local_player()) fx->show_banner("OVERWATCH", "Deploying!", color_);
    fx->burst(arm_point(), color_.times(2.0f), 8, 3.0, 0.14, 0.3);
}

// Puts the arm exactly at rest and forgets the target. The cooldown is left as it is.
void BackSniper::reset() {
    enter(S::IDLE);
    target.reset();
    hide_laser();
    if (Node3D* a = arm_.get()) {
        a->set_position(REST_POS);
        a->set_basis(glm::mat3_cast(folded()));
    }
    stop_clip("brace");
}

void BackSniper::update(double dt) {
    // Runs before the state is looked at, so the cooldown also falls while the arm is aiming or
    // folding.
    cd = std::max(0.0, cd - dt * rules().get(RuleKey::energy_regen));
    if (s == S::IDLE) {
        hide_laser();
        return;
    }
    if (!owner_f || !owner_f->alive) {
        reset();
        return;
    }
    state_t_ += dt;
    switch (s) {
        case S::DEPLOY: {
            const double u = smoothstep(state_t_);
            // The position eases in smoothly while the rotation overshoots. Posing is skipped when
            // nothing is drawn, but the state timer runs on, so the shot comes at the same time
            // either way.
            if (posed())
                pose_arm(glm::mix(REST_POS, RAISED_POS, static_cast<float>(u)),
                         glm::slerp(folded(), aim_rotation(), static_cast<float>(ease_out_back(u))));
            // The slack makes up for rounding in the summed steps, which could otherwise delay the
            // change by one step.
            if (state_t_ >= DEPLOY_TIME - TIME_EPS) {
                enter(S::AIM);
                sound_at_holder("scope", -2.0);
            }
            break;
        }
        case S::AIM:
            aim(dt);
            break;
        case S::FIRE:
            hide_laser();
            if (state_t_ >= FIRE_TIME - TIME_EPS) {
                enter(S::RETRACT);
                sound_at_holder("deploy", -4.0, 0.7);
            }
            break;
        case S::RETRACT: {
            const double u = smoothstep(state_t_);
            // Each step turns from the arm's present rotation, so folding starts from wherever
            // aiming left it, with a growing share until the rest pose is reached.
            if (Node3D* a = arm_.get(); a && posed())
                pose_arm(glm::mix(RAISED_POS, REST_POS, static_cast<float>(u)),
                         glm::slerp(glm::quat_cast(orthonormalized(a->transform().basis)), folded(),
                                    static_cast<float>(u)));
            if (state_t_ >= RETRACT_TIME - TIME_EPS) reset();
            break;
        }
        case S::IDLE:
            break;
    }
}

void BackSniper::aim(double dt) {
    Fighter* t = target.get();
    // A lost target is replaced by the nearest visible fighter without restarting the timer, so
    // the new one gets just the aiming time that is left. With nobody to aim at, the arm folds and
    // no cooldown starts.
    if (!t || !t->alive) {
        t = choose(nullptr);
        target = t;
        if (!t) {
            hide_laser();
            enter(S::RETRACT);
            return;
        }
    }
    if (Node3D* a = arm_.get(); a && posed()) {
        const glm::quat now = glm::quat_cast(orthonormalized(a->transform().basis));
        // The arm closes about 21 % of the remaining angle in a step of 1/60 s, so it trails a
        // moving target a little.
        pose_arm(RAISED_POS,
                 glm::slerp(now, aim_rotation(), static_cast<float>(1.0 - std::exp(-AIM_RATE * dt))));
    }
    const glm::vec3 off = t->global_position() - owner_f->global_position();
    // Renewed on each aiming step, so the body turns freely again 0.2 s after the last one.
    owner_f->face_override_t = FACE_HOLD;
    // Yaw 0 looks along -z, hence both signs: a target at (0, 0, -5) gives 0 and one at (-5, 0, 0)
    // gives a quarter turn.
    owner_f->face_override_yaw = std::atan2(-off.x, -off.z);
    show_laser();
    if (state_t_ >= AIM_TIME - TIME_EPS) fire();
}

glm::quat BackSniper::aim_rotation() const {
    const Node3D* a = arm_.get();
    const Fighter* t = target.get();
    if (!a || !t) return glm::quat(1, 0, 0, 0);
    const glm::vec3 dir = raised_point(*t, AIM_RAISE) - a->global_position();
    if (!usable_dir(dir)) return glm::quat(1, 0, 0, 0);
    const LookFrame f = look_frame(glm::normalize(dir));
    // The rifle points along its own -z, so the z column is the reversed forward.
    const glm::quat look = glm::quat_cast(glm::mat3(f.right, f.up, -f.forward));
    const Node3D* parent = a->parent_3d();
    const glm::quat parent_rot =
        parent ? glm::quat_cast(orthonormalized(parent->global_transform().basis)) : glm::quat(1, 0, 0, 0);
    // The look rotation is in world space but the arm's basis is relative to its parent, so the
    // parent's rotation is taken out first.
    return glm::normalize(glm::inverse(parent_rot) * look);
}

void BackSniper::pose_arm(const glm::vec3& pos, const glm::quat& rot) const {
    Node3D* a = arm_.get();
    if (!a) return;
    a->set_position(pos);
    a->set_basis(glm::mat3_cast(glm::normalize(rot)));
}

void BackSniper::show_laser() {
    const Fighter* t = target.get();
    MeshInstance3D* laser = laser_.get();
    if (!t || !laser || !posed()) return;
    const glm::vec3 from = muzzle_pos(), to = raised_point(*t, AIM_RAISE);
    const glm::vec3 beam = to - from;
    if (!usable_dir(beam)) return;
    const LookFrame f = look_frame(glm::normalize(beam));
    // Only the z column carries the beam's length, so the box grows along the beam and keeps its
    // thickness. It is centred, so its position is the midpoint between muzzle and target.
    laser->set_global_transform(
        Transform3(glm::mat3(f.right, f.up, -f.forward * glm::length(beam)), (from + to) * 0.5f));
    laser->set_visible(true);
    Fx* fx = Fx::ptr();
    if (!fx) return;
    if (for_local_player() && tree()->frame_count() % 6 == 0) fx->flash(Color(1.0f, 0.2f, 0.2f), 0.05, 0.1);
    fx->burst(from, Color(1.0f, 0.3f, 0.3f).times(2.0f), 1, 0.5, 0.1, 0.1, 0.0);
}

void BackSniper::hide_laser() const {
    if (MeshInstance3D* laser = laser_.get(); laser && laser->visible()) laser->set_visible(false);
}

void BackSniper::fire() {
    Fighter* t = target.get();
    const glm::vec3 aim_point = t ? raised_point(*t, SHOT_RAISE) : glm::vec3(0.0f);
    // The muzzle is placed by looking at the AIM_RAISE height, while the shot itself goes to the
    // SHOT_RAISE height; the two rays need not be parallel.
    const glm::vec3 origin = t ? shot_muzzle(raised_point(*t, AIM_RAISE)) : glm::vec3(0.0f);
    if (owner_f && t && (!finite_point(origin) || !usable_dir(aim_point - origin))) {
        // No ray can take this shot: fold as for a lost target, without a shot or a cooldown.
        hide_laser();
        enter(S::RETRACT);
        return;
    }
    enter(S::FIRE);
    // The cooldown starts with the shot, whether or not it hits: 20 s under a multiplier of 0.5 is
    // 10 s.
    cd = cooldown_s_ * rules().get(RuleKey::cd_mult);
    if (!owner_f || !t) return;
    const glm::vec3 dir = glm::normalize(aim_point - origin);
    const glm::vec3 end = origin + dir * static_cast<float>(SHOT_LENGTH);
    const physics::RayHit hit = owner_f->ray(origin, end, Damage::SHOT_MASK);
    Fx* fx = Fx::ptr();
    if (hit) {
        HitOptions opt;
        opt.dir = dir;
        opt.knock = KNOCK;
        Damage::hit_collider(hit.body, hit.shape, dmg(dmg_), owner_f, hit.position, hit.normal, opt);
        if (fx) fx->sparks(hit.position, hit.normal);
    }
    // The hit is already decided from the computed origin. The drawn muzzle just moves the start
    // of the tracers, flash and sound to where the player sees the rifle.
    const glm::vec3 from = posed() ? muzzle_pos() : origin;
    const glm::vec3 to = hit ? hit.position : end;
    if (fx) {
        fx->tracer(from, to, Color(1.0f, 0.85f, 0.4f).times(2.0f), 0.09, 0.3);
        fx->tracer(from, to, Color(1, 1, 1, 1).times(2.0f), 0.03, 0.15);
        fx->burst(from, SHOT_GLOW.times(2.0f), 10, 4.0, 0.2, 0.15, 0.0, 30.0, dir);
        fx->light_flash(from, SHOT_GLOW, 3.0, 8.0, 0.1);
    }
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("shoot_sniper", from, 2.0);
    if (posed()) {
        // The tween belongs to this weapon and may outlast the arm, so it holds a weak reference
        // and checks it at each call.
        Weak<Node3D> arm = arm_;
        Tween* recoil = Tween::create(this);
        const auto place = [arm](double k) {
            if (Node3D* a = arm.get()) a->set_position(RAISED_POS + RECOIL_OFFSET * static_cast<float>(k));
        };
        // The arm kicks back in 0.05 s and returns over 0.25 s, ending exactly at the raised
        // position.
        recoil->value(place, 0.0, 1.0, 0.05).value(place, 1.0, 0.0, 0.25, Trans::Quad, Ease::Out);
    }
    play_clip("flinch", 0.35, {{"side", 0.4}});
    // Flattened so that a shot up or down pushes the holder back along the ground and does not
    // lift or press him.
    owner_f->apply_knockback(-flat(dir) * RECOIL_PUSH);
    if (for_local_player() && fx) {
        fx->shake(0.4);
        fx->rumble(0.4, 0.9, 0.2);
        fx->kick_fov(-6.0);
    }
    fired.emit();
}

Record BackSniper::hud_info() const {
    // The floor avoids a division by zero when the cooldown or its multiplier is 0. With 5 s left
    // of 20 the bar shows 0.25.
    const double total = std::max(cooldown_s_ * rules().get(RuleKey::cd_mult), 0.01);
    return {{"name", display_name},
            {"rarity", rarity},
            {"ammo", -1},
            {"reserve", -1},
            {"gadget", true},
            {"cooldown", std::clamp(cd / total, 0.0, 1.0)},
            {"state", state_name()},
            {"ready", cd <= 0.0 && s == S::IDLE}};
}

Record BackSniper::net_extra() const {
    return {{"cd", cd}, {"s", static_cast<int>(s)}};
}

void BackSniper::set_net_extra(const Record& x) {
    cd = std::max(0.0, rec_num(x, "cd", 0.0));
    const std::int64_t i = rec_int(x, "s", 0);
    // The number is checked before the cast because states also index STATE_NAMES. A bad one folds
    // the arm, though the cooldown received with it has already been taken.
    if (i < 0 || i >= static_cast<std::int64_t>(STATE_NAMES.size())) {
        logf("Ignored back sniper state {} from the network.", i);
        reset();
        return;
    }
    const S next = static_cast<S>(i);
    // Going idle passes through reset() so that the laser, arm pose, target and brace clip are
    // cleared as well.
    if (next == S::IDLE && s != S::IDLE) reset();
    s = next;
}

}  // namespace zd::game
