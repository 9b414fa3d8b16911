#pragma once
// Immediate 2D drawing. Elements draw into the canvas of their layer, in their own coordinates;
// the canvas turns every shape into triangles of one vertex stream, cut to the clip on the way
// in, so every fragment is just colour times one texture read: the shape a software renderer
// fills fastest. A layer costs one draw call per run of shapes with the same texture (the glyph
// atlas, or an image). Lines, arcs, discs and rounded shapes get a one-pixel fringe that fades
// out (anti-aliasing); plain rectangles stay pixel-sharp.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/font.h"
#include "engine/ui/rect.h"
#include "engine/ui/style.h"
#include "engine/ui/texture.h"

namespace zd::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Its fragment's colour is `color` times the batch texture at `uv`; solid shapes point at a
// covered texel of the glyph atlas.
struct UiVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    Color color;
};

// A run of indexed triangles drawn with one texture (none: the glyph atlas).
struct DrawBatch {
    TexturePtr texture;
    std::size_t first = 0;  // into indices()
    std::size_t count = 0;  // indices, three a triangle
};

// A stretch of the stream drawn by one owner (an element's own look, or what it draws over its
// children): from `first_index` to the next part's. Lets the renderer keep what held still.
struct CanvasPart {
    const void* owner = nullptr;
    int slot = 0;
    std::size_t first_vertex = 0;
    std::size_t first_index = 0;
};

// Triangulates a simple polygon of either winding by ear clipping: index triples into `points`.
std::vector<int> triangulate(const std::vector<glm::vec2>& points);

class Canvas {
public:
    explicit Canvas(Font& font = Font::default_font());

    void clear();

    // Later drawing maps a point p to offset + scale * p in the current coordinates.
    void push_transform(glm::vec2 offset, float scale = 1.0f);
    void pop_transform();
    // Later drawing is cut to `r` (current coordinates) within the current clip.
    void push_clip(const Rect& r);
    void pop_clip();
    // Multiplies the alpha of everything drawn later.
    void set_opacity(float a) { opacity_ = a; }
    float opacity() const { return opacity_; }
    glm::vec2 to_screen(glm::vec2 p) const { return xf_.offset + p * xf_.scale; }
    float scale() const { return xf_.scale; }

    void rect(const Rect& r, Color c);
    void rect_outline(const Rect& r, Color c, float width = 1.0f);
    void style_box(const Rect& r, const StyleBox& s);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color col);
    // A triangle whose colour blends from corner to corner (gradients), without edge smoothing.
    void shaded_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color ca, Color cb, Color cc);
    // A filled disc.
    void circle(glm::vec2 center, float radius, Color c, int segments = 0);
    void circle_outline(glm::vec2 center, float radius, Color c, float width = 1.0f, int segments = 0);
    // Angles in radians, y down (so pi to 2 pi is the upper half), from a0 to a1.
    void arc(glm::vec2 center, float radius, float a0, float a1, Color c, float width = 1.0f,
             int segments = 0);
    void line(glm::vec2 a, glm::vec2 b, Color c, float width = 1.0f);
    void polyline(const std::vector<glm::vec2>& points, Color c, float width = 1.0f, bool closed = false);
    // Any simple polygon; convex ones get smooth edges.
    void polygon(const std::vector<glm::vec2>& points, Color c);
    void texture(const TexturePtr& tex, const Rect& r, Color modulate = Color(1, 1, 1, 1),
                 glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1});

    // Draws `text` with the left end, centre or right end of its baseline at `baseline`; cut at
    // `clip_width` pixels from the text's left edge when that is not negative. Returns its width.
    float text(glm::vec2 baseline, std::string_view text, int size, Color c, HAlign align = HAlign::Left,
               float clip_width = -1.0f);
    float text_width(std::string_view text, int size) { return font_.width(text, size); }
    FontMetrics metrics(int size) { return font_.metrics(size); }
    Font& font() { return font_; }
    const Font& font() const { return font_; }

    const std::vector<UiVertex>& vertices() const { return verts_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    // Later drawing belongs to `owner` (its `slot`: an owner may draw more than one stretch).
    void begin_part(const void* owner, int slot = 0);
    // In stream order; drawing before the first begin_part has none.
    const std::vector<CanvasPart>& parts() const { return parts_; }

private:
    struct Xf {
        glm::vec2 offset{0.0f};
        float scale = 1.0f;
    };
    // Adds a vertex; returns its index.
    std::uint32_t emit(glm::vec2 screen_pos, Color c, glm::vec2 uv);
    std::uint32_t solid(glm::vec2 screen_pos, Color c) { return emit(screen_pos, c, font_.white_uv()); }
    // Adds the triangle's part inside the clip.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void clipped_tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    void use_texture(const TexturePtr& tex);
    // Screen-space helpers.
    void stroke_screen(const std::vector<glm::vec2>& pts, bool closed, float width, Color c);
    void fill_convex_screen(const std::vector<glm::vec2>& pts, Color c);
    void rect_screen(glm::vec2 a, glm::vec2 b, Color c);
    // Points on a circle from a0 to a1, in screen pixels; `closed` leaves out the end point.
    std::vector<glm::vec2> arc_points(glm::vec2 center, float radius, float a0, float a1, int segments,
                                      bool closed) const;
    // Fades `c` by the opacity; false when there is nothing sensible to draw.
    bool drawable_round(glm::vec2 center, float radius, Color& c) const;
    std::vector<glm::vec2> rounded_outline(const Rect& r, const std::array<float, 4>& radius) const;
    Color faded(Color c) const { return c.with_alpha(c.a * opacity_); }

    Font& font_;
    std::vector<UiVertex> verts_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<CanvasPart> parts_;
    std::vector<Xf> xf_stack_;
    std::vector<glm::vec4> clip_stack_;
    Xf xf_;
    glm::vec4 clip_;
    float opacity_ = 1.0f;
};

}  // namespace zd::ui
