// Aim assist for gamepad and touch: the hostile fighter nearest the crosshair within a cone and
// in plain sight, the slow-down of the look near it and the pull toward it while fire or aim is
// held. Keyboard and mouse get none of it.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/vec_math.h"
#include "engine/physics/world.h"
#include "engine/render/camera3d.h"
#include "game/actors/player.h"
#include "game/combat/damage.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/core/game.h"
#include "game/core/save.h"

namespace zd::game {
namespace {

constexpr float DEG = 3.14159265f / 180.0f;
constexpr float MIN_REACH = 1.5f;  // m; nearer than this nobody needs help

}  // namespace

glm::vec3 Player::chest_of(const Fighter& f) {
    return f.global_position() + glm::vec3(0.0f, 0.6f * f.body_height(), 0.0f);
}

float Player::assist_now() const {
    const Game* g = Game::ptr();
    if (!g) return 0.0f;
    const Record v = Save::ptr() ? Save::get().setting("aim_assist") : Record();
    return assist_strength(g->last_device, v.is_number() ? v.get<double>() : 0.5);
}

float Player::assist_slow() const {
    return assist_slowdown(assist_now(), assist_target.get() != nullptr, assist_angle);
}

float Player::assist_reach() const {
    const Weapon* w = current_weapon();
    if (!w) return 70.0f;
    if (dynamic_cast<const PickaxeWeapon*>(w) || w->item_id == "core_strength") return 6.0f;
    if (dynamic_cast<const GunWeapon*>(w))
        return static_cast<float>(std::clamp(rec_num(w->stats, "range", 70.0), 25.0, 120.0));
    return 70.0f;
}

void Player::find_assist_target() {
    assist_target.reset();
    assist_angle = ASSIST_NONE;
    const float strength = assist_now();
    const Camera3D* c = cam.get();
    if (strength <= 0.0f || !c || !c->is_inside_tree() || phase != Phase::GROUND || !world()) return;
    const Transform3 view = c->global_transform();
    const glm::vec3 eye = view.origin;
    const glm::vec3 forward = safe_normalize(-view.basis[2]);
    const float reach = assist_reach();
    const float cone = assist_cone_deg(strength) * DEG;
    std::array<physics::Body*, 1> self{this};
    for (Fighter* f : Damage::fighters()) {
        if (!f || f == this || !f->alive || f->on_bus || !is_hostile_to(*f)) continue;
        const glm::vec3 chest = chest_of(*f);
        const glm::vec3 to = chest - eye;
        const float dist = glm::length(to);
        if (dist > reach || dist < MIN_REACH) continue;
        const float angle = std::acos(std::clamp(glm::dot(forward, to / dist), -1.0f, 1.0f));
        if (!(angle < cone) || !(angle < assist_angle)) continue;
        // Only what the camera can see: a wall or another fighter in the way hides it.
        const physics::RayHit hit = world()->ray(eye, chest, physics::Query{Fighter::MASK, self});
        if (hit && hit.body != f) continue;
        assist_target = f;
        assist_angle = angle;
    }
}

void Player::apply_aim_magnet(double dt) {
    const float strength = assist_now();
    const Fighter* target = assist_target.get();
    const Camera3D* c = cam.get();
    if (strength <= 0.0f || !target || !target->alive || !c || !(intents.in_fire || intents.in_aim)) return;
    const glm::vec3 d = safe_normalize(chest_of(*target) - c->global_position());
    if (d == glm::vec3(0.0f)) return;
    const float want_yaw = std::atan2(-d.x, -d.z);
    const float want_pitch = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float k = smoothing(strength * 5.0, dt) * 0.5f;
    yaw += wrap_angle(want_yaw - yaw) * k;
    pitch += (want_pitch - pitch) * k;
    clamp_pitch();
}

}  // namespace zd::game
