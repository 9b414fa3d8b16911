// The HUD's frame: what it draws around the combat widgets, in the frame's order.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/core/db.h"
#include "game/ui/hud.h"
#include "game/ui/hud_draw.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

using ui::HAlign;
using ui::Rect;

// Clamps while still in double and narrows afterwards. NaN passes through unchanged, because
// std::clamp's comparisons are all false for it.
float clamp01(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// Puts one arrow per mark on a ring of radius 140·s around the window's centre. Headings are
// worked out again from the current camera yaw on each draw, so a mark turns as the player looks
// around.
void draw_hurt_marks(HudPen& pen, const HudState& st, const HudNotices& n) {
    const float s = pen.s;
    const glm::vec2 c{st.w * 0.5f, st.h * 0.5f};
    for (const HudHurtMark& m : n.marks) {
        const auto d = hurt_mark_direction(m.dir, st.player.cam_yaw);
        if (!d) continue;
        // Linear fade over the mark's life: at half of HURT_LIFE the factor is 0.5, which gives a
        // drawn alpha of 0.425.
        const float alpha = clamp01(1.0 - m.t / HudNotices::HURT_LIFE);
        const glm::vec2 p = c + *d * (140.0f * s);
        // `d` turned by a quarter. Both vectors have length 1, so the factors below are plain
        // pixel sizes: a tip 26·s outward and a base 36·s wide.
        const glm::vec2 side{-d->y, d->x};
        pen.canvas.triangle(p + *d * (26.0f * s), p + side * (18.0f * s), p - side * (18.0f * s),
                            Color(1, 0.15f, 0.15f, 0.85f * alpha));
    }
}

void draw_storm_box(HudPen& pen, const HudState& st, const HudStorm& storm) {
    const float s = pen.s;
    const Rect box{{st.w * 0.5f - 150.0f * s, 14.0f * s}, {300.0f * s, 46.0f * s}};
    pen.box(box);
    const float top = box.pos.y;
    pen.text({st.w * 0.5f, top + 18.0f * s}, storm.caption, 13, Color(0.8f, 0.85f, 0.95f), HAlign::Center);
    const Color time_color =
        storm.stage == StormStage::calm ? Color(0.9f, 0.95f, 1.0f) : Color(0.85f, 0.6f, 1.0f);
    // The last stage has no countdown, so its timer is not formatted at all.
    const std::string time = storm.stage == StormStage::done ? "--" : hud_time(storm.timer);
    pen.text({st.w * 0.5f, top + 41.0f * s}, time, 22, time_color, HAlign::Center);
    // The bar fills as the timer runs down: 15 s left of a 60 s shrink gives 0.75. The divisor is
    // held at 1 or more so that a shrink time of zero cannot divide by zero.
    if (storm.stage == StormStage::shrink)
        pen.bar({{box.pos.x + 6.0f, box.end().y - 5.0f * s}, {box.size.x - 12.0f, 3.0f * s}},
                1.0 - storm.timer / std::max(storm.shrink_time, 1.0), time_color, Color(0, 0, 0, 0.4f));
    // The index counts from 0 and the label from 1, so index 2 of 8 reads "Phase 3/8". A negative
    // index means no phase to show.
    if (storm.phase_index >= 0)
        pen.text({box.end().x - 8.0f * s, top + 18.0f * s},
                 fmt::format("Phase {}/{}", storm.phase_index + 1, storm.total_phases), 12,
                 Color(0.7f, 0.75f, 0.9f), HAlign::Right);
}

// Tests `storm` as well as the flag because the damage figure is read through it. It does not
// depend on which header was drawn, so it can also appear under the capture-the-flag one.
void draw_storm_warning(HudPen& pen, const HudState& st, const HudNotices& n) {
    if (!st.in_storm || !st.storm) return;
    // Swings between 0.2 and 1.0 about every 0.79 s, so the text dims but never disappears.
    const float a = static_cast<float>(0.6 + 0.4 * std::sin(8.0 * n.time));
    pen.text({st.w * 0.5f, 14.0f * pen.s + 80.0f * pen.s},
             fmt::format("YOU ARE IN THE STORM  -  {:.0f} dmg/s", st.storm->damage_per_sec), 20,
             Color(1.0f, 0.5f, 1.0f, a), HAlign::Center);
}

void draw_status_box(HudPen& pen, const HudState& st) {
    const float s = pen.s;
    // The 16 px right margin does not scale while the box does; the mode title below has to use
    // the same mix to stay centred under it.
    const Rect box{{st.w - 16.0f - 190.0f * s, 16.0f * s}, {190.0f * s, 52.0f * s}};
    pen.box(box);
    const float x = box.pos.x, y = box.pos.y;
    pen.text({x + 12.0f * s, y + 18.0f * s}, "ALIVE", 13, Color(0.7f, 0.75f, 0.9f));
    pen.text({x + 12.0f * s, y + 44.0f * s}, fmt::format("{}", st.alive_count), 24, rgb_hex(0xffd24a));
    pen.text({x + 100.0f * s, y + 18.0f * s}, "ELIMS", 13, Color(0.7f, 0.75f, 0.9f));
    pen.text({x + 100.0f * s, y + 44.0f * s}, fmt::format("{}", st.player.kills), 24, Color(1, 1, 1));
    // 95·s is half the box's 190·s width, which puts the title on the box's centre line.
    pen.text({st.w - 16.0f - 95.0f * s, 286.0f * s}, st.mode_title, 12, Color(0.75f, 0.8f, 0.95f),
             HAlign::Center);
}

void draw_tech_list(HudPen& pen, const HudState& st, const HudNotices& n) {
    if (st.mode != "tech") return;
    const float s = pen.s;
    // Must come after the mode test: left_column fills in `tech_y` for tech battle only and leaves
    // it 0 otherwise.
    const LeftColumn col = left_column(st, s);
    const float x = 14.0f * s, y = col.tech_y;
    const std::size_t count = st.techs ? st.techs->size() : 0;
    pen.text({x, y}, fmt::format("ACTIVE TECH  ({})", count), 13, Color(0.8f, 0.85f, 1.0f));
    if (count == 0) {
        pen.text({x, y + 22.0f * s}, "First rule when the storm closes", 12, Color(0.6f, 0.65f, 0.8f));
        return;
    }
    // left_column keeps `tech_rows` within 0 to 10. A negative value would turn into a huge
    // unsigned one here and lift the limit.
    const std::size_t rows = std::min<std::size_t>(count, static_cast<std::size_t>(col.tech_rows));
    for (std::size_t i = 0; i < rows; ++i) {
        // Walks the list from its end, so the last entry is drawn at the top: with 12 rules, row 0
        // shows index 11. `rows` never exceeds `count`, so the subtraction cannot wrap.
        const HudTech& t = (*st.techs)[count - 1 - i];
        const bool fresh = i == 0 && n.tech_new_t > 0.0;
        // Only the top row pulses, its width swinging between 94% and 106% of 250·s. The left edge
        // stays put, and the right-hand stripe and class name follow the moving edge.
        const float pop = fresh ? static_cast<float>(1.0 + 0.06 * std::sin(10.0 * n.time)) : 1.0f;
        const Rect row{{x, y + 10.0f * s + 28.0f * s * static_cast<float>(i)}, {250.0f * s * pop, 24.0f * s}};
        pen.box(row, fresh ? 0.9f : 0.72f);
        const Color cls = Hud::class_color(t.cls);
        pen.canvas.rect({row.pos, {4.0f * s, row.size.y}}, cls);
        pen.canvas.rect({{row.end().x - 4.0f * s, row.pos.y}, {4.0f * s, row.size.y}},
                        Db::rarity_color(t.rarity));
        const float base = row.end().y - 7.0f * s;
        pen.text({row.pos.x + 12.0f * s, base}, t.name, 13, Color(1, 1, 1));
        pen.text({row.end().x - 12.0f * s, base}, t.cls, 11, cls, HAlign::Right);
    }
    // Counts what did not fit: 13 rules in 10 rows give "+ 3 earlier rules". When no row fits, the
    // line moves up under the heading and counts them all.
    if (count > rows)
        pen.text({x, y + 10.0f * s + static_cast<float>(rows) * 28.0f * s + 14.0f * s},
                 fmt::format("+ {} earlier rules", count - rows), 12, Color(0.6f, 0.65f, 0.8f));
}

void draw_markers(HudPen& pen, const HudState& st) {
    const float s = pen.s;
    for (const HudMarker& m : st.markers) {
        const Color c = m.bounty ? Color(1, 0.8f, 0.2f) : Color(1, 0.3f, 0.3f);
        // Window y grows downward, so the tip lies 12·s below the marker's point and the label
        // goes above it.
        pen.canvas.triangle(m.at + glm::vec2(0, 12.0f * s), m.at + glm::vec2(-9.0f * s, -4.0f * s),
                            m.at + glm::vec2(9.0f * s, -4.0f * s), c);
        pen.text({m.at.x, m.at.y - 10.0f * s}, m.label, 12, c, HAlign::Center);
    }
}

// Alternates every 250 ms of the monotonic clock.
bool even_quarter(double now) {
    // For example, 1.3 s gives 5 and false, 1.5 s gives 6 and true.
    return static_cast<long long>(std::floor(now * 4.0)) % 2 == 0;
}

// Shows at most one of three prompts, tested in order: riding the bus, free fall, gliding. The bus
// prompt does not ask whether the player is alive; the other two do.
void draw_jump_lines(HudPen& pen, const HudState& st) {
    const float s = pen.s;
    const float cx = st.w * 0.5f;
    const HudPlayer& p = st.player;
    if (st.on_bus_stage && p.on_bus) {
        // 40·s above 0.78 and 0.82 of the height: lower, the bar would lie across the shield
        // bar and the wood count, which start at 0.822 of the height at every scale.
        const float lift = 40.0f * s;
        pen.text({cx, 0.78f * st.h - lift}, fmt::format("Press {} to jump from the bus", st.hint_jump), 26,
                 Color(1, 1, 1), HAlign::Center);
        pen.bar({{cx - 200.0f * s, 0.82f * st.h - lift}, {400.0f * s, 8.0f * s}}, st.bus_progress,
                rgb_hex(0xff8a3d));
    } else if (p.alive && p.dropping) {
        const bool danger = p.altitude < 60.0f;
        const Color c =
            !danger ? Color(1, 1, 1) : (even_quarter(st.now) ? rgb_hex(0xff5d5d) : rgb_hex(0xffd24a));
        // The cast cuts the fraction off, which keeps number and colour in step: 59.9 reads "59 m"
        // and already counts as danger, while 60.0 reads "60 m" and does not.
        pen.text({cx, 0.74f * st.h}, fmt::format("{} m", static_cast<int>(p.altitude)), 30, c,
                 HAlign::Center);
        if (danger)
            pen.text({cx, 0.79f * st.h}, fmt::format("OPEN YOUR GLIDER!  Press {}", st.hint_jump), 20, c,
                     HAlign::Center);
        else
            pen.text({cx, 0.79f * st.h},
                     fmt::format("Skydiving  -  press {} to open your glider", st.hint_jump), 17, c,
                     HAlign::Center);
    } else if (p.alive && p.gliding && p.altitude > 6.0f) {
        // Reached only above 6 m, so the hint to dive goes away just before landing.
        pen.text({cx, 0.79f * st.h},
                 fmt::format("{} m  -  press {} to close the glider and dive", static_cast<int>(p.altitude),
                             st.hint_jump),
                 16, Color(1, 1, 1, 0.75f), HAlign::Center);
    }
}

void draw_scoreboard(HudPen& pen, const HudState& st) {
    const float s = pen.s;
    const float rows = static_cast<float>(st.scoreboard.size());
    // The height is 44·s plus 20·s per row, and half of it is taken off the window's middle to
    // centre the box. Ten rows at scale 1 make 244 px, starting 122 px above the middle. Changing
    // the row step means changing it here and in the loop.
    const Rect box{{st.w * 0.5f - 160.0f * s, st.h * 0.5f - (20.0f * rows + 44.0f) * s * 0.5f},
                   {320.0f * s, (20.0f * rows + 44.0f) * s}};
    pen.canvas.rect(box, Color(0.03f, 0.05f, 0.1f, 0.88f));
    pen.text({box.pos.x + 12.0f * s, box.pos.y + 26.0f * s}, "FIGHTERS", 16, Kit::ACCENT);
    // Rows appear in the order the state gives them; nothing is sorted here.
    for (std::size_t i = 0; i < st.scoreboard.size(); ++i) {
        const HudScoreRow& r = st.scoreboard[i];
        const Color c = r.is_player ? (r.alive ? rgb_hex(0x6ddc6d) : Color(0.4f, 0.6f, 0.4f))
                                    : (r.alive ? Color(1, 1, 1) : Color(0.5f, 0.5f, 0.55f));
        const float y = box.pos.y + 48.0f * s + 20.0f * s * static_cast<float>(i);
        pen.text({box.pos.x + 12.0f * s, y}, r.name, 13, c);
        pen.text({box.end().x - 12.0f * s, y}, fmt::format("{} elims", r.kills), 13, c, HAlign::Right);
    }
}

void draw_replay_overlay(HudPen& pen, const HudState& st, const HudReplay& r) {
    const float s = pen.s;
    const float bar = 54.0f * s;
    pen.canvas.rect({{0, 0}, {st.w, bar}}, Color(0, 0, 0, 0.85f));
    pen.canvas.rect({{0, st.h - bar}, {st.w, bar}}, Color(0, 0, 0, 0.85f));
    // The colour hangs on the exact label text, so rewording that label elsewhere turns it red.
    const Color c = r.label == "VAR CHECK" ? rgb_hex(0xffd24a) : rgb_hex(0xff5d5d);
    // `now` is in seconds; dividing its milliseconds by 180 gives a pulse of about 1.13 s, between
    // 0.2 and 1.0.
    const float pulse = static_cast<float>(0.6 + 0.4 * std::sin(st.now * 1000.0 / 180.0));
    pen.canvas.circle({28.0f * s, bar * 0.5f}, 8.0f * s, c.with_alpha(pulse));
    pen.text({44.0f * s, bar * 0.5f + 8.0f * s}, r.label, 22, c);
    if (r.speed < 0.95)
        pen.text({214.0f * s, bar * 0.5f + 8.0f * s}, "SLOW MOTION", 14, Color(1, 1, 1, 0.7f));
    if (!r.focus_name.empty())
        pen.text({st.w - 24.0f * s, bar * 0.5f + 8.0f * s}, fmt::format("Following  {}", r.focus_name), 16,
                 Color(1, 1, 1), HAlign::Right);
    const float y = st.h - bar * 0.5f;
    // The floor of 0.01 keeps a replay of zero length from dividing by zero.
    pen.bar({{st.w * 0.25f, y + 6.0f * s}, {st.w * 0.5f, 6.0f * s}}, r.t / std::max(r.duration, 0.01), c);
    pen.text({st.w * 0.5f, y}, fmt::format("Press {} to skip", st.hint_jump), 13, Color(1, 1, 1, 0.65f),
             HAlign::Center);
}

void draw_recording(HudPen& pen, const HudState& st) {
    if (!st.recording) return;
    const float s = pen.s;
    const glm::vec2 p{st.w * 0.5f + 200.0f * s, 30.0f * s};
    // On for one half second and off for the next: 3.2 s gives 6 and shows the dot, 3.7 s gives 7
    // and hides it. The text stays throughout.
    if (std::fmod(std::floor(st.now * 2.0), 2.0) == 0.0)
        pen.canvas.circle(p, 7.0f * s, rgb_hex(0xff3b3b));
    pen.text(p + glm::vec2(14.0f * s, 6.0f * s), recording_text(*st.recording) + "  (F8 to stop)", 14,
             rgb_hex(0xff8080));
}

}  // namespace

std::string recording_text(double seconds) {
    // Must precede the integer cast, which is undefined for NaN and infinity; both become 0 here.
    const double down = std::isfinite(seconds) ? std::floor(seconds) : 0.0;
    // The upper bound keeps the cast in range and stops the display at 60000:00. Within it, 75.9 s
    // becomes 75 and reads "REC 1:15".
    const auto n = static_cast<long long>(std::clamp(down, 0.0, 3.6e6));
    return fmt::format("REC {}:{:02d}", n / 60, n % 60);
}

std::optional<glm::vec2> hurt_mark_direction(const glm::vec3& dir, float yaw) {
    // Written as a negated >= so that a NaN direction also returns nothing; a plain < would let it
    // through.
    if (!(dir.x * dir.x + dir.z * dir.z >= 0.01f * 0.01f)) return std::nullopt;
    // Angle 0 is world -z and grows toward +x. With yaw 0, a source at +x gives a quarter turn and
    // the result (1, 0), right on screen; one at -z gives (0, -1), up.
    const float angle = std::atan2(dir.x, -dir.z) + yaw;
    return glm::vec2(std::sin(angle), -std::cos(angle));
}

float big_map_side(float w, float h) {
    // Leaves 120 px of height and 200 px of width free, unscaled: a 1280 by 720 window gives
    // min(600, 1080) = 600.
    return std::max(0.0f, std::min(h - 120.0f, w - 200.0f));
}

void draw_banner(HudPen& pen, const HudState& st, const HudBanner& b) {
    const float s = pen.s;
    const double t = b.t, life = b.life;
    // Fades in over 0.2 s and out over the last 0.5 s, or over the last 30% of a short life: a 1 s
    // banner starts to fade at 0.7 s.
    const float a = clamp01(t / 0.2) * clamp01((life - t) / std::min(0.5, 0.3 * life));
    if (a <= 0.0f) return;
    // The title starts 25% larger and settles to its normal size within 0.3 s.
    const float pop = 1.0f + 0.25f * (1.0f - clamp01(t / 0.3));
    const float y = 0.24f * st.h, cx = st.w * 0.5f;
    // Already scaled, whole pixels: at scale 1 it goes from 47 down to 38. At least 1, so a tiny
    // scale never asks for a font of size zero.
    const int title_px = std::max(1, static_cast<int>(std::floor(38.0f * s * pop)));
    const int sub_px = pen.px(17);
    // Measured at the popped size, so the box narrows together with the title.
    const float width = std::max(pen.canvas.text_width(b.title, title_px),
                                 b.sub.empty() ? 0.0f : pen.canvas.text_width(b.sub, sub_px)) +
                        80.0f * s;
    const Rect box{{cx - width * 0.5f, y - 34.0f * s}, {width, 88.0f * s}};
    pen.canvas.rect(box, Color(0.03f, 0.04f, 0.09f, 0.72f * a));
    pen.canvas.rect({box.pos, {box.size.x, 3.0f * s}}, b.color.with_alpha(a));
    pen.canvas.rect({{box.pos.x, box.end().y - 3.0f * s}, {box.size.x, 3.0f * s}}, b.color.with_alpha(a));
    // The shadow goes first so that the title covers it.
    pen.canvas.text({cx + 2.0f, y + 8.0f * s + 2.0f}, b.title, title_px, Color(0, 0, 0, 0.7f * a),
                    HAlign::Center);
    pen.canvas.text({cx, y + 8.0f * s}, b.title, title_px, b.color.with_alpha(a), HAlign::Center);
    if (!b.sub.empty())
        pen.canvas.text({cx, y + 40.0f * s}, b.sub, sub_px, Color(0.9f, 0.93f, 1.0f, a), HAlign::Center);
}

LeftColumn left_column(const HudState& st, float s) {
    LeftColumn c;
    // The touch layout's weapon panel takes the corner under the touch buttons (74·s to 208·s).
    c.feed_y = st.touch ? 234.0f * s : 28.0f * s;
    if (st.mode != "tech") return c;
    // Reserves room for a full feed even when it is empty, so the rule list does not jump as lines
    // come and go.
    c.tech_y = c.feed_y + 20.0f * s * static_cast<float>(HudNotices::MAX_FEED) + 2.0f * s;
    // Rows stop above the ability badges, or in the touch layout above the move stick.
    const float bottom = st.h - (st.touch ? 250.0f : 110.0f) * s;
    // The first row needs 34·s below the heading (a 10·s gap and 24·s of height) and each further
    // one 28·s. With 100·s free, floor(66 / 28) + 1 = 3 rows, ending at 90·s. Too little room
    // gives 0. Needs a scale above 0, since it divides by it.
    c.tech_rows = std::clamp(
        static_cast<int>(std::floor((bottom - c.tech_y - 10.0f * s - 24.0f * s) / (28.0f * s))) + 1, 0, 10);
    return c;
}

void draw_kill_feed(HudPen& pen, const HudState& st, const HudNotices& n) {
    const float s = pen.s;
    const float x = 14.0f * s, top = left_column(st, s).feed_y;
    for (std::size_t i = 0; i < n.lines.size(); ++i) {
        const HudFeedLine& l = n.lines[i];
        // Full strength until FEED_FADE_START, then gone 1.5 s later; 0.6 s into the fade the
        // factor is 0.6.
        const float alpha = clamp01(1.0 - (l.t - HudNotices::FEED_FADE_START) / 1.5);
        // A faded line is skipped but keeps its slot, so the lines below it do not move up.
        if (alpha <= 0.0f) continue;
        const float y = top + 20.0f * s * static_cast<float>(i);
        const float tw = pen.width(l.text, 14);
        pen.canvas.rect({{x - 4.0f, y - 15.0f * s}, {tw + 12.0f, 20.0f * s}}, Color(0, 0, 0, 0.45f * alpha));
        pen.text({x, y}, l.text, 14, l.color.with_alpha(l.color.a * alpha));
    }
}

void draw_hud(HudPen& pen, const HudState& st, HudNotices& n) {
    if (st.loading || !st.has_player) return;
    // Painted first, so everything drawn later lies over the flash.
    if (const double fa = n.flash_alpha(); fa > 0.0)
        pen.canvas.rect({{0, 0}, {st.w, st.h}}, n.flash_color.with_alpha(static_cast<float>(fa)));
    // A replay replaces the whole HUD: only the flash, the overlay and the banner are drawn, and
    // the recording mark is left out too.
    if (st.replay) {
        draw_replay_overlay(pen, st, *st.replay);
        if (n.shown) draw_banner(pen, st, *n.shown);
        return;
    }
    draw_recording(pen, st);
    // The arena has its own layout and returns early, so the hurt marks, status box, jump lines
    // and scoreboard below are not drawn in it.
    if (st.mode == "arena") {
        draw_arena(pen, st);
        draw_kill_feed(pen, st, n);
        if (n.shown) draw_banner(pen, st, *n.shown);
        return;
    }
    draw_hurt_marks(pen, st, n);
    if (st.mode == "practice")
        pen.text({st.w * 0.5f, 34.0f * pen.s}, "PRACTICE RANGE", 20, Color(0.5f, 1.0f, 0.6f), HAlign::Center);
    else if (st.ctf)
        draw_ctf_header(pen, st);
    else if (st.storm)
        draw_storm_box(pen, st, *st.storm);
    draw_storm_warning(pen, st, n);
    draw_status_box(pen, st);
    draw_tech_list(pen, st, n);
    draw_kill_feed(pen, st, n);
    // Markers and combat widgets need a living player; the boxes, feed, banner and scoreboard stay
    // after death.
    if (st.player.alive) {
        draw_markers(pen, st);
        draw_combat(pen, st, n);
    }
    if (n.shown) draw_banner(pen, st, *n.shown);
    draw_jump_lines(pen, st);
    // Drawn last so that it covers everything else.
    if (st.scoreboard_open) draw_scoreboard(pen, st);
}

}  // namespace zd::game
