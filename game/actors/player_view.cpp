/*
 * Turns the player's state into view numbers by pure functions: each result depends on its
 * arguments alone, so nothing has to be called in order. The camera's rig, distance, wall pull-in
 * and field of view serve the drawn frame, while the assist and look functions scale and produce
 * turns.
 */
#include "game/actors/player_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zd::game {

// The phase outranks the power mode, which therefore counts only on the ground. An unknown or
// empty mode gets the rig's defaults.
CameraRig camera_rig(ViewPhase phase, std::string_view power_mode) {
    if (phase == ViewPhase::bus) return {34.0f, 0.0f};
    if (phase == ViewPhase::drop) return {8.5f, 0.0f};
    if (phase == ViewPhase::glide) return {6.0f, 0.62f};
    if (power_mode == "fly" || power_mode == "speed") return {6.0f, 0.35f};
    if (power_mode == "strength" || power_mode == "charge_strength") return {6.4f, 0.62f};
    if (power_mode == "car") return {8.5f, 0.62f};
    return {};
}

float aimed_distance(float distance, float aim, bool scoped) {
    if (scoped) return 0.4f;
    // Aiming blends toward 2.2 m: from 4.4 m, half aimed gives 3.3 m.
    return distance + (2.2f - distance) * aim;
}

glm::vec3 pulled_in(const glm::vec3& pivot, const glm::vec3& hit) {
    const glm::vec3 d = hit - pivot;
    const float len = glm::length(d);
    // Written as a negation so that a NaN length also ends at the pivot; it keeps a zero length
    // out of the division below. A wall 2 m away puts the camera at 1.75 m.
    if (!(len > WALL_GAP)) return pivot;
    return pivot + d * ((len - WALL_GAP) / len);
}

float target_fov(float base_fov, float aim, bool scoped, float extra, float kick) {
    if (scoped) return 22.0f;
    return base_fov - 16.0f * aim + extra + kick;
}

float assist_strength(std::string_view last_device, double setting) {
    if (last_device == "kb" || !std::isfinite(setting)) return 0.0f;
    return static_cast<float>(std::clamp(setting, 0.0, 1.0));
}

float assist_slowdown(float strength, bool has_target, float angle) {
    constexpr float NEAR = 6.0f * 3.14159265f / 180.0f;
    if (strength <= 0.0f || !has_target || !(angle < NEAR)) return 1.0f;
    // Full strength halves the look speed; 0.5 leaves 0.75 of it.
    return 1.0f - 0.5f * strength;
}

glm::vec2 pad_look_turn(glm::vec2 stick, double dt, float sens, bool invert_y) {
    const float len = glm::length(stick);
    if (!(len > 0.05f)) return glm::vec2(0.0f);
    // The curve bends the length and keeps the direction. Half travel turns at about a third of
    // full speed, and travel past 1 counts as 1.
    const glm::vec2 curved = stick / len * std::pow(std::min(len, 1.0f), 1.6f);
    const float t = static_cast<float>(dt) * sens;
    return {-curved.x * 3.0f * t, -curved.y * 2.0f * t * (invert_y ? -1.0f : 1.0f)};
}

glm::vec2 touch_look_turn(glm::vec2 pixels, float sens, bool invert_y) {
    // No dt here: a drag is already a distance, so 100 pixels at `sens` 1 turn 0.42 rad however
    // long they took.
    const float ts = 0.0042f * sens;
    return {-pixels.x * ts, -pixels.y * ts * (invert_y ? -1.0f : 1.0f)};
}

}  // namespace zd::game
