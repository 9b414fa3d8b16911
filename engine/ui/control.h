#pragma once
// The 2D interface element. Each frame the layout pass gives every element its rectangle:
// a top element of a layer, or the child of a plain element, takes it from anchors (fractions
// of the parent's rectangle) plus pixel offsets, grown to its minimum size; containers place
// their children themselves. Elements then draw in tree order (a parent under its children)
// into their layer's canvas, and receive pointer, key and focus events from the `Gui`.
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_event.h"
#include "engine/ui/rect.h"
#include "engine/ui/style.h"

namespace zd::ui {

// Who takes the pointer: Stop takes it (nothing beneath gets it; unhandled events still reach
// the element's ancestors), Pass takes it and lets unhandled events go on to what lies beneath,
// Ignore leaves it to the children and to what lies beneath.
enum class MouseFilter { Stop, Pass, Ignore };
// None: never focused; Click: by pointer only; All: by pointer, keyboard and gamepad.
enum class FocusMode { None, Click, All };
// How a container sizes an element along one axis.
enum SizeFlag { SIZE_FILL = 1, SIZE_EXPAND = 2, SIZE_SHRINK_CENTER = 4, SIZE_SHRINK_END = 8 };
// Which way an anchored element grows when its minimum size exceeds its anchored size.
enum class Grow { End, Begin, Both };

enum class Dir { Up, Down, Left, Right };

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
    Grow grow_h = Grow::End;
    Grow grow_v = Grow::End;

    // The minimum size asked for by the caller; the element is never laid out smaller than
    // this nor than its content.
    void set_min_size(glm::vec2 s);
    glm::vec2 custom_min_size() const { return custom_min_; }
    glm::vec2 min_size() const;
    // What the content needs (text, children of a container, style margins).
    virtual glm::vec2 content_min_size() const { return {0.0f, 0.0f}; }

    int size_flags_h = SIZE_FILL;
    int size_flags_v = SIZE_FILL;
    float stretch_ratio = 1.0f;

    // The element's rectangle on the screen, in pixels, from the last layout pass.
    Rect global_rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size; }
    // Places the element at `r` (screen pixels) and lays out its children.
    void apply_layout(const Rect& r);
    // Lays out the children inside the element's rectangle: anchors and offsets by default.
    virtual void layout_children();
    // The rectangle that the anchors and offsets give inside `parent`, grown to the minimum size.
    Rect anchored_rect(const Rect& parent) const;
    // Places `child` inside `area` according to its size flags (the containers' rule).
    static void fit_child(Control* child, const Rect& area);
    Signal<> resized;

    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool is_visible_in_tree() const;

    float opacity() const { return opacity_; }
    // Clamped to 0..1.
    void set_opacity(float a);
    float effective_opacity() const;

    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // Children drawn outside the element's rectangle are cut off.
    bool clip_contents = false;

    // Focus.
    FocusMode focus_mode = FocusMode::None;
    bool has_focus() const;
    void grab_focus();
    void release_focus();
    // Whether keyboard and gamepad navigation may land here now.
    virtual bool can_take_focus() const { return focus_mode == FocusMode::All && is_visible_in_tree(); }
    Signal<> focus_entered;
    Signal<> focus_exited;

    // The pointer.
    bool is_hovered() const;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    std::string tooltip;

    // Per-element overrides of the theme: styles by name ("normal", "hover", "panel" ...),
    // colours by name ("font_color" ...) and the font size.
    void set_style(const std::string& name, const StyleBox& s) { styles_[name] = s; }
    void clear_style(const std::string& name) { styles_.erase(name); }
    StyleBox style(const std::string& name) const;
    bool has_style(const std::string& name) const { return styles_.count(name) > 0; }
    void set_color(const std::string& name, Color c) { colors_[name] = c; }
    Color color_of(const std::string& name) const;
    void set_font_size(int size) { font_size_ = size; }
    int font_size() const;
    static constexpr int DEFAULT_FONT_SIZE = 16;
    // The theme's look of this kind of element, where no override is set.
    virtual StyleBox default_style(const std::string& /*name*/) const { return {}; }
    virtual Color default_color(const std::string& name) const;

    // Drawing: `draw` is the element's own look; `on_draw` lets its owner draw on it with
    // immediate calls. Both draw in the element's coordinates (0, 0 at its top left).
    virtual void draw(Canvas& /*canvas*/) {}
    // Drawn after the children (a scroll bar over the content).
    virtual void draw_over(Canvas& /*canvas*/) {}
    std::function<void(Canvas&)> on_draw;

    // An input event aimed at this element (pointer events carry the window position).
    // Returns true when the element used it.
    virtual bool gui_input(const InputEvent& /*ev*/) { return false; }
    // A navigation step while focused; true when the element used it itself (a slider).
    virtual bool navigate_input(Dir /*d*/) { return false; }
    // The accept action (Enter, the pad's accept) while focused; true when used.
    virtual bool accept_input() { return false; }
    // The pointer went away while this element held it (a drag taken by a scroll area).
    virtual void pointer_cancelled() {}

    // Position in the element's coordinates of a window position.
    glm::vec2 to_local(glm::vec2 window_pos) const { return window_pos - rect_.pos; }

    void exit_tree() override;

protected:
    // Visible child elements, in order.
    template <class F>
    void for_each_child_control(F&& f) const {
        for (std::size_t i = 0; i < child_count(); ++i)
            if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible()) f(c);
    }

private:
    float anchor_[4] = {0, 0, 0, 0};
    float offset_[4] = {0, 0, 0, 0};
    glm::vec2 custom_min_{0.0f};
    Rect rect_;
    bool visible_ = true;
    float opacity_ = 1.0f;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    std::map<std::string, StyleBox> styles_;
    std::map<std::string, Color> colors_;
    std::optional<int> font_size_;
};

// A 2D layer: its elements draw above those of lower layers and of the 3D world.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer = 0) : layer_(layer) {
        set_process(false);
        set_physics_process(false);
    }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }

private:
    int layer_;
    bool visible_ = true;
};

// The layers the program stacks, bottom to top.
namespace layers {
constexpr int SCREENS = 0;
constexpr int HUD = 10;
constexpr int MODAL = 50;
constexpr int POPUP = 90;  // pop-up lists and tooltips
constexpr int FADE = 100;
}  // namespace layers

class ColorRect : public Control {
public:
    Color color{1, 1, 1, 1};
    void draw(Canvas& canvas) override { canvas.rect({{0, 0}, size()}, color); }
};

}  // namespace zd::ui
