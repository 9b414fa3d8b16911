/*
 * Checks who receives pointer events and how buttons, sliders, option lists and tooltips react to
 * them. Tests place controls at known spots, call layout() so that hit testing has rectangles to
 * work with, and then send moves, presses and releases through gui. Counters connected to signals,
 * together with the Probe control, show which control got an event and whether it went on to the
 * game. Tests that depend on time or on queued removal also advance the tree.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/option_list.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace zd::ui::test {
namespace {

// Records the pointer events it is given; optionally uses them.
class Probe : public Control {
public:
    explicit Probe(bool use = false) : use_(use) {}
    // Counts presses but not releases, so one full click adds 1. The return value tells the
    // interface whether the event was used, which matters when the filter is Pass.
    bool gui_input(const InputEvent& ev) override {
        if (ev.type == InputEvent::Type::MouseButton && ev.pressed) ++presses;
        return use_;
    }
    int presses = 0;

private:
    bool use_;
};

using PointerTest = UiTest;

// The panel is added after the button and so lies on top. Stop ends the search at the panel even
// though it returns false, Pass goes on to the button unless the panel used the event, and Ignore
// skips the panel altogether.
TEST_F(PointerTest, PoliciesDecideWhoGetsThePress) {
    // A panel over a button, on the same spot: what the panel's policy lets through.
    struct Case {
        MouseFilter filter;
        bool panel_uses;
        int panel_presses, button_presses;
        bool reaches_game;
    };
    const Case cases[] = {
        {MouseFilter::Stop, false, 1, 0, false},
        {MouseFilter::Pass, false, 1, 1, false},
        {MouseFilter::Ignore, false, 0, 1, false},
        {MouseFilter::Pass, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        auto* b = root->add<Button>("under");
        b->set_rect({100, 100}, {200, 50});
        int pressed = 0;
        b->pressed.connect(b, [&] { ++pressed; });
        auto* over = root->add<Probe>(c.panel_uses);
        over->set_rect({0, 0}, {400, 400});
        over->set_mouse_filter(c.filter);
        layout();
        click(glm::vec2(150, 120));
        EXPECT_EQ(over->presses, c.panel_presses);
        EXPECT_EQ(pressed, c.button_presses);
        b->queue_free();
        over->queue_free();
        // Carries out the queued removals, so the next case doesn't find this button and panel
        // still in the way.
        tree.step();
    }
    // Nothing under the pointer takes it: the game behind the interface gets it.
    int unhandled = 0;
    gui->unhandled_input.connect(gui, [&](const InputEvent&) { ++unhandled; });
    layout();
    gui->dispatch(InputEvent::click({5, 5}, true));
    EXPECT_EQ(unhandled, 1);
    auto* hud = root->add<Probe>();
    hud->set_full_rect();
    hud->set_mouse_filter(MouseFilter::Pass);
    layout();
    gui->dispatch(InputEvent::click({5, 5}, true));
    EXPECT_EQ(unhandled, 2);  // a passing overlay lets the press through to the game
    hud->set_mouse_filter(MouseFilter::Stop);
    gui->dispatch(InputEvent::click({5, 5}, true));
    EXPECT_EQ(unhandled, 2);
}

// The modal probe doesn't use the press, yet the lower one, which would, gets nothing: the upper
// layer is asked first and its control stops the event. A hidden layer drops out of the search.
TEST_F(PointerTest, HigherLayersTakeThePointerFirst) {
    auto* low = root->add<Probe>(true);
    low->set_full_rect();
    auto* top_layer = tree.root()->add<CanvasLayer>(layers::MODAL);
    auto* modal = top_layer->add<Probe>(false);
    modal->set_full_rect();
    layout();
    gui->dispatch(InputEvent::click({10, 10}, true));
    EXPECT_EQ(modal->presses, 1);
    EXPECT_EQ(low->presses, 0);
    top_layer->set_visible(false);
    layout();
    gui->dispatch(InputEvent::click({10, 10}, true));
    EXPECT_EQ(low->presses, 1);
}

TEST_F(PointerTest, ButtonFiresOnReleaseOverItAndHoverSignalsOnce) {
    auto* b = root->add<Button>("ok");
    b->set_rect({100, 100}, {100, 40});
    int pressed = 0, entered = 0, exited = 0;
    b->pressed.connect(b, [&] { ++pressed; });
    b->mouse_entered.connect(b, [&] { ++entered; });
    b->mouse_exited.connect(b, [&] { ++exited; });
    layout();
    gui->dispatch(InputEvent::move({120, 120}));
    gui->dispatch(InputEvent::move({130, 125}));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(b->state(), Button::State::Hover);
    gui->dispatch(InputEvent::click({130, 125}, true));
    EXPECT_EQ(b->state(), Button::State::Pressed);
    EXPECT_TRUE(b->has_focus());
    // Released away from it: no press.
    gui->dispatch(InputEvent::move({500, 500}, true));
    gui->dispatch(InputEvent::click({500, 500}, false));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(exited, 1);
    click(b);
    EXPECT_EQ(pressed, 1);
    b->disabled = true;
    click(b);
    // Calling press() directly is refused like a click while the button is disabled.
    b->press();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(b->state(), Button::State::Disabled);
}

// The grabber's centre travels from 109 to 309, so a pointer at 159 gives 50 / 200 = 0.25, already
// a multiple of the 0.05 step. Positions beyond the ends are clamped.
TEST_F(PointerTest, SliderFollowsThePointerAndSnaps) {
    auto* s = root->add<Slider>(0.0, 1.0, 0.05, 0.8);
    s->set_rect({100, 100}, {218, 32});  // 200 px of travel between the grabber's radii
    std::vector<double> seen;
    s->value_changed.connect(s, [&](double v) { seen.push_back(v); });
    layout();
    gui->dispatch(InputEvent::move({109, 116}));
    gui->dispatch(InputEvent::click({109, 116}, true));
    EXPECT_DOUBLE_EQ(s->value(), 0.0);
    gui->dispatch(InputEvent::move({159, 116}, true));
    EXPECT_NEAR(s->value(), 0.25, 1e-9);
    gui->dispatch(InputEvent::move({900, 116}, true));
    gui->dispatch(InputEvent::click({900, 116}, false));
    EXPECT_DOUBLE_EQ(s->value(), 1.0);
    // One notice for each new value: 0, 0.25 and 1. The release changes nothing and reports
    // nothing.
    EXPECT_EQ(seen.size(), 3u);
    // Not a number, so the value stays as it was.
    s->set_value(std::nan(""));
    EXPECT_DOUBLE_EQ(s->value(), 1.0);
}

TEST_F(PointerTest, OptionListOpensChoosesAndClosesOnOutsidePress) {
    auto* o = root->add<OptionList>(std::vector<std::string>{"Auto (adaptive)", "Low", "Medium", "High"}, 0);
    o->set_rect({100, 100}, {240, 36});
    int chosen = -1;
    o->item_selected.connect(o, [&](int i) { chosen = i; });
    layout();
    click(o);
    ASSERT_TRUE(o->is_open());
    ASSERT_TRUE(gui->has_popup());
    // The list's entries need a layout pass before they have rectangles that can be clicked.
    layout();
    Button* high = find_button_by_text(gui->popup_layer(), "High");
    ASSERT_NE(high, nullptr);
    EXPECT_GT(high->global_rect().pos.y, o->global_rect().end().y);
    // Choosing reports the index, shows the entry's text on the control, closes the popup and
    // hands focus back.
    click(high);
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(o->text, "High");
    EXPECT_FALSE(gui->has_popup());
    EXPECT_TRUE(o->has_focus());
    tree.step();
    // Open again and press beside the list: it closes without a choice.
    chosen = -1;
    click(o);
    layout();
    click(glm::vec2(1000, 600));
    EXPECT_FALSE(gui->has_popup());
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(o->has_focus());
    tree.step();
    // Cancel closes it too; a choice of the selected entry fires nothing.
    click(o);
    layout();
    gui->navigate(Dir::Up);  // the keys move inside the list while it is open, from "High"
    EXPECT_EQ(gui->focused(), find_button_by_text(gui->popup_layer(), "Medium"));
    EXPECT_TRUE(gui->cancel());
    EXPECT_FALSE(gui->has_popup());
    EXPECT_TRUE(o->has_focus());  // back on the list that opened it
    // Entry 3 is still selected from the first round, so chosen keeps its -1.
    o->choose(3);
    EXPECT_EQ(chosen, -1);
}

// The delay lies between the two checks: nothing after 0.3 seconds of hovering, a tooltip after
// 0.8 in total. Leaving the button removes it at once, without another step of the tree.
TEST_F(PointerTest, TooltipShowsAfterHoveringAndHidesOnLeaving) {
    auto* b = root->add<Button>("?");
    b->set_rect({100, 100}, {40, 40});
    b->tooltip = "Account & friends";
    tree.step();
    gui->dispatch(InputEvent::move({110, 110}));
    tree.advance(0.3);
    EXPECT_EQ(gui->tooltip(), nullptr);
    tree.advance(0.5);
    ASSERT_NE(gui->tooltip(), nullptr);
    EXPECT_GE(gui->tooltip()->global_rect().pos.x, 110.0f);
    gui->dispatch(InputEvent::move({600, 600}));
    EXPECT_EQ(gui->tooltip(), nullptr);
}

}  // namespace
}  // namespace zd::ui::test
