/*
 * Each step builds a target pose in layers and then eases the current pose toward it. The base
 * layer for the body's mode comes first, weapon arms go over it in the locomotion modes, and the
 * running clips are laid on last, so a later layer can override an earlier one. The layers also
 * settle the easing rate: the base layer sets it and clips can only raise it. Landing detection
 * runs before all of them, so a landing clip it starts already shows in the same step.
 */
#include "game/actors/char_anim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/actors/char_anim_layers.h"
#include "game/actors/char_anim_math.h"

namespace zd::game {

using namespace anim_math;

// An empty mode is ordinary movement on foot. Both the weapon layer and landing detection depend
// on this test.
bool CharAnim::locomotion_mode() const {
    const std::string& m = c_.mode();
    return m.empty() || m == "speed" || m == "strength";
}

void CharAnim::update(double dt) {
    // A bad step counts as zero time, which makes the easing factor 0 and holds the current pose.
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    t_ += dt;
    rate_ = 16.0f;
    detect_landing(dt);
    base_layer(dt);
    if (locomotion_mode() && !c_.pose.empty()) anim::weapon_layer(target_, c_, draw_);
    run_clips(dt);

    // Exponential easing makes the approach independent of frame rate: at rate 16 and dt 1/60 the
    // factor is about 0.23, and two half steps cover the same share as one whole step.
    const float k = 1.0f - static_cast<float>(std::exp(-rate_ * dt));
    for (int i = 0; i < CH_COUNT; ++i) {
        glm::vec3& goal = target_.ch[i];
        for (int a = 0; a < 3; ++a) {
            // A bad goal must be replaced before the easing, because a NaN added to cur_ would
            // stay there in every later step.
            if (std::isfinite(goal[a])) continue;
            if (!warned_nan_) logf("char_anim: a pose input is not a number; {} held at rest", JOINTS[i]);
            warned_nan_ = true;
            goal[a] = 0.0f;
        }
        cur_.ch[i] += (goal - cur_.ch[i]) * k;
    }
}

void CharAnim::detect_landing(double dt) {
    land_cooldown_ = std::max(0.0, land_cooldown_ - dt);
    if (c_.grounded && !prev_grounded_ && land_cooldown_ <= 0.0 && locomotion_mode()) {
        // prev_vy_ still holds the last airborne speed here. A fall at 7 gives impact 0.5 and a
        // clip of 0.395 s.
        const float impact = clampf(std::abs(prev_vy_) / 14.0f, 0.15f, 1.6f);
        play("land", 0.32 + 0.15 * impact, Record{{"i", impact}});
        land_cooldown_ = 0.2;
    }
    prev_grounded_ = c_.grounded;
    // Updated only in the air and after the landing test, so the touchdown step cannot overwrite
    // the falling speed.
    if (!c_.grounded && std::isfinite(c_.vy)) prev_vy_ = c_.vy;
}

void CharAnim::base_layer(double dt) {
    // Starting from a fresh pose matters because a layer writes only some channels; the rest must
    // not keep last step's goals.
    target_ = Pose{};
    anim::Step s{c_, t_, dt, phase_, 16.0f};
    const std::string& m = c_.mode();
    if (m == "fly") {
        anim::flight(target_, s);
    } else if (m == "speed") {
        Pose run;
        anim::locomotion(target_, s);
        anim::speed_run(run, s);
        const float k = clampf(c_.speed / 14.0f, 0.0f, 1.0f);
        // The run fades in with speed: at 7 the two poses mix half and half, and from 14 up only
        // the speed run shows.
        for (int i = 0; i < CH_COUNT; ++i) target_.ch[i] = lerpv(target_.ch[i], run.ch[i], k);
        s.rate = 20.0f;
    } else if (m == "strength") {
        Pose stance;
        // Locomotion has to run first, since it advances the phase that the stance only reads.
        anim::locomotion(target_, s);
        anim::strength_stance(stance, s);
        for (int i = 0; i < CH_COUNT; ++i) target_.ch[i] = lerpv(target_.ch[i], stance.ch[i], 0.85f);
        s.rate = 12.0f;
    } else if (m == "drop") {
        anim::skydive(target_, s);
        s.rate = 8.0f;
    } else if (m == "glide") {
        anim::glide(target_, s);
        s.rate = 8.0f;
    } else if (m == "dead") {
        anim::death(target_, s);
        s.rate = 6.0f;
    } else if (anim::charge(target_, s, m)) {
        // the charge-up set its own rate
    } else if (m.rfind("emote_", 0) == 0) {
        // An emote that is not recognised falls back to locomotion with a time scale of 0, so the
        // gait phase stands still.
        if (!anim::emote(target_, s, m)) anim::locomotion(target_, s, 0.0f);
    } else {
        anim::locomotion(target_, s);
    }
    rate_ = s.rate;
    if (!std::isfinite(phase_)) phase_ = 0.0;  // a speed that was no number must not stop the gait
}

void CharAnim::run_clips(double dt) {
    // Walking backwards keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = clips_.size(); i-- > 0;) {
        ClipRec& r = clips_[i];
        r.t += dt;
        if (r.dur >= 0.0 && r.t >= r.dur) clips_.erase(clips_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const ClipRec& r : clips_) {
        // An open-ended clip keeps progress 0, so its motion has to come from elapsed time or from
        // fixed poses.
        const float u = r.dur <= 0.0 ? 0.0f : clampf(static_cast<float>(r.t / r.dur), 0.0f, 1.0f);
        const anim::ClipEval e{u, clip_weight(r.t, r.dur), static_cast<float>(r.t), r.p};
        if (anim::apply_clip(target_, r.name, e)) rate_ = std::max(rate_, anim::clip_rate(r.name));
    }
}

float CharAnim::clip_weight(double t, double dur) {
    // The floor of 0.1 keeps the divisor above zero, even for a negative duration, which fades in
    // over 0.025 s. A 0.5 s clip fades in over 0.08 s and out over its last 0.14 s; a 0.2 s clip
    // takes 0.05 s and 0.07 s.
    const double fade_in = std::min(0.08, 0.25 * std::max(dur, 0.1));
    double w = std::clamp(t / fade_in, 0.0, 1.0);
    if (dur > 0.0) w *= std::clamp((dur - t) / std::min(0.14, 0.35 * dur), 0.0, 1.0);
    return smoothstep(0.0f, 1.0f, static_cast<float>(w));
}

void CharAnim::set_draw(float v) {
    draw_ = std::isfinite(v) ? clampf(v, 0.0f, 1.0f) : 0.0f;
}

void CharAnim::play(const std::string& clip, double dur, const Record& params) {
    if (!std::isfinite(dur)) {
        logf("char_anim: clip \"{}\" has no usable duration; playing it for 0.5 s", clip);
        dur = 0.5;
    }
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const ClipRec& r) { return r.name == clip; });
    // Names stay unique in the list, and a restarted clip moves to the end, where it is applied
    // over the others.
    if (it != clips_.end()) clips_.erase(it);
    clips_.push_back(ClipRec{clip, 0.0, dur, params.is_object() ? params : Record::object()});
}

void CharAnim::stop(const std::string& clip) {
    for (ClipRec& r : clips_) {
        if (r.name != clip) continue;
        // Moving the end time is enough: clip_weight fades the clip out and run_clips removes it.
        // An open-ended clip gains a real duration here, so its progress leaves 0.
        r.dur = r.t + 0.15;
        return;
    }
}

}  // namespace zd::game
