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
    const std::vector<std::string>& lines() const;
    glm::vec2 content_min_size() const override;
    void draw(Canvas& canvas) override;

private:
    // The last lines found, and what they were found for: layout and drawing ask every frame.
    struct Wrapped {
        std::string text;
        int size = -1;
        float width = -1.0f;
        std::vector<std::string> lines;
    };
    mutable Wrapped wrapped_;
};

}  // namespace zd::ui
