// The seventeen emotes: whole-body poses over the body's mode clock s. Looping ones repeat by
// their sines; the others play once and hold their last pose.
#include <array>
#include <cmath>

#include "game/actors/char_anim_layers.h"
#include "game/actors/char_anim_math.h"

namespace zd::game::anim {

using namespace anim_math;
using V = glm::vec3;

namespace {

// Writes just the channels it moves, like the other poses here; a channel left out keeps whatever
// the caller's pose already held.
void wave(Pose& p, float s) {
    p[Ch::ShR] = V(0, 0, 2.6f);
    // The elbow swings from -0.1 to 1.1 radians, one full wave in about 0.7 s (2 pi / 9).
    p[Ch::ElR] = V(0.5f + 0.6f * std::sin(9 * s), 0, 0);
    p[Ch::ShL] = V(0.05f, 0, -0.1f);
    p[Ch::Head] = V(0, 0.2f * std::sin(3 * s), 0.1f);
    p[Ch::Torso] = V(0, 0.06f * std::sin(3 * s), 0);
}

void dance(Pose& p, float s) {
    const float b = std::sin(8 * s), s4 = std::sin(4 * s);
    // The absolute value gives two dips per sine cycle, one for each arm raise below.
    p[Ch::Pos] = V(0, -0.08f * std::abs(b), 0);
    p[Ch::Hips] = V(0, 0.4f * s4, 0.1f * s4);
    // Clipping `b` and `-b` at zero makes the arms take turns: at b = 1 the left shoulder is at
    // 2.7 and the right rests at 0.2.
    p[Ch::ShL] = V(2.5f * std::max(0.0f, b) + 0.2f, 0, -0.7f);
    p[Ch::ShR] = V(2.5f * std::max(0.0f, -b) + 0.2f, 0, 0.7f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.6f, 0, 0);
    p[Ch::HipL] = V(0.25f * b, 0, -0.2f);
    p[Ch::HipR] = V(-0.25f * b, 0, 0.2f);
    // The offset is larger than the swing, so the knee stays between -0.7 and -0.1 and bends one
    // way only.
    p[Ch::KnL] = V(-0.4f - 0.3f * b, 0, 0);
    p[Ch::KnR] = V(-0.4f + 0.3f * b, 0, 0);
    p[Ch::Head] = V(0, 0, 0.25f * s4);
}

void flex(Pose& p, float s) {
    // Shifts the sine into 0..1, so the elbows pump between 2.1 and 2.4 while the hips sink by
    // 0.05 to 0.08 m.
    const float m = 0.5f + 0.5f * std::sin(5 * s);
    p[Ch::ShL] = V(0.2f, 0, -1.4f);
    p[Ch::ShR] = V(0.2f, 0, 1.4f);
    p[Ch::ElL] = p[Ch::ElR] = V(2.1f + 0.3f * m, 0, 0);
    p[Ch::Torso] = V(0.1f, 0.3f * std::sin(2.5f * s), 0);
    p[Ch::Head] = V(0.1f, -0.3f * std::sin(2.5f * s), 0);
    p[Ch::HipL] = V(0, 0, -0.25f);
    p[Ch::HipR] = V(0, 0, 0.25f);
    p[Ch::Pos] = V(0, -0.05f - 0.03f * m, 0);
}

void spin(Pose& p, float s) {
    // Progress over 1.1 s; the clamp holds it at 1 afterwards, which keeps the last pose.
    const float u = clampf(s / 1.1f, 0, 1);
    // Two whole turns, so the body ends facing the way it started, while the sine in `Pos` brings
    // it back to rest height.
    p[Ch::Hips] = V(0, 4 * PI * smoothstep(0, 1, u), 0);
    p[Ch::ShL] = V(0, 0, -1.5f);
    p[Ch::ShR] = V(0, 0, 1.5f);
    p[Ch::Pos] = V(0, 0.35f * std::sin(PI * u), 0);
    p[Ch::HipL] = V(0.2f, 0, -0.1f);
    p[Ch::KnL] = V(-0.8f, 0, 0);
    p[Ch::KnR] = V(-0.2f, 0, 0);
    p[Ch::Head] = V(0, -0.4f * std::sin(PI * u), 0);
}

void robot(Pose& p, float s) {
    // One held pose. The single numbers each drive one axis: x for elbows and hip joints, y for
    // head and torso.
    struct Beat {
        V sh_l, sh_r;
        float el_l, el_r, head_y, torso_y, hip_l, hip_r;
    };
    static constexpr std::array<Beat, 4> BEATS = {{
        {{1.57f, 0, -0.1f}, {0, 0, 1.57f}, 1.57f, 0, 0, 0, 0, 0},
        {{0, 0, -1.57f}, {1.57f, 0, 0.1f}, 1.57f, 0, 0.5f, 0.3f, 0.3f, 0},
        {{0, 0, -0.1f}, {0, 0, 1.57f}, 0, 1.57f, 0, 0, 0, 0},
        {{0, 0, -1.57f}, {0, 0, 0.1f}, 0, 1.57f, -0.5f, -0.3f, 0, 0.3f},
    }};
    // Three poses a second, with no blend between them here. The mask wraps the index and relies
    // on the table having exactly four entries: s = 1.5 gives floor(4.5) = 4, which wraps to 0.
    const int q = static_cast<int>(std::floor(3 * s)) & 3;
    const Beat& b = BEATS[q];
    p[Ch::ShL] = b.sh_l;
    p[Ch::ShR] = b.sh_r;
    p[Ch::ElL] = V(b.el_l, 0, 0);
    p[Ch::ElR] = V(b.el_r, 0, 0);
    p[Ch::Head] = V(0, b.head_y, 0);
    p[Ch::Torso] = V(0, b.torso_y, 0);
    p[Ch::HipL] = V(b.hip_l, 0, -0.05f);
    p[Ch::HipR] = V(b.hip_r, 0, 0.05f);
}

void flip(Pose& p, float s) {
    const float u = clampf(s / 0.9f, 0, 1), a = smoothstep(0, 0.15f, u);
    // The tuck builds from u = 0.2 to 0.4, holds, and opens from 0.75 to 0.95. Multiplying a rise
    // by a reversed fall gives the limbs one weight that is zero at both ends.
    const float tuck = smoothstep(0.2f, 0.4f, u) * (1 - smoothstep(0.75f, 0.95f, u));
    p[Ch::Hips] = V(2 * PI * smoothstep(0.12f, 0.85f, u), 0, 0);
    // The term a * (1 - a) is zero at both ends and peaks at 0.25, so it holds the rise back by up
    // to 0.1 m at u = 0.075, as a crouch before the jump.
    p[Ch::Pos] = V(0, std::sin(PI * u) - 0.4f * a * (1 - a), 0);
    p[Ch::HipL] = p[Ch::HipR] = V(1.4f * tuck, 0, 0);
    p[Ch::KnL] = p[Ch::KnR] = V(-1.9f * tuck, 0, 0);
    p[Ch::ShL] = V(1.2f * tuck, 0, -0.3f);
    p[Ch::ShR] = V(1.2f * tuck, 0, 0.3f);
    p[Ch::ElL] = p[Ch::ElR] = V(1.5f * tuck, 0, 0);
}

void shrug(Pose& p, float s) {
    // Up within 0.3 s, held until 1.6 s, gone at 2 s. Each channel written here scales with `g`,
    // so the pose it holds at the end is the rest pose.
    const float g = smoothstep(0, 0.3f, s) * (1 - smoothstep(1.6f, 2.0f, s));
    p[Ch::ShL] = V(0.3f * g, 0, -0.5f * g);
    p[Ch::ShR] = V(0.3f * g, 0, 0.5f * g);
    p[Ch::ElL] = p[Ch::ElR] = V(1.6f * g, 0, 0);
    p[Ch::Pos] = V(0, 0.03f * g, 0);
    p[Ch::Head] = V(0, 0, 0.18f * g);
}

void kick(Pose& p, float s) {
    // The sign picks the leg: at k = 1 the left hip is at 1.1 and its knee at -1.4 while the right
    // leg hangs straight; at k = -1 they swap.
    const float k = std::sin(9 * s);
    p[Ch::HipL] = V(1.1f * std::max(0.0f, k), 0, -0.05f);
    p[Ch::KnL] = V(-1.4f * std::max(0.0f, k), 0, 0);
    p[Ch::HipR] = V(1.1f * std::max(0.0f, -k), 0, 0.05f);
    p[Ch::KnR] = V(-1.4f * std::max(0.0f, -k), 0, 0);
    p[Ch::ShL] = V(0.1f, 0, -0.9f);
    p[Ch::ShR] = V(0.1f, 0, 0.9f);
    p[Ch::Pos] = V(0, 0.05f * std::abs(k), 0);
    p[Ch::Head] = V(-0.35f, 0, 0);
}

// A still pose that ignores the clock; the unnamed parameter stays so that the signature fits
// `EmoteDef::pose`.
void salute(Pose& p, float) {
    p[Ch::ShR] = V(2.3f, 0, 0.5f);
    p[Ch::ElR] = V(2.0f, 0, 0);
    p[Ch::Torso] = V(0.05f, 0, 0);
    p[Ch::HipL] = V(0, 0, -0.02f);
    p[Ch::HipR] = V(0, 0, 0.02f);
}

void headbang(Pose& p, float s) {
    const float h = std::sin(10 * s);
    // Only the positive half of the sine moves the head, from 0.2 to -0.4, so it pauses at 0.2 for
    // half of each cycle.
    p[Ch::Head] = V(0.2f - 0.6f * std::max(0.0f, h), 0, 0);
    p[Ch::Torso] = V(-0.25f * std::max(0.0f, h), 0, 0);
    p[Ch::ShL] = V(1.9f, 0, -0.3f);
    p[Ch::ShR] = V(1.4f + 0.5f * h, 0, 0.3f);
    p[Ch::ElL] = V(1.5f, 0, 0);
    p[Ch::ElR] = V(1.2f, 0, 0);
    p[Ch::HipL] = V(0.3f * h, 0, -0.25f);
    p[Ch::HipR] = V(-0.3f * h, 0, 0.25f);
    p[Ch::KnL] = p[Ch::KnR] = V(-0.4f, 0, 0);
    p[Ch::Pos] = V(0, -0.06f - 0.04f * std::abs(h), 0);
}

void kneeslide(Pose& p, float s) {
    const float d = smoothstep(0, 0.6f, s);
    p[Ch::KnL] = p[Ch::KnR] = V(-2.2f * d, 0, 0);
    p[Ch::HipL] = V(0.1f * d, 0, -0.25f);
    p[Ch::HipR] = V(0.1f * d, 0, 0.25f);
    // Full depth leaves the hips 0.22 m above the root, since they rest at `HIP_H` = 0.84.
    p[Ch::Pos] = V(0, -0.62f * d, 0);
    p[Ch::Torso] = V(-0.35f * d, 0, 0);
    p[Ch::Head] = V(-0.5f * d, 0.15f * std::sin(2 * s), 0);
    p[Ch::ShL] = V(1.2f, 0, -1.9f * d - 0.2f);
    p[Ch::ShR] = V(1.2f, 0, 1.9f * d + 0.2f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.2f, 0, 0);
}

void skyjump(Pose& p, float s) {
    // The jump takes the first 0.6 of the progress. Without the inner clamp the sine would go on
    // below zero: at u = 1 it would be about -0.87 and pull the body under the floor.
    const float u = clampf(s / 0.9f, 0, 1), air = std::sin(PI * clampf(u / 0.6f, 0, 1));
    const float land = smoothstep(0.6f, 0.75f, u);
    p[Ch::Pos] = V(0, 0.9f * air - 0.12f * land, 0);
    // Half a turn, finished at u = 0.6 just as `land` starts to grow, so the held landing pose
    // faces backwards.
    p[Ch::Hips] = V(0, PI * smoothstep(0.1f, 0.6f, u), 0);
    p[Ch::ShL] = V(2.6f * air + 0.3f * land, 0, -0.4f - 0.9f * land);
    p[Ch::ShR] = V(2.6f * air + 0.3f * land, 0, 0.4f + 0.9f * land);
    p[Ch::HipL] = V(0.3f * air, 0, -0.35f * land);
    p[Ch::HipR] = V(0.3f * air, 0, 0.35f * land);
    p[Ch::KnL] = p[Ch::KnR] = V(-0.8f * air - 0.35f * land, 0, 0);
    p[Ch::Head] = V(-0.3f * land, 0, 0);
}

void airplane(Pose& p, float s) {
    const float n = std::sin(2.4f * s), st = std::sin(9 * s);
    p[Ch::ShL] = V(0.1f, 0, -1.55f);
    p[Ch::ShR] = V(0.1f, 0, 1.55f);
    p[Ch::Torso] = V(0.15f, 0, 0.35f * n);
    p[Ch::Hips] = V(0, 0.25f * n, 0.1f * n);
    p[Ch::HipL] = V(0.6f * st, 0, 0);
    p[Ch::HipR] = V(-0.6f * st, 0, 0);
    // A knee bends while its own leg swings back: `st` below zero puts the left hip behind and
    // folds the left knee.
    p[Ch::KnL] = V(-0.7f * std::max(0.0f, -st), 0, 0);
    p[Ch::KnR] = V(-0.7f * std::max(0.0f, st), 0, 0);
    p[Ch::Pos] = V(0, 0.05f * std::abs(st), 0);
    p[Ch::Head] = V(-0.1f, 0, -0.2f * n);
}

void heart(Pose& p, float s) {
    const float sw = std::sin(2.5f * s);
    // The z signs are the reverse of those in `calm`, which leans the arms inward over the chest
    // instead of outward.
    p[Ch::ShL] = V(1.5f, 0, 0.35f);
    p[Ch::ShR] = V(1.5f, 0, -0.35f);
    p[Ch::ElL] = p[Ch::ElR] = V(1.3f, 0, 0);
    p[Ch::Torso] = V(0, 0.12f * sw, 0.05f * sw);
    p[Ch::Head] = V(0.1f, 0.15f * sw, 0.12f);
}

void calm(Pose& p, float s) {
    const float m = 0.5f + 0.5f * std::sin(3.2f * s);
    p[Ch::ShL] = V(0.9f, 0, -0.35f);
    p[Ch::ShR] = V(0.9f, 0, 0.35f);
    p[Ch::ElL] = p[Ch::ElR] = V(0.4f + 0.5f * m, 0, 0);
    p[Ch::Pos] = V(0, -0.04f * m, 0);
    p[Ch::Head] = V(-0.2f, 0, 0);
}

// Down within 0.8 s and up again between 2.2 and 2.7 s. The shoulders' z values are not scaled by
// `g`, so the arms stay slightly spread in the pose held afterwards.
void bow(Pose& p, float s) {
    const float g = smoothstep(0, 0.8f, s) * (1 - smoothstep(2.2f, 2.7f, s));
    p[Ch::Torso] = V(0.9f * g, 0, 0);
    p[Ch::Head] = V(0.3f * g, 0, 0);
    p[Ch::ShR] = V(0.6f * g, 0, 0.3f);
    p[Ch::ElR] = V(1.6f * g, 0, 0);
    p[Ch::ShL] = V(-0.6f * g, 0, -0.3f);
    p[Ch::ElL] = V(0.6f * g, 0, 0);
    p[Ch::HipR] = V(-0.2f * g, 0, 0);
}

void sad(Pose& p, float s) {
    p[Ch::ShL] = V(2.4f, 0, -0.9f);
    p[Ch::ShR] = V(2.4f, 0, 0.9f);
    p[Ch::ElL] = p[Ch::ElR] = V(2.2f, 0, 0);
    p[Ch::Head] = V(0.45f, 0.2f * std::sin(1.2f * s), 0);
    p[Ch::Torso] = V(0.12f, 0, 0);
}

// Ties a mode name to its pose function and to the smoothing rate that `emote` hands back through
// `Step::rate`.
struct EmoteDef {
    const char* id;
    float rate;
    void (*pose)(Pose&, float);
};

// The position is the number that `emote_index` gives out, so reordering or inserting entries
// changes the existing numbers. The size must match the list: a missing entry would leave a null
// `id`, which the lookups compare against.
constexpr std::array<EmoteDef, 17> EMOTES = {{
    {"emote_wave", 16, wave},
    {"emote_dance", 16, dance},
    {"emote_flex", 16, flex},
    {"emote_spin", 30, spin},
    {"emote_robot", 40, robot},
    {"emote_flip", 30, flip},
    {"emote_shrug", 16, shrug},
    {"emote_kick", 16, kick},
    {"emote_salute", 16, salute},
    {"emote_headbang", 16, headbang},
    {"emote_kneeslide", 16, kneeslide},
    {"emote_skyjump", 26, skyjump},
    {"emote_airplane", 16, airplane},
    {"emote_heart", 16, heart},
    {"emote_calm", 16, calm},
    {"emote_bow", 16, bow},
    {"emote_sad", 16, sad},
}};

// The result points into the constant table, so it stays valid for the whole run and nobody frees
// it.
const EmoteDef* find(const std::string& id) {
    for (const EmoteDef& d : EMOTES)
        if (id == d.id) return &d;
    return nullptr;
}

}  // namespace

// An unknown id returns before anything is written, leaving both the pose and the requested rate
// as they were.
bool emote(Pose& p, Step& s, const std::string& id) {
    const EmoteDef* d = find(id);
    if (!d) return false;
    d->pose(p, static_cast<float>(s.in.mode_t));
    s.rate = d->rate;
    return true;
}

bool is_emote(const std::string& id) {
    return find(id) != nullptr;
}

// Compares by content and length, so the view needs no terminating zero.
int emote_index(std::string_view id) {
    for (std::size_t i = 0; i < EMOTES.size(); ++i)
        if (id == EMOTES[i].id) return static_cast<int>(i);
    return -1;
}

// The range check comes before the unsigned cast, so the -1 of a failed `emote_index` gives null.
// Index 2 gives "emote_flex", and that name gives 2 again.
const char* emote_id(int index) {
    return index >= 0 && index < static_cast<int>(EMOTES.size()) ? EMOTES[static_cast<std::size_t>(index)].id
                                                                 : nullptr;
}

}  // namespace zd::game::anim
