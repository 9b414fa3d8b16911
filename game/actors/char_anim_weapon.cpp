// The held weapon's arm pose, lowered or raised to aim, laid over the locomotion.
#include "game/actors/char_anim_layers.h"
#include "game/actors/char_anim_math.h"

namespace zd::game::anim {

using namespace anim_math;
using V = glm::vec3;

namespace {

// Blends from what the channel already holds, so the locomotion must have written the pose first;
// 0 keeps it and 1 replaces it.
void toward(Pose& p, Ch c, const V& v, float f) {
    p[c] = lerpv(p[c], v, f);
}

void lowered(Pose& p, const std::string& pose) {
    if (pose == "pistol" || pose == "rifle" || pose == "sniper") {
        toward(p, Ch::ShR, V(0.7f, 0, 0.1f), 0.85f);
        toward(p, Ch::ElR, V(1.0f, 0, 0), 0.85f);
        toward(p, Ch::ShL, V(0.85f, 0, 0.35f), 0.6f);
        toward(p, Ch::ElL, V(1.1f, 0, 0), 0.6f);
    } else if (pose == "launcher") {
        p[Ch::ShR] = V(2.0f, 0, 0.2f);
        p[Ch::ElR] = V(2.1f, 0, 0);
        toward(p, Ch::ShL, V(1.0f, 0, 0.3f), 0.7f);
    } else if (pose == "bow") {
        p[Ch::ShL] = V(0.9f, 0, -0.1f);
        p[Ch::ElL] = V(0.3f, 0, 0);
    } else if (pose == "melee") {
        p[Ch::ShR] = V(0.5f, 0, 0.15f);
        p[Ch::ElR] = V(1.3f, 0, 0);
    } else if (pose == "core") {
        toward(p, Ch::ShR, V(0.3f, 0, 0.35f), 0.8f);
        p[Ch::ElR] = V(1.2f, 0, 0);
    }
}

// `q` is the aim pitch and `w` the bow's draw. An unknown name leaves the pose alone here too.
void raised(Pose& p, const std::string& pose, float q, float w) {
    // Taken before the branches overwrite these channels, so the forward lean of torso and head
    // survives while their y and z are replaced.
    const float L = p[Ch::Torso].x, hx = p[Ch::Head].x, half_pi = PI / 2;
    if (pose == "pistol") {
        // An arm at 0 hangs down, so a quarter turn makes it level and the pitch then tilts it up
        // or down.
        p[Ch::ShR] = V(half_pi + q, 0, 0.05f);
        p[Ch::ElR] = V(0.05f, 0, 0);
        p[Ch::ShL] = V(half_pi + q - 0.05f, 0, 0.42f);
        p[Ch::ElL] = V(0.3f, 0, 0);
        p[Ch::Torso] = V(L, 0.15f, 0);
    } else if (pose == "rifle") {
        p[Ch::ShR] = V(1.05f + 0.9f * q, 0, 0.2f);
        p[Ch::ElR] = V(1.05f, 0, 0);
        p[Ch::ShL] = V(half_pi + 0.95f * q, 0, 0.5f);
        p[Ch::ElL] = V(0.3f, 0, 0);
        p[Ch::Torso] = V(L, 0.3f, 0);
    } else if (pose == "sniper") {
        p[Ch::ShR] = V(1.15f + 0.9f * q, 0, 0.15f);
        p[Ch::ElR] = V(1.35f, 0, 0);
        p[Ch::ShL] = V(1.5f + 0.95f * q, 0, 0.4f);
        p[Ch::ElL] = V(0.6f, 0, 0);
        p[Ch::Torso] = V(L, 0.35f, 0);
        p[Ch::Head] = V(hx, -0.15f, 0.08f);
    } else if (pose == "launcher") {
        p[Ch::ShR] = V(2.35f + 0.5f * q, 0, 0.15f);
        p[Ch::ElR] = V(2.05f, 0, 0);
        p[Ch::ShL] = V(1.35f + q, 0, 0.35f);
        p[Ch::ElL] = V(0.7f, 0, 0);
        p[Ch::Torso] = V(L, 0.25f, 0);
        p[Ch::Head] = V(hx, -0.2f, 0.15f);
    } else if (pose == "bow") {
        p[Ch::ShL] = V(half_pi + q, 0, -0.05f);
        p[Ch::ElL] = V(0.05f, 0, 0);
        p[Ch::ShR] = V(half_pi + q, 0, 0.55f * w);
        // The draw folds the string arm: 0 gives 0.4, half gives 1.35, full gives 2.3.
        p[Ch::ElR] = V(lerpf(0.4f, 2.3f, w), 0, 0);
        p[Ch::Torso] = V(L, -0.4f - 0.15f * w, 0);
        p[Ch::Head] = V(hx, 0.4f, 0);
    } else if (pose == "melee") {
        p[Ch::ShR] = V(0.9f, 0, 0.3f);
        p[Ch::ElR] = V(1.4f, 0, 0);
    } else if (pose == "core") {
        p[Ch::ShR] = V(0.3f, 0, 0.4f);
        p[Ch::ElR] = V(1.5f, 0, 0);
    }
}

}  // namespace

// `draw` has an effect only while aiming, and there only on the bow.
void weapon_layer(Pose& p, const PoseInputs& in, float draw) {
    if (in.aiming)
        raised(p, in.pose, in.aim_pitch, draw);
    else
        lowered(p, in.pose);
}

}  // namespace zd::game::anim
