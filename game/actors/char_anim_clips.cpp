// The twenty-two overlay clips: short motions laid over whatever the base and weapon layers left.
// "add v" moves a channel by v times the weight; "set v" eases it toward v by the weight.
#include <array>
#include <cmath>

#include "game/actors/char_anim_layers.h"
#include "game/actors/char_anim_math.h"

namespace zd::game::anim {

using namespace anim_math;
using V = glm::vec3;

namespace {

// What a clip function works with, built by apply_clip for one call. Both members are references,
// so a Ctx must not outlive that call.
struct Ctx {
    Pose& p;
    const ClipEval& e;
    // A ramp over the clip's progress, so it stands still in an open-ended clip, where progress
    // stays 0.
    float S(float a, float b) const { return smoothstep(a, b, e.u); }
    // A weight given here replaces the clip's own fade weight. A caller that still wants the fade
    // must multiply c.e.w in, as many of the clips do.
    void add(Ch c, const V& v, float w) const { p[c] += v * w; }
    void add(Ch c, const V& v) const { add(c, v, e.w); }
    // Since this pulls toward v, several clips setting one channel do not pile up; the last one
    // applied pulls hardest on the result.
    void set(Ch c, const V& v, float w) const { p[c] = lerpv(p[c], v, w); }
    void set(Ch c, const V& v) const { set(c, v, e.w); }
    float num(const char* key, double def) const { return static_cast<float>(rec_num(e.p, key, def)); }
};

void shoot(const Ctx& c) {
    // The kick is strongest at the start and dies off quadratically: a quarter is left at half
    // progress.
    const float P = c.num("power", 1.0), k = (1 - c.e.u) * (1 - c.e.u);
    c.add(Ch::Torso, V(0.06f * P * k, 0, 0));
    c.add(Ch::ShR, V(0.12f * P * k, 0, 0));
    c.add(Ch::ShL, V(0.1f * P * k, 0, 0));
    c.add(Ch::Head, V(-0.03f * P * k, 0, 0));
}

void reload(const Ctx& c) {
    const float w = c.e.w, u = c.e.u;
    // A plateau: the pose is reached at 20% of the clip, held, and released from 80% on.
    const float d = c.S(0, 0.2f) * (1 - c.S(0.8f, 1));
    c.set(Ch::Torso, V(-0.15f * d, 0.3f, 0), 0.6f * w);
    c.add(Ch::Head, V(-0.35f * d, 0, 0));
    c.add(Ch::ShR, V(-0.35f * d, 0, 0));
    if (rec_str(c.e.p, "style", "mag") == "shell") {
        // The left hand makes one push per loop, so with the default of 3 it goes back and forth
        // three times, whatever the duration.
        const float h = std::sin(2 * PI * c.num("loops", 3.0) * u);
        c.set(Ch::ShL, V(0.9f + 0.25f * h, 0, 0.5f), w * d);
        c.set(Ch::ElL, V(1.0f - 0.3f * h, 0, 0), w * d);
    } else {
        // The left arm drops between 15% and 40% of the clip, stays down, and is back up at 75%.
        const float swap = c.S(0.15f, 0.4f) * (1 - c.S(0.55f, 0.75f));
        c.set(Ch::ShL, V(0.55f - 0.2f * swap, 0, 0.55f), w * d);
        c.set(Ch::ElL, V(1.3f, 0, 0), w * d);
    }
}

void equip(const Ctx& c) {
    // Runs from 1 to 0 and may pass slightly below 0 near the end, which lets the arms overshoot
    // before they settle.
    const float lo = 1 - ease_out_back(c.e.u);
    // The arms use full weight instead of the fade. The offset is largest at the very start, where
    // the fade weight is still 0 and would hide the weapon being raised.
    c.add(Ch::ShR, V(-1.1f * lo, 0, 0), 1.0f);
    c.add(Ch::ShL, V(-0.8f * lo, 0, 0), 1.0f);
    c.add(Ch::Torso, V(0.1f * lo, 0, 0));
    c.add(Ch::Head, V(-0.15f * (1 - c.S(0, 0.5f)), 0, 0));
}

void punch(const Ctx& c) {
    const bool left = rec_bool(c.e.p, "left", false);
    const float H = c.num("power", 1.0), sg = left ? -1.0f : 1.0f;
    // Wind-up fills the first 32%, the strike lands at 46%, and recovery runs from 60% to the end.
    const float wind = c.S(0, 0.32f), strike = c.S(0.32f, 0.46f), rec = c.S(0.6f, 1);
    // back is the wound-up share and ext the extended share; the strike trades one for the other,
    // so at 46% back is 0 and ext is 1.
    const float ext = strike * (1 - rec), back = wind * (1 - strike);
    const Ch sh = left ? Ch::ShL : Ch::ShR, el = left ? Ch::ElL : Ch::ElR;
    // The leg opposite the punching arm steps forward.
    const Ch hip = left ? Ch::HipR : Ch::HipL, kn = left ? Ch::KnR : Ch::KnL;
    // Both branches meet at -0.9 when the strike starts, so the arm does not jump there.
    const float a = ext > 0 ? lerpf(-0.9f, 1.6f, ext) : -0.9f * back;
    // During recovery the angle travels back toward -0.9, so the weight is let go too: from the
    // middle of the recovery ramp it falls to 0, and the arm returns to the layer below instead of
    // showing a second wind-up.
    c.set(sh, V(a, 0, 0.15f * sg * (1 - ext)), c.e.w * clampf(back + ext + 1 - rec, 0, 1));
    c.set(el, V(lerpf(1.9f * back, 0.05f, ext), 0, 0));
    c.add(Ch::Torso, V(-0.35f * ext * H, sg * (-0.55f * back + 0.6f * ext * H), 0));
    c.add(Ch::Hips, V(0, sg * (-0.15f * back + 0.2f * ext), 0));
    const float step = ext * H;
    c.add(hip, V(0.6f * step, 0, 0));
    c.add(kn, V(-0.4f * step, 0, 0));
    c.add(Ch::Pos, V(0, -0.06f * step - 0.04f * back, 0));
}

void smash_raise(const Ctx& c) {
    // Driven by elapsed seconds and not by progress, so the raise also works in a clip without an
    // end. The arms are up after 0.5 s and the tremble reaches full size at 1.5 s.
    const float tau = c.e.t, e = smoothstep(0, 0.5f, tau), k = 0.03f * clampf(tau / 1.5f, 0, 1);
    const float we = c.e.w * e;
    c.set(Ch::ShL, V(2.95f, 0, -0.28f), we);
    c.set(Ch::ShR, V(2.95f, 0, 0.28f), we);
    c.set(Ch::ElL, V(0.35f, 0, 0), we);
    c.set(Ch::ElR, V(0.35f, 0, 0), we);
    c.add(Ch::Torso, V(0.35f * e + k * std::sin(55 * tau), 0, 0));
    c.add(Ch::Head, V(0.3f * e, 0, 0));
    c.add(Ch::Pos, V(0.4f * k * std::sin(47 * tau), -0.05f * e, 0));
    c.add(Ch::KnL, V(-0.25f * e, 0, 0));
    c.add(Ch::KnR, V(-0.25f * e, 0, 0));
}

void smash_slam(const Ctx& c) {
    const float dn = c.S(0, 0.2f), rec = c.S(0.55f, 1), e = dn * (1 - rec);
    // The arms and the torso start from the angles smash_raise ends on, 2.95 and 0.35, so one clip
    // can follow the other without a visible break.
    c.set(Ch::ShL, V(lerpf(2.95f, 0.5f, dn), 0, -0.3f));
    c.set(Ch::ShR, V(lerpf(2.95f, 0.5f, dn), 0, 0.3f));
    c.set(Ch::ElL, V(0.2f, 0, 0), c.e.w * e);
    c.set(Ch::ElR, V(0.2f, 0, 0), c.e.w * e);
    c.add(Ch::Torso, V(lerpf(0.35f, -0.75f, dn) * (1 - rec), 0, 0));
    c.add(Ch::Pos, V(0, -0.38f * e, 0));
    c.add(Ch::HipL, V(e, 0, -0.15f));
    c.add(Ch::HipR, V(e, 0, 0.15f));
    c.add(Ch::KnL, V(-1.5f * e, 0, 0));
    c.add(Ch::KnR, V(-1.5f * e, 0, 0));
    c.add(Ch::Head, V(-0.3f * e, 0, 0));
}

void flinch(const Ctx& c) {
    // side mirrors the twist and the sideways tilt; the backward jolt, the arms and the dip are
    // the same for both signs.
    const float D = c.num("side", 1.0), k = (1 - c.e.u) * (1 - c.e.u);
    c.add(Ch::Torso, V(0.3f * k, 0.25f * D * k, 0.12f * D * k));
    c.add(Ch::Head, V(0.35f * k, -0.2f * D * k, 0));
    c.add(Ch::ShL, V(-0.3f * k, 0, -0.3f * k));
    c.add(Ch::ShR, V(-0.3f * k, 0, 0.3f * k));
    c.add(Ch::Pos, V(0, -0.05f * k, 0));
}

void land(const Ctx& c) {
    // The crouch is deepest at half progress. detect_landing passes impacts up to 1.6, but the
    // depth stops at 1.2; beyond that only the clip gets longer. An impact of 0.5 lowers the body
    // by 0.14.
    const float dip = std::sin(PI * c.e.u) * clampf(c.num("i", 0.5), 0, 1.2f);
    c.add(Ch::Pos, V(0, -0.28f * dip, 0));
    c.add(Ch::HipL, V(0.75f * dip, 0, -0.1f * dip));
    c.add(Ch::HipR, V(0.75f * dip, 0, 0.1f * dip));
    c.add(Ch::KnL, V(-1.3f * dip, 0, 0));
    c.add(Ch::KnR, V(-1.3f * dip, 0, 0));
    c.add(Ch::Torso, V(-0.25f * dip, 0, 0));
    c.add(Ch::ShL, V(0.3f * dip, 0, -0.5f * dip));
    c.add(Ch::ShR, V(0.3f * dip, 0, 0.5f * dip));
}

void land_hard(const Ctx& c) {
    const float e = c.S(0, 0.15f) * (1 - c.S(0.55f, 1));
    // The hips are pulled to zero so that a lean from the layer below does not tip the kneeling
    // pose over.
    c.set(Ch::Hips, V(0, 0, 0));
    c.set(Ch::Pos, V(0, -0.5f * e, 0));
    c.set(Ch::HipL, V(1.3f * e, 0, -0.25f * e));
    c.set(Ch::HipR, V(0.5f * e, 0, 0.35f * e));
    c.set(Ch::KnL, V(-2.1f * e, 0, 0));
    c.set(Ch::KnR, V(-1.4f * e, 0, 0));
    c.set(Ch::Torso, V(-0.7f * e, 0, 0));
    c.set(Ch::ShR, V(0.3f * e, 0, 0.3f * e));
    c.set(Ch::ShL, V(0.2f * e, 0, -1.0f * e));
    c.set(Ch::ElR, V(0.3f * e, 0, 0));
    c.set(Ch::Head, V(0.35f * e, 0, 0));
}

void skid(const Ctx& c) {
    const float i = c.num("i", 1.0), k = 1 - c.S(0.5f, 1), wk = c.e.w * k;
    // Here the release is in the angle and not in the weight: the hips return to upright, while
    // the limbs below go back to the layer underneath.
    c.set(Ch::Hips, V(0.45f * i * k, 0, 0));
    c.set(Ch::HipL, V(0.9f * i, 0, -0.35f), wk);
    c.set(Ch::HipR, V(0.5f * i, 0, 0.35f), wk);
    c.set(Ch::KnL, V(-0.2f, 0, 0), wk);
    c.set(Ch::KnR, V(-0.4f, 0, 0), wk);
    c.set(Ch::ShL, V(0.3f, 0, -i), wk);
    c.set(Ch::ShR, V(0.3f, 0, i), wk);
    c.set(Ch::Torso, V(0.25f * i, 0, 0), wk);
}

void dash(const Ctx& c) {
    // One arc that is zero at both ends, so the offsets come and go without a jump.
    const float e = std::sin(PI * c.e.u);
    c.add(Ch::Hips, V(-0.5f * e, 0, 0));
    c.add(Ch::ShL, V(-1.4f * e, 0, 0));
    c.add(Ch::ShR, V(-1.4f * e, 0, 0));
    c.add(Ch::HipL, V(0.9f * e, 0, 0));
    c.add(Ch::HipR, V(-0.7f * e, 0, 0));
    c.add(Ch::KnR, V(-e, 0, 0));
}

void launch_up(const Ctx& c) {
    const float e = c.S(0, 0.3f) * (1 - c.S(0.6f, 1)), we = c.e.w * e;
    // The lift fades inside the value and keeps the clip's full weight, so the height of the layer
    // below stays suppressed for as long as the clip does.
    c.set(Ch::Pos, V(0, 0.1f * e, 0));
    c.set(Ch::HipL, V(0.05f, 0, -0.05f), we);
    c.set(Ch::HipR, V(0.05f, 0, 0.05f), we);
    c.set(Ch::KnL, V(-0.05f, 0, 0), we);
    c.set(Ch::KnR, V(-0.05f, 0, 0), we);
    c.set(Ch::AnL, V(-0.8f, 0, 0), we);
    c.set(Ch::AnR, V(-0.8f, 0, 0), we);
    c.set(Ch::Torso, V(0.12f, 0, 0), we);
    c.set(Ch::ShR, V(3.1f, 0, 0.1f), we);
    c.set(Ch::ShL, V(0.3f, 0, -0.3f), we);
    c.set(Ch::ElR, V(0.05f, 0, 0), we);
}

void brace(const Ctx& c) {
    const float Y = c.num("yaw", 0.4), e = c.S(0, 0.2f) * (1 - c.S(0.8f, 1)), we = c.e.w * e;
    c.add(Ch::Pos, V(0, -0.2f * e, 0));
    c.add(Ch::HipL, V(0.7f * e, 0, -0.2f * e));
    c.add(Ch::HipR, V(-0.2f * e, 0, 0.2f * e));
    c.add(Ch::KnL, V(-1.2f * e, 0, 0));
    c.add(Ch::KnR, V(-0.9f * e, 0, 0));
    c.add(Ch::Torso, V(-0.25f * e, Y * e, 0));
    c.set(Ch::ShL, V(1.2f, 0, 0.6f), we);
    c.set(Ch::ElL, V(1.2f, 0, 0), we);
    c.set(Ch::ShR, V(0.8f, 0, 0.5f), we);
    c.set(Ch::ElR, V(1.4f, 0, 0), we);
    // The head turns back half of the torso's twist: with yaw 0.4 the torso turns 0.4 and the head
    // -0.2.
    c.add(Ch::Head, V(-0.2f * e, -0.5f * Y * e, 0.25f * e));
}

void jump(const Ctx& c) {
    // The crouch is at its fullest when the clip starts and is gone by half progress.
    const float k = 1 - c.S(0, 0.5f);
    c.add(Ch::Pos, V(0, -0.12f * k, 0));
    c.add(Ch::KnL, V(-0.5f * k, 0, 0));
    c.add(Ch::KnR, V(-0.5f * k, 0, 0));
}

void cast(const Ctx& c) {
    const float O = c.num("open", 1.0), e = std::sin(PI * clampf(c.e.u, 0, 1));
    // open scales only the sideways spread: 0 keeps the arms straight in front, 1 opens them by
    // 1.1.
    c.set(Ch::ShL, V(1.6f * e, 0, -1.1f * e * O));
    c.set(Ch::ShR, V(1.6f * e, 0, 1.1f * e * O));
    c.set(Ch::ElL, V(0.4f, 0, 0), c.e.w * e);
    c.set(Ch::ElR, V(0.4f, 0, 0), c.e.w * e);
    c.add(Ch::Head, V(0.25f * e, 0, 0));
    c.add(Ch::Torso, V(0.1f * e, 0, 0));
}

void burst(const Ctx& c) {
    // The coil unwinds between 35% and 50% while the lunge already rises from 35%, so the two
    // halves flow into each other.
    const float coil = c.S(0, 0.35f) * (1 - c.S(0.35f, 0.5f));
    const float lunge = c.S(0.35f, 0.55f) * (1 - c.S(0.75f, 1));
    c.add(Ch::Hips, V(0.2f * coil - 0.5f * lunge, 0, 0));
    c.add(Ch::Pos, V(0, -0.2f * coil, 0));
    c.add(Ch::ShL, V(0.6f * coil - 1.8f * lunge, 0, 0));
    c.add(Ch::ShR, V(0.6f * coil - 1.8f * lunge, 0, 0));
    c.add(Ch::HipL, V(0.9f * coil, 0, 0));
    c.add(Ch::KnL, V(-1.4f * coil, 0, 0));
}

void stumble(const Ctx& c) {
    const float e = std::sin(PI * c.e.u);
    // The roll uses a full sine wave, so the body tips to one side, then to the other, and ends
    // level.
    c.add(Ch::Hips, V(-0.5f * e, 0, 0.25f * std::sin(2 * PI * c.e.u)));
    c.add(Ch::ShL, V(0.6f * e, 0, -1.2f * e));
    c.add(Ch::ShR, V(0.6f * e, 0, 1.2f * e));
    c.add(Ch::HipL, V(0.7f * e, 0, 0));
    c.add(Ch::KnR, V(-e, 0, 0));
}

void kick(const Ctx& c) {
    const float K = c.num("power", 1.0);
    // The leg swings back until 30%, passes through, and reaches its highest point at 45%; it
    // drops again from 70%.
    const float bk = c.S(0, 0.3f) * (1 - c.S(0.3f, 0.42f)), sw = c.S(0.3f, 0.45f) * (1 - c.S(0.7f, 1));
    // Power scales only this hip, and stops counting above 1.6 so that the leg is not thrown too
    // far.
    c.add(Ch::HipR, V((-0.9f * bk + 1.6f * sw) * std::min(K, 1.6f), 0, 0.05f));
    c.add(Ch::KnR, V(-1.5f * bk - 0.3f * sw, 0, 0));
    c.add(Ch::Torso, V(0.18f * bk - 0.25f * sw, 0.3f * (sw - bk), 0));
    c.add(Ch::ShL, V(0.8f * sw, 0, -0.9f * sw));
    c.add(Ch::ShR, V(-0.8f * sw, 0, 0.9f * sw));
    c.add(Ch::Pos, V(0, -0.05f * bk, 0));
}

void throw_clip(const Ctx& c) {
    const float K = std::min(c.num("power", 1.0), 1.8f);
    // ck starts at 1, which puts the arms at 2.8 from the first moment, the angle throw_hold keeps
    // them at. At 35% they have come down to 1.3, and from 60% on they drop to 0.
    const float ck = 1 - c.S(0, 0.35f), fl = c.S(0, 0.35f) * (1 - c.S(0.6f, 1)), a = 2.8f * ck + 1.3f * fl;
    c.set(Ch::ShL, V(a, 0, -0.35f));
    c.set(Ch::ShR, V(a, 0, 0.35f));
    c.set(Ch::ElL, V(1.3f * ck + 0.1f, 0, 0));
    c.set(Ch::ElR, V(1.3f * ck + 0.1f, 0, 0));
    c.add(Ch::Torso, V(0.15f * ck - 0.35f * fl * K, 0, 0));
    c.add(Ch::Head, V(0.1f * ck - 0.15f * fl, 0, 0));
}

void volley(const Ctx& c) {
    // lay is the arc of the body lying in the air. side mirrors roll and twist, but the right leg
    // does the kicking for either sign.
    const float D = c.num("side", 1.0), lay = std::sin(PI * clampf(c.e.u, 0, 1));
    const float ck = c.S(0, 0.3f) * (1 - c.S(0.3f, 0.42f)), wh = c.S(0.3f, 0.5f) * (1 - c.S(0.75f, 1));
    c.add(Ch::Hips, V(-0.35f * lay, 0.5f * wh * D, 1.1f * lay * D));
    c.add(Ch::Torso, V(-0.2f * lay, -0.3f * wh * D, 0.3f * lay * D));
    c.add(Ch::HipR, V(-0.6f * ck + 1.9f * wh, 0, 0.6f * wh));
    c.add(Ch::KnR, V(-1.2f * ck - 0.1f * wh, 0, 0));
    c.add(Ch::HipL, V(0.5f * lay, 0, -0.2f));
    c.add(Ch::KnL, V(-1.1f * lay, 0, 0));
    c.set(Ch::ShL, V(0.3f, 0, -1.6f), c.e.w * lay);
    c.set(Ch::ShR, V(0.3f, 0, 1.4f), c.e.w * lay);
    c.add(Ch::Head, V(0.25f * lay, 0, -0.2f * lay * D));
}

void header(const Ctx& c) {
    // The lean back peaks at 35% and gives way to the nod, which is full at 50%.
    const float bk = c.S(0, 0.35f) * (1 - c.S(0.35f, 0.5f)), nod = c.S(0.35f, 0.5f) * (1 - c.S(0.7f, 1));
    c.add(Ch::Torso, V(-0.35f * bk + 0.45f * nod, 0, 0));
    c.add(Ch::Head, V(-0.4f * bk + 0.6f * nod, 0, 0));
    c.set(Ch::ShL, V(0.4f, 0, -1.1f));
    c.set(Ch::ShR, V(0.4f, 0, 1.1f));
    c.add(Ch::KnL, V(-0.6f * bk, 0, 0));
    c.add(Ch::KnR, V(-0.6f * bk, 0, 0));
}

// A fixed pose without any use of progress, so it can be held for as long as the clip runs; only
// the fade weight changes it.
void throw_hold(const Ctx& c) {
    c.set(Ch::ShL, V(2.8f, 0, -0.35f));
    c.set(Ch::ShR, V(2.8f, 0, 0.35f));
    c.set(Ch::ElL, V(0.9f, 0, 0));
    c.set(Ch::ElR, V(0.9f, 0, 0));
    c.add(Ch::Torso, V(0.12f, 0, 0));
}

struct ClipDef {
    const char* name;
    float rate;  // 0: leaves the animator's rate as it is
    void (*apply)(const Ctx&);
};

// The stated size must match the rows: with fewer rows the remaining entries would have null
// names, which find would then compare against. When several clips run, run_clips uses the highest
// of their rates and the base rate.
constexpr std::array<ClipDef, 22> CLIPS = {{
    {"shoot", 30, shoot},
    {"reload", 0, reload},
    {"equip", 22, equip},
    {"punch", 34, punch},
    {"smash_raise", 16, smash_raise},
    {"smash_slam", 40, smash_slam},
    {"flinch", 30, flinch},
    {"land", 28, land},
    {"land_hard", 30, land_hard},
    {"skid", 24, skid},
    {"dash", 30, dash},
    {"launch_up", 24, launch_up},
    {"brace", 22, brace},
    {"jump", 24, jump},
    {"cast", 20, cast},
    {"burst", 34, burst},
    {"stumble", 26, stumble},
    {"kick", 34, kick},
    {"throw", 30, throw_clip},
    {"volley", 32, volley},
    {"header", 30, header},
    {"throw_hold", 18, throw_hold},
}};

const ClipDef* find(const std::string& name) {
    for (const ClipDef& d : CLIPS)
        if (name == d.name) return &d;
    return nullptr;
}

}  // namespace

bool apply_clip(Pose& pose, const std::string& name, const ClipEval& e) {
    const ClipDef* d = find(name);
    if (!d) return false;
    // The context is a temporary that lives just for this call, and the clip writes straight into
    // the caller's pose.
    d->apply(Ctx{pose, e});
    return true;
}

float clip_rate(const std::string& name) {
    const ClipDef* d = find(name);
    // 0 stands both for an unknown name and for a clip that leaves the rate alone, so use is_clip
    // to tell them apart.
    return d ? d->rate : 0.0f;
}

bool is_clip(const std::string& name) {
    return find(name) != nullptr;
}

}  // namespace zd::game::anim
