// The player's view: the angles each step (recoil, then the aim), the third-person camera each
// drawn frame, and the aim point the camera's ray finds.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "engine/physics/world.h"
#include "engine/render/camera3d.h"
#include "engine/render/render_list.h"
#include "game/actors/player.h"
#include "game/combat/weapon.h"
#include "game/core/fx.h"
#include "game/world/loot.h"
#include "game/world/match.h"

namespace zd::game {
namespace {

// The bus is tested first because it outranks whatever `phase` holds at that moment. GROUND only
// breaks out of the switch, so it shares the last return with a phase that has no case here.
ViewPhase view_phase(const Fighter& f) {
    if (f.on_bus) return ViewPhase::bus;
    switch (f.phase) {
        case Phase::DROP:
            return ViewPhase::drop;
        case Phase::GLIDE:
            return ViewPhase::glide;
        case Phase::GROUND:
            break;
    }
    return ViewPhase::ground;
}

// Where the subject is drawn now: blended between its last two fixed steps.
glm::vec3 drawn_position(const Fighter& f) {
    // Outside a tree there is no step count or fraction to blend with, so the plain position has
    // to do.
    const SceneTree* tree = f.tree();
    if (!tree) return f.global_position();
    RenderInputs in;
    in.physics_step = tree->physics_step_count();
    in.step_fraction = static_cast<float>(tree->physics_fraction());
    return drawn_transform(f, in).origin;
}

}  // namespace

void Player::update_camera_angles(double dt) {
    // Recoil goes first so that the aim copied below already holds this step's kick; copied
    // earlier, the intents would trail the view by a step.
    apply_recoil(dt);
    intents.aim_yaw = yaw;
    intents.aim_pitch = pitch;
}

void Player::apply_recoil(double dt) {
    // Weapons kick through add_recoil; the view takes the kick over a few steps.
    recoil_ += glm::vec2(bot_recoil.x * 0.012f, bot_recoil.y * 0.004f);
    // The kick now lives in `recoil_`; left standing, it would be added again next step.
    bot_recoil = glm::vec2(0.0f);
    // Only a share of the pending recoil moves the view, and the same amount leaves `recoil_`, so
    // a kick is never applied twice over. With a share of 0.4, a pending 0.10 rad turns the view
    // by 0.04 and leaves 0.06.
    const glm::vec2 step = recoil_ * smoothing(28.0, dt);
    pitch += step.x;
    yaw += step.y;
    recoil_ -= step;
    clamp_pitch();
}

glm::vec3 Player::aim_dir() const {
    const Camera3D* c = cam.get();
    if (!c || !c->is_inside_tree()) return Fighter::aim_dir();
    // The camera looks along its own -z, hence the negated third column of the basis.
    return safe_normalize(-c->global_transform().basis[2]);
}

void Player::scan_aim() {
    const Camera3D* c = cam.get();
    if (!c || !c->is_inside_tree() || !world()) return;
    const Transform3 t = c->global_transform();
    const glm::vec3 from = t.origin;
    const glm::vec3 to = from + safe_normalize(-t.basis[2]) * static_cast<float>(AIM_RAY);
    const physics::RayHit hit = ray(from, to, Fighter::MASK);
    // A miss still gives an aim point, the ray's far end 400 m out, so `has_aim_target` holds for
    // open sky too.
    intents.aim_target = hit ? hit.position : to;
    intents.has_aim_target = true;
}

void Player::update_camera(double dt) {
    Camera3D* c = cam.get();
    if (!c) return;
    const Fighter* spectated = spectate.get();
    // The view moves to the killer only while this player is dead and the killer lives; otherwise
    // it is back on this player.
    const Fighter& subject = !alive && spectated && spectated->alive ? *spectated : *this;

    const Weapon* w = current_weapon();
    const bool wants_aim =
        intents.in_aim && alive && !on_bus && phase == Phase::GROUND && w && !weapons_blocked();
    scoped = wants_aim && rec_bool(w->stats, "scope");
    // `scoped` switches at once, while the blend eases toward 0 or 1, so leaving the aim glides
    // back out.
    aim_blend_ += ((wants_aim ? 1.0f : 0.0f) - aim_blend_) * smoothing(12.0, dt);

    const ViewPhase view = view_phase(subject);
    const CameraRig rig = camera_rig(view, subject.power_mode);
    cam_dist = aimed_distance(rig.distance, aim_blend_, scoped);

    // A rider hangs inside the bus's cabin: the view turns about the bus's middle instead, at
    // its simulated position, where the bus is drawn.
    const glm::vec3 pivot =
        view == ViewPhase::bus
            ? subject.global_position() + glm::vec3(0.0f, Match::BUS_HANG, 0.0f)
            : drawn_position(subject) +
                  glm::vec3(0.0f, PIVOT_HEIGHT * subject.size_scale * subject.power_scale, 0.0f);
    const glm::mat3 rot = basis_from_euler({pitch, yaw, 0.0f});
    // In the camera's axes x is the shoulder, y the rise and +z the way back. Full aim takes 30%
    // off the shoulder: 0.62 m becomes 0.434 m.
    glm::vec3 pos = pivot + rot * glm::vec3(rig.shoulder * (1.0f - 0.3f * aim_blend_), CAMERA_RISE, cam_dist);
    if (physics::World* wld = world()) {
        std::array<physics::Body*, 1> self{this};
        // The ray starts at the pivot, not at the camera, so it meets the first wall between the
        // two.
        if (const physics::RayHit hit = wld->ray(pivot, pos, physics::Query{1u, self}))
            pos = pulled_in(pivot, hit.position);
    }

    const Fx* fx = Fx::ptr();
    double roll = 0.0, kick = 0.0;
    if (fx) {
        // Shake comes after the wall test and is turned by `rot`, so it moves along the view's own
        // axes. Roll enters only the final rotation and does not swing the camera round the pivot.
        pos += rot * fx->shake_offset();
        roll = fx->shake_roll();
        kick = fx->fov_kick();
    }
    c->set_global_transform(Transform3(basis_from_euler({pitch, yaw, static_cast<float>(roll)}), pos));
    const float want =
        target_fov(base_fov, aim_blend_, scoped, static_cast<float>(fov_extra), static_cast<float>(kick));
    c->fov += (want - c->fov) * smoothing(10.0, dt);

    // The loot's focus stays on this player's own position, even while the view follows the
    // killer.
    if (Match* m = Match::running(); m && m->loot) m->loot->focus_pos = global_position();
}

}  // namespace zd::game
