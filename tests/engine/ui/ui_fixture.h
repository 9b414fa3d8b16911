#pragma once
// A scene tree with an interface on one layer, laid out at 1280 x 720, for headless tests.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"

namespace zd::ui::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        gui = tree.root()->add<Gui>();
        gui->set_viewport_size({1280, 720});
        layer = tree.root()->add<CanvasLayer>(layers::SCREENS);
        root = layer->add<Control>();
        root->set_full_rect();
        root->set_mouse_filter(MouseFilter::Ignore);
    }
    void layout() { gui->update_layout(); }
    void click(glm::vec2 p) {
        gui->dispatch(InputEvent::move(p));
        gui->dispatch(InputEvent::click(p, true));
        gui->dispatch(InputEvent::click(p, false));
    }
    void click(const Control* c) { click(c->global_rect().center()); }

    SceneTree tree;
    Gui* gui = nullptr;
    CanvasLayer* layer = nullptr;
    Control* root = nullptr;
};

}  // namespace zd::ui::test
