/*
 * Turns a kind string into a small flat picture. Glyphs::draw looks the string up in KINDS to get
 * a Shape, wraps the canvas, centre, radius and colour in a Pen, and draw_shape sends that shape's
 * primitives through it. The shapes are written in units of r, with y pointing down, so one set of
 * numbers serves any size. The Pen lives for one symbol and nothing is kept between calls.
 */
#include "game/ui/glyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zd::game {
namespace {

constexpr float PI = 3.14159265358979f;

// A shape is a picture, not a kind: "heal" and "heal_pulse" both map to Plus. A new value needs
// its own case in draw_shape, which has no default and would otherwise draw nothing for it.
enum class Shape {
    Dash, Blink, Grapple, Bubble, Plus, Scan, Decoy, Magnet, Flight, Speed, Strength, Crosshair, Brackets, Star,
    Trail, Emote, Run, Gun, Pickaxe, Bandage, Medkit, Shield, Fallback
};

struct Entry {
    std::string_view kind;
    Shape shape;
};

// The row count is written out. One row too many does not compile, but a count larger than the
// rows would quietly pad the table with blank entries carrying the first Shape.
constexpr std::array<Entry, 29> KINDS = {{
    {"dash", Shape::Dash},           {"blink", Shape::Blink},
    {"grapple", Shape::Grapple},     {"bubble", Shape::Bubble},
    {"shield_bubble", Shape::Bubble}, {"heal_pulse", Shape::Plus},
    {"heal", Shape::Plus},           {"scan", Shape::Scan},
    {"decoy", Shape::Decoy},         {"magnet", Shape::Magnet},
    {"power_flight", Shape::Flight}, {"power_speed", Shape::Speed},
    {"power_strength", Shape::Strength}, {"backsniper", Shape::Crosshair},
    {"overwatch", Shape::Crosshair}, {"tracker", Shape::Brackets},
    {"hunter", Shape::Brackets},     {"evolution", Shape::Star},
    {"genesis", Shape::Star},        {"trail", Shape::Trail},
    {"emote", Shape::Emote},         {"run", Shape::Run},
    {"pistol", Shape::Gun},          {"weapon", Shape::Gun},
    {"pickaxe", Shape::Pickaxe},     {"bandage", Shape::Bandage},
    {"medkit", Shape::Medkit},       {"shield_small", Shape::Shield},
    {"shield_potion", Shape::Shield},
}};

// Compares exactly, case included, and takes the first match, so "dash" finds its chevrons while
// "Dash" ends at the fallback disc.
Shape shape_of(std::string_view kind) {
    for (const Entry& e : KINDS)
        if (e.kind == kind) return e.shape;
    return Shape::Fallback;
}

// Drawing in units of r about the centre, y down.
class Pen {
public:
    // Strokes are 16 % of r but at least 1.5 pixels, so small symbols stay readable: r = 30 gives
    // 4.8, r = 5 would give 0.8 and gets 1.5.
    Pen(ui::Canvas& c, glm::vec2 center, float r, Color color)
        : c_(c), o_(center), r_(r), col_(color), w_(std::max(0.16f * r, 1.5f)) {}

    // With the centre at (100, 50) and r = 20, at(0.5, -1) is (110, 30).
    glm::vec2 at(float x, float y) const { return o_ + glm::vec2(x, y) * r_; }
    // Scales the symbol's own alpha instead of replacing it: tint(0.5) of a colour already at 0.4
    // gives 0.2, so a dimmed symbol stays dim throughout.
    Color tint(float alpha) const { return col_.with_alpha(col_.a * alpha); }
    // `wk` multiplies the width after its minimum was applied, so 0.6 can bring a small symbol's
    // 1.5 pixels down to 0.9.
    void line(float x0, float y0, float x1, float y1, float wk = 1.0f) { c_.line(at(x0, y0), at(x1, y1), col_, w_ * wk); }
    void poly(std::initializer_list<glm::vec2> pts, float wk = 1.0f) { c_.polyline(pts_of(pts), col_, w_ * wk); }
    void fill(std::initializer_list<glm::vec2> pts) { c_.polygon(pts_of(pts), col_); }
    void fill(const std::vector<glm::vec2>& pts) { c_.polygon(pts_of(pts), col_); }
    void ring(float x, float y, float radius, int segments, float wk = 1.0f) {
        c_.circle_outline(at(x, y), radius * r_, col_, w_ * wk, segments);
    }
    void arc(float x, float y, float radius, float a0, float a1, int segments, float wk = 1.0f) {
        c_.arc(at(x, y), radius * r_, a0, a1, col_, w_ * wk, segments);
    }
    void disc(float x, float y, float radius, Color c) { c_.circle(at(x, y), radius * r_, c); }
    void disc(float x, float y, float radius) { disc(x, y, radius, col_); }
    // (x, y) is the top left corner, unlike disc and ring, which take their centre.
    void box(float x, float y, float w, float h, Color c) { c_.rect({at(x, y), glm::vec2(w, h) * r_}, c); }
    void box(float x, float y, float w, float h) { box(x, y, w, h, col_); }
    void stroke(float x0, float y0, float x1, float y1, Color c) { c_.line(at(x0, y0), at(x1, y1), c, w_); }

private:
    // A template so that braced lists and vectors share one conversion from units of r to canvas
    // points.
    template <class L>
    std::vector<glm::vec2> pts_of(const L& pts) const {
        std::vector<glm::vec2> out;
        out.reserve(pts.size());
        for (const glm::vec2& p : pts) out.push_back(at(p.x, p.y));
        return out;
    }

    // Held by reference: a Pen must not outlive the canvas it was given.
    ui::Canvas& c_;
    glm::vec2 o_;
    float r_;
    Color col_;
    float w_;
};

void draw_shape(Pen& p, Shape s) {
    switch (s) {
        case Shape::Dash:
            // Three equal chevrons, 0.5 apart, with their tips at x = -0.25, 0.25 and 0.75.
            for (float o : {-0.5f, 0.0f, 0.5f}) p.poly({{o - 0.35f, -0.6f}, {o + 0.25f, 0.0f}, {o - 0.35f, 0.6f}});
            break;
        case Shape::Blink:
            p.fill({{0, -0.8f}, {0.6f, 0}, {0, 0.8f}, {-0.6f, 0}});
            p.ring(0, 0, 0.95f, 24, 0.6f);
            break;
        case Shape::Grapple:
            p.line(-0.7f, 0.7f, 0.2f, -0.2f);
            p.arc(0.35f, -0.35f, 0.35f, 0.25f * PI, 1.9f * PI, 14);
            break;
        case Shape::Bubble:
            p.ring(0, 0, 0.8f, 28);
            p.arc(0, 0, 0.5f, 1.1f * PI, 1.9f * PI, 12, 0.7f);
            break;
        case Shape::Plus:
            p.box(-0.2f, -0.7f, 0.4f, 1.4f);
            p.box(-0.7f, -0.2f, 1.4f, 0.4f);
            break;
        case Shape::Scan:
            // The arcs share the disc's centre, which sits 0.5 low so that the widest one, of
            // radius 1.1, still ends about 0.98 to either side.
            for (float radius : {0.4f, 0.75f, 1.1f}) p.arc(0, 0.5f, radius, 1.15f * PI, 1.85f * PI, 12, 0.8f);
            p.disc(0, 0.5f, 0.14f);
            break;
        case Shape::Decoy:
            p.disc(-0.3f, -0.35f, 0.22f);
            p.box(-0.5f, -0.1f, 0.4f, 0.8f);
            // The second figure is the copy: the same disc and box at half the alpha.
            p.disc(0.35f, -0.25f, 0.22f, p.tint(0.5f));
            p.box(0.15f, 0.0f, 0.4f, 0.7f, p.tint(0.5f));
            break;
        case Shape::Magnet:
            p.arc(0, -0.1f, 0.6f, PI, 2 * PI, 14, 1.3f);
            // The legs start where the arc ends, 0.6 to either side of its centre (0, -0.1); move
            // one and the other must follow.
            p.line(-0.6f, -0.1f, -0.6f, 0.6f, 1.3f);
            p.line(0.6f, -0.1f, 0.6f, 0.6f, 1.3f);
            break;
        case Shape::Flight:
            p.poly({{-0.8f, 0.3f}, {0, -0.7f}, {0.8f, 0.3f}}, 1.2f);
            p.poly({{-0.5f, 0.75f}, {0, -0.1f}, {0.5f, 0.75f}});
            break;
        case Shape::Speed:
            p.fill({{0.15f, -0.9f}, {-0.55f, 0.15f}, {-0.05f, 0.15f}, {-0.2f, 0.9f}, {0.55f, -0.2f}, {0.05f, -0.2f}});
            break;
        case Shape::Strength:
            p.box(-0.6f, -0.35f, 1.2f, 0.85f);
            // Boxes 0.26 wide every 0.32 leave gaps of 0.06. They reach down to -0.28, past the
            // large box's top at -0.35, so no slit shows between them.
            for (int i = 0; i < 4; ++i) p.box(-0.6f + 0.32f * i, -0.6f, 0.26f, 0.32f);
            p.box(-0.35f, 0.5f, 0.7f, 0.3f);
            break;
        case Shape::Crosshair:
            p.ring(0, 0, 0.7f, 24);
            p.line(-1, 0, 1, 0, 0.8f);
            p.line(0, -1, 0, 1, 0.8f);
            break;
        case Shape::Brackets: {
            const float k = 0.75f;
            // Each pair of signs mirrors one elbow into its corner: for (1, 1) it runs (0.75,
            // 0.3), (0.75, 0.75), (0.3, 0.75).
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    p.poly({{sx * k, 0.4f * sy * k}, {sx * k, sy * k}, {0.4f * sx * k, sy * k}});
            p.disc(0, 0, 0.12f);
            break;
        }
        case Shape::Star: {
            std::vector<glm::vec2> pts;
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, alternate between the outer and inner radius.
                // Starting at -PI / 2 puts the first tip straight up, at (0, -0.85), as y points
                // down.
                const float a = -PI / 2 + i * PI / 5;
                const float radius = i % 2 == 0 ? 0.85f : 0.4f;
                pts.push_back({std::cos(a) * radius, std::sin(a) * radius});
            }
            p.fill(pts);
            break;
        }
        case Shape::Trail:
            for (int i = 0; i < 4; ++i) {
                const float y = -0.5f + 0.35f * i;
                // Each line down is shorter and fainter: the right ends are 0.7, 0.55, 0.4 and
                // 0.25, the alphas 1, 0.8, 0.6 and 0.4.
                p.stroke(-0.8f, y, 0.7f - 0.15f * i, y, p.tint(1.0f - 0.2f * i));
            }
            break;
        case Shape::Emote:
            p.ring(0, 0, 0.8f, 24);
            p.disc(-0.28f, -0.2f, 0.09f);
            p.disc(0.28f, -0.2f, 0.09f);
            p.arc(0, 0.05f, 0.4f, 0.2f, PI - 0.2f, 10, 0.8f);
            break;
        case Shape::Run:
            for (int i = 0; i < 2; ++i) {
                p.disc(-0.3f + 0.6f * i, 0.35f - 0.6f * i, 0.2f);
                p.disc(-0.35f + 0.6f * i, 0.05f - 0.6f * i, 0.12f);
            }
            break;
        case Shape::Gun:
            p.box(-0.8f, -0.3f, 1.6f, 0.45f);
            p.box(-0.4f, 0.15f, 0.4f, 0.7f);
            break;
        case Shape::Pickaxe:
            p.line(-0.7f, 0.7f, 0.5f, -0.5f);
            p.arc(0.2f, -0.2f, 0.7f, 1.05f * PI, 1.95f * PI, 12, 1.3f);
            break;
        case Shape::Bandage:
            p.disc(0, 0, 0.6f);
            // The dark centre takes its alpha from the symbol's colour, so a faded icon fades as a
            // whole.
            p.disc(0, 0, 0.28f, Color(0, 0, 0, 0.5f * p.tint(1).a));
            break;
        case Shape::Medkit: {
            p.box(-0.8f, -0.55f, 1.6f, 1.1f);
            const Color cross(0.1f, 0.1f, 0.1f, 0.7f * p.tint(1).a);
            p.box(-0.15f, -0.4f, 0.3f, 0.8f, cross);
            p.box(-0.4f, -0.15f, 0.8f, 0.3f, cross);
            break;
        }
        case Shape::Shield:
            p.fill({{-0.6f, -0.7f}, {0.6f, -0.7f}, {0.6f, 0.1f}, {0, 0.85f}, {-0.6f, 0.1f}});
            break;
        // No row of KINDS names this shape; it is reached only when the lookup finds nothing.
        case Shape::Fallback:
            p.disc(0, 0, 0.6f);
            break;
    }
}

}  // namespace

void Glyphs::draw(ui::Canvas& canvas, std::string_view kind, glm::vec2 center, float r, Color color) {
    // Written as a negation so that NaN is turned away too, which `r <= 0` would let through.
    // Without the test a zero radius would still draw strokes, because of their minimum width.
    if (!(r > 0.0f)) return;
    Pen pen(canvas, center, r, color);
    draw_shape(pen, shape_of(kind));
}

}  // namespace zd::game
