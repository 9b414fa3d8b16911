#pragma once
// The 2D interface element. An element's rectangle comes from anchors (fractions of the parent
// element's rectangle, or of the viewport for a top element of a layer) plus pixel offsets.
// The full toolkit (containers, widgets, styles, focus) builds on this.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace zd::ui {

enum class MouseFilter { Stop, Pass, Ignore };

struct Rect {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
    bool contains(glm::vec2 p) const {
        return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
    }
};

class Control : public Node {
public:
    Control();

    // Anchors in fractions of the parent rectangle: left, top, right, bottom.
    void set_anchors(float left, float top, float right, float bottom);
    // Offsets in pixels added to the anchored edges.
    void set_offsets(float left, float top, float right, float bottom);
    // Fills the parent rectangle.
    void set_full_rect();
    // Fixed position and size at the top left of the parent.
    void set_rect(glm::vec2 pos, glm::vec2 size);

    // The element's rectangle on the screen, in pixels.
    Rect global_rect() const;

    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    bool is_visible_in_tree() const;

    float opacity() const { return opacity_; }
    void set_opacity(float a) { opacity_ = a; }
    float effective_opacity() const;

    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }

private:
    float anchor_[4] = {0, 0, 0, 0};
    float offset_[4] = {0, 0, 0, 0};
    bool visible_ = true;
    float opacity_ = 1.0f;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
};

// A 2D layer: its elements draw above those of lower layers and of the 3D world.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer = 0) : layer_(layer) { set_process(false); set_physics_process(false); }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }

private:
    int layer_;
    bool visible_ = true;
};

class ColorRect : public Control {
public:
    Color color{1, 1, 1, 1};
};

class Label : public Control {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float font_size = 16.0f;
};

class Button : public Control {
public:
    std::string text;
    bool disabled = false;
    Color color{0.2f, 0.3f, 0.5f, 1.0f};

    // Presses the button as a click would (nothing while disabled).
    void press();
    Signal<> pressed;
};

// The first visible, enabled button under `root` whose text is `text`, or null.
Button* find_button_by_text(Node* root, const std::string& text);

}  // namespace zd::ui
