#pragma once
// A button that holds an on/off state, drawn as a box (ticked when on) before its text.
#include "engine/ui/button.h"

namespace zd::ui {

class CheckButton : public Button {
public:
    static constexpr float BOX = 20.0f;

    explicit CheckButton(std::string text = "", bool checked = false);
    bool checked() const { return checked_; }
    // Sets the state; `toggled` fires only when it changes.
    void set_checked(bool on);
    Signal<bool> toggled;

    void press() override;
    glm::vec2 content_min_size() const override;
    void draw(Canvas& canvas) override;
    StyleBox default_style(const std::string& name) const override;

private:
    bool checked_;
};

}  // namespace zd::ui
