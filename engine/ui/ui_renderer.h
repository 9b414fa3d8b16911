#pragma once
// Draws the 2D layers above the 3D world: every CanvasLayer in the tree, lowest layer first,
// its elements in tree order. Made once by the program; it draws only when there is a window.
#include <memory>

#include "engine/core/node.h"

namespace zd {
class App;
struct Viewport;
}

namespace zd::ui {

class UiRenderer : public Node {
public:
    static constexpr int DRAW_ORDER = 100;  // after the 3D passes

    UiRenderer();
    ~UiRenderer() override;
    void enter_tree() override;

    // Number of draw calls of the last frame.
    int draw_calls() const { return draw_calls_; }

private:
    struct Gl;
    void draw(const Viewport& vp);
    std::unique_ptr<Gl> gl_;
    int draw_calls_ = 0;
    bool registered_ = false;
};

}  // namespace zd::ui
