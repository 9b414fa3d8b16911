#pragma once
// Containers: elements that place their visible children themselves.
#include "engine/ui/control.h"

namespace zd::ui {

enum class BoxAlign { Begin, Center, End };

// Children in a row (horizontal) or a column (vertical), `separation` pixels apart. Along the
// axis each child gets its minimum size; children with SIZE_EXPAND share what is left by their
// stretch ratios. Across the axis the size flags decide.
class BoxContainer : public Control {
public:
    explicit BoxContainer(bool vertical, float separation = 4.0f);
    bool vertical;
    float separation;
    BoxAlign alignment = BoxAlign::Begin;  // where the children sit when none expands
    glm::vec2 content_min_size() const override;
    void layout_children() override;
};

class VBox : public BoxContainer {
public:
    explicit VBox(float separation = 4.0f) : BoxContainer(true, separation) {}
};

class HBox : public BoxContainer {
public:
    explicit HBox(float separation = 4.0f) : BoxContainer(false, separation) {}
};

// Its children fill it, less a margin on each side.
class MarginContainer : public Control {
public:
    explicit MarginContainer(float all = 0.0f) { set_margins(all); }
    void set_margins(float all) { margin_ = {all, all, all, all}; }
    void set_margins(float left, float top, float right, float bottom) {
        margin_ = {left, top, right, bottom};
    }
    float margin(Side s) const { return margin_[s]; }
    glm::vec2 content_min_size() const override;
    void layout_children() override;

private:
    std::array<float, 4> margin_{};
};

// Draws its "panel" style; its children fill it inside the style's content margins.
class PanelContainer : public Control {
public:
    PanelContainer();
    glm::vec2 content_min_size() const override;
    void layout_children() override;
    void draw(Canvas& canvas) override;
    StyleBox default_style(const std::string& name) const override;
};

// Children in rows of `columns` cells. A column is as wide as its widest child, a row as high
// as its highest; columns (rows) holding an expanding child share the space left over.
class GridContainer : public Control {
public:
    explicit GridContainer(int columns = 1, float h_separation = 4.0f, float v_separation = 4.0f);
    int columns() const { return columns_; }
    void set_columns(int n) { columns_ = n < 1 ? 1 : n; }
    float h_separation, v_separation;
    glm::vec2 content_min_size() const override;
    void layout_children() override;

private:
    int columns_;
};

// Shows a part of its first child, which may be larger than it, and scrolls it by the wheel,
// by dragging the content, by the scroll bar, and to keep the focused element in view.
class ScrollContainer : public Control {
public:
    static constexpr float BAR = 8.0f;  // scroll bar thickness
    static constexpr float WHEEL_STEP = 48.0f;

    explicit ScrollContainer(bool horizontal = false, bool vertical = true);
    bool horizontal, vertical;

    glm::vec2 scroll() const { return scroll_; }
    void set_scroll(glm::vec2 s);
    glm::vec2 max_scroll() const;
    // Scrolls the least that brings `c` (a descendant) wholly into view.
    void ensure_visible(const Control* c);
    // Moves the content with a dragging pointer.
    void drag_by(glm::vec2 pointer_delta) { set_scroll(scroll_ - pointer_delta); }

    glm::vec2 content_min_size() const override;
    void layout_children() override;
    bool gui_input(const InputEvent& ev) override;
    void draw_over(Canvas& canvas) override;
    Control* content() const;
    // The visible part, less the scroll bars.
    Rect view_rect() const;

private:
    Rect bar_rect(bool vert) const;
    Rect handle_rect(bool vert) const;
    glm::vec2 scroll_{0.0f};
    glm::vec2 content_size_{0.0f};
    bool show_v_ = false, show_h_ = false;
    int dragging_bar_ = -1;  // -1 none, 0 horizontal, 1 vertical
    float drag_grab_ = 0.0f;
};

// A thin line across a box: horizontal in a column, vertical in a row.
class Separator : public Control {
public:
    explicit Separator(bool vertical_line = false, float thickness = 1.0f, float gap = 4.0f);
    bool vertical_line;
    float thickness, gap;
    glm::vec2 content_min_size() const override;
    void draw(Canvas& canvas) override;
};

// Empty room of a minimum size; with `expand` it takes the spare space of a box.
class Spacer : public Control {
public:
    explicit Spacer(glm::vec2 min = {0, 0}, bool expand = false);
};

}  // namespace zd::ui
