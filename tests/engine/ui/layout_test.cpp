/*
 * Checks where controls end up after a layout pass: by anchors and offsets, inside boxes, margins,
 * grids and scroll areas, and for wrapped labels. Each test builds a small tree under root, sets
 * minimum sizes and size flags, calls layout() and compares global rectangles with numbers worked
 * out by hand for a 1280 by 720 window. Positions are read after layout(), so a test that changes
 * a property and wants new rectangles has to lay out again first. The scroll tests also send
 * pointer events through gui.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace zd::ui::test {
namespace {

using LayoutTest = UiTest;

// An edge lies at its anchor times the window size plus its offset, in the order left, top, right,
// bottom. With anchors of 0.5 and a left offset of -50 the left edge is 640 - 50 = 590. When the
// minimum is larger than the span between the edges, grow picks the side that gives way: Begin
// keeps the right edge, so 110 - 40 = 70, and Both keeps the centre, so 640 - 100 = 540.
TEST_F(LayoutTest, AnchorsOffsetsAndMinimumSizes) {
    struct Case {
        float anchors[4];
        float offsets[4];
        glm::vec2 min;
        Grow grow;
        Rect want;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0}, Grow::End, {{0, 0}, {1280, 720}}},
        {{0, 0, 1, 1}, {10, 20, -30, -40}, {0, 0}, Grow::End, {{10, 20}, {1240, 660}}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {-50, -10, 50, 10}, {0, 0}, Grow::End, {{590, 350}, {100, 20}}},
        {{1, 1, 1, 1}, {-100, -50, 0, 0}, {0, 0}, Grow::End, {{1180, 670}, {100, 50}}},
        // Too small for the minimum: grows to the right and down, to the left, or both ways.
        {{0, 0, 0, 0}, {10, 10, 20, 20}, {40, 30}, Grow::End, {{10, 10}, {40, 30}}},
        {{0, 0, 0, 0}, {100, 10, 110, 20}, {40, 10}, Grow::Begin, {{70, 10}, {40, 10}}},
        {{0.5f, 0, 0.5f, 0}, {0, 30, 0, 30}, {200, 40}, Grow::Both, {{540, 10}, {200, 40}}},
    };
    // Controls from earlier rows stay under root; plain anchored siblings don't push each other,
    // so the rows remain independent.
    for (const Case& c : cases) {
        auto* e = root->add<Control>();
        e->set_anchors(c.anchors[0], c.anchors[1], c.anchors[2], c.anchors[3]);
        e->set_offsets(c.offsets[0], c.offsets[1], c.offsets[2], c.offsets[3]);
        e->set_min_size(c.min);
        e->grow_h = e->grow_v = c.grow;
        layout();
        EXPECT_EQ(e->global_rect(), c.want) << c.want.pos.x << "," << c.want.pos.y;
    }
}

TEST_F(LayoutTest, BoxesShareSpaceByExpandAndStretch) {
    auto* box = root->add<HBox>(10.0f);
    box->set_rect({0, 0}, {500, 40});
    auto* a = box->add<Control>();
    a->set_min_size({50, 20});
    auto* b = box->add<Control>();
    b->set_min_size({50, 10});
    b->size_flags_h = SIZE_FILL | SIZE_EXPAND;
    auto* c = box->add<Control>();
    c->set_min_size({50, 10});
    c->size_flags_h = SIZE_FILL | SIZE_EXPAND;
    c->stretch_ratio = 2.0f;
    c->size_flags_v = SIZE_SHRINK_CENTER;
    layout();
    // 500 - 150 - 20 = 330 spare, shared 1:2.
    EXPECT_EQ(a->global_rect(), (Rect{{0, 0}, {50, 40}}));
    // Each child keeps its minimum of 50 and adds its share: 50 + 110 = 160 here and 50 + 220 =
    // 270 for c. The start is a's 50 plus one gap of 10.
    EXPECT_EQ(b->global_rect(), (Rect{{60, 0}, {160, 40}}));
    // SIZE_SHRINK_CENTER keeps the height at 10 and centres it in the box: (40 - 10) / 2 = 15. The
    // others fill the full 40.
    EXPECT_EQ(c->global_rect(), (Rect{{230, 15}, {270, 10}}));
    // The box's own minimum counts minimum sizes and gaps only, 150 + 20 wide, and the tallest
    // child, however much room it was given.
    EXPECT_EQ(box->min_size(), glm::vec2(170, 20));
    // A hidden child takes no room.
    b->hide();
    layout();
    // The hidden child's gap goes with it: 50 + 10, not 50 + 10 + 10.
    EXPECT_EQ(c->global_rect().pos.x, 60.0f);
}

// The children need 20 + 4 + 20 = 44 of the 100, and with no expander the spare 56 goes before the
// first one because of BoxAlign::End. The second starts at 56 + 20 + 4 = 80. Across the box,
// SIZE_SHRINK_END puts its 10 pixels against the right edge, at 90.
TEST_F(LayoutTest, VBoxAlignmentWithoutExpanders) {
    auto* box = root->add<VBox>(4.0f);
    box->set_rect({0, 0}, {100, 100});
    box->alignment = BoxAlign::End;
    auto* a = box->add<Control>();
    a->set_min_size({10, 20});
    auto* b = box->add<Control>();
    b->set_min_size({10, 20});
    b->size_flags_h = SIZE_SHRINK_END;
    layout();
    EXPECT_EQ(a->global_rect(), (Rect{{0, 56}, {100, 20}}));
    EXPECT_EQ(b->global_rect(), (Rect{{90, 80}, {10, 20}}));
}

TEST_F(LayoutTest, MarginsAndPanelsWrapTheirChild) {
    auto* m = root->add<MarginContainer>(16.0f);
    auto* p = m->add<PanelContainer>();
    StyleBox s;
    s.set_margin(12);
    p->set_style("panel", s);
    auto* inner = p->add<Control>();
    inner->set_min_size({100, 50});
    layout();
    // Both sides count: twice the style's margin of 12 and twice the container's 16. The child
    // then starts at 16 + 12 = 28.
    EXPECT_EQ(m->global_rect().size, glm::vec2(100 + 24 + 32, 50 + 24 + 32));
    EXPECT_EQ(inner->global_rect(), (Rect{{28, 28}, {100, 50}}));
    // A style without margins falls back to the border width.
    StyleBox bordered;
    bordered.set_border(3, {1, 1, 1, 1});
    p->set_style("panel", bordered);
    layout();
    // The container's 16 plus the border's 3.
    EXPECT_EQ(inner->global_rect().pos, glm::vec2(19, 19));
}

TEST_F(LayoutTest, GridColumnsChangeAtRunTime) {
    auto* g = root->add<GridContainer>(4, 10.0f, 10.0f);
    std::vector<Control*> cells;
    for (int i = 0; i < 6; ++i) {
        cells.push_back(g->add<Control>());
        cells.back()->set_min_size({150, 100});
    }
    layout();
    EXPECT_EQ(g->global_rect().size, glm::vec2(4 * 150 + 30, 2 * 100 + 10));
    // The sixth cell is column 1 of row 1: x is 150 + 10 and y is 100 + 10. With two columns it
    // moves to row 2, so y becomes 2 * (100 + 10) = 220.
    EXPECT_EQ(cells[5]->global_rect().pos, glm::vec2(160, 110));
    g->set_columns(2);
    layout();
    EXPECT_EQ(g->global_rect().size, glm::vec2(310, 320));
    EXPECT_EQ(cells[5]->global_rect().pos, glm::vec2(160, 220));
    g->set_columns(0);  // clamped to one column
    EXPECT_EQ(g->columns(), 1);
}

// The first column keeps its minimum of 100 and the expanding one gets the remaining 300. Rows
// don't expand by themselves: the cell stays 20 high in a grid of 50.
TEST_F(LayoutTest, GridExpandingColumnsTakeTheRest) {
    auto* g = root->add<GridContainer>(2, 0.0f, 0.0f);
    g->set_rect({0, 0}, {400, 50});
    auto* a = g->add<Control>();
    a->set_min_size({100, 20});
    auto* b = g->add<Control>();
    b->set_min_size({100, 20});
    b->size_flags_h = SIZE_FILL | SIZE_EXPAND;
    layout();
    EXPECT_EQ(b->global_rect(), (Rect{{100, 0}, {300, 20}}));
}

TEST_F(LayoutTest, ScrollAreaClampsWheelsAndKeepsFocusInView) {
    auto* sc = root->add<ScrollContainer>();
    sc->set_rect({0, 0}, {300, 200});
    auto* col = sc->add<VBox>(0.0f);
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(col->add<Button>("row " + std::to_string(i)));
        rows.back()->set_min_size({0, 50});
    }
    layout();
    // Ten rows of 50 make 500, and 200 of it is in view, which leaves 300 to scroll.
    EXPECT_EQ(sc->max_scroll(), glm::vec2(0, 300));
    // The content is as wide as the view less the bar, and as tall as it needs.
    EXPECT_EQ(col->global_rect().size, glm::vec2(300 - ScrollContainer::BAR, 500));
    EXPECT_TRUE(sc->clip_contents);
    gui->dispatch(InputEvent::wheel({100, 100}, -1));
    EXPECT_EQ(sc->scroll().y, ScrollContainer::WHEEL_STEP);
    gui->dispatch(InputEvent::wheel({100, 100}, -100));
    EXPECT_EQ(sc->scroll().y, 300);
    gui->dispatch(InputEvent::wheel({100, 100}, 100));
    EXPECT_EQ(sc->scroll().y, 0);
    layout();
    gui->set_focus(rows[7]);
    // Focus scrolls only as far as needed. Row 7 spans 350 to 400, so its bottom edge is brought
    // to the bottom of the view.
    EXPECT_EQ(sc->scroll().y, 400 - 200);
    layout();
    EXPECT_EQ(rows[7]->global_rect().end().y, 200);
    gui->set_focus(rows[1]);
    // Row 1 spans 50 to 100 and lies above the view, so this time the top edge is lined up.
    EXPECT_EQ(sc->scroll().y, 50);
    sc->set_scroll({0, std::nanf("")});  // ignored
    EXPECT_EQ(sc->scroll().y, 50);
}

TEST_F(LayoutTest, DraggingTheContentScrollsAndCancelsTheButton) {
    auto* sc = root->add<ScrollContainer>();
    sc->set_rect({0, 0}, {300, 200});
    auto* col = sc->add<VBox>(0.0f);
    int presses = 0;
    for (int i = 0; i < 10; ++i) {
        auto* b = col->add<Button>("row");
        b->set_min_size({0, 50});
        b->pressed.connect(b, [&] { ++presses; });
    }
    layout();
    gui->dispatch(InputEvent::move({100, 150}));
    gui->dispatch(InputEvent::click({100, 150}, true));
    // The press starts on a button and the pointer then travels from 150 to 90 while held. The
    // content follows by the whole distance, 60, including the first small move, and the release
    // no longer counts as a press of the button.
    gui->dispatch(InputEvent::move({100, 140}, true));
    gui->dispatch(InputEvent::move({100, 90}, true));
    gui->dispatch(InputEvent::click({100, 90}, false));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(sc->scroll().y, 60);
    // The scroll bar drags too: its handle to the bottom end.
    layout();
    const float bx = 300 - ScrollContainer::BAR / 2;
    gui->dispatch(InputEvent::move({bx, 40}));
    gui->dispatch(InputEvent::click({bx, 40}, true));
    // Far below the view, so the scroll has to stop at its maximum of 300.
    gui->dispatch(InputEvent::move({bx, 400}, true));
    gui->dispatch(InputEvent::click({bx, 400}, false));
    EXPECT_EQ(sc->scroll().y, 300);
}

// A call with a NaN or infinite value leaves the earlier setting in place, as a whole: the 5
// beside the NaN minimum is dropped too. Finite values out of range are clamped instead, so an
// opacity of 3 becomes 1 and a minimum of -5 becomes 0 while the 12 next to it is kept.
TEST_F(LayoutTest, NumbersThatAreNoNumbersAreRefused) {
    auto* e = root->add<Control>();
    e->set_rect({10, 20}, {30, 40});
    const float nan = std::nanf("");
    e->set_offsets(nan, 0, 0, 0);
    e->set_anchors(0, std::numeric_limits<float>::infinity(), 0, 0);
    e->set_min_size({nan, 5});
    e->set_opacity(nan);
    layout();
    EXPECT_EQ(e->global_rect(), (Rect{{10, 20}, {30, 40}}));
    EXPECT_EQ(e->custom_min_size(), glm::vec2(0, 0));
    EXPECT_EQ(e->opacity(), 1.0f);
    e->set_opacity(3.0f);
    EXPECT_EQ(e->opacity(), 1.0f);
    e->set_min_size({-5, 12});
    EXPECT_EQ(e->custom_min_size(), glm::vec2(0, 12));
}

TEST_F(LayoutTest, ResizeNoticesFireOnlyOnChange) {
    auto* e = root->add<Control>();
    e->set_full_rect();
    int notices = 0;
    e->resized.connect(e, [&] { ++notices; });
    layout();
    layout();
    // The second pass gives the same size, so it stays silent.
    EXPECT_EQ(notices, 1);
    gui->set_viewport_size({800, 600});
    layout();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(e->size(), glm::vec2(800, 600));
}

TEST_F(LayoutTest, WrappedLabelsGrowDownward) {
    auto* box = root->add<VBox>();
    box->set_rect({0, 0}, {120, 0});
    auto* l = box->add<Label>("one two three four five six seven eight nine ten");
    l->wrap = true;
    layout();
    layout();  // the second pass sees the width the first one gave
    const auto lines = l->lines();
    ASSERT_GT(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_LE(Font::default_font().width(line, l->font_size()), 120.0f);
    // One pixel of slack for rounding in the layout.
    EXPECT_GE(l->global_rect().size.y, lines.size() * Font::default_font().metrics(16).line_height - 1);
    auto* plain = box->add<Label>("a\nb\nc");
    EXPECT_EQ(plain->lines().size(), 3u);
}

}  // namespace
}  // namespace zd::ui::test
