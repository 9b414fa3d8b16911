#pragma once
// Drawing the HUD from its per-frame state: the frame (notices, storm and status boxes, tech
// list, kill feed, markers, banner, jump lines, scoreboard, replay overlay), the combat widgets
// and the mode layouts, all in window pixels; and the geometry the touch layer shares.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/ui/rect.h"
#include "game/ui/hud_notices.h"
#include "game/ui/hud_pen.h"
#include "game/ui/hud_state.h"

namespace zd::game {

struct HotbarGeometry {
    float x0 = 0.0f, y0 = 0.0f, slot = 0.0f, gap = 0.0f;
    float total() const { return 7.0f * slot + 6.0f * gap; }
    ui::Rect rect(int i) const { return {{x0 + static_cast<float>(i) * (slot + gap), y0}, {slot, slot}}; }
};
HotbarGeometry hotbar_geometry(float w, float h, float s, bool touch);

// How wide the names under the (at most two) ability badges may be drawn: whole while they
// clear each other and the window's left edge; else a long one gives way beside a short one,
// and two long ones share the room equally.
std::array<float, 2> ability_name_room(const std::array<float, 2>& widths, std::size_t count, float s);

// Where a hurt mark points on screen (up is ahead) for a source in world direction `dir` and a
// view heading `yaw`; nothing when the source is within 0.01 m horizontally (no direction).
std::optional<glm::vec2> hurt_mark_direction(const glm::vec3& dir, float yaw);
// The side of the big map's square, never negative.
float big_map_side(float w, float h);

// Everything the HUD's own element draws, in the frame's order.
void draw_hud(HudPen& pen, const HudState& st, HudNotices& notices);

// Parts, for the frame above and for tests.
void draw_banner(HudPen& pen, const HudState& st, const HudBanner& b);
void draw_kill_feed(HudPen& pen, const HudState& st, const HudNotices& n);

// The left column's stack: the kill feed's first baseline, and in tech battle the rule list's
// heading and how many rows fit. The feed stays in the corner of the pointer layout and moves
// under the touch layout's weapon panel; the rule list goes under the whole feed, so neither
// hides the newest rule.
struct LeftColumn {
    float feed_y = 0.0f;
    float tech_y = 0.0f;
    int tech_rows = 10;
};
LeftColumn left_column(const HudState& st, float s);
void draw_combat(HudPen& pen, const HudState& st, HudNotices& notices);
void draw_arena(HudPen& pen, const HudState& st);
void draw_ctf_header(HudPen& pen, const HudState& st);

// The ball arena's clock: "GOLDEN GOAL", "OVERTIME", or whole minutes and seconds left (cut
// down, never below 0:00).
std::string arena_clock(const HudArena& a);
// The recording mark's text: whole seconds cut down, as "REC m:ss"; a time below 0 or no number
// at all reads 0:00.
std::string recording_text(double seconds);

}  // namespace zd::game
