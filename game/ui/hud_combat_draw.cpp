// The combat widgets: crosshair and hit marker, tracker lock, vitals, hotbar with the back
// gadget, weapon panel, ability badges, interaction prompt, scope and build hint.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/utf8.h"
#include "game/core/db.h"
#include "game/ui/glyphs.h"
#include "game/ui/hud_draw.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

using ui::HAlign;
using ui::Rect;

constexpr float PI = 3.14159265f;
const Color GOLD = rgb_hex(0xffd24a);
const Color PALE{0.75f, 0.8f, 0.95f};
const Color HINT{0.7f, 0.75f, 0.9f};

// NaN would pass through std::clamp unchanged, so whatever is not finite becomes 0; that includes
// positive infinity, which does not become 1.
float clamp01(double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f;
}

void draw_crosshair(HudPen& pen, const HudState& st, const HudNotices& n) {
    const HudPlayer& p = st.player;
    // The hit marker further down goes away with the crosshair in these states, and in build mode
    // too, since both return before it.
    if (!p.on_ground || p.scoped || p.on_bus) return;
    const float s = pen.s;
    const glm::vec2 c{st.w * 0.5f, st.h * 0.5f};
    if (p.build_mode) {
        pen.canvas.circle_outline(c, 10.0f * s, Color(0.4f, 1, 0.6f, 0.9f), 2.0f, 20);
        return;
    }
    // Bloom counts for guns alone; other kinds, or empty hands, leave the gap to the player's
    // speed.
    const double bloom = p.weapon && p.weapon->kind == HudWeapon::Kind::gun ? p.weapon->bloom : 0.0;
    // Speed adds at most 8: bloom 1 at speed 5 gives 6 + 5 + 3 = 14, times the scale. From a speed
    // of about 13.3 the gap no longer widens.
    const float gap = static_cast<float>(6.0 + 5.0 * bloom + std::clamp(0.6 * p.speed, 0.0, 8.0)) * s;
    const float len = 8.0f * s;
    Color col(1, 1, 1, 0.9f);
    if (n.hit_t > 0.0)
        col = n.hit_kind == HudNotices::HIT_KILL   ? Color(1, 0.35f, 0.3f)
              : n.hit_kind == HudNotices::HIT_HEAD ? Color(1, 0.85f, 0.3f)
                                                   : Color(1, 1, 1, 1);
    for (glm::vec2 d : {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0, 1)}) {
        // A dark line twice as wide lies under each coloured one, so the crosshair stands out
        // against a bright sky as well.
        pen.canvas.line(c + d * gap, c + d * (gap + len), Color(0, 0, 0, 0.6f), 4.0f);
        pen.canvas.line(c + d * gap, c + d * (gap + len), col, 2.0f);
    }
    pen.canvas.circle(c, 1.6f * s, col);
    if (n.hit_t <= 0.0) return;
    // Falls from 1 to 0 as hit_t runs out, and drives both the fade and the spread: at k = 0.5 the
    // strokes run from 13 to 22 units of scale, at k = 0 they would start at 16.
    const float k = static_cast<float>(n.hit_t / HudNotices::HIT_TIME);
    const float r1 = (10.0f + 6.0f * (1.0f - k)) * s, r2 = r1 + 9.0f * s;
    const Color hc = n.hit_kind == HudNotices::HIT_KILL   ? Color(1, 0.3f, 0.25f, k)
                     : n.hit_kind == HudNotices::HIT_HEAD ? Color(1, 0.85f, 0.3f, k)
                                                          : Color(1, 1, 1, k);
    const float width = n.hit_kind == HudNotices::HIT_BODY ? 3.0f : 4.0f;
    for (int q = 0; q < 4; ++q) {
        // Starts at 45 degrees and goes on by quarter turns, so the marker lies on the diagonals
        // between the crosshair's arms.
        const float a = PI * 0.25f + PI * 0.5f * static_cast<float>(q);
        const glm::vec2 d{std::cos(a), std::sin(a)};
        pen.canvas.line(c + d * r1, c + d * r2, hc, width);
    }
}

void draw_tracker_lock(HudPen& pen, const HudState& st, const HudNotices& n) {
    const HudPlayer& p = st.player;
    // lock_anchor is optional and is dereferenced below, so a target without a place on screen
    // draws no brackets.
    if (!p.weapon || !p.weapon->tracker || !p.weapon->has_lock_target || !p.lock_anchor) return;
    const HudWeapon& w = *p.weapon;
    const float s = pen.s;
    const glm::vec2 a = *p.lock_anchor;
    const Color c = w.locked ? Color(1, 0.25f, 0.25f) : Color(1, 0.85f, 0.3f);
    // While acquiring, the brackets close from 90 to 34 units: progress 0.5 gives 62. Once locked
    // they swing between 31 and 37, around the very size where the closing ended, so the change of
    // state makes no large jump.
    const float half = w.locked ? (34.0f + 3.0f * static_cast<float>(std::sin(10.0 * n.time))) * s
                                : (90.0f + (34.0f - 90.0f) * clamp01(w.lock_progress)) * s;
    const float arm = 14.0f * s;
    for (glm::vec2 q : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec2 corner = a + q * half;
        // Both arms run from the corner back towards the middle, since q's signs point outwards:
        // for (-1, -1) they go right and down.
        pen.canvas.line(corner, corner - glm::vec2(q.x * arm, 0), c, 3.0f);
        pen.canvas.line(corner, corner - glm::vec2(0, q.y * arm), c, 3.0f);
    }
    if (w.locked) {
        // The small square turns by 3 radians a second of the notices' clock, its corners a
        // quarter turn apart.
        const float turn = static_cast<float>(3.0 * n.time);
        std::vector<glm::vec2> sq;
        for (int k = 0; k < 4; ++k) {
            const float ang = turn + PI * 0.5f * static_cast<float>(k);
            sq.push_back(a + glm::vec2(std::cos(ang), std::sin(ang)) * (12.0f * s));
        }
        pen.canvas.polyline(sq, c, 2.0f, true);
        pen.text({a.x, a.y + half + 26.0f * s}, fmt::format("LOCKED  -  {}", w.lock_name), 14, c,
                 HAlign::Center);
    } else {
        pen.ring(a, half * 0.5f, w.lock_progress, c, 3.0f);
        pen.text({a.x, a.y + half + 26.0f * s}, "ACQUIRING", 12, c, HAlign::Center);
    }
}

// Places two bars, 15 high and 19 apart, above the hotbar. Here (x, y) is the top left corner of
// the shield bar; the wood count and the EMPOWERED mark sit just above it.
void draw_vitals(HudPen& pen, const HudState& st, const HotbarGeometry& hb) {
    const HudPlayer& p = st.player;
    const float s = pen.s;
    float x, y, width;
    if (st.touch) {
        // On touch the bars take the hotbar's width and end 10·s above it, as 19 + 15 of the 44
        // are used.
        width = hb.total();
        x = hb.x0;
        y = hb.y0 - 44.0f * s;
    } else {
        // Measured from the window, not from the hotbar: the bars end at h - 94·s while the slots
        // begin at h - 86·s. A change to the slot size or bottom margin in hotbar_geometry has to
        // be matched here.
        width = 460.0f * s;
        x = st.w * 0.5f - width * 0.5f;
        y = st.h - 128.0f * s;
    }
    const Rect shield{{x, y}, {width, 15.0f * s}};
    pen.bar(shield, hud_ratio(p.shield, p.max_shield), rgb_hex(0x3f8cff));
    // Rounded up, so a remainder of 0.2 reads 1 and not 0; below zero it reads 0. Health is shown
    // the same way.
    pen.text({shield.end().x - 8.0f, shield.end().y - 2.0f * s},
             fmt::format("{}", static_cast<long long>(std::ceil(std::max(0.0, p.shield)))), 12,
             Color(1, 1, 1), HAlign::Right);
    const Rect health{{x, y + 19.0f * s}, {width, 15.0f * s}};
    const double frac = hud_ratio(p.hp, p.max_hp);
    // Stays green down to half health and then turns red: a quarter left gives (0.5 - 0.25) · 2 =
    // 0.5, halfway between the two.
    const Color hc = rgb_hex(0x6ddc6d).lerp(rgb_hex(0xff5d5d), clamp01((0.5 - frac) * 2.0));
    pen.bar(health, frac, hc);
    pen.text({health.end().x - 8.0f, health.end().y - 2.0f * s},
             fmt::format("{}", static_cast<long long>(std::ceil(std::max(0.0, p.hp)))), 12, Color(1, 1, 1),
             HAlign::Right);
    pen.text({x, y - 8.0f * s}, fmt::format("WOOD {}", p.wood), 13, rgb_hex(0xd9a25a));
    if (p.power_scale > 1.05 || p.resist_extra > 0.0)
        pen.text({x + width, y - 8.0f * s}, "EMPOWERED", 12, rgb_hex(0xff8a3d), HAlign::Right);
}

// Sizes come from the rectangle passed in, so an icon grows with a selected or popping slot. A
// glyph keeps a margin, while a portrait fills the whole rectangle.
void draw_item_icon(HudPen& pen, const HudSlot& slot, const Rect& r) {
    const glm::vec2 c = r.center();
    switch (slot.icon) {
        case HudSlot::Icon::glyph:
            Glyphs::draw(pen.canvas, slot.glyph, c, 0.32f * r.size.x, Db::rarity_color(slot.rarity));
            break;
        case HudSlot::Icon::pickaxe:
            Glyphs::draw(pen.canvas, slot.glyph, c, 0.32f * r.size.x, Color(0.8f, 0.85f, 0.95f));
            break;
        case HudSlot::Icon::power:
            Glyphs::draw(pen.canvas, slot.glyph, c, 0.34f * r.size.x, slot.color);
            break;
        case HudSlot::Icon::portrait:
            pen.canvas.texture(slot.portrait, r);
            break;
        case HudSlot::Icon::none:
            break;
    }
}

void draw_gadgets(HudPen& pen, const HudState& st, const HotbarGeometry& hb) {
    const float s = pen.s;
    // Besides the size it sets the lowest centre allowed below. On touch the slots' middle is at h
    // - 42·s and the limit at h - 46·s, so the limit wins; with the larger slots the middle, h -
    // 55·s, stands.
    const float r = 28.0f * s;
    // Level with the slots, but never so low that the state line under it leaves the window
    // (the touch layout's smaller slots sit lower).
    const glm::vec2 c{hb.x0 - 74.0f * s, std::min(hb.y0 + hb.slot * 0.5f, st.h - r - 18.0f * s)};
    for (const HudGadget& g : st.player.gadgets) {
        const Color rc = Db::rarity_color(g.rarity);
        pen.canvas.circle(c, r, HudPen::NAVY.with_alpha(0.85f));
        Glyphs::draw(pen.canvas, "backsniper", c, 0.6f * r, rc.with_alpha(g.ready ? 1.0f : 0.4f));
        // Fills up as the cooldown runs from 1 to 0, so a full ring means ready.
        pen.ring(c, r, 1.0 - g.cooldown, g.ready ? rc : Color(0.6f, 0.6f, 0.7f));
        std::string label = "READY";
        if (!g.ready) {
            // Shows the state with one capital, "RELOADING" as "Reloading". The casts matter
            // because toupper and tolower are undefined for negative char values.
            label = g.state;
            for (std::size_t i = 0; i < label.size(); ++i)
                label[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(label[i]))
                                                    : std::tolower(static_cast<unsigned char>(label[i])));
        }
        pen.text({c.x, c.y + r + 14.0f * s}, label, 10, rc, HAlign::Center);
    }
}

// In passes over the seven slots (boxes, drawn icons, portraits, then what lies over the
// icons), so the portraits, each an image of its own, come one after another between two runs
// of shapes and text instead of splitting the stream at every slot. Slots never overlap, even
// popped, so the order between slots changes nothing on screen.
void draw_hotbar(HudPen& pen, const HudState& st, const HudNotices& n, const HotbarGeometry& hb) {
    const float s = pen.s;
    const HudPlayer& p = st.player;
    std::array<Rect, 7> boxes;
    for (int i = 0; i < 7; ++i) {
        // A selected slot is 8 % larger and a pop adds up to another 12 % while slot_pop is at
        // most 1: 62 becomes 67, then 75.
        const float sz =
            hb.slot * (i == p.selected ? 1.08f : 1.0f) * (1.0f + 0.12f * static_cast<float>(n.slot_pop[i]));
        const Rect base = hb.rect(i);
        // Keeps the slot's centre line and bottom edge, so it grows upwards and never sinks below
        // the row.
        boxes[static_cast<std::size_t>(i)] = {{base.center().x - sz * 0.5f, base.end().y - sz}, {sz, sz}};
    }
    for (std::size_t i = 0; i < 7; ++i) {
        const HudSlot& slot = p.slots[i];
        const Rect& r = boxes[i];
        const bool filled = slot.icon != HudSlot::Icon::none;
        pen.canvas.rect(r, HudPen::NAVY.with_alpha(filled ? 0.85f : 0.5f));
        // An empty slot stops at the faint backdrop; its border and number still come from the
        // last pass.
        if (!filled) continue;
        const Color rc = Db::rarity_color(slot.rarity);
        // The tint starts under the 4·s strip, so the strip's rarity colour is laid over the same
        // backdrop alone.
        pen.canvas.rect({{r.pos.x, r.pos.y + 4.0f * s}, {r.size.x, r.size.y - 4.0f * s}}, rc.with_alpha(0.12f));
        pen.canvas.rect({r.pos, {r.size.x, 4.0f * s}}, rc);
    }
    // Each slot takes part in one of the two rounds. An empty one falls into the first, where
    // draw_item_icon draws nothing for it.
    for (const bool portraits : {false, true})
        for (std::size_t i = 0; i < 7; ++i)
            if ((p.slots[i].icon == HudSlot::Icon::portrait) == portraits)
                draw_item_icon(pen, p.slots[i], boxes[i].inset(6.0f * s));
    for (int i = 0; i < 7; ++i) {
        const HudSlot& slot = p.slots[static_cast<std::size_t>(i)];
        const Rect& r = boxes[static_cast<std::size_t>(i)];
        if (!slot.count.empty())
            pen.text({r.end().x - 4.0f * s, r.end().y - 4.0f * s}, slot.count, 12, Color(1, 1, 1),
                     HAlign::Right);
        // The shade goes over the icon and count but under the border and the number, which
        // therefore stay bright while the slot cools.
        if (slot.cooling) pen.canvas.rect(r, Color(0, 0, 0, 0.5f));
        // The alpha swings between 0.15 and 0.35.
        if (slot.active)
            pen.canvas.rect(r, slot.color.with_alpha(static_cast<float>(0.25 + 0.1 * std::sin(8.0 * n.time))));
        if (i == p.selected)
            pen.canvas.rect_outline(r, Color(1, 0.9f, 0.4f), 2.5f);
        else
            pen.canvas.rect_outline(r, Color(1, 1, 1, 0.16f), 1.0f);
        pen.text({r.pos.x + 5.0f * s, r.pos.y + 17.0f * s}, fmt::format("{}", i + 1), 12,
                 Color(1, 1, 1, 0.75f));
    }
    draw_gadgets(pen, st, hb);
}

void draw_evolution(HudPen& pen, const HudWeapon& w, const Rect& panel, HudNotices& n) {
    static constexpr std::array<std::uint32_t, 6> COLORS = {0xff9ad9, 0xff7ad9, 0xff8a5a,
                                                            0xffb02e, 0x6affd8, 0xffffff};
    const float s = pen.s;
    // The level indexes COLORS as level - 1, so it has to lie in 1..6: 0 is treated as 1, and 9 as
    // 6.
    const int level = std::clamp(w.evo_level, 1, 6);
    // Reported before the pips are drawn, as they read evo_flash. This call is why the notices are
    // passed as non-const from draw_combat down to here.
    n.evo_level_seen(level);
    const Color lc = rgb_hex(COLORS[static_cast<std::size_t>(level - 1)]);
    const float x = panel.pos.x, y = panel.pos.y;
    pen.text({x + 14.0f * s, y + 58.0f * s}, fmt::format("{}", std::max(w.ammo, 0)), 30, Color(1, 1, 1));
    pen.text({x + 90.0f * s, y + 58.0f * s}, fmt::format("/ {}", std::max(w.reserve, 0)), 16, PALE);
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 c{x + 14.0f * s + 8.0f * s + 24.0f * s * static_cast<float>(i), y + 72.0f * s};
        // A reached pip keeps the colour of its own level, so the row shows all the steps so far;
        // the number, the bar and the label use the current one.
        pen.canvas.circle(
            c, 8.0f * s, i < level ? rgb_hex(COLORS[static_cast<std::size_t>(i)]) : Color(0.2f, 0.22f, 0.3f));
        if (i == level - 1 && n.evo_flash > 0.0) {
            // Runs from 0 to 1 while evo_flash counts down, widening the ring from 10 to 24.4
            // units. The alpha is evo_flash itself, clamped, so the ring is opaque until the value
            // drops below 1.
            const float k = static_cast<float>(1.0 - n.evo_flash / HudNotices::EVO_FLASH);
            pen.canvas.circle_outline(c, (10.0f + 14.4f * k) * s, Color(1, 1, 1, clamp01(n.evo_flash)), 3.0f);
        }
    }
    pen.text({panel.end().x - 12.0f * s, y + 72.0f * s + 4.0f * s},
             fmt::format("LV {}  {}", level, Kit::caps(w.evo_name)), 13, lc, HAlign::Right);
    const Rect bar{{x + 14.0f * s, y + 96.0f * s}, {panel.size.x - 28.0f * s, 12.0f * s}};
    pen.bar(bar, w.evo_progress, lc);
    if (w.evo_max)
        pen.text_px({bar.center().x, y + 106.0f * s}, "MAXIMUM EVOLUTION", pen.px(11), Color(0, 0, 0),
                    HAlign::Center);
    else
        pen.text({x + 14.0f * s, y + 126.0f * s},
                 fmt::format("{} / {} damage to evolve", w.evo_damage, w.evo_next), 11, PALE);
    // A negative alt means there is no second fire to show. Otherwise it is the share still to
    // wait: 0 is ready with a full ring, 1 an empty ring.
    if (w.alt >= 0.0) {
        const glm::vec2 c{panel.end().x - 26.0f * s, y + 52.0f * s};
        pen.canvas.circle(c, 15.0f * s, Color(0, 0, 0, 0.5f));
        const bool ready = w.alt <= 0.0;
        Glyphs::draw(pen.canvas, "evolution", c, 8.0f * s, lc.with_alpha(ready ? 1.0f : 0.35f));
        pen.ring(c, 15.0f * s, 1.0 - w.alt, lc);
        pen.text({c.x, c.y - 20.0f * s}, "RMB", 10, Color(0.9f, 0.95f, 1.0f), HAlign::Center);
    }
}

void draw_power(HudPen& pen, const HudWeapon& w, const Rect& panel) {
    const float s = pen.s;
    const float x = panel.pos.x, y = panel.pos.y;
    // Stands for every state not named below, so a new state would read as ready until it gets a
    // branch.
    std::string label = "READY - press fire";
    if (w.state == "charging")
        label = "CHARGING...";
    else if (w.state == "active")
        label = fmt::format("ACTIVE  {:.1f}s left", w.remaining);
    else if (w.state == "ending")
        label = "LANDING";
    else if (w.state == "cooldown")
        label = "RECHARGING";
    pen.text({x + 14.0f * s, y + 56.0f * s}, label, 16, w.color);
    const Rect bar{{x + 14.0f * s, y + 68.0f * s}, {panel.size.x - 28.0f * s, 14.0f * s}};
    const bool cooling = w.state == "cooldown";
    // One bar with two meanings: the energy left while the power can be used, or the recharge,
    // grey and filling, so a cooldown of 0.25 shows three quarters.
    pen.bar(bar, cooling ? 1.0 - w.cooldown : w.energy, cooling ? Color(0.5f, 0.55f, 0.65f) : w.color);
    // A core that is none of the three gets an empty hint line.
    const char* hint = w.core == "flight"     ? "WASD fly  SPACE up  CTRL down  SHIFT boost  R land"
                       : w.core == "speed"    ? "Steer with WASD - wide turns keep speed"
                       : w.core == "strength" ? "LMB punch (hold: charged)  RMB smash (hold)  air+RMB slam"
                                              : "";
    pen.text({x + 14.0f * s, y + 104.0f * s}, hint, 11, PALE);
    if (cooling)
        pen.text({x + 14.0f * s, y + 122.0f * s},
                 fmt::format("{}s", static_cast<long long>(std::ceil(std::max(0.0, w.cooldown_left)))), 14,
                 Color(0.8f, 0.85f, 1.0f));
}

void draw_gun(HudPen& pen, const HudState& st, const HudWeapon& w, const Rect& panel) {
    const float s = pen.s;
    const float x = panel.pos.x, y = panel.pos.y;
    // Lends only its left edge and width to the bars; its zero y and height are replaced in
    // bar_at, which takes the distance from the panel's top and the height, both before scaling.
    const Rect wide{{x + 14.0f * s, 0}, {panel.size.x - 28.0f * s, 0}};
    auto bar_at = [&](float top, float height) {
        return Rect{{wide.pos.x, y + top * s}, {wide.size.x, height * s}};
    };
    // A negative ammo means the weapon has no counter, so nothing is written, and none of the ammo
    // messages below can match either.
    if (w.ammo >= 0) {
        // A quarter of the magazine, but at least one round: 30 warns from 7 down, 2 from 1. A
        // magazine of one is left out, or it would be red whenever loaded.
        const bool low = w.mag_size > 1 && w.ammo <= std::max(1, w.mag_size / 4);
        pen.text({x + 14.0f * s, y + 66.0f * s}, fmt::format("{}", w.ammo), 38,
                 low ? Color(1, 0.4f, 0.35f) : Color(1, 1, 1));
        if (w.reserve >= 0)
            pen.text({x + 110.0f * s, y + 66.0f * s}, fmt::format("/ {}", w.reserve), 20, PALE);
    }
    // Zero is a reload just begun and negative means none. Testing this first keeps the
    // out-of-ammo and press-to-reload messages away while a reload runs.
    if (w.reloading >= 0.0) {
        pen.bar(bar_at(80, 8), w.reloading, GOLD);
        pen.text({x + 14.0f * s, y + 104.0f * s}, "RELOADING", 13, GOLD);
    } else if (w.ammo == 0 && w.reserve == 0) {
        pen.text({x + 14.0f * s, y + 104.0f * s}, "OUT OF AMMO", 14, Color(1, 0.4f, 0.35f));
    } else if (w.ammo == 0) {
        // Also reached with a negative reserve, since only a reserve of exactly 0 counts as out of
        // ammo.
        pen.text({x + 14.0f * s, y + 104.0f * s}, fmt::format("Press {} to reload", st.hint_reload), 13,
                 Color(1, 0.8f, 0.4f));
    }
    // charge is optional: absent draws no bar, 0 draws an empty one, and a full charge changes
    // colour to show that holding longer gains nothing on the bar.
    if (w.charge) pen.bar(bar_at(116, 8), *w.charge, *w.charge < 1.0 ? GOLD : rgb_hex(0x6affd8));
    if (w.tracker) {
        std::string line = "No target";
        Color c = HINT;
        if (w.has_lock_target) {
            line =
                w.locked ? fmt::format("LOCKED: {}", w.lock_name) : fmt::format("Acquiring {}", w.lock_name);
            c = w.locked ? Color(1, 0.45f, 0.4f) : Color(1, 0.85f, 0.4f);
        }
        pen.text({x + 14.0f * s, y + 124.0f * s}, line, 12, c);
        pen.bar(bar_at(88, 6), w.lock_progress, Color(1, 0.4f, 0.35f));
    }
}

void draw_weapon_panel(HudPen& pen, const HudState& st, HudNotices& n) {
    if (!st.player.weapon) return;
    const HudWeapon& w = *st.player.weapon;
    const float s = pen.s;
    const float width = (st.touch ? 250.0f : 290.0f) * s;
    // Top left on touch; otherwise bottom right, where 150 - 134 leaves 16·s under the panel.
    const glm::vec2 at =
        st.touch ? glm::vec2(18.0f * s, 74.0f * s) : glm::vec2(st.w - width - 18.0f * s, st.h - 150.0f * s);
    const Rect panel{at, {width, 134.0f * s}};
    pen.box(panel, 0.75f);
    const Color rc = Db::rarity_color(w.rarity);
    pen.canvas.rect({panel.pos, {4.0f * s, panel.size.y}}, rc);
    pen.text({at.x + 14.0f * s, at.y + 24.0f * s}, w.name, 18, Color(1, 1, 1));
    // A consumable's header carries the name alone.
    if (w.kind != HudWeapon::Kind::consumable)
        pen.text({panel.end().x - 10.0f * s, at.y + 24.0f * s},
                 Kit::caps(std::string(Db::rarity_name(w.rarity))), 11, rc, HAlign::Right);
    // Draws the body under the shared header, each kind in the same 134·s of height. There is no
    // default, so a new kind shows only its header until it has a case.
    switch (w.kind) {
        case HudWeapon::Kind::power:
            draw_power(pen, w, panel);
            break;
        case HudWeapon::Kind::evo:
            draw_evolution(pen, w, panel, n);
            break;
        case HudWeapon::Kind::consumable:
            pen.text({at.x + 14.0f * s, at.y + 60.0f * s}, fmt::format("x{}", w.stack), 30, Color(1, 1, 1));
            if (w.use_progress > 0.0) {
                pen.bar({{at.x + 14.0f * s, at.y + 76.0f * s}, {width - 28.0f * s, 10.0f * s}},
                        w.use_progress, rgb_hex(0x6ddc6d));
                pen.text({at.x + 14.0f * s, at.y + 104.0f * s}, "Using... (hold fire)", 13,
                         Color(0.8f, 0.9f, 0.8f));
            } else {
                pen.text({at.x + 14.0f * s, at.y + 104.0f * s}, "Hold fire to use", 13, HINT);
            }
            break;
        // Nothing beyond the name and the rarity.
        case HudWeapon::Kind::gadget:
            break;
        case HudWeapon::Kind::pickaxe:
            pen.text({at.x + 14.0f * s, at.y + 62.0f * s}, "Chop trees and crates for wood", 13, HINT);
            pen.text({at.x + 14.0f * s, at.y + 100.0f * s}, fmt::format("Wood: {}", st.player.wood), 22,
                     rgb_hex(0xd9a25a));
            break;
        case HudWeapon::Kind::gun:
            draw_gun(pen, st, w, panel);
            break;
    }
}

void draw_abilities(HudPen& pen, const HudState& st, const HudNotices& n) {
    // With the touch layout on, the badges are left out altogether.
    if (st.touch) return;
    const float s = pen.s;
    const float r = 30.0f * s;
    // The layout has two places and two key hints, so further abilities are not drawn.
    const std::size_t count = std::min<std::size_t>(2, st.player.abilities.size());
    std::array<float, 2> widths{0.0f, 0.0f};
    // Both names are measured before either is drawn, because the room for one depends on the
    // width of the other.
    for (std::size_t i = 0; i < count; ++i) widths[i] = pen.width(st.player.abilities[i].name, 11);
    const std::array<float, 2> room = ability_name_room(widths, count, s);
    for (std::size_t i = 0; i < count; ++i) {
        const HudAbility& a = st.player.abilities[i];
        const glm::vec2 c{54.0f * s + 78.0f * s * static_cast<float>(i), st.h - 68.0f * s};
        const bool ready = a.cooldown_left <= 0.0;
        pen.canvas.circle(c, r, HudPen::NAVY.with_alpha(0.85f));
        Glyphs::draw(pen.canvas, a.kind.empty() ? "dash" : a.kind, c, 0.55f * r,
                     a.color.with_alpha(ready ? 1.0f : 0.4f));
        // Grows with the recharge: cooldown_frac 0.25 gives three quarters of a ring, in grey
        // until the ability is ready.
        pen.ring(c, r, 1.0 - a.cooldown_frac, ready ? a.color : Color(0.6f, 0.6f, 0.7f), 3.5f);
        if (a.active)
            pen.ring(c, r + 4.0f * s, 1.0,
                     Color(1, 1, 1, static_cast<float>(0.6 + 0.3 * std::sin(12.0 * n.time))), 2.0f);
        const std::string& key = i == 0 ? st.hint_ability1 : st.hint_ability2;
        const float below = c.y + r + 14.0f * s;
        // While cooling, the seconds take the place of the key, and the name is left out.
        if (!ready) {
            pen.text({c.x, below}, fmt::format("{:.0f}s", a.cooldown_left), 11, Color(1, 1, 1),
                     HAlign::Center);
            continue;
        }
        // The key over the name, the name cut only where it would meet its neighbour's.
        pen.text({c.x, below}, fmt::format("[{}]", key), 11, Color(1, 1, 1), HAlign::Center);
        // Cut by code points, not bytes, so a shortened name never ends inside a multi-byte UTF-8
        // character.
        const std::vector<char32_t> cps = utf8_decode(a.name);
        const std::size_t fit = pen.canvas.font().fit(cps, pen.px(11), room[i]);
        pen.text({c.x, below + 12.0f * s}, utf8_encode(cps, 0, fit), 11, Color(1, 1, 1), HAlign::Center);
    }
}

void draw_prompt(HudPen& pen, const HudState& st) {
    const HudPlayer& p = st.player;
    if (p.interact_prompt.empty()) return;
    const float s = pen.s;
    const glm::vec2 at{st.w * 0.5f, 0.66f * st.h};
    const std::string text = fmt::format("[{}]  {}", st.hint_interact, p.interact_prompt);
    // Sized from the measured text, key included, with 17·s to spare on each side, so a longer
    // prompt widens the box about its centre.
    const float width = pen.width(text, 20) + 34.0f * s;
    const Rect box{{at.x - width * 0.5f, at.y - 22.0f * s}, {width, 40.0f * s}};
    pen.canvas.rect(box, HudPen::NAVY.with_alpha(0.85f));
    pen.canvas.rect_outline(box, Color(1, 0.9f, 0.4f, 0.6f), 1.5f);
    pen.text({at.x, at.y + 6.0f * s}, text, 20, Color(1, 1, 1), HAlign::Center);
    if (p.interact_progress > 0.0)
        pen.bar({{box.pos.x, box.end().y + 4.0f * s}, {width, 8.0f * s}}, p.interact_progress, GOLD);
}

void draw_scope(HudPen& pen, const HudState& st) {
    if (!st.player.scoped) return;
    ui::Canvas& cv = pen.canvas;
    const glm::vec2 c{st.w * 0.5f, st.h * 0.5f};
    // Taken from the shorter side so that the circle fits any window: 1920 × 1080 gives 453.6.
    const float r = 0.42f * std::min(st.w, st.h);
    const Color dark(0, 0, 0, 0.92f);
    // Four strips around the square that encloses the circle. They meet without overlapping,
    // because the dark colour is translucent and a doubled area would show darker. At 1920 × 1080
    // the top one is 86.4 high and the side ones 506.4 wide.
    cv.rect({{0, 0}, {st.w, c.y - r}}, dark);
    cv.rect({{0, c.y + r}, {st.w, st.h - c.y - r}}, dark);
    cv.rect({{0, c.y - r}, {c.x - r, 2.0f * r}}, dark);
    cv.rect({{c.x + r, c.y - r}, {st.w - c.x - r, 2.0f * r}}, dark);
    // Between the circle and the square around it.
    constexpr int QUADS = 48;
    // Each slice spans 7.5 degrees and is filled with two triangles between the arc and the
    // square's edge. The count should stay a multiple of 8: then the corners, at 45 degrees and so
    // on, fall on slice borders, while otherwise a slice would cut straight across a corner.
    for (int i = 0; i < QUADS; ++i) {
        const float a0 = 2.0f * PI * static_cast<float>(i) / QUADS,
                    a1 = 2.0f * PI * static_cast<float>(i + 1) / QUADS;
        const glm::vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        // Dividing by the larger component pushes a direction out to the square's edge: 45
        // degrees, (0.707, 0.707), lands on the corner at (r, r) from the centre.
        auto to_square = [&](glm::vec2 d) { return c + d * (r / std::max(std::abs(d.x), std::abs(d.y))); };
        // Without edge smoothing, so the pieces meet without seams.
        cv.shaded_triangle(c + d0 * r, to_square(d0), to_square(d1), dark, dark, dark);
        cv.shaded_triangle(c + d0 * r, to_square(d1), c + d1 * r, dark, dark, dark);
    }
    // Drawn after the fill, so the thick ring hides the straight edges of the 48 slices.
    cv.circle_outline(c, r, Color(0, 0, 0, 1), 4.0f, 64);
    cv.line({c.x - r, c.y}, {c.x + r, c.y}, Color(0, 0, 0, 0.8f), 1.5f);
    cv.line({c.x, c.y - r}, {c.x, c.y + r}, Color(0, 0, 0, 0.8f), 1.5f);
    cv.circle(c, 2.5f, Color(1, 0.2f, 0.2f));
    for (int k = 0; k < 5; ++k) {
        // Five marks below the centre, from 0.16 to 0.8 of the radius, so all stay inside the
        // circle.
        const float y = c.y + static_cast<float>(k + 1) * 0.16f * r;
        cv.line({c.x - 6.0f, y}, {c.x + 6.0f, y}, Color(0, 0, 0, 0.8f), 1.5f);
    }
}

void draw_build_hint(HudPen& pen, const HudState& st) {
    if (!st.player.build_mode || !st.build_kind) return;
    const float s = pen.s;
    static constexpr std::array<const char*, 3> KINDS = {"1 Wall", "2 Floor", "3 Ramp"};
    for (int i = 0; i < 3; ++i) {
        const Rect box{{st.w * 0.5f - 150.0f * s + 104.0f * s * static_cast<float>(i), 0.6f * st.h},
                       {96.0f * s, 34.0f * s}};
        pen.box(box);
        // build_kind counts from 0 while the labels count from 1: a value of 1 outlines "2 Floor".
        // A value outside 0..2 outlines nothing.
        if (i == *st.build_kind)
            pen.canvas.rect_outline(box, Color(0.4f, 1.0f, 0.6f), 2.0f);
        else
            pen.canvas.rect_outline(box, Color(1, 1, 1, 0.2f), 1.0f);
        pen.text({box.center().x, box.center().y + 5.0f * s}, KINDS[static_cast<std::size_t>(i)], 14,
                 Color(1, 1, 1), HAlign::Center);
    }
    // The keys come from the state, but the cost of 10 is part of the text and does not follow a
    // change of the rules.
    pen.text({st.w * 0.5f, 0.6f * st.h + 56.0f * s},
             fmt::format("BUILD MODE  -  {} to place (10 wood)  -  {} to exit", st.hint_fire, st.hint_build),
             13, Color(0.6f, 1.0f, 0.75f), HAlign::Center);
}

}  // namespace

// Splits the space so that a short name leaves its unused part to a long one. With s = 1 the
// budget is 144: widths 120 and 40 get 104 and 40, two of 100 get 72 each, and 100 beside 30 stays
// whole. With fewer than two abilities only the window's edge limits the first name.
std::array<float, 2> ability_name_room(const std::array<float, 2>& widths, std::size_t count, float s) {
    const float budget = 2.0f * (78.0f - 6.0f) * s;  // both names, 6·s apart on centres 78·s apart
    std::array<float, 2> room = widths;
    if (count >= 2 && widths[0] + widths[1] > budget)
        for (std::size_t i = 0; i < 2; ++i)
            room[i] = std::min(widths[i], std::max(budget * 0.5f, budget - widths[1 - i]));
    // The first name is centred 54·s from the left edge, so twice that, less 4 pixels a side, is
    // all it can have: at s = 1, the 104 above becomes 100.
    room[0] = std::min(room[0], 2.0f * (54.0f * s - 4.0f));  // the first stays in the window
    return room;
}

// The one source of the hotbar's place, for drawing and for hit-testing alike; a number changed
// here moves both.
HotbarGeometry hotbar_geometry(float w, float h, float s, bool touch) {
    HotbarGeometry g;
    g.slot = (touch ? 48.0f : 62.0f) * s;
    g.gap = (touch ? 5.0f : 7.0f) * s;
    const float centre = (touch ? 0.43f : 0.5f) * w;
    // total() is asked only after slot and gap are set, because the row's width depends on them.
    g.x0 = centre - g.total() * 0.5f;
    // Leaves a margin of 18·s under the row on touch and 24·s otherwise.
    g.y0 = h - g.slot - (touch ? 18.0f : 24.0f) * s;
    return g;
}

// The order is the stacking. The scope comes late so that its dark surround covers the widgets
// drawn before it, and the build hint lies on top of everything here. The hotbar's geometry is
// computed once, so the vitals and gadgets line up with the slots of the same frame.
void draw_combat(HudPen& pen, const HudState& st, HudNotices& n) {
    const HotbarGeometry hb = hotbar_geometry(st.w, st.h, pen.s, st.touch);
    draw_crosshair(pen, st, n);
    draw_tracker_lock(pen, st, n);
    draw_vitals(pen, st, hb);
    draw_hotbar(pen, st, n, hb);
    draw_weapon_panel(pen, st, n);
    draw_abilities(pen, st, n);
    draw_prompt(pen, st);
    draw_scope(pen, st);
    draw_build_hint(pen, st);
}

}  // namespace zd::game
