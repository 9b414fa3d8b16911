#pragma once
// A horizontal slider between `min` and `max`, snapped to `step` (0: no snapping). The pointer
// drags it; left and right (keys, pad) move it by a step while focused.
#include "engine/ui/control.h"

namespace zd::ui {

class Slider : public Control {
public:
    Slider(double min = 0.0, double max = 1.0, double step = 0.0, double value = 0.0);

    double min, max, step;
    bool disabled = false;
    double value() const { return value_; }
    // Clamps and snaps; `value_changed` fires only when the value changes.
    void set_value(double v);
    Signal<double> value_changed;

    bool can_take_focus() const override { return !disabled && Control::can_take_focus(); }
    glm::vec2 content_min_size() const override { return {80.0f, 24.0f}; }
    bool gui_input(const InputEvent& ev) override;
    bool navigate_input(Dir d) override;
    void pointer_cancelled() override { dragging_ = false; }
    void draw(Canvas& canvas) override;

private:
    void set_from_pointer(float x);
    double value_;
    bool dragging_ = false;
};

}  // namespace zd::ui
