#pragma once
// The pose animator of one character body: every drawn frame it reads the body's pose inputs,
// builds a target pose from formulas (base layer by mode, the held weapon's arms, the running
// overlay clips) and eases the current pose toward it. No keyframes, no files.
#include <string>
#include <vector>

#include "engine/core/record.h"
#include "game/actors/char_pose.h"

namespace zd::game {

// A running overlay clip. A negative duration runs until stopped.
struct ClipRec {
    std::string name;
    double t = 0.0;
    double dur = 0.5;
    Record p = Record::object();
};

class CharAnim {
public:
    explicit CharAnim(const PoseInputs& body) : c_(body) {}

    // One animation step of dt seconds.
    void update(double dt);
    // The bow's draw fraction, 0..1, for the raised "bow" pose.
    void set_draw(float v);

    // Starts (or restarts) a clip. A duration that is not a finite number takes 0.5 s; a
    // parameter record that is not a record counts as empty.
    void play(const std::string& clip, double dur = 0.5, const Record& params = Record::object());
    // A running clip of that name fades out over 0.15 s.
    void stop(const std::string& clip);

    const Pose& cur() const { return cur_; }
    // The pose the last step eased toward.
    const Pose& target() const { return target_; }
    float rate() const { return rate_; }
    double phase() const { return phase_; }
    double clock() const { return t_; }
    float draw() const { return draw_; }
    const std::vector<ClipRec>& clips() const { return clips_; }

    // Fade weight of a clip record at its elapsed time.
    static float clip_weight(double t, double dur);

private:
    void detect_landing(double dt);
    void base_layer(double dt);
    void run_clips(double dt);
    bool locomotion_mode() const;

    const PoseInputs& c_;
    Pose cur_;
    Pose target_;
    std::vector<ClipRec> clips_;
    double phase_ = 0.0;
    float rate_ = 16.0f;
    double t_ = 0.0;
    double land_cooldown_ = 0.0;
    bool prev_grounded_ = true;
    float prev_vy_ = 0.0f;
    float draw_ = 0.0f;
    bool warned_nan_ = false;
};

}  // namespace zd::game
