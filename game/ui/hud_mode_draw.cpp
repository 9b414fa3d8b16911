// The mode layouts: the ball arena's whole HUD and the capture-the-flag header.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/ui/hud_draw.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

using ui::HAlign;
using ui::Rect;

// Team 0 is blue and team 1 is red in every index test of the drawing code below.
const Color BLUE_BLOCK{0.18f, 0.42f, 1.0f, 0.9f};
const Color RED_BLOCK{1.0f, 0.23f, 0.23f, 0.9f};
const Color GOLD = rgb_hex(0xffd24a);

// NaN and both infinities give 0, so even +infinity draws an empty gauge rather than a full one.
// The test must come first, since std::clamp passes NaN through.
float clamp01(double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f;
}

// A score header: the navy box with the two team blocks over its outer parts.
Rect team_header(HudPen& pen, float cx, float top, float width, float height, float share) {
    const Rect box{{cx - width * 0.5f, top}, {width, height}};
    pen.box(box, 0.85f);
    // The share is the part of the width each block covers. With width 360 and share 0.36 each
    // block takes 129.6, which leaves 100.8 of bare navy in the middle for the clock.
    pen.canvas.rect({box.pos, {width * share, height}}, BLUE_BLOCK);
    pen.canvas.rect({{box.end().x - width * share, top}, {width * share, height}}, RED_BLOCK);
    return box;
}

// Where an off-screen pointer sits: on a circle around the window centre, in the direction of
// `angle` against the view (up is ahead).
glm::vec2 edge_point(const HudState& st, float angle, float radius) {
    // Cosine is negated because screen y grows downwards. In a 1280 by 720 window with radius 100,
    // angle 0 gives (640, 260), straight up, and a quarter turn gives (740, 360), to the right.
    return glm::vec2(st.w * 0.5f, st.h * 0.5f) + glm::vec2(std::sin(angle), -std::cos(angle)) * radius;
}

// Works in two stages: the coloured strip shows in both the "out" and "restart" states once a
// restart kind is set, while the aiming prompt waits for "restart" and for the player being the
// one who takes it.
void arena_restart(HudPen& pen, const HudState& st, const HudArena& a, float cx, float top) {
    const float s = pen.s;
    if ((a.state != "out" && a.state != "restart") || a.restart_kind.empty()) return;
    // Starts 62 below the header's top. The arena header is 58 high, so a gap of 4 remains between
    // them at scale 1.
    const Rect strip{{cx - 150.0f * s, top + 62.0f * s}, {300.0f * s, 26.0f * s}};
    pen.canvas.rect(
        strip, a.restart_team == 0 ? Color(0.18f, 0.42f, 1.0f, 0.92f) : Color(1.0f, 0.23f, 0.23f, 0.92f));
    // An unlisted kind still gets a caption, through the last branch.
    const char* kind = a.restart_kind == "throw"       ? "THROW-IN"
                       : a.restart_kind == "corner"    ? "CORNER KICK"
                       : a.restart_kind == "goal_kick" ? "GOAL KICK"
                       : a.restart_kind == "free_kick" ? "FREE KICK"
                                                       : "RESTART";
    pen.text({cx, top + 81.0f * s}, fmt::format("{}  -  {}", kind, a.restart_team == 0 ? "BLUE" : "RED"), 15,
             Color(1, 1, 1), HAlign::Center);
    if (a.state != "restart" || !a.player_takes_restart) return;
    std::string prompt =
        fmt::format("Aim, then hold {} to {}", st.hint_fire, a.restart_kind == "throw" ? "throw" : "kick");
    // The countdown is left out on a client. Rounding up shows 2.1 seconds as 3, so 0 appears only
    // when the time has run out, and the max keeps a timer below zero from printing a minus sign.
    if (!a.client)
        prompt += fmt::format("   (auto in {}s)", static_cast<long long>(std::ceil(std::max(a.timer, 0.0))));
    pen.text({cx, 0.72f * st.h}, prompt, 18, GOLD, HAlign::Center);
}

// Goes from red at no charge to yellow at full charge. The charge is clamped, so values past 1
// stay yellow instead of running beyond the blend.
Color kick_color(double charge) {
    return rgb_hex(0xff5d5d).lerp(rgb_hex(0xffe14a), clamp01(charge));
}

// Draws what is tied to places in the world: team arrows, the predicted shot, the carrier's ring
// and the ball pointer. Without a camera there is nothing to place them by, so it returns first.
void arena_world_marks(HudPen& pen, const HudState& st, const HudArena& a) {
    const float s = pen.s;
    if (!a.camera) return;
    for (const HudArena::Mark& m : a.team_marks) {
        const Color c = m.team == 0 ? Color(0.35f, 0.6f, 1.0f) : Color(1.0f, 0.4f, 0.4f);
        // Screen y grows downwards, so the tip lies 8 below the mark and the base 4 above it: the
        // arrow points down at the player, with the name over it.
        pen.canvas.triangle(m.at + glm::vec2(0, 8.0f * s), m.at + glm::vec2(-7.0f * s, -4.0f * s),
                            m.at + glm::vec2(7.0f * s, -4.0f * s), c);
        pen.text({m.at.x, m.at.y - 8.0f * s}, m.name, 12, c, HAlign::Center);
    }
    const Color kind_color = a.shot_kind == "volley"   ? rgb_hex(0xff7a3d)
                             : a.shot_kind == "header" ? rgb_hex(0x7ad7ff)
                                                       : GOLD;
    // A charge of 0.02 or less counts as no kick, here and for the power bars in arena_gauges. The
    // timing prompt is the other branch, so it never shows together with the shot path.
    if (st.player.alive && a.has_skills && a.kick_charge > 0.02) {
        const float count = static_cast<float>(a.shot_path.size());
        // Draws every second point and skips the empty ones. The dots shrink and fade along the
        // path: with 40 points, the one at index 20 has f = 0.5, giving radius 2.5 and alpha 0.6
        // against 3.5 and 0.9 at the start.
        for (std::size_t i = 0; i < a.shot_path.size(); i += 2) {
            if (!a.shot_path[i]) continue;
            const float f = static_cast<float>(i) / count;
            pen.canvas.circle(*a.shot_path[i], (3.5f - 2.0f * f) * s, kind_color.with_alpha(0.9f - 0.6f * f));
        }
        if (a.shot_kind != "shot")
            pen.text({st.w * 0.5f, 0.6f * st.h}, Kit::caps(a.shot_kind) + "!", 22, kind_color,
                     HAlign::Center);
    } else if (st.player.alive && a.has_skills && a.in_air && a.state == "play" && a.ball_near) {
        pen.text({st.w * 0.5f, 0.6f * st.h},
                 fmt::format("{} NOW!", a.shot_kind == "header" ? "HEADER" : "VOLLEY"), 22, rgb_hex(0xff7a3d),
                 HAlign::Center);
    }
    if (a.carrier_ring) {
        const Color c =
            a.carrier_team == 0 ? Color(0.4f, 0.65f, 1.0f, 0.9f) : Color(1.0f, 0.45f, 0.45f, 0.9f);
        pen.canvas.circle_outline(*a.carrier_ring, 26.0f * s, c, 3.0f * s, 28);
    }
    if (a.player_carries)
        pen.text({st.w * 0.5f, 0.66f * st.h}, "BALL AT YOUR FEET", 14, Color(1, 1, 1, 0.75f), HAlign::Center);
    // The ball must be at least 40 pixels inside each edge, a margin that does not scale. In a
    // 1280 by 720 window that means x from 40 to 1240 and y from 40 to 680; beyond it, or with no
    // projected position, the pointer is used.
    const bool on_screen = a.ball_screen && a.ball_screen->x >= 40.0f && a.ball_screen->y >= 40.0f &&
                           a.ball_screen->x <= st.w - 40.0f && a.ball_screen->y <= st.h - 40.0f;
    if (on_screen) {
        // The ring is placed 34 above the ball so that it does not cover it.
        pen.canvas.circle_outline(*a.ball_screen - glm::vec2(0, 34.0f * s), 8.0f * s, Color(1, 1, 1, 0.9f),
                                  2.0f);
    } else {
        // Measured from the shorter side, so the pointer stays inside the window whatever its
        // shape: a height of 720 gives a radius of 273.6.
        const glm::vec2 p = edge_point(st, a.ball_angle, 0.38f * std::min(st.w, st.h));
        pen.canvas.circle(p, 12.0f * s, Color(1, 1, 1, 0.9f));
        pen.canvas.circle_outline(p, 14.0f * s, Color(0, 0, 0, 0.7f), 2.0f);
    }
}

// Picks the gauges from the arena's rules. The stamina bar and the boost dial exclude each other
// and both need has_skills; the ability rings depend only on their own rule and can appear beside
// the stamina bar.
void arena_gauges(HudPen& pen, const HudState& st, const HudArena& a) {
    const float s = pen.s, cx = st.w * 0.5f;
    if (a.stamina_rule && a.has_skills) {
        const Rect bar{{cx - 130.0f * s, st.h - 96.0f * s - 6.0f * s}, {260.0f * s, 12.0f * s}};
        // The blend runs from green at 100 towards gold as stamina falls: 25 is three quarters of
        // the way. Exhaustion overrides it with red, whatever the amount.
        const Color c =
            a.exhausted ? rgb_hex(0xff6b6b) : rgb_hex(0x6ddc6d).lerp(GOLD, 1.0f - clamp01(a.stamina / 100.0));
        pen.bar(bar, a.stamina / 100.0, c);
        pen.text({cx, bar.pos.y - 6.0f * s}, a.exhausted ? "EXHAUSTED" : "STAMINA", 12, Color(1, 1, 1, 0.8f),
                 HAlign::Center);
        if (a.kick_charge > 0.02)
            pen.bar({{cx - 90.0f * s, bar.end().y + 22.0f * s}, {180.0f * s, 12.0f * s}}, a.kick_charge,
                    kick_color(a.kick_charge));
    }
    if (a.abilities_rule) {
        const float r = 34.0f * s;
        for (int i = 0; i < 2; ++i) {
            const HudArena::Ability& ab = a.abilities[static_cast<std::size_t>(i)];
            // The factor 2i - 1 is -1 for the first ability and +1 for the second, which puts them
            // 150 to the left and right of the centre.
            const glm::vec2 c{cx + static_cast<float>(2 * i - 1) * 150.0f * s, st.h - 90.0f * s};
            const bool ready = ab.cooldown <= 0.0;
            pen.canvas.circle(c, r + 3.0f * s, HudPen::NAVY.with_alpha(0.85f));
            // The ring fills as the cooldown runs out: 2 seconds left of 8 gives 0.75. The floor
            // of 0.01 prevents a division by zero for an ability without a cooldown.
            pen.ring(c, r, 1.0 - ab.cooldown / std::max(ab.cd, 0.01),
                     ready ? ab.color : ab.color.with_alpha(0.45f), 6.0f * s);
            // A ready ability shows the key to press; one that is cooling shows the seconds left,
            // rounded up.
            const std::string mid = ready ? (i == 0 ? st.hint_ability1 : st.hint_ability2)
                                          : fmt::format("{}", static_cast<long long>(std::ceil(ab.cooldown)));
            pen.text({c.x, c.y + 7.0f * s}, mid, 20, Color(1, 1, 1, ready ? 1.0f : 0.6f), HAlign::Center);
            pen.text({c.x, c.y + r + 3.0f * s + 18.0f * s}, ab.name, 12, ab.color, HAlign::Center);
        }
    }
    if (!a.stamina_rule && a.has_skills) {
        const glm::vec2 c{cx, st.h - 90.0f * s};
        const float r = 46.0f * s;
        pen.canvas.circle(c, r + 4.0f * s, HudPen::NAVY.with_alpha(0.8f));
        // A faint full circle drawn first as the track, so the empty part of the boost ring
        // remains visible.
        pen.canvas.circle_outline(c, r, Color(1, 1, 1, 0.1f), 8.0f * s, 40);
        pen.ring(c, r, a.boost / 100.0, a.boosting ? rgb_hex(0xffe14a) : rgb_hex(0xffb02e), 8.0f * s, 40);
        pen.text({c.x, c.y + 12.0f * s}, fmt::format("{}", static_cast<long long>(a.boost)), 32,
                 Color(1, 1, 1), HAlign::Center);
        pen.text({c.x, c.y - r - 10.0f * s}, "BOOST", 12, Color(1, 0.8f, 0.4f), HAlign::Center);
        const float under = c.y + r;
        if (a.kick_charge > 0.02) {
            pen.bar({{cx - 90.0f * s, under + 12.0f * s}, {180.0f * s, 12.0f * s}}, a.kick_charge,
                    kick_color(a.kick_charge));
            pen.text({cx - 60.0f * s, under + 36.0f * s}, "KICK POWER", 12, Color(1, 1, 1), HAlign::Center);
        }
        // Shares a row with "KICK POWER", so it moves 60 to the right while that label is shown
        // and otherwise sits in the centre.
        if (a.car)
            pen.text({a.kick_charge > 0.02 ? cx + 60.0f * s : cx, under + 36.0f * s}, "ROCKET CAR", 14,
                     rgb_hex(0x4affe8), HAlign::Center);
    }
}

// One line of key help per rule set, with abilities tested before stamina. The same keys do
// different jobs: ball cam is on the reload key in the first two sets, but on the second ability
// key in the last, where the first one is the car. Touch play has no keys to name.
void arena_controls(HudPen& pen, const HudState& st, const HudArena& a) {
    if (st.touch) return;
    std::string line;
    if (a.abilities_rule)
        line = fmt::format(
            "Hold {}: shoot   |   {}: pass   |   {}: boost   |   {} / {}: abilities   |   {}: ball cam",
            st.hint_fire, st.hint_interact, st.hint_sprint, st.hint_ability1, st.hint_ability2,
            st.hint_reload);
    else if (a.stamina_rule)
        line = fmt::format(
            "Hold {}: shoot   |   {}: pass (+{} lob, +{} through ball)   |   run into the ball to dribble   "
            "|   {}: ball cam",
            st.hint_fire, st.hint_interact, st.hint_aim, st.hint_sprint, st.hint_reload);
    else
        line = fmt::format(
            "Hold {}: shoot   |   {}: pass   |   {}: boost   |   {} x2: dodge   |   {}: car   |   {}: ball "
            "cam",
            st.hint_fire, st.hint_interact, st.hint_sprint, st.hint_jump, st.hint_ability1, st.hint_ability2);
    pen.text({st.w * 0.5f, st.h - 16.0f * pen.s}, line, 12, Color(1, 1, 1, 0.6f), HAlign::Center);
}

void ctf_flag_marker(HudPen& pen, const HudState& st, const HudCtf::Flag& f, int side) {
    const float s = pen.s;
    glm::vec2 p;
    if (f.screen) {
        // A flag projected outside the window is pulled back to its border, so at width 1280 x
        // stays within 30 to 1250. The inner max keeps the upper bound from dropping below the
        // lower one in a tiny window, where std::clamp would be undefined.
        p = glm::vec2(std::clamp(f.screen->x, 30.0f, std::max(30.0f, st.w - 30.0f)),
                      std::clamp(f.screen->y, 60.0f, std::max(60.0f, st.h - 60.0f)));
    } else {
        // With no projected position the marker falls back to a direction around the window
        // centre, on a slightly wider circle than the arena's ball pointer.
        p = edge_point(st, f.angle, 0.42f * std::min(st.w, st.h));
    }
    const Color c = rgb_hex(side == 0 ? 0x2f6bff : 0xff3a3a);
    pen.canvas.triangle(p + glm::vec2(-2, -18) * s, p + glm::vec2(16, -12) * s, p + glm::vec2(-2, -6) * s, c);
    pen.canvas.line(p + glm::vec2(-2, -20) * s, p + glm::vec2(-2, 4) * s, Color(1, 1, 1), 2.0f);
    pen.text({p.x, p.y + 20.0f * s}, fmt::format("{}m", f.distance), 12, c.lightened(0.3f), HAlign::Center);
}

}  // namespace

std::string arena_clock(const HudArena& a) {
    // Overtime replaces the digits with words, so the remaining time is not read at all.
    if (a.overtime) return a.golden ? "GOLDEN GOAL" : "OVERTIME";
    const double left = std::isfinite(a.time_left) ? std::max(a.time_left, 0.0) : 0.0;
    // Flooring turns 125.9 into 125, printed as "2:05". The cap of 3.6e6 seconds keeps the cast in
    // range and the text bounded, at "60000:00".
    const long long n = static_cast<long long>(std::floor(std::min(left, 3.6e6)));
    return fmt::format("{}:{:02d}", n / 60, n % 60);
}

// Does nothing unless the state holds an arena. The header box goes down before its texts, which
// would otherwise be covered, and the helpers then draw the banner, world marks, gauges and key
// help.
void draw_arena(HudPen& pen, const HudState& st) {
    if (!st.arena) return;
    const HudArena& a = *st.arena;
    const float s = pen.s, cx = st.w * 0.5f, top = 12.0f * s, width = 360.0f * s;
    team_header(pen, cx, top, width, 58.0f * s, 0.36f);
    for (int t = 0; t < 2; ++t) {
        // The offset of 0.32 is the middle of a team block: with a share of 0.36 it lies 0.5 -
        // 0.18 from the centre. Changing the share means changing this too.
        const float x = cx + (t == 0 ? -0.32f : 0.32f) * width;
        pen.text({x, top + 42.0f * s}, fmt::format("{}", a.scores[static_cast<std::size_t>(t)]), 34,
                 Color(1, 1, 1), HAlign::Center);
        pen.text({x, top + 15.0f * s}, t == 0 ? "BLUE" : "RED", 11, Color(1, 1, 1, 0.8f), HAlign::Center);
    }
    // Gold warns of the last seconds: 29.9 is gold, exactly 30 is still white, and overtime is
    // gold throughout.
    const bool hurry = a.overtime || a.time_left < 30.0;
    pen.text({cx, top + 38.0f * s}, arena_clock(a), 24, hurry ? GOLD : Color(1, 1, 1), HAlign::Center);
    // A rank name takes the place of the playlist name, and the playlist's own colour is used only
    // when there is no rank.
    const std::string title =
        a.rank_name.empty() ? Kit::caps(a.playlist_name) : "RANKED  -  " + Kit::caps(a.rank_name);
    pen.text({cx, top - 1.0f * s}, title, 10,
             a.rank_name.empty() ? a.playlist_color.with_alpha(0.9f) : Color(1, 1, 1, 0.9f), HAlign::Center);
    arena_restart(pen, st, a, cx, top);
    arena_world_marks(pen, st, a);
    arena_gauges(pen, st, a);
    arena_controls(pen, st, a);
}

void draw_ctf_header(HudPen& pen, const HudState& st) {
    if (!st.ctf) return;
    const HudCtf& c = *st.ctf;
    const float s = pen.s, cx = st.w * 0.5f, top = 12.0f * s, width = 380.0f * s;
    team_header(pen, cx, top, width, 56.0f * s, 0.34f);
    static constexpr std::array<const char*, 2> NAMES = {"BLUE", "RED"};
    for (int t = 0; t < 2; ++t) {
        // As in the arena, the score sits in the middle of its block: a share of 0.34 gives 0.5 -
        // 0.17 = 0.33.
        const float x = cx + (t == 0 ? -0.33f : 0.33f) * width;
        pen.text({x, top + 42.0f * s}, fmt::format("{}", c.caps[static_cast<std::size_t>(t)]), 32,
                 Color(1, 1, 1), HAlign::Center);
        const HudCtf::Flag& f = c.flags[static_cast<std::size_t>(t)];
        // Any state other than "carried" or "dropped" reads as "AT BASE". For a dropped flag the
        // time is rounded up, so 4.2 seconds shows as "5s".
        const std::string state =
            f.state == "carried" ? "TAKEN"
            : f.state == "dropped"
                ? fmt::format("DROPPED {}s", static_cast<long long>(std::ceil(std::max(f.drop_t, 0.0))))
                : "AT BASE";
        pen.text({x, top + 74.0f * s}, fmt::format("{} FLAG: {}", NAMES[static_cast<std::size_t>(t)], state),
                 12, f.state == "home" ? Color(1, 1, 1, 0.75f) : GOLD, HAlign::Center);
    }
    pen.text({cx, top + 22.0f * s}, "FIRST TO 3", 11, Color(1, 1, 1, 0.7f), HAlign::Center);
    pen.text({cx, top + 46.0f * s}, hud_time(c.time_left), 22, Color(1, 1, 1), HAlign::Center);
    // The flag the player carries gets no marker, as it would only point at the player; the
    // message below tells of it instead.
    if (c.camera)
        for (int t = 0; t < 2; ++t)
            if (!c.flags[static_cast<std::size_t>(t)].carried_by_player)
                ctf_flag_marker(pen, st, c.flags[static_cast<std::size_t>(t)], t);
    if (c.carrying)
        pen.text({cx, 0.7f * st.h}, "YOU HAVE THE FLAG  -  RUN IT HOME!", 22, GOLD, HAlign::Center);
    // Shown for as long as the player is dead. The time is held at 0 from below, so a late respawn
    // does not count into negative numbers.
    if (!st.player.alive)
        pen.text(
            {cx, 0.55f * st.h},
            fmt::format("RESPAWNING IN {}", static_cast<long long>(std::ceil(std::max(c.respawn_left, 0.0)))),
            34, Color(1, 1, 1), HAlign::Center);
}

}  // namespace zd::game
