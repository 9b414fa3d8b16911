// Base layers: locomotion with its run styles, the air pose, flight, the speed run, the strength
// stance, skydive, glide, death and the three power charge-ups.
#include <cmath>

#include "game/actors/char_anim_layers.h"
#include "game/actors/char_anim_math.h"

namespace zd::game::anim {

using namespace anim_math;
using V = glm::vec3;

// Splits vertical speed into a rising and a falling share, of which at least one is zero. At vy -4
// the falling share is 0.5, which spreads each arm sideways by 0.35 + 0.4 = 0.75; at vy 0 the legs
// hang almost straight.
void air_pose(Pose& p, const PoseInputs& in) {
    const float rising = clampf(in.vy / 8.0f, -1.0f, 1.0f);
    const float up = std::max(rising, 0.0f), down = std::max(-rising, 0.0f);
    p[Ch::HipL] = V(0.65f * up + 0.15f * down, 0, -0.08f - 0.15f * down);
    p[Ch::HipR] = V(-0.25f * up + 0.05f * down, 0, 0.08f + 0.15f * down);
    p[Ch::KnL] = V(-1.1f * up - 0.15f * down, 0, 0);
    p[Ch::KnR] = V(-0.5f * up - 0.1f * down, 0, 0);
    p[Ch::AnL] = V(0.3f, 0, 0);
    p[Ch::AnR] = V(-0.2f, 0, 0);
    p[Ch::ShL] = V(0.5f * up + 0.3f * down, 0, -0.35f - 0.8f * down);
    p[Ch::ShR] = V(0.5f * up + 0.3f * down, 0, 0.35f + 0.8f * down);
    p[Ch::ElL] = p[Ch::ElR] = V(0.5f, 0, 0);
    p[Ch::Torso] = V(-0.05f * up + 0.05f * down, 0, 0);
    p[Ch::Head] = V(0.1f * down, 0, 0);
}

namespace {

// The caller passes the breathing value b, which stays within 0.02 either way. The head turns back
// 0.6 of it so that it stays steadier than the chest, and the different sine speeds keep the parts
// from moving in lockstep.
void idle(Pose& p, float t, float b) {
    p[Ch::Torso] = V(b, 0.03f * std::sin(0.7f * t), 0);
    p[Ch::Head] = V(-0.6f * b, 0.15f * std::sin(0.5f * t), 0);
    p[Ch::ShL] = V(0.04f * std::sin(1.9f * t), 0, -0.12f);
    p[Ch::ShR] = V(-0.04f * std::sin(1.9f * t), 0, 0.12f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.12f, 0, 0);
    p[Ch::HipL] = V(0, 0, -0.02f);
    p[Ch::HipR] = V(0, 0, 0.02f);
    p[Ch::Pos] = V(0.008f * std::sin(0.7f * t), 0.7f * b, 0);
}

}  // namespace

void locomotion(Pose& p, Step& s, float dt_scale) {
    const PoseInputs& in = s.in;
    // r may reach 1.5, at speed 10.5, and drives lean, bob and twist. r1 stops at 1, so the limb
    // swings reach full size at speed 7 and grow no further.
    const float r = clampf(in.speed / 7.0f, 0.0f, 1.5f), r1 = clampf(r, 0.0f, 1.0f);
    const std::string& style = in.run_style;
    const float stride = style == "run_sprinter" ? 1.9f : (style == "run_floaty" ? 1.3f : 1.6f);
    // The phase moves before the early returns below, so the gait goes on counting in the air and
    // at rest. At speed 7 with the default stride it gains 7 * 1.6 + 1 = 12.2 per second; the
    // extra 1 keeps slow steps from dragging. A dt_scale of 0 freezes it.
    s.phase += s.dt * dt_scale * (in.speed * stride + (in.speed > 0.3f ? 1.0f : 0.0f));
    float ph = static_cast<float>(s.phase);
    const float t = static_cast<float>(s.t);
    const float b = 0.02f * std::sin(1.9f * t);
    // The air test comes before the idle test, so a jump on the spot gets the air pose and not the
    // standing one.
    if (!in.grounded) return air_pose(p, in);
    if (in.speed < 0.4f) return idle(p, t, b);

    // These values shape the whole gait: A is the hip swing, B the knee bend, M the arm swing, E
    // the elbow bend, L the torso lean, O a shift of both shoulders, H the body height and D the
    // sideways arm spread. The styles below only change these values, or the phase, before the
    // shared formulas use them.
    float A = lerpf(0.38f, 0.95f, r1), B = lerpf(0.3f, 1.5f, r1), M = lerpf(0.3f, 0.95f, r1);
    float E = lerpf(0.25f, 1.25f, r1), L = -0.04f - 0.11f * r - (in.sprint ? 0.08f : 0.0f);
    float O = 0.0f, H = -0.045f * r * std::abs(std::cos(ph)), D = 0.0f;
    const bool superhero = style == "run_superhero";
    if (style == "run_sprinter") {
        A *= 1.15f, B *= 1.3f, M *= 1.25f, E = lerpf(0.5f, 1.7f, r1);
    } else if (style == "run_ninja") {
        // O swings both arms back together while the small M leaves them nearly still.
        O = -1.05f, M *= 0.15f, E = 0.25f, L -= 0.28f, H -= 0.07f, A *= 1.05f;
    } else if (style == "run_zombie") {
        O = 1.55f, M *= 0.1f, E = 0.1f, L -= 0.12f, A *= 0.55f, B *= 0.5f;
        H -= 0.02f + 0.02f * std::abs(std::sin(ph));
    } else if (style == "run_robot") {
        // Rounding the phase down to half steps makes the limbs jump from pose to pose: 1.3
        // becomes 1.0. Only the local copy is rounded, so the stored phase runs on smoothly, and H
        // was already taken from the unrounded value.
        ph = std::floor(2.0f * ph) / 2.0f;
        A *= 0.9f, E = 1.57f, M *= 0.6f;
    } else if (superhero) {
        L -= 0.35f, E = 0.2f;
    } else if (style == "run_floaty") {
        // H is replaced, not scaled: the body floats around a slightly raised height instead of
        // dipping with each step.
        A *= 0.7f, B *= 0.6f, H = 0.08f * std::sin(2.0f * ph) + 0.02f, M *= 0.6f, D = 0.5f, E *= 0.6f;
    }
    // Moving backwards plays the gait in reverse by negating the local phase. It comes after the
    // styles because it replaces whatever lean they chose.
    if (in.move_local.y < -0.3f && in.speed > 0.5f) L = 0.06f, ph = -ph;

    const float sp = std::sin(ph), side = in.move_local.x;
    p[Ch::HipL] = V(A * sp, 0, -0.03f + 0.15f * std::min(0.0f, -side));
    p[Ch::HipR] = V(-A * sp, 0, 0.03f + 0.15f * std::max(0.0f, side));
    // Each knee bends during one half of the cycle and the other knee during the opposite half.
    // The constant 0.05 keeps a leg from locking straight.
    p[Ch::KnL] = V(-B * std::max(0.0f, std::cos(ph + 0.35f)) - 0.05f, 0, 0);
    p[Ch::KnR] = V(-B * std::max(0.0f, -std::cos(ph + 0.35f)) - 0.05f, 0, 0);
    p[Ch::AnL] = V(0.1f - 0.25f * sp, 0, 0);
    p[Ch::AnR] = V(0.1f + 0.25f * sp, 0, 0);
    // This style holds one arm up and one back, so the swing, shift and spread values do not reach
    // its shoulders.
    if (superhero) {
        p[Ch::ShR] = V(3.0f, 0, 0.05f);
        p[Ch::ShL] = V(-0.6f, 0, -0.15f);
    } else {
        // Each arm swings against the leg on its own side, hence the signs opposite to the hips
        // above.
        p[Ch::ShL] = V(O - M * sp, 0, -D - 0.05f);
        p[Ch::ShR] = V(O + M * sp, 0, D + 0.05f);
    }
    p[Ch::ElL] = p[Ch::ElR] = V(E, 0, 0);
    p[Ch::Torso] = V(L, 0.12f * r * sp, clampf(-0.02f * in.turn_rate, -0.15f, 0.15f));
    // The head takes back 70% of the torso's lean to keep looking ahead: a lean of -0.15 gives
    // 0.105 here.
    p[Ch::Head] = V(-0.7f * L, -0.05f * r * sp, 0);
    p[Ch::Hips] = V(0, 0, r * clampf(0.03f * in.turn_rate, -0.2f, 0.2f));
    p[Ch::Pos] = V(0.01f * sp, H, 0);
}

// Blends a hover pose at f = 0 into a stretched-out flying pose at f = 1. The bobbing fades as f
// grows, while the leg flutter and the effect of fly_tilt grow with it, so a hovering body ignores
// tilt.
void flight(Pose& p, Step& s) {
    const PoseInputs& in = s.in;
    const float f = clampf(in.fly_pitch, 0.0f, 1.0f), t = static_cast<float>(s.t);
    const float bob = 0.05f * (1.0f - f) * std::sin(2.6f * t);
    s.rate = 9.0f;
    p[Ch::Hips] = V(-1.38f * f + 0.8f * in.fly_tilt * f, 0, in.fly_roll);
    p[Ch::Torso] = V(0.22f * f - 0.03f, 0, 0);
    p[Ch::Head] = V(0.95f * f, 0, 0);
    p[Ch::ShR] = V(lerpf(0.5f, 3.1f, f), 0, lerpf(0.5f, 0.04f, f));
    p[Ch::ElR] = V(lerpf(0.5f, 0.1f, f), 0, 0);
    p[Ch::ShL] = V(lerpf(0.15f, 0.25f, f) + 0.04f * std::sin(3.0f * t), 0, lerpf(-0.6f, -0.12f, f));
    p[Ch::ElL] = V(lerpf(0.4f, 0.9f, f), 0, 0);
    p[Ch::HipL] = V(lerpf(0.1f, 0.08f, f) + 0.05f * f * std::sin(5.0f * t), 0, -0.05f - 0.1f * (1 - f));
    p[Ch::HipR] = V(lerpf(0.05f, 0.02f, f) - 0.05f * f * std::sin(5.0f * t), 0, 0.05f + 0.1f * (1 - f));
    p[Ch::KnL] = V(lerpf(-0.4f, -0.12f, f), 0, 0);
    p[Ch::KnR] = V(lerpf(-0.25f, -0.05f, f), 0, 0);
    p[Ch::AnL] = p[Ch::AnR] = V(-0.6f, 0, 0);
    p[Ch::Pos] = V(0, bob - 0.05f * f, 0);
}

void speed_run(Pose& p, Step& s) {
    const float speed = s.in.speed;
    // base_layer runs locomotion on the same step first, so this advance is added to the one made
    // there. The constant 6 keeps the legs moving even at speed 0.
    s.phase += s.dt * (0.6 * speed + 6.0);
    const float ph = static_cast<float>(s.phase), sp = std::sin(ph);
    // The lean deepens with speed up to 12, where it stops at -1.02.
    const float lean = -0.72f - clampf(speed / 40.0f, 0.0f, 0.3f);
    p[Ch::Hips] = V(lean, 0, clampf(0.05f * s.in.turn_rate, -0.4f, 0.4f));
    p[Ch::Torso] = V(-0.08f, 0.18f * sp, 0);
    p[Ch::Head] = V(0.7f, 0, 0);
    p[Ch::HipL] = V(1.15f * sp + 0.3f, 0, -0.06f);
    p[Ch::HipR] = V(-1.15f * sp + 0.3f, 0, 0.06f);
    p[Ch::KnL] = V(-1.9f * std::max(0.0f, std::cos(ph + 0.3f)) - 0.15f, 0, 0);
    p[Ch::KnR] = V(-1.9f * std::max(0.0f, -std::cos(ph + 0.3f)) - 0.15f, 0, 0);
    p[Ch::AnL] = V(-0.4f * sp - 0.2f, 0, 0);
    p[Ch::AnR] = V(0.4f * sp - 0.2f, 0, 0);
    p[Ch::ShL] = V(-1.75f + 0.3f * sp, 0, -0.18f);
    p[Ch::ShR] = V(-1.75f - 0.3f * sp, 0, 0.18f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.3f, 0, 0);
    p[Ch::Pos] = V(0, -0.06f - 0.03f * std::abs(std::cos(ph)), 0);
}

// Reads the phase without advancing it, so the caller must run locomotion first. When the body
// stands still the phase stops, and the sway stops with it.
void strength_stance(Pose& p, Step& s) {
    const float ph = static_cast<float>(s.phase), sp = std::sin(ph);
    p[Ch::HipL] = V(0.55f * sp, 0, -0.28f);
    p[Ch::HipR] = V(-0.55f * sp, 0, 0.28f);
    p[Ch::KnL] = V(-0.8f * std::max(0.0f, std::cos(ph + 0.3f)) - 0.2f, 0, 0);
    p[Ch::KnR] = V(-0.8f * std::max(0.0f, -std::cos(ph + 0.3f)) - 0.2f, 0, 0);
    p[Ch::ShL] = V(-0.3f * sp, 0, -0.62f);
    p[Ch::ShR] = V(0.3f * sp, 0, 0.62f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.7f, 0, 0);
    p[Ch::Torso] = V(-0.2f, 0.15f * sp, 0);
    p[Ch::Head] = V(0.15f, 0, 0);
    p[Ch::Pos] = V(0.03f * sp, -0.1f - 0.05f * std::abs(std::cos(ph)), 0);
}

void skydive(Pose& p, Step& s) {
    // The flutter is added on the left and subtracted on the right, so the two sides move against
    // each other.
    const float F = 0.06f * std::sin(14.0f * static_cast<float>(s.t));
    p[Ch::Hips] = V(-1.4f, 0, s.in.fly_roll);
    p[Ch::Torso] = V(0.25f, 0, 0);
    p[Ch::Head] = V(0.9f, 0, 0);
    p[Ch::ShL] = V(0.2f + F, 0, -1.4f);
    p[Ch::ShR] = V(0.2f - F, 0, 1.4f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.6f, 0, 0);
    p[Ch::HipL] = V(0.1f + F, 0, -0.45f);
    p[Ch::HipR] = V(0.1f - F, 0, 0.45f);
    p[Ch::KnL] = p[Ch::KnR] = p[Ch::AnL] = p[Ch::AnR] = V(-0.5f, 0, 0);
}

void glide(Pose& p, Step& s) {
    const float w = 0.06f * std::sin(2.0f * static_cast<float>(s.t));
    // Only half of the roll is shown here, where skydive takes all of it.
    p[Ch::Hips] = V(-0.12f, 0, 0.5f * s.in.fly_roll);
    p[Ch::Head] = V(0.25f, 0, 0);
    p[Ch::ShL] = V(2.9f, 0, -0.32f);
    p[Ch::ShR] = V(2.9f, 0, 0.32f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.25f, 0, 0);
    p[Ch::HipL] = V(0.28f + w, 0, -0.06f);
    p[Ch::HipR] = V(0.18f - w, 0, 0.06f);
    p[Ch::KnL] = V(-0.35f, 0, 0);
    p[Ch::KnR] = V(-0.5f, 0, 0);
    p[Ch::AnL] = p[Ch::AnR] = V(-0.5f, 0, 0);
}

void death(Pose& p, Step& s) {
    // The fall lasts 0.7 s of mode_t and then holds: 0.35 s gives u = 0.5. The body starts 0.05 up
    // and comes to rest at -0.45.
    const float u = clampf(static_cast<float>(s.in.mode_t) / 0.7f, 0.0f, 1.0f);
    // The easing may overshoot on the way; from the end on, exactly 1 is used, so the resting pose
    // does not depend on rounding.
    const float e = u < 1.0f ? ease_out_back(u) : 1.0f;
    p[Ch::Hips] = V(1.45f * e, 0.2f, 0);
    p[Ch::Pos] = V(0, -0.5f * e + 0.05f, 0);
    p[Ch::ShL] = V(0.4f, 0, -1.1f);
    p[Ch::ShR] = V(0.6f, 0, 1.3f);
    p[Ch::ElL] = V(0.4f, 0, 0);
    p[Ch::ElR] = V(0.2f, 0, 0);
    p[Ch::HipL] = V(0.2f, 0, -0.35f);
    p[Ch::HipR] = V(-0.1f, 0, 0.3f);
    p[Ch::KnL] = V(-0.4f, 0, 0);
    p[Ch::KnR] = V(-0.2f, 0, 0);
    p[Ch::Head] = V(0.3f, 0.3f, 0);
}

// Doubles as the mode test for base_layer: on any other mode it returns false with the pose and
// the rate untouched, so the chain there can go on. Each charge has a quick move into its stance
// and a tremble k that keeps growing until the charge time is reached.
bool charge(Pose& p, Step& s, const std::string& mode) {
    const float t = static_cast<float>(s.t), mt = static_cast<float>(s.in.mode_t);
    if (mode == "charge_fly") {
        // The crouch is complete at 0.3 s, while the tremble grows over the full second: at 0.15 s
        // the crouch is half done and k is 0.0075.
        const float u = clampf(mt / 1.0f, 0, 1), a = smoothstep(0, 0.3f, u), k = 0.05f * u;
        p[Ch::Pos] = V(0.4f * k * std::sin(60 * t), -0.22f * a + 0.3f * k * std::sin(47 * t), 0);
        p[Ch::HipL] = V(0.95f * a, 0, -0.2f);
        p[Ch::HipR] = V(0.95f * a, 0, 0.2f);
        p[Ch::KnL] = p[Ch::KnR] = V(-1.5f * a, 0, 0);
        p[Ch::Torso] = V(-0.3f * a + k * std::sin(55 * t), 0, 0);
        p[Ch::ShL] = V(-0.3f, 0, -0.45f - 0.4f * u);
        p[Ch::ShR] = V(-0.3f, 0, 0.45f + 0.4f * u);
        p[Ch::ElL] = p[Ch::ElR] = V(1.4f, 0, 0);
        p[Ch::Head] = V(-0.2f + 0.5f * u, 0, 0);
        // The tremble swings very fast, and a low easing rate would smooth most of it away.
        s.rate = 22.0f;
    } else if (mode == "charge_speed") {
        // The crouch is finished at 35% of 0.7 s, about 0.245 s, with one leg drawn up in front
        // and the other stretched behind.
        const float u = clampf(mt / 0.7f, 0, 1), e = smoothstep(0, 0.35f, u), k = 0.03f * u;
        p[Ch::Pos] = V(0, -0.3f * e + k * std::sin(70 * t), 0);
        p[Ch::Torso] = V(-0.65f * e, 0, 0);
        p[Ch::Head] = V(0.5f * e, 0, 0);
        p[Ch::HipL] = V(1.1f * e, 0, -0.05f);
        p[Ch::KnL] = V(-1.7f * e, 0, 0);
        p[Ch::HipR] = V(-0.65f * e, 0, 0.05f);
        p[Ch::KnR] = V(-0.45f * e, 0, 0);
        p[Ch::ShL] = V(-0.9f * e, 0, -0.2f);
        p[Ch::ShR] = V(0.9f * e, 0, 0.2f);
        p[Ch::ElL] = p[Ch::ElR] = V(e, 0, 0);
        s.rate = 24.0f;
    } else if (mode == "charge_strength") {
        // The arms finish spreading halfway through, at 0.45 s; after that only the tremble still
        // builds.
        const float u = clampf(mt / 0.9f, 0, 1), e = smoothstep(0, 0.5f, u), k = 0.05f * u;
        p[Ch::Torso] = V(0.22f * e + k * std::sin(50 * t), k * std::sin(43 * t), 0);
        p[Ch::Head] = V(0.6f * e, 0, 0);
        p[Ch::ShL] = V(0.2f, 0, -1.25f * e);
        p[Ch::ShR] = V(0.2f, 0, 1.25f * e);
        p[Ch::ElL] = p[Ch::ElR] = V(e, 0, 0);
        p[Ch::HipL] = V(0, 0, -0.32f * e);
        p[Ch::HipR] = V(0, 0, 0.32f * e);
        p[Ch::KnL] = p[Ch::KnR] = V(-0.35f * e, 0, 0);
        p[Ch::Pos] = V(0.5f * k * std::sin(61 * t), -0.12f * e, 0);
        s.rate = 18.0f;
    } else {
        return false;
    }
    return true;
}

}  // namespace zd::game::anim
