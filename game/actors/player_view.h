#pragma once
// The local player's view as plain numbers: where the camera sits for each state, how far it
// pulls in before a wall, its field of view, how the sticks, touch drags and the mouse turn it,
// and how strongly aim assist helps. The controller (player.h) applies them; tests read them.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace zd::game {

inline constexpr float PITCH_LIMIT = 1.3f;    // radians either way
inline constexpr float ASSIST_NONE = 99.0f;   // assist_angle without a target
inline constexpr float PIVOT_HEIGHT = 1.55f;  // m above the feet, × the subject's scales
inline constexpr float CAMERA_RISE = 0.25f;   // m the camera sits above the pivot's line
inline constexpr float WALL_GAP = 0.25f;      // m the camera keeps in front of a wall

// Distance behind the pivot and shoulder offset to the right, before aiming blends them.
struct CameraRig {
    float distance = 4.4f;
    float shoulder = 0.62f;
};
// On the bus the camera orbits the bus itself, far enough out to show all of it.
enum class ViewPhase { ground, drop, glide, bus };
CameraRig camera_rig(ViewPhase phase, std::string_view power_mode);
// The rig's distance once aiming has blended `aim` (0..1) of the way in; scoped it is fixed.
float aimed_distance(float distance, float aim, bool scoped);

// Where the camera goes when the way from the pivot to where it wants to be meets a wall at
// `hit`: WALL_GAP back toward the pivot, but never behind it.
glm::vec3 pulled_in(const glm::vec3& pivot, const glm::vec3& hit);

// The field of view the camera eases toward, degrees.
float target_fov(float base_fov, float aim, bool scoped, float extra, float kick);

// Aim-assist strength 0..1: none on keyboard and mouse, else the setting.
float assist_strength(std::string_view last_device, double setting);
// Half-angle of the assist cone, degrees.
inline float assist_cone_deg(float strength) {
    return 4.0f + strength * 8.0f;
}
// The factor on look speed while the assist holds a target close to the crosshair.
float assist_slowdown(float strength, bool has_target, float angle);

// Look turns (yaw, pitch) in radians, the way yaw and pitch grow (left, up).
// A stick (x right, y down) held for dt: curved, 3 rad/s of yaw and 2 of pitch at full travel.
glm::vec2 pad_look_turn(glm::vec2 stick, double dt, float sens, bool invert_y);
// A touch drag of `pixels` (x right, y down).
glm::vec2 touch_look_turn(glm::vec2 pixels, float sens, bool invert_y);
// The mouse factor for the way the player aims: slower through a scope and down the sights.
inline float mouse_look_factor(bool scoped, bool aiming) {
    return scoped ? 0.55f : aiming ? 0.8f : 1.0f;
}

// Whether "fire" may reach the weapon (and the builder): the mouse is captured, or the player
// is not on keyboard and mouse, or the mouse cannot be captured at all.
inline bool fire_gate(bool mouse_captured, std::string_view last_device, bool lock_blocked) {
    return mouse_captured || last_device != "kb" || lock_blocked;
}

}  // namespace zd::game
