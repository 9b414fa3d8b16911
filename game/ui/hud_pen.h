#pragma once
// The HUD's shared drawing: its scale, texts with a drop shadow at scaled sizes, bars, rings
// and boxes, in window pixels; and the small text rules every widget follows.
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace zd::game {

// Lengths and font sizes of the HUD follow the window's height: clamp(h / 720, 0.85, 1.7).
float hud_scale(float window_height);
// Whole seconds, rounded up, as "m:ss"; negative times read 0:00.
std::string hud_time(double seconds);
// A text from a peer, made safe to draw as it stands: valid UTF-8, control characters as
// spaces, at most `max_code_points` code points (cut between code points, never inside one).
std::string plain_text(std::string_view text, std::size_t max_code_points);
// value / max(maximum, 1), within 0..1: a rule may change a maximum to anything.
double hud_ratio(double value, double maximum);

class HudPen {
public:
    static constexpr Color NAVY{0.04f, 0.06f, 0.12f, 1.0f};

    HudPen(ui::Canvas& canvas, float s) : canvas(canvas), s(s) {}

    // The whole-pixel size of a font size: floor(size × s).
    int px(float size) const;
    // A text whose size follows the scale; `at` is the baseline's left end, centre or right end.
    float text(glm::vec2 at, std::string_view text, float size, Color color,
               ui::HAlign align = ui::HAlign::Left);
    // The same at an exact pixel size.
    float text_px(glm::vec2 at, std::string_view text, int px, Color color,
                  ui::HAlign align = ui::HAlign::Left);
    float width(std::string_view text, float size) { return canvas.text_width(text, px(size)); }
    // The background, the filled part (fraction clamped to 0..1) and a faint outline.
    void bar(const ui::Rect& r, double fraction, Color color, Color background = Color(0, 0, 0, 0.55f));
    // An arc from the top clockwise through fraction × 360°.
    void ring(glm::vec2 center, float radius, double fraction, Color color, float width = 3.0f,
              int segments = 32);
    // The HUD's dark box with its faint white outline.
    void box(const ui::Rect& r, float alpha = 0.78f, Color fill = NAVY);

    ui::Canvas& canvas;
    float s;
};

}  // namespace zd::game
