#pragma once
// Draws the 2D layers above the 3D world: every visible CanvasLayer in the tree, lowest layer
// first, its elements in tree order, each layer as one vertex stream (one draw call, plus one
// per change of image texture). Made once by the program; it draws only when there is a window.
#include <memory>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace zd {
class App;
struct Viewport;
}  // namespace zd

namespace zd::ui {

class UiRenderer : public Node {
public:
    static constexpr int DRAW_ORDER = 100;  // after the 3D passes

    UiRenderer();
    ~UiRenderer() override;
    void enter_tree() override;

    // Draw calls and vertices of the last frame.
    int draw_calls() const { return draw_calls_; }
    std::size_t vertex_count() const { return vertex_count_; }

private:
    struct Gl;
    void draw(const Viewport& vp);
    std::unique_ptr<Gl> gl_;
    Canvas canvas_;
    int draw_calls_ = 0;
    std::size_t vertex_count_ = 0;
    bool registered_ = false;
};

}  // namespace zd::ui
