/*
 * Draws shapes, images and text into a Canvas and checks the vertices, indices and batches it
 * collects, with no renderer involved. Most geometry checks expand the index list into triangles
 * and compare summed areas or corner positions with values worked out by hand. Clips, transforms
 * and opacity are canvas state that affects the calls made after them, so the order of calls
 * matters in those tests. The last test goes one level up and paints a small element tree into a
 * canvas.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/gui.h"

namespace zd::ui {
namespace {

// Half the absolute cross product of two edges, so the winding does not matter: (0,0), (10,0),
// (0,10) gives 50.
float tri_area(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

TEST(TriangulateTest, CoversConcavePolygonsExactly) {
    struct Case {
        std::vector<glm::vec2> pts;
        // Zero means no area worked out by hand; the polygon is then checked against the shoelace
        // formula alone.
        float area;
    };
    const Case cases[] = {
        {{{0, false}, {10, false}, {10, 10}, {0, 10}}, 100},
        // An L shape, both windings.
        {{{0, false}, {20, false}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 300},
        {{{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, false}, {0, false}}, 300},
        // A five-pointed star (the concave case glyphs draw).
        {{{0, -10},
          {2.35f, -3.24f},
          {9.51f, -3.09f},
          {3.8f, 1.24f},
          {5.88f, 8.09f},
          {0, 4},
          {-5.88f, 8.09f},
          {-3.8f, 1.24f},
          {-9.51f, -3.09f},
          {-2.35f, -3.24f}},
         0},
    };
    for (const Case& c : cases) {
        const std::vector<int> tris = triangulate(c.pts);
        // A simple polygon of n points splits into n - 2 triangles: the L shape with 6 points
        // gives 4 triangles, or 12 indices. Asserted because the loop below reads the indices in
        // threes.
        ASSERT_EQ(tris.size(), (c.pts.size() - 2) * 3);
        float area = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3)
            area += tri_area(c.pts[tris[i]], c.pts[tris[i + 1]], c.pts[tris[i + 2]]);
        float shoelace = 0;
        // The modulo closes the outline from the last point back to the first. The sum is negative
        // for one of the two windings, hence the abs() below. A gap between triangles would lower
        // the summed area and an overlap would raise it.
        for (std::size_t i = 0; i < c.pts.size(); ++i) {
            const glm::vec2 a = c.pts[i], b = c.pts[(i + 1) % c.pts.size()];
            shoelace += a.x * b.y - b.x * a.y;
        }
        EXPECT_NEAR(area, std::abs(shoelace) * 0.5f, 1e-3f);
        if (c.area > 0) {
            EXPECT_NEAR(area, c.area, 1e-3f);
        }
    }
    // Two points enclose nothing, so the result is empty.
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
}

// A batch is a run of consecutive draws with the same texture, and a null texture stands for the
// glyph atlas. Going back to the atlas opens a new batch instead of joining the first one, because
// merging them would draw the later rectangle underneath the images.
TEST(CanvasTest, BatchesAreRunsOfOneTexture) {
    Canvas canvas;
    canvas.rect({{0, 0}, {10, 10}}, {1, 0, 0, 1});
    canvas.circle({50, 50}, 10, {0, 1, 0, 1});
    canvas.arc({50, 50}, 20, 0, 3.14f, {0, 0, 1, 1}, 2);
    canvas.polygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {1, 1, 1, 1});
    canvas.text({0, 100}, "Battle Tokens ◆", 18, {1, 1, 1, 1});
    EXPECT_EQ(canvas.batches().size(), 1u);  // shapes and text share the glyph atlas
    auto a = std::make_shared<Texture>(), b = std::make_shared<Texture>();
    canvas.texture(a, {{0, 0}, {8, 8}});
    canvas.texture(a, {{10, 0}, {8, 8}});
    EXPECT_EQ(canvas.batches().size(), 2u);
    canvas.rect({{0, 0}, {10, 10}}, {1, 0, 0, 1});  // back to the atlas
    canvas.texture(b, {{20, 0}, {8, 8}});
    ASSERT_EQ(canvas.batches().size(), 4u);
    EXPECT_EQ(canvas.batches()[0].texture, nullptr);
    EXPECT_EQ(canvas.batches()[1].texture, a);
    EXPECT_EQ(canvas.batches()[2].texture, nullptr);
    EXPECT_EQ(canvas.batches()[3].texture, b);
    // The counts must add up to the whole index list, or some indices would be drawn twice or not
    // at all.
    std::size_t total = 0;
    for (const DrawBatch& batch : canvas.batches()) total += batch.count;
    EXPECT_EQ(total, canvas.indices().size());
    for (std::uint32_t i : canvas.indices()) EXPECT_LT(i, canvas.vertices().size());
}

// Every corner of every drawn triangle, in the order drawn.
std::vector<UiVertex> drawn(const Canvas& canvas) {
    // Indices are resolved to full vertices, so shared ones repeat: a rectangle has 4 vertices but
    // 6 corners here.
    std::vector<UiVertex> out;
    for (std::uint32_t i : canvas.indices()) out.push_back(canvas.vertices()[i]);
    return out;
}

TEST(CanvasTest, ShapesAreCutToTheClip) {
    struct Case {
        const char* what;
        Rect clip;
        Rect shape;
        bool drawn;
    };
    // A shape that starts at x = 100, exactly where the clip ends, shares just an edge with it and
    // must leave no triangles, not even flat ones. The expected areas follow from the overlap: 10
    // * 20 across the right edge, 10 * 10 over the corner, 20 * 20 when the shape surrounds the
    // clip.
    const Case cases[] = {
        {"inside", {{0, 0}, {100, 100}}, {{10, 10}, {20, 20}}, true},
        {"outside", {{0, 0}, {100, 100}}, {{150, 10}, {20, 20}}, false},
        {"touching the edge from outside", {{0, 0}, {100, 100}}, {{100, 10}, {20, 20}}, false},
        {"across the right edge", {{0, 0}, {100, 100}}, {{90, 10}, {20, 20}}, true},
        {"over a corner", {{0, 0}, {100, 100}}, {{90, 90}, {20, 20}}, true},
        {"around the clip", {{40, 40}, {20, 20}}, {{0, 0}, {100, 100}}, true},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.push_clip(c.clip);
        canvas.rect(c.shape, {1, 1, 1, 1});
        const std::vector<UiVertex> corners = drawn(canvas);
        EXPECT_EQ(!corners.empty(), c.drawn) << c.what;
        float area = 0;
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            const glm::vec2 p = corners[i].pos, q = corners[i + 1].pos, r = corners[i + 2].pos;
            area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        // The area and the bounds check work together: corners inside the clip show that nothing
        // sticks out, and the equal area shows that nothing visible was lost.
        const Rect cut = c.clip.intersection(c.shape);
        EXPECT_NEAR(area, cut.size.x * cut.size.y, 1e-3f) << c.what;
        for (const UiVertex& v : corners) {
            EXPECT_GE(v.pos.x, c.clip.pos.x) << c.what;
            EXPECT_LE(v.pos.x, c.clip.end().x) << c.what;
            EXPECT_GE(v.pos.y, c.clip.pos.y) << c.what;
            EXPECT_LE(v.pos.y, c.clip.end().y) << c.what;
        }
    }
}

// The clip halves the image, so texture coordinates must be cut along with the positions: at x =
// 50 of 100, u is 0.5. Squeezing the whole image into the visible half would give u = 1 there. The
// red triangle is drawn under a second clip, and the colour test below keeps its corners out of
// the check.
TEST(CanvasTest, ACutImageKeepsItsTextureCoordinatesAndColours) {
    Canvas canvas;
    canvas.push_clip({{0, 0}, {50, 100}});
    canvas.texture(std::make_shared<Texture>(), {{0, 0}, {100, 100}}, {1, 1, 1, 1}, {0, 0}, {1, 1});
    canvas.pop_clip();
    canvas.push_clip({{0, 0}, {100, 100}});
    canvas.polygon({{0, 0}, {100, 0}, {100, 100}}, {1, 0, 0, 1});
    for (const UiVertex& v : drawn(canvas)) {
        if (v.pos.x <= 50.0f && v.color == Color(1, 1, 1, 1)) {
            EXPECT_NEAR(v.uv.x, v.pos.x / 100.0f, 1e-5f);  // the left half of the image
            EXPECT_NEAR(v.uv.y, v.pos.y / 100.0f, 1e-5f);
        }
    }
    float max_u = 0;
    // The image was drawn first, so the first six corners are two of its triangles.
    for (std::size_t i = 0; i < 6; ++i) max_u = std::max(max_u, drawn(canvas)[i].uv.x);
    EXPECT_NEAR(max_u, 0.5f, 1e-5f);
}

// Each image adds four vertices, starting at the top left with the opposite corner third. The
// second image therefore starts at vertex 4, and its v is flipped: top left gets v = 1 and bottom
// right gets v = 0.
TEST(CanvasTest, APictureOnTheCardIsDrawnTheRightWayUp) {
    Canvas canvas;
    auto image = std::make_shared<Texture>(), picture = std::make_shared<Texture>();
    picture->set_gpu_picture(7, 8, 8);  // rows bottom first, as the renderer leaves them
    canvas.texture(image, {{0, 0}, {8, 8}});
    canvas.texture(picture, {{0, 0}, {8, 8}});
    ASSERT_EQ(canvas.vertices().size(), 8u);
    EXPECT_EQ(canvas.vertices()[0].uv, glm::vec2(0, 0));  // the top-left corner
    EXPECT_EQ(canvas.vertices()[4].uv, glm::vec2(0, 1));
    EXPECT_EQ(canvas.vertices()[6].uv, glm::vec2(1, 0));
}

// A point is scaled first and then moved: (10, 10) becomes 100 + 2 * 10 = 120 and 50 + 2 * 10 =
// 70. Opacity multiplies the colour's own alpha, 0.5 * 0.8 = 0.4.
TEST(CanvasTest, TransformsScaleOpacityAndClip) {
    Canvas canvas;
    canvas.push_transform({100, 50}, 2.0f);
    canvas.set_opacity(0.5f);
    canvas.rect({{10, 10}, {5, 5}}, {1, 1, 1, 0.8f});
    ASSERT_EQ(canvas.vertices().size(), 4u);
    ASSERT_EQ(canvas.indices().size(), 6u);
    EXPECT_EQ(canvas.vertices()[0].pos, glm::vec2(120, 70));
    EXPECT_EQ(canvas.vertices()[2].pos, glm::vec2(130, 80));
    EXPECT_FLOAT_EQ(canvas.vertices()[0].color.a, 0.4f);
    canvas.push_clip({{0, 0}, {10, 10}});
    canvas.rect({{5, 5}, {10, 10}}, {1, 1, 1, 1});  // cut to the clip at (100, 50)-(120, 70)
    glm::vec2 hi(0);
    const std::vector<UiVertex> cut = drawn(canvas);
    // The first six corners belong to the earlier rectangle, which reaches (130, 80) and would
    // hide the effect of the clip.
    for (std::size_t i = 6; i < cut.size(); ++i) hi = glm::max(hi, cut[i].pos);
    EXPECT_EQ(hi, glm::vec2(120, 70));
    // The clip and the transform are popped in the reverse order of their pushes; after that,
    // points map to themselves again.
    canvas.pop_clip();
    canvas.pop_transform();
    EXPECT_EQ(canvas.to_screen({1, 1}), glm::vec2(1, 1));
}

TEST(CanvasTest, TextIsCutAtItsWidth) {
    Canvas canvas;
    // The return value is the full width of the text, not the width left after cutting, so it may
    // exceed the 60 allowed. The drawn corners still stop at 10 + 60 = 70.
    const float w = canvas.text({10, 50}, "A rather long item name", 15, {1, 1, 1, 1}, HAlign::Left, 60);
    EXPECT_GT(w, 60.0f);
    for (const UiVertex& v : drawn(canvas)) EXPECT_LE(v.pos.x, 70.0f);
    const float right = canvas.text({300, 50}, "End", 15, {1, 1, 1, 1}, HAlign::Right);
    float max_x = 0;
    // The last 12 vertices are the three letters of "End", four each. With right alignment, x is
    // where the text ends; half a pixel of slack is allowed.
    for (std::size_t i = canvas.vertices().size() - 12; i < canvas.vertices().size(); ++i)
        max_x = std::max(max_x, canvas.vertices()[i].pos.x);
    EXPECT_LE(max_x, 300.5f);
    EXPECT_GT(right, 0.0f);
}

TEST(FontTest, TheGameGlyphsExistAndMissingOnesAreBoxes) {
    Font& font = Font::default_font();
    ASSERT_TRUE(font.loaded());
    for (char32_t cp : {U'◆', U'✓', U'•', U'A', U'é'}) {
        const Glyph& g = font.glyph(cp, 20);
        EXPECT_FALSE(g.missing) << static_cast<unsigned>(cp);
        EXPECT_GT(g.size.x, 0.0f);
    }
    // A missing glyph still needs an advance above zero, or the text after it would be drawn on
    // top of the box.
    const Glyph& none = font.glyph(0x10FFFD, 20);  // a private-use code point no font draws
    EXPECT_TRUE(none.missing);
    EXPECT_GT(none.advance, 0.0f);
    Canvas canvas;
    canvas.text({0, 20}, "\U0010FFFD", 20, {1, 1, 1, 1});
    EXPECT_EQ(canvas.vertices().size(), 4u * 4u);  // the box's four sides
    // The limit is one pixel more than "alpha beta" needs, so the break falls before "gamma". The
    // double space at the break is dropped and does not start the second line.
    const auto lines = font.wrap("alpha beta  gamma", 16, font.width("alpha beta", 16) + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "alpha beta");
    EXPECT_EQ(lines[1], "gamma");
}

// Signed area of every triangle drawn: none may fold over the others.
void expect_no_folds(const Canvas& canvas) {
    const auto& v = canvas.vertices();
    const auto& idx = canvas.indices();
    float signed_sum = 0, abs_sum = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
        const float area = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        signed_sum += area;
        abs_sum += std::abs(area);
    }
    EXPECT_NEAR(std::abs(signed_sum), abs_sum, 1e-3f);
}

TEST(CanvasTest, PillsAndRepeatedPointsDrawNoFolds) {
    // A radius of half the width leaves flat sides of zero length.
    for (float w : {6.0f, 20.0f}) {
        // At width 6 the two radii of 3 use up the whole width, so the ends of neighbouring corner
        // arcs meet in one point. Width 20 leaves 14 px of flat side for comparison.
        Canvas canvas;
        StyleBox pill;
        pill.bg = {1, 1, 1, 1};
        pill.set_radius(3);
        canvas.style_box({{0, 0}, {w, 40}}, pill);
        expect_no_folds(canvas);
    }
    Canvas canvas;
    canvas.polygon({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1});
    expect_no_folds(canvas);
}

// A NaN coordinate or angle, a polygon of two points and a negative radius must be turned away
// before any vertex is added. One check at the end is enough, since a vertex from any of the calls
// would still be in the list.
TEST(CanvasTest, BadGeometryDrawsNothing) {
    Canvas canvas;
    canvas.line({0, 0}, {std::nanf(""), 1}, {1, 1, 1, 1});
    canvas.polygon({{0, 0}, {1, 0}}, {1, 1, 1, 1});
    canvas.circle({0, 0}, -4, {1, 1, 1, 1});
    canvas.arc({0, 0}, 5, 0, std::nanf(""), {1, 1, 1, 1});
    EXPECT_TRUE(canvas.vertices().empty());
}

}  // namespace
}  // namespace zd::ui

namespace zd::ui {
namespace {

// The parent is painted before its child, so vertices 0 to 3 are the outer rectangle and 4 to 7
// the inner one. The inner alpha is 0.8 * 0.5 * 0.5 = 0.2: its own colour, its own opacity and its
// parent's.
TEST(PaintTest, OpacityMultipliesDownTheTreeAndHiddenElementsDrawNothing) {
    CanvasLayer layer(0);
    auto* outer = layer.add<ColorRect>();
    outer->color = {1, 0, 0, 1};
    outer->set_opacity(0.5f);
    auto* inner = outer->add<ColorRect>();
    inner->color = {0, 1, 0, 0.8f};
    inner->set_opacity(0.5f);
    outer->apply_layout({{0, 0}, {100, 100}});
    inner->apply_layout({{10, 10}, {20, 20}});
    Canvas canvas;
    paint_layer(&layer, canvas);
    ASSERT_EQ(canvas.vertices().size(), 8u);
    EXPECT_FLOAT_EQ(canvas.vertices()[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(canvas.vertices()[4].color.a, 0.2f);
    EXPECT_EQ(canvas.vertices()[4].pos, glm::vec2(10, 10));
    inner->hide();
    // Clearing first makes the count below that of the new paint alone.
    canvas.clear();
    paint_layer(&layer, canvas);
    EXPECT_EQ(canvas.vertices().size(), 4u);
    // An element at opacity 0 adds no vertices at all, not transparent ones.
    outer->set_opacity(0.0f);
    canvas.clear();
    paint_layer(&layer, canvas);
    EXPECT_TRUE(canvas.vertices().empty());
}

}  // namespace
}  // namespace zd::ui
