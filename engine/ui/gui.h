#pragma once
// The interface's state and input: layout of every layer each frame, the pointer (hover,
// presses, drags, the wheel, pointer policies), focus (by pointer, keyboard and gamepad, with
// directional navigation by geometry), pop-ups and tooltips. One per program, a node of the
// tree; it takes the window's events from the app and the gamepad's from the named actions
// `ui_up`, `ui_down`, `ui_left`, `ui_right`, `ui_accept` and `ui_cancel`. A window event that
// the interface used (a click on a button, typing into a text entry) is kept from the action
// map, so it neither fires nor jumps; for that the Gui joins the tree before the input node.
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"

union SDL_Event;

namespace zd::ui {

class Gui : public Node {
public:
    static constexpr float DRAG_THRESHOLD = 8.0f;  // pixels before a press becomes a drag
    static constexpr double TOOLTIP_DELAY = 0.6;   // seconds of hovering

    // The interface of the running program (null when there is none).
    static Gui* current();

    Gui();
    ~Gui() override;
    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;

    // Screens scale with the window: a layout made for a 720-pixel-high window fills a taller
    // one, its text rasterised at the scaled size. Pointer positions arrive in layout units.
    static constexpr float BASE_HEIGHT = 720.0f;
    // Window pixels per layout unit: the window's height / 720 (1 for a size set by a test).
    float content_scale() const;
    // The size the layers are laid out in: the window's divided by the content scale, or the
    // size set for a test.
    glm::vec2 viewport_size() const;
    void set_viewport_size(glm::vec2 s) { viewport_override_ = s; }

    // Visible layers, bottom to top.
    std::vector<CanvasLayer*> layers() const;
    // Gives every element of every layer its rectangle.
    void update_layout();

    // Hands an event to the interface. True when an element used or stopped it; otherwise it
    // goes on to `unhandled_input` (the game behind the interface).
    bool dispatch(const InputEvent& ev);
    Signal<const InputEvent&> unhandled_input;
    // One window event (the app's events arrive here; tests inject their own).
    void feed(const SDL_Event& ev);
    // The cancel action (Escape, the pad's back) when no pop-up was open to close.
    Signal<> cancel_requested;

    // Elements under a window position that take the pointer, topmost first.
    std::vector<Control*> hits(glm::vec2 p) const;

    Control* focused() const { return focused_.get(); }
    void set_focus(Control* c);
    Control* hovered() const { return hovered_.get(); }
    glm::vec2 pointer_pos() const { return pointer_; }

    // Keyboard and gamepad focus moves.
    bool navigate(Dir d);
    bool focus_next(bool backward = false);
    bool accept();
    bool cancel();
    // The focusable element nearest to `from` in direction `d`, or null.
    Control* neighbor(const Control* from, Dir d) const;
    // Elements that keyboard and gamepad may focus now: those of the topmost layer that has any.
    std::vector<Control*> focus_scope() const;

    // Pop-ups (lists, menus) sit on the pop-up layer; a press outside them closes them all.
    // Focus inside a closing pop-up goes back to `owner`, the element that opened it.
    Control* open_popup(std::unique_ptr<Control> popup, Control* owner = nullptr);
    void close_popups();
    bool has_popup() const;
    CanvasLayer* popup_layer();
    // The tooltip shown now, or null.
    Control* tooltip() const { return tooltip_.get(); }

    // Whether focus last moved by keyboard or gamepad navigation (not by the pointer or code).
    bool focus_by_navigation() const { return focus_by_navigation_; }

    // Seconds since the interface started (caret blink).
    double time() const { return time_; }

    // Called when an element leaves the tree.
    void forget(const Control* c);

private:
    struct Delivery {
        Control* handler = nullptr;
        bool consumed = false;
    };
    Delivery deliver(const std::vector<Control*>& targets, const InputEvent& ev);
    bool dispatch_pointer(const InputEvent& ev);
    bool dispatch_key(const InputEvent& ev);
    bool navigate_step(Dir d);
    void set_hover(Control* c);
    void update_tooltip(double dt);
    void hide_tooltip();

    Weak<Control> focused_, hovered_, grab_;
    Weak<Control> drag_scroll_;  // the scroll area a press may drag
    Weak<CanvasLayer> popup_layer_;
    Weak<Control> catcher_, tooltip_;
    std::vector<Weak<Control>> popups_;
    Weak<Control> popup_owner_;
    glm::vec2 pointer_{-1.0f};
    glm::vec2 press_pos_{0.0f};
    bool left_down_ = false;
    bool drag_scrolling_ = false;
    bool key_navigated_ = false;  // a key moved focus this frame: the same frame's actions don't
    int mods_ = 0;
    double hover_time_ = 0.0;
    double time_ = 0.0;
    glm::vec2 viewport_override_{0.0f};
    bool connected_ = false;
    bool sdl_used_ = false;  // the window event being handed round was used by the interface
    bool input_linked_ = false;
    bool navigating_ = false;
    bool focus_by_navigation_ = false;
};

// Draws the elements of `layer` into `canvas`, in tree order.
void paint_layer(CanvasLayer* layer, Canvas& canvas);

}  // namespace zd::ui
