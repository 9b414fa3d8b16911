/*
 * Measures and places the visible children of boxes, margins, panels, grids and scroll areas.
 * Sizes travel up through content_min_size, which combines the children's min_size, and rectangles
 * travel down through layout_children, which hands out cells by fit_child or apply_layout. The two
 * must agree on separations and margins, or children would not fit the size their container asked
 * for. The scroll area also keeps state between frames: layout refreshes its content size and bar
 * flags, and input, drawing and clamping then work from those values.
 */
#include "engine/ui/containers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zd::ui {

// ---- boxes

BoxContainer::BoxContainer(bool vert, float sep) : vertical(vert), separation(sep) {
    set_mouse_filter(MouseFilter::Pass);
}

// Adds the children up along the axis and takes the largest across it. Indexing the vectors by ax
// and cr lets one body serve rows and columns. Hidden children are skipped, so they take neither
// room nor a separation.
glm::vec2 BoxContainer::content_min_size() const {
    glm::vec2 total{0.0f};
    int n = 0;
    const int ax = vertical ? 1 : 0, cr = 1 - ax;
    for_each_child_control([&](Control* c) {
        const glm::vec2 m = c->min_size();
        total[ax] += m[ax];
        total[cr] = std::max(total[cr], m[cr]);
        ++n;
    });
    if (n > 1) total[ax] += separation * (n - 1);
    return total;
}

// Works in two passes: the first adds up the minimum sizes and stretch ratios, the second places
// the children. For a row 200 wide with separation 4 and three children of minimum 40, used is 8 +
// 120 = 128 and spare is 72. If two of them expand with ratios 1 and 2, they grow by 24 and 48,
// and the row is filled exactly.
void BoxContainer::layout_children() {
    std::vector<Control*> kids;
    for_each_child_control([&](Control* c) { kids.push_back(c); });
    // Must come before the separation sum, because size() - 1 is unsigned and would wrap round to
    // a huge number for an empty list.
    if (kids.empty()) return;
    const int ax = vertical ? 1 : 0, cr = 1 - ax;
    const Rect r = global_rect();
    float used = separation * (kids.size() - 1);
    float ratio = 0.0f;
    for (Control* c : kids) {
        used += c->min_size()[ax];
        const int flags = vertical ? c->size_flags_v : c->size_flags_h;
        if (flags & SIZE_EXPAND) ratio += std::max(c->stretch_ratio, 0.0f);
    }
    // When the children need more than the box has, spare is zero and they keep their minimum
    // sizes, running past the end of the box.
    const float spare = std::max(0.0f, r.size[ax] - used);
    float pos = r.pos[ax];
    // Alignment matters only when nobody takes the spare room. Expanding children whose ratios are
    // all zero or less count as not expanding, which also avoids a division by zero below.
    if (ratio <= 0.0f) {
        if (alignment == BoxAlign::Center)
            pos += std::round(spare * 0.5f);
        else if (alignment == BoxAlign::End)
            pos += spare;
    }
    for (Control* c : kids) {
        const int flags = vertical ? c->size_flags_v : c->size_flags_h;
        float len = c->min_size()[ax];
        if (ratio > 0.0f && (flags & SIZE_EXPAND))
            len += std::round(spare * std::max(c->stretch_ratio, 0.0f) / ratio);
        Rect cell;
        cell.pos[ax] = pos;
        cell.size[ax] = len;
        cell.pos[cr] = r.pos[cr];
        cell.size[cr] = r.size[cr];
        // Along the axis the cell is the child's; across it the flags decide.
        const int keep = vertical ? c->size_flags_v : c->size_flags_h;
        // fit_child reads the flags of both axes, so the one along the box is swapped for
        // SIZE_FILL during the call and put back after it. Otherwise a child with SIZE_EXPAND
        // alone would stay at its minimum size at the start of its larger cell.
        if (vertical)
            c->size_flags_v = SIZE_FILL;
        else
            c->size_flags_h = SIZE_FILL;
        fit_child(c, cell);
        if (vertical)
            c->size_flags_v = keep;
        else
            c->size_flags_h = keep;
        pos += len + separation;
    }
}

// ---- margins

glm::vec2 MarginContainer::content_min_size() const {
    glm::vec2 m{0.0f};
    for_each_child_control([&](Control* c) { m = glm::max(m, c->min_size()); });
    return m + glm::vec2(margin_[SIDE_LEFT] + margin_[SIDE_RIGHT], margin_[SIDE_TOP] + margin_[SIDE_BOTTOM]);
}

void MarginContainer::layout_children() {
    const Rect inner =
        global_rect().inset(margin_[SIDE_LEFT], margin_[SIDE_TOP], margin_[SIDE_RIGHT], margin_[SIDE_BOTTOM]);
    for_each_child_control([&](Control* c) { fit_child(c, inner); });
}

// ---- panels

PanelContainer::PanelContainer() = default;

StyleBox PanelContainer::default_style(const std::string& name) const {
    // Other style names get a plain default StyleBox, so only "panel" has a look and margins here.
    if (name != "panel") return {};
    StyleBox s;
    s.bg = {0.12f, 0.14f, 0.2f, 1.0f};
    s.set_radius(4).set_margin(8);
    return s;
}

glm::vec2 PanelContainer::content_min_size() const {
    const StyleBox s = style("panel");
    glm::vec2 m{0.0f};
    for_each_child_control([&](Control* c) { m = glm::max(m, c->min_size()); });
    return m + glm::vec2(s.margin_h(), s.margin_v());
}

void PanelContainer::layout_children() {
    // Read through style(), as in content_min_size, so an override set on this element changes the
    // measured size and the placement together.
    const StyleBox s = style("panel");
    const Rect inner = global_rect().inset(s.margin(SIDE_LEFT), s.margin(SIDE_TOP), s.margin(SIDE_RIGHT),
                                           s.margin(SIDE_BOTTOM));
    for_each_child_control([&](Control* c) { fit_child(c, inner); });
}

void PanelContainer::draw(Canvas& canvas) {
    canvas.style_box({{0, 0}, size()}, style("panel"));
}

// ---- grids

GridContainer::GridContainer(int columns, float hs, float vs)
    : h_separation(hs), v_separation(vs), columns_(1) {
    // Going through set_columns raises counts below 1 to 1, which the divisions by the column
    // count in measuring and layout depend on.
    set_columns(columns);
    set_mouse_filter(MouseFilter::Pass);
}

namespace {

struct GridDims {
    std::vector<float> col_w, row_h;
    std::vector<bool> col_expand, row_expand;
};

// Finds the minimum width of each column and height of each row, filling the cells row by row.
// Needs columns to be at least 1.
GridDims measure_grid(const std::vector<Control*>& kids, int columns) {
    GridDims d;
    // Columns that no child reaches are left out, so they add no separation: two children in a
    // grid of four columns give two.
    const int cols = std::min<int>(columns, std::max<int>(1, static_cast<int>(kids.size())));
    // Division rounded up: five children in three columns give (5 + 2) / 3 = 2 rows.
    const int rows = (static_cast<int>(kids.size()) + columns - 1) / columns;
    d.col_w.assign(cols, 0.0f);
    d.col_expand.assign(cols, false);
    d.row_h.assign(rows, 0.0f);
    d.row_expand.assign(rows, false);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const glm::vec2 m = kids[i]->min_size();
        d.col_w[col] = std::max(d.col_w[col], m.x);
        d.row_h[row] = std::max(d.row_h[row], m.y);
        // One expanding child is enough to make its whole column or row expand.
        if (kids[i]->size_flags_h & SIZE_EXPAND) d.col_expand[col] = true;
        if (kids[i]->size_flags_v & SIZE_EXPAND) d.row_expand[row] = true;
    }
    return d;
}

float sum(const std::vector<float>& v) {
    float s = 0.0f;
    for (float x : v) s += x;
    return s;
}

// Splits the spare room equally among the expanding tracks; stretch ratios play no part. Rounding
// down keeps the tracks from outgrowing the grid, so a spare of 100 over three tracks adds 33 to
// each and leaves one pixel unused. A negative spare changes nothing, so tracks never shrink below
// their minimum.
void share(std::vector<float>& sizes, const std::vector<bool>& expand, float spare) {
    const auto n = std::count(expand.begin(), expand.end(), true);
    if (n == 0 || spare <= 0.0f) return;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (expand[i]) sizes[i] += std::floor(spare / n);
}

}  // namespace

glm::vec2 GridContainer::content_min_size() const {
    std::vector<Control*> kids;
    for_each_child_control([&](Control* c) { kids.push_back(c); });
    // An empty grid has no rows, and row_h.size() - 1 below would wrap round.
    if (kids.empty()) return {0, 0};
    const GridDims d = measure_grid(kids, columns_);
    return {sum(d.col_w) + h_separation * (d.col_w.size() - 1),
            sum(d.row_h) + v_separation * (d.row_h.size() - 1)};
}

void GridContainer::layout_children() {
    std::vector<Control*> kids;
    for_each_child_control([&](Control* c) { kids.push_back(c); });
    if (kids.empty()) return;
    GridDims d = measure_grid(kids, columns_);
    const Rect r = global_rect();
    share(d.col_w, d.col_expand, r.size.x - sum(d.col_w) - h_separation * (d.col_w.size() - 1));
    share(d.row_h, d.row_expand, r.size.y - sum(d.row_h) - v_separation * (d.row_h.size() - 1));
    // The start of each column and row is worked out once, after sharing, so that cells in the
    // same track line up.
    std::vector<float> col_x(d.col_w.size()), row_y(d.row_h.size());
    float x = r.pos.x, y = r.pos.y;
    for (std::size_t i = 0; i < col_x.size(); ++i) {
        col_x[i] = x;
        x += d.col_w[i] + h_separation;
    }
    for (std::size_t i = 0; i < row_y.size(); ++i) {
        row_y[i] = y;
        y += d.row_h[i] + v_separation;
    }
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const int col = static_cast<int>(i) % columns_, row = static_cast<int>(i) / columns_;
        fit_child(kids[i], {{col_x[col], row_y[row]}, {d.col_w[col], d.row_h[row]}});
    }
}

// ---- scroll areas

ScrollContainer::ScrollContainer(bool h, bool v) : horizontal(h), vertical(v) {
    clip_contents = true;
    set_mouse_filter(MouseFilter::Pass);
}

// The first visible child is the content, so hiding it makes the next visible one scroll instead.
Control* ScrollContainer::content() const {
    Control* found = nullptr;
    for_each_child_control([&](Control* c) {
        if (!found) found = c;
    });
    return found;
}

// An axis that scrolls asks for no room, since the content may be larger than the view. The other
// axis asks for the content's size plus the bar, even while the bar is hidden, so the bar's
// appearance does not squeeze the content. With vertical scrolling only, content of 200 by 900
// gives 208 by 0.
glm::vec2 ScrollContainer::content_min_size() const {
    Control* c = content();
    if (!c) return {0, 0};
    const glm::vec2 m = c->min_size();
    return {horizontal ? 0.0f : m.x + (vertical ? BAR : 0.0f),
            vertical ? 0.0f : m.y + (horizontal ? BAR : 0.0f)};
}

Rect ScrollContainer::view_rect() const {
    Rect v = global_rect();
    if (show_v_) v.size.x = std::max(0.0f, v.size.x - BAR);
    if (show_h_) v.size.y = std::max(0.0f, v.size.y - BAR);
    return v;
}

glm::vec2 ScrollContainer::max_scroll() const {
    const Rect v = view_rect();
    return glm::max(glm::vec2(0.0f), content_size_ - v.size);
}

// Only stores the offset; the content moves at the next layout_children. Values that are not
// finite are refused because clamping would not reliably remove them. The upper limit comes from
// the content size and bar flags of the last layout.
void ScrollContainer::set_scroll(glm::vec2 s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
    if (!horizontal) s.x = 0;
    if (!vertical) s.y = 0;
    scroll_ = glm::clamp(s, glm::vec2(0.0f), max_scroll());
}

// The order matters: the bar flags decide view_rect, that decides the content size, and only then
// can the old offset be clamped. Clamping again here brings the view back when the content has
// shrunk or the area has grown.
void ScrollContainer::layout_children() {
    Control* c = content();
    const Rect r = global_rect();
    if (!c) {
        show_v_ = show_h_ = false;
        return;
    }
    const glm::vec2 m = c->min_size();
    show_v_ = vertical && m.y > r.size.y;
    show_h_ = horizontal && m.x > r.size.x - (show_v_ ? BAR : 0.0f);
    // A horizontal bar takes height and may make the vertical one necessary. In an area of 100 by
    // 100, content of 105 by 95 first needs only the horizontal bar, but 95 no longer fits in the
    // remaining 92, so both are shown.
    if (!show_v_ && vertical && show_h_) show_v_ = m.y > r.size.y - BAR;
    const Rect v = view_rect();
    content_size_ = {horizontal ? std::max(m.x, v.size.x) : v.size.x,
                     vertical ? std::max(m.y, v.size.y) : v.size.y};
    set_scroll(scroll_);
    // Whole-pixel placement keeps the content from landing between pixels, while scroll_ itself
    // keeps its fraction for further small movements.
    c->apply_layout({v.pos - glm::round(scroll_), content_size_});
    // Further children do not scroll; they are fitted into the visible part.
    for_each_child_control([&](Control* other) {
        if (other != c) fit_child(other, v);
    });
}

// Bars run only as far as the view does, so with both shown the corner between them stays free.
Rect ScrollContainer::bar_rect(bool vert) const {
    const Rect r = global_rect(), v = view_rect();
    if (vert) return {{r.end().x - BAR, r.pos.y}, {BAR, v.size.y}};
    return {{r.pos.x, r.end().y - BAR}, {v.size.x, BAR}};
}

// The handle is to the bar as the view is to the content, but at least 24 long so it can still be
// grabbed. With view and bar at 100 and content at 400, it is 25 long and has 75 to travel; a
// scroll of 150 out of 300 puts it 37.5 along.
Rect ScrollContainer::handle_rect(bool vert) const {
    const int ax = vert ? 1 : 0;
    Rect bar = bar_rect(vert);
    const float view = view_rect().size[ax], total = std::max(content_size_[ax], 1.0f);
    const float len = std::max(24.0f, bar.size[ax] * view / total);
    const float travel = bar.size[ax] - len, maxs = max_scroll()[ax];
    bar.pos[ax] += maxs > 0 ? travel * scroll_[ax] / maxs : 0.0f;
    bar.size[ax] = std::min(len, bar.size[ax]);
    return bar;
}

void ScrollContainer::ensure_visible(const Control* c) {
    if (!c || !is_ancestor_of(c)) return;
    const Rect v = view_rect(), t = c->global_rect();
    glm::vec2 s = scroll_;
    for (int ax = 0; ax < 2; ++ax) {
        if (t.pos[ax] < v.pos[ax])
            s[ax] -= v.pos[ax] - t.pos[ax];
        else if (t.end()[ax] > v.end()[ax])
            s[ax] += std::min(t.end()[ax] - v.end()[ax], t.pos[ax] - v.pos[ax]);
    }
    set_scroll(s);
}

bool ScrollContainer::gui_input(const InputEvent& ev) {
    if (ev.type == InputEvent::Type::Wheel) {
        const glm::vec2 before = scroll_;
        if (vertical)
            set_scroll(scroll_ - glm::vec2(ev.delta.x, ev.delta.y) * WHEEL_STEP * glm::vec2(0, 1));
        else if (horizontal)
            set_scroll(scroll_ - glm::vec2(ev.delta.y, 0) * WHEEL_STEP);
        // The wheel counts as used even at the end of the range, so it does not pass on to an
        // outer scroll area.
        return scroll_ != before || vertical || horizontal;
    }
    if (ev.type == InputEvent::Type::MouseButton && ev.button == MOUSE_LEFT) {
        // A release is used only if it ends a bar drag; other releases are left for someone else.
        if (!ev.pressed) {
            const bool was = dragging_bar_ >= 0;
            dragging_bar_ = -1;
            return was;
        }
        for (int vert = 1; vert >= 0; --vert) {
            if (!(vert ? show_v_ : show_h_) || !bar_rect(vert).contains(ev.pos)) continue;
            const Rect h = handle_rect(vert);
            if (!h.contains(ev.pos)) {
                // A press beside the handle jumps it there.
                glm::vec2 s = scroll_;
                const float travel = bar_rect(vert).size[vert] - h.size[vert];
                if (travel > 0)
                    s[vert] = (ev.pos[vert] - bar_rect(vert).pos[vert] - h.size[vert] * 0.5f) / travel *
                              max_scroll()[vert];
                set_scroll(s);
            }
            dragging_bar_ = vert;
            // The handle is asked for again because the jump may have moved it. Keeping the grab
            // distance stops the handle from leaping when the drag begins, also where clamping
            // held it at an end.
            drag_grab_ = ev.pos[vert] - handle_rect(vert).pos[vert];
            return true;
        }
        return false;
    }
    if (ev.type == InputEvent::Type::MouseMove && dragging_bar_ >= 0) {
        const int ax = dragging_bar_;
        const Rect bar = bar_rect(ax == 1), h = handle_rect(ax == 1);
        const float travel = bar.size[ax] - h.size[ax];
        if (travel > 0) {
            glm::vec2 s = scroll_;
            // The reverse of the placement in handle_rect: the handle's offset along its travel is
            // turned back into a scroll offset. The pointer may leave the bar during a drag, as
            // set_scroll limits the result.
            s[ax] = (ev.pos[ax] - drag_grab_ - bar.pos[ax]) / travel * max_scroll()[ax];
            set_scroll(s);
        }
        return true;
    }
    return false;
}

void ScrollContainer::draw_over(Canvas& canvas) {
    const glm::vec2 origin = global_rect().pos;
    for (int vert = 0; vert < 2; ++vert) {
        if (!(vert ? show_v_ : show_h_)) continue;
        Rect bar = bar_rect(vert), h = handle_rect(vert);
        // Bar rectangles are in screen pixels while drawing starts at the element's own corner, so
        // the origin is taken off.
        bar.pos -= origin;
        h.pos -= origin;
        StyleBox track;
        track.bg = {1, 1, 1, 0.06f};
        track.set_radius(BAR * 0.5f);
        canvas.style_box(bar, track);
        StyleBox grip;
        grip.bg = {1, 1, 1, dragging_bar_ == vert ? 0.5f : 0.35f};
        grip.set_radius(BAR * 0.5f);
        canvas.style_box(h.inset(1), grip);
    }
}

// ---- separators and spacers

Separator::Separator(bool vert, float thick, float g) : vertical_line(vert), thickness(thick), gap(g) {
    set_mouse_filter(MouseFilter::Ignore);
}

// Asks for room only across the line, 1 + 2 * 4 = 9 by default. The length is left at zero and
// comes from the container, through the default SIZE_FILL.
glm::vec2 Separator::content_min_size() const {
    const float t = thickness + gap * 2;
    return vertical_line ? glm::vec2(t, 0) : glm::vec2(0, t);
}

void Separator::draw(Canvas& canvas) {
    const Color c = color_of("separator_color");
    const glm::vec2 s = size();
    if (vertical_line)
        canvas.rect({{std::floor((s.x - thickness) * 0.5f), 0}, {thickness, s.y}}, c);
    else
        canvas.rect({{0, std::floor((s.y - thickness) * 0.5f)}, {s.x, thickness}}, c);
}

Spacer::Spacer(glm::vec2 min, bool expand) {
    set_min_size(min);
    set_mouse_filter(MouseFilter::Ignore);
    // Both axes are set so that the spacer works in a row and in a column alike.
    if (expand) size_flags_h = size_flags_v = SIZE_FILL | SIZE_EXPAND;
}

}  // namespace zd::ui
