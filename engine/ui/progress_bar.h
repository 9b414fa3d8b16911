#pragma once
// A bar filled to the fraction of `value` between `min` and `max`. Styles "background" and
// "fill"; with `show_percent` the whole percentage is written in its middle.
#include "engine/ui/control.h"

namespace zd::ui {

class ProgressBar : public Control {
public:
    ProgressBar(double min = 0.0, double max = 1.0, double value = 0.0);
    double min, max, value;
    bool show_percent = false;
    // The filled fraction, 0..1.
    float fraction() const;
    glm::vec2 content_min_size() const override { return {16.0f, 8.0f}; }
    void draw(Canvas& canvas) override;
    StyleBox default_style(const std::string& name) const override;
};

}  // namespace zd::ui
