#pragma once
// A text label: one or more lines (explicit newlines, or wrapped to its width), aligned in its
// rectangle. Colour "font_color".
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace zd::ui {

class Label : public Control {
public:
    Label();
    explicit Label(std::string text);

    std::string text;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;  // break lines at spaces to fit the width

    // The lines as drawn at the current width.
    std::vector<std::string> lines() const;
    glm::vec2 content_min_size() const override;
    void draw(Canvas& canvas) override;
};

}  // namespace zd::ui
