#pragma once
// The pose of a character body as plain numbers: the thirteen animated joints' Euler rotations
// (radians, Ry * Rx * Rz) and the hips' offset from their rest height, plus the inputs that the
// body's drivers write every step and the animator reads.
#include <array>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zd::game {

// Height of the hips joint above the body root at rest, metres.
inline constexpr float HIP_H = 0.84f;

// Pose channels in their fixed order; `Pos` is the hips' offset in metres.
enum class Ch { Hips, Torso, Head, ShL, ElL, ShR, ElR, HipL, KnL, HipR, KnR, AnL, AnR, Pos, Count };
inline constexpr int CH_COUNT = static_cast<int>(Ch::Count);

// Channel names; `an_l` and `an_r` drive the joints `ankle_l` and `ankle_r`.
inline constexpr std::array<std::string_view, CH_COUNT> JOINTS = {
    "hips", "torso", "head", "sh_l", "el_l", "sh_r", "el_r",
    "hip_l", "kn_l", "hip_r", "kn_r", "an_l", "an_r", "pos"};

// Every channel (0, 0, 0) is the rest pose: limbs hanging straight down, body upright.
struct Pose {
    std::array<glm::vec3, CH_COUNT> ch{};

    glm::vec3& operator[](Ch c) { return ch[static_cast<int>(c)]; }
    const glm::vec3& operator[](Ch c) const { return ch[static_cast<int>(c)]; }
};

// What the body's drivers write before each step. `mode` changes only through `set_mode`.
struct PoseInputs {
    float speed = 0.0f;               // horizontal speed, m/s
    glm::vec2 move_local{0.0f};       // x toward the body's right, y toward its front
    bool grounded = true;             // on the floor (gliding counts as grounded)
    float vy = 0.0f;                  // vertical speed, m/s, up positive
    bool sprint = false;
    std::string pose;                 // held item's pose name, "" when none
    float aim_pitch = 0.0f;           // radians, up positive
    bool aiming = false;
    std::string run_style = "run_default";
    float turn_rate = 0.0f;           // rad/s, positive turning left
    float fly_pitch = 0.0f;           // 0 upright hover .. 1 flat forward flight
    float fly_roll = 0.0f;            // radians
    float fly_tilt = 0.0f;            // -1 diving .. 1 climbing
    double mode_t = 0.0;              // seconds since the mode last changed

    const std::string& mode() const { return mode_; }
    // A different mode restarts `mode_t`; the same mode again changes nothing.
    void set_mode(const std::string& m) {
        if (m == mode_) return;
        mode_ = m;
        mode_t = 0.0;
    }

private:
    std::string mode_;
};

}  // namespace zd::game
