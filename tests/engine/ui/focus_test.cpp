/*
 * Checks which element holds the keyboard and pad focus after moves, key presses, pad actions and
 * clicks. Tests place elements at fixed rectangles, run the layout, set a starting focus and then
 * drive the gui directly or through events and frames. Expected targets follow from positions for
 * directions and from tree order for Tab.
 */
#include <gtest/gtest.h>

#include "engine/input/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace zd::ui::test {
namespace {

class FocusTest : public UiTest {
protected:
    // A 3 x 3 grid of buttons "b0" .. "b8", 100 px apart.
    void make_grid() {
        for (int i = 0; i < 9; ++i) {
            auto* b = root->add<Button>("b" + std::to_string(i));
            // The column is i % 3 and the row i / 3, so b5 sits at (300, 200).
            b->set_rect({100.0f + (i % 3) * 100.0f, 100.0f + (i / 3) * 100.0f}, {80, 40});
            grid.push_back(b);
        }
        layout();
    }
    std::vector<Button*> grid;
};

TEST_F(FocusTest, DirectionalNavigationFollowsGeometry) {
    make_grid();
    struct Step {
        Dir dir;
        int from, to;  // -1: stays
    };
    // Focus does not wrap at the edges: right from b2 or up from b1 leaves it where it is.
    const Step steps[] = {
        {Dir::Right, 0, 1}, {Dir::Right, 1, 2}, {Dir::Right, 2, -1}, {Dir::Down, 2, 5}, {Dir::Down, 5, 8},
        {Dir::Left, 8, 7},  {Dir::Up, 7, 4},    {Dir::Up, 4, 1},     {Dir::Up, 1, -1},  {Dir::Left, 3, -1},
    };
    for (const Step& s : steps) {
        gui->set_focus(grid[s.from]);
        gui->navigate(s.dir);
        EXPECT_EQ(gui->focused(), grid[s.to < 0 ? s.from : s.to]) << "from b" << s.from;
    }
    // Disabled and hidden buttons are passed over.
    grid[1]->disabled = true;
    grid[2]->hide();
    gui->set_focus(grid[0]);
    gui->navigate(Dir::Right);
    EXPECT_EQ(gui->focused(), grid[4]);  // the nearest one to the right, a row lower
}

// The slider comes first in the tree and b0 is disabled, so neither is picked and b1 gets the
// focus.
TEST_F(FocusTest, NavigationWithoutFocusStartsAtTheFirstButton) {
    auto* s = root->add<Slider>();
    s->set_rect({0, 0}, {100, 20});
    make_grid();
    grid[0]->disabled = true;
    EXPECT_EQ(first_focusable_button(root), grid[1]);
    gui->navigate(Dir::Down);
    EXPECT_EQ(gui->focused(), grid[1]);
}

// Unlike directions, Tab wraps: b8 leads to b0, and Shift+Tab goes back.
TEST_F(FocusTest, TabCyclesInTreeOrder) {
    make_grid();
    gui->set_focus(grid[8]);
    gui->dispatch(InputEvent::key_press(Key::Tab));
    EXPECT_EQ(gui->focused(), grid[0]);
    gui->dispatch(InputEvent::key_press(Key::Tab, MOD_SHIFT));
    EXPECT_EQ(gui->focused(), grid[8]);
}

TEST_F(FocusTest, KeysAndPadActionsMoveAndAccept) {
    make_grid();
    int pressed = 0;
    grid[4]->pressed.connect(grid[4], [&] { ++pressed; });
    gui->set_focus(grid[0]);
    gui->dispatch(InputEvent::key_press(Key::Down));
    gui->dispatch(InputEvent::key_press(Key::Right));
    EXPECT_EQ(gui->focused(), grid[4]);
    gui->dispatch(InputEvent::key_press(Key::Enter));
    EXPECT_EQ(pressed, 1);
    tree.step();  // the key moved focus: this frame's pad actions are left alone

    auto& actions = input::Actions::get();
    // The actions object is shared by the whole process, so it is cleared here and again at the
    // end to keep presses from leaking between tests.
    actions.clear();
    actions.press("ui_right");
    tree.step();
    actions.release("ui_right");
    actions.end_frame();
    EXPECT_EQ(gui->focused(), grid[5]);
    actions.press("ui_accept");
    grid[5]->pressed.connect(grid[5], [&] { ++pressed; });
    tree.step();
    actions.release("ui_accept");
    actions.end_frame();
    // One press came from Enter on b4, the other from the pad on b5.
    EXPECT_EQ(pressed, 2);
    actions.clear();
}

TEST_F(FocusTest, TheTopmostLayerWithFocusableElementsHoldsNavigation) {
    make_grid();
    auto* modal_layer = tree.root()->add<CanvasLayer>(layers::MODAL);
    auto* yes = modal_layer->add<Button>("Yes");
    yes->set_rect({500, 500}, {80, 40});
    auto* no = modal_layer->add<Button>("No");
    no->set_rect({600, 500}, {80, 40});
    layout();
    gui->set_focus(grid[0]);
    gui->navigate(Dir::Right);  // the grid's button is outside the scope: start in the dialog
    EXPECT_EQ(gui->focused(), yes);
    gui->navigate(Dir::Right);
    EXPECT_EQ(gui->focused(), no);
    gui->navigate(Dir::Left);
    EXPECT_EQ(gui->focused(), yes);
    // The layer is freed during the next step. Focus must then be null, not a pointer to the
    // deleted button, and it does not return to the grid. `yes` and `no` are invalid from there
    // on.
    modal_layer->queue_free();
    tree.step();
    EXPECT_EQ(gui->focused(), nullptr);
}

// Right adds one step, 0.5 + 0.1 = 0.6, and keeps the focus on the slider. Up means nothing to it,
// so the focus moves to the button above.
TEST_F(FocusTest, SliderTakesLeftAndRightButNotUpAndDown) {
    auto* top = root->add<Button>("top");
    top->set_rect({100, 0}, {100, 30});
    auto* s = root->add<Slider>(0, 1, 0.1, 0.5);
    s->set_rect({100, 100}, {200, 30});
    layout();
    gui->set_focus(s);
    gui->navigate(Dir::Right);
    EXPECT_NEAR(s->value(), 0.6, 1e-9);
    EXPECT_EQ(gui->focused(), s);
    gui->navigate(Dir::Up);
    EXPECT_EQ(gui->focused(), top);
}

TEST_F(FocusTest, FocusFromThePointerAndLossOnEmptyPress) {
    make_grid();
    click(grid[3]);
    EXPECT_EQ(gui->focused(), grid[3]);
    grid[6]->focus_mode = FocusMode::None;
    click(grid[6]);
    EXPECT_EQ(gui->focused(), nullptr);
    // Focus is set again so that the null below can only come from the press on the empty point,
    // well outside the grid, which ends at (380, 340).
    click(grid[3]);
    click(glm::vec2(1200, 700));
    EXPECT_EQ(gui->focused(), nullptr);
}

}  // namespace
}  // namespace zd::ui::test
