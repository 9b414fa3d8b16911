#pragma once
// The animator's layers as free functions over plain data: base poses for every body mode, the
// held weapon's arm pose, the overlay clips and the emotes. Each fills or changes a target pose.
#include <string>
#include <string_view>

#include "engine/core/record.h"
#include "game/actors/char_pose.h"

namespace zd::game::anim {

// What a base layer may read and advance this step.
struct Step {
    const PoseInputs& in;
    double t;       // the animator's clock, seconds
    double dt;      // this step's length
    double& phase;  // gait phase, radians, never wrapped
    float rate;     // smoothing rate the layer asks for
};

void locomotion(Pose& p, Step& s, float dt_scale = 1.0f);
void air_pose(Pose& p, const PoseInputs& in);
void flight(Pose& p, Step& s);
void speed_run(Pose& p, Step& s);
void strength_stance(Pose& p, Step& s);
void skydive(Pose& p, Step& s);
void glide(Pose& p, Step& s);
void death(Pose& p, Step& s);
// "charge_fly", "charge_speed" or "charge_strength"; false for any other name.
bool charge(Pose& p, Step& s, const std::string& mode);
// The emote's pose by its id; false when the id has no pose.
bool emote(Pose& p, Step& s, const std::string& id);
bool is_emote(const std::string& id);
// The emote's place in the animator's table (the same in every build), or -1; and back, null
// for a place outside the table.
int emote_index(std::string_view id);
const char* emote_id(int index);

void weapon_layer(Pose& p, const PoseInputs& in, float draw);

// Overlay clips. `w` is the fade weight, `u` the progress, `t` the elapsed time.
struct ClipEval {
    float u, w, t;
    const Record& p;
};
// Applies a clip's formula; false when no clip has that name (it changes nothing then).
bool apply_clip(Pose& pose, const std::string& name, const ClipEval& e);
// The clip's smoothing rate, 0 when it has none (or is unknown).
float clip_rate(const std::string& name);
bool is_clip(const std::string& name);

}  // namespace zd::game::anim
