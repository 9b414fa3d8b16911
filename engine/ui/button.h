#pragma once
// A push button: a text on a style per state ("normal", "hover", "pressed", "disabled"), with
// the "focus" style drawn over it while focused. Text colours "font_color",
// "font_hover_color", "font_pressed_color", "font_disabled_color". It fires `pressed` when the
// pointer is released over it after a press on it, or on accept while focused.
#include <string>

#include "engine/ui/control.h"

namespace zd::ui {

class Button : public Control {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Button();
    explicit Button(std::string text);

    std::string text;
    bool disabled = false;
    HAlign align = HAlign::Center;

    // Presses the button as a click would (nothing while disabled).
    virtual void press();
    Signal<> pressed;
    Signal<> button_down;  // the pointer went down on it

    State state() const;
    bool can_take_focus() const override { return !disabled && Control::can_take_focus(); }
    glm::vec2 content_min_size() const override;
    bool gui_input(const InputEvent& ev) override;
    bool accept_input() override;
    void pointer_cancelled() override { pressing_ = false; }
    void draw(Canvas& canvas) override;
    StyleBox default_style(const std::string& name) const override;
    Color default_color(const std::string& name) const override;

protected:
    StyleBox state_style() const;
    Color text_color() const;
    // Draws the text in `area` (element coordinates), vertically centred.
    void draw_text(Canvas& canvas, const Rect& area, HAlign align) const;

private:
    bool pressing_ = false;
};

// The first visible, enabled button under `root` whose text is `text`, or null.
Button* find_button_by_text(Node* root, const std::string& text);
// The first visible, enabled button under `root` that keyboard and gamepad can focus, or null.
Button* first_focusable_button(Node* root);

}  // namespace zd::ui
