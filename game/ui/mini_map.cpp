/*
 * Draws the map from the HUD state, either as the island with its marks or, when an arena is
 * present, as a pitch. Each draw switches to window pixels, clips to the widget and then hands
 * over to one of the two painters. The island painter places everything through one MapTransform,
 * so the texture, rings and marks stay aligned, and later marks cover earlier ones. The island
 * texture is made once and kept between draws.
 */
#include "game/ui/mini_map.h"

#include <cmath>
#include <memory>

#include "game/ui/hud_state.h"
#include "game/ui/kit.h"
#include "game/world/pois.h"

namespace zd::game {
namespace {

using ui::HAlign;
using ui::Rect;

const Color SEA{0.08f, 0.2f, 0.36f};
const Color BLUE_TEAM{0.4f, 0.65f, 1.0f};
const Color RED_TEAM{1.0f, 0.45f, 0.45f};

// Team 0 is blue and every other number is red.
Color team_flag_color(int team) {
    return rgb_hex(team == 0 ? 0x2f6bff : 0xff3a3a);
}

// The point p is the foot of the pole. Since y grows downwards, the pole runs 10 pixels up and the
// 9 by 6 cloth hangs from its top.
void flag_mark(ui::Canvas& c, glm::vec2 p, int team) {
    c.line(p, p - glm::vec2(0, 10), Color(1, 1, 1), 1.5f);
    c.rect({p + glm::vec2(0, -10), {9, 6}}, team_flag_color(team));
}

// A small chest: a gold box with its lid's seam, set apart from the round marks.
void chest_mark(ui::Canvas& c, glm::vec2 p) {
    const Rect box{p - glm::vec2(6, 4.5f), {12, 9}};
    c.rect(box, rgb_hex(0xffd24a));
    c.line(p + glm::vec2(-6, -1), p + glm::vec2(6, -1), Color(0, 0, 0, 0.6f), 1.0f);
    c.rect_outline(box, Color(0, 0, 0, 0.8f), 1.5f);
}

}  // namespace

MiniMap::MiniMap() {
    set_mouse_filter(ui::MouseFilter::Ignore);
    clip_contents = true;
}

// Works out pixels per world unit from the width: 200 pixels across a span of 400 give k = 0.5. A
// span of zero or less gives k = 0 instead of a division by zero. The map is centred on the
// followed point or on the world's origin.
MapTransform MiniMap::transform(glm::vec2 size, glm::vec2 followed) const {
    MapTransform xf;
    xf.center = size * 0.5f;
    xf.origin = follow_player ? followed : glm::vec2(0.0f);
    xf.k = span > 0.0f ? size.x / span : 0.0f;
    return xf;
}

void MiniMap::draw(ui::Canvas& canvas) {
    if (!state || !state->has_player || state->loading) return;
    const HudState& st = *state;
    const float cs = canvas.scale();
    // Undoing the canvas scale keeps line widths and mark sizes in real pixels. At scale 2 a
    // widget 200 wide is drawn as 400. The clip and the transform are popped in reverse order at
    // the end.
    canvas.push_transform({0, 0}, 1.0f / cs);  // window pixels from here on
    const glm::vec2 px = size() * cs;
    canvas.push_clip({{0, 0}, px});
    if (st.arena)
        draw_pitch(canvas, st, px);
    else
        draw_island(canvas, st, transform(px, st.map.followed), px);
    canvas.pop_clip();
    canvas.pop_transform();
}

void MiniMap::draw_island(ui::Canvas& c, const HudState& st, const MapTransform& xf, glm::vec2 size) {
    // The island image may not be there on the first draws, so this is tried again until it is;
    // the sea colour fills in meanwhile.
    if (!texture_ && st.map.island && !st.map.island->empty())
        texture_ = std::make_shared<ui::Texture>(*st.map.island);
    c.rect({{0, 0}, size}, SEA);
    if (texture_) {
        const glm::vec2 a = xf.to_map({-ISLAND_HALF, -ISLAND_HALF}),
                        b = xf.to_map({ISLAND_HALF, ISLAND_HALF});
        c.texture(texture_, {a, b - a});
    }
    if (st.ctf) {
        const HudCtf& ctf = *st.ctf;
        for (glm::vec2 m : ctf.teammates) c.circle(xf.to_map(m), 3.0f, ctf.team == 0 ? BLUE_TEAM : RED_TEAM);
        for (int t = 0; t < 2; ++t) {
            c.circle_outline(xf.to_map(ctf.bases[static_cast<std::size_t>(t)]), 9.0f, team_flag_color(t),
                             2.0f);
            flag_mark(c, xf.to_map(ctf.flags[static_cast<std::size_t>(t)].map_pos) - glm::vec2(0, 4), t);
        }
    } else if (st.storm) {
        const HudStorm& s = *st.storm;
        c.circle_outline(xf.to_map(s.center), s.radius * xf.k, Color(0.75f, 0.4f, 1.0f, 0.95f), 3.0f, 96);
        // The circle the storm is heading for is drawn only once the stage is no longer calm.
        if (s.stage != StormStage::calm)
            c.circle_outline(xf.to_map(s.to_center), s.to_radius * xf.k, Color(1, 1, 1, 0.9f), 2.0f, 64);
    }
    if (st.map.pois) {
        // The view widened by 20 pixels on each side, so a place whose centre lies just outside
        // still shows the part of its dot that reaches in.
        const Rect room{{-20, -20}, size + glm::vec2(40)};
        const bool names = show_names || span < 700.0f;
        for (const PoiRecord& p : *st.map.pois) {
            const glm::vec2 at = xf.to_map({p.pos.x, p.pos.z});
            if (!room.contains(at)) continue;
            c.circle(at, show_names ? 8.0f : 6.0f, Color(0, 0, 0, 0.6f));
            c.circle(at, show_names ? 5.0f : 4.0f, Color(1, 0.9f, 0.5f));
            if (!names) continue;
            const int px = show_names ? 14 : 11;
            const std::string name(p.name);
            // A dark copy one pixel right and down goes first, so the white name stays readable on
            // light ground.
            c.text(at + glm::vec2(1, -8), name, px, Color(0, 0, 0, 0.8f), HAlign::Center);
            c.text(at + glm::vec2(0, -9), name, px, Color(1, 1, 1, 0.95f), HAlign::Center);
        }
    }
    if (st.map.chest) chest_mark(c, xf.to_map(*st.map.chest));
    if (st.map.bus) c.circle(xf.to_map(*st.map.bus), 6.0f, rgb_hex(0xff8a3d));
    for (const HudMap::Other& o : st.map.others) {
        if (o.revealed) c.circle(xf.to_map(o.pos), 4.0f, Color(1, 0.3f, 0.3f));
        // Drawn second and one pixel larger, so the bounty colour covers the red dot when both
        // apply.
        if (o.bounty) c.circle(xf.to_map(o.pos), 5.0f, Color(1, 0.8f, 0.2f));
    }
    // The arrow at the followed point, turned by the player's aim.
    const float yaw = st.map.aim_yaw;
    // At yaw 0 forward is (0, -1), up the map, and right is (1, 0). At a quarter turn forward
    // becomes (-1, 0), to the left.
    const glm::vec2 fwd{-std::sin(yaw), -std::cos(yaw)}, right{std::cos(yaw), -std::sin(yaw)};
    const glm::vec2 p = xf.to_map(st.map.followed);
    const std::vector<glm::vec2> arrow = {p + fwd * 9.0f, p - fwd * 6.0f + right * 6.0f, p - fwd * 3.0f,
                                          p - fwd * 6.0f - right * 6.0f};
    c.polygon(arrow, Color(0.3f, 1.0f, 0.5f));
    c.polyline(arrow, Color(0, 0, 0, 0.8f), 1.5f, true);
}

void MiniMap::draw_pitch(ui::Canvas& c, const HudState& st, glm::vec2 size) {
    const HudArena& a = *st.arena;
    // The pitch is 100 by 64 with goals 8 deep, so 116 covers both goals and 76 leaves 6 above and
    // below. Taking the smaller scale fits it all without distortion: 232 by 190 pixels give
    // min(2, 2.5) = 2.
    const float k = std::min(size.x / 116.0f, size.y / 76.0f);
    const glm::vec2 mid = size * 0.5f;
    auto at = [&](glm::vec2 p) { return mid + p * k; };
    c.rect({{0, 0}, size}, Color(0.05f, 0.1f, 0.07f));
    const Rect pitch{at({-50, -32}), glm::vec2(100, 64) * k};
    c.rect(pitch, rgb_hex(0x2f8a3a));
    c.rect_outline(pitch, Color(1, 1, 1, 0.8f), 1.5f);
    c.line(at({0, -32}), at({0, 32}), Color(1, 1, 1, 0.7f), 1.5f);
    c.circle_outline(mid, 9.0f * k, Color(1, 1, 1, 0.7f), 1.5f);
    c.rect({at({-58, -9}), glm::vec2(8, 18) * k}, Color(0.2f, 0.42f, 1.0f, 0.7f));
    c.rect({at({50, -9}), glm::vec2(8, 18) * k}, Color(1.0f, 0.25f, 0.25f, 0.7f));
    for (const HudArena::Dot& d : a.dots) {
        const Color col = d.team == 0 ? Color(0.35f, 0.6f, 1.0f) : Color(1.0f, 0.4f, 0.4f);
        c.circle(at(d.pos), d.player ? 5.0f : 4.0f, col);
        if (d.player) c.circle_outline(at(d.pos), 7.0f, Color(1, 1, 1), 1.5f);
    }
    c.circle(at(a.ball), 5.0f, Color(1, 1, 1));
    c.circle_outline(at(a.ball), 6.0f, Color(0, 0, 0), 1.5f);
}

}  // namespace zd::game
