/*
 * Computes where an element sits and answers for its visibility, opacity, focus and look.
 * apply_layout stores the rectangle and calls layout_children, which calls apply_layout on the
 * visible children, so placing one element settles the branch below it. Sizes flow the other way,
 * since min_size asks the content. Focus and hover are held by the current Gui and not by the
 * element, so those methods also allow for there being no Gui.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/gui.h"

namespace zd::ui {

Control::Control() {
    set_process(false);
    set_physics_process(false);
}

namespace {

// Numbers that are no numbers are refused with a warning; the element keeps what it had.
bool all_finite(std::initializer_list<float> values, const char* what, const std::string& name) {
    for (float v : values)
        if (!std::isfinite(v)) {
            logf("Interface element '{}': {} that are no numbers are ignored.", name, what);
            return false;
        }
    return true;
}

}  // namespace

void Control::set_anchors(float l, float t, float r, float b) {
    // One bad value refuses the whole call, so the four edges never mix old and new numbers.
    if (!all_finite({l, t, r, b}, "anchors", name())) return;
    anchor_[0] = l;
    anchor_[1] = t;
    anchor_[2] = r;
    anchor_[3] = b;
}

void Control::set_offsets(float l, float t, float r, float b) {
    if (!all_finite({l, t, r, b}, "offsets", name())) return;
    offset_[0] = l;
    offset_[1] = t;
    offset_[2] = r;
    offset_[3] = b;
}

void Control::set_full_rect() {
    set_anchors(0, 0, 1, 1);
    set_offsets(0, 0, 0, 0);
}

void Control::set_rect(glm::vec2 pos, glm::vec2 size) {
    set_anchors(0, 0, 0, 0);
    // Offsets are edges and not a size: position (10, 20) with size (100, 30) is stored as 10, 20,
    // 110, 50.
    set_offsets(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
}

void Control::set_min_size(glm::vec2 s) {
    if (!all_finite({s.x, s.y}, "minimum sizes", name())) return;
    custom_min_ = glm::max(s, glm::vec2(0.0f));
}

void Control::set_opacity(float a) {
    if (!all_finite({a}, "opacities", name())) return;
    opacity_ = std::clamp(a, 0.0f, 1.0f);
}

glm::vec2 Control::min_size() const {
    return glm::max(custom_min_, content_min_size());
}

// Works out the two corners separately and then widens each axis that is too small. In a parent
// 800 wide at 0, anchors of 0.5 with offsets -50 and 50 give 350 to 450; a minimum width of 140
// with Grow::Both turns that into 330 to 470.
Rect Control::anchored_rect(const Rect& parent) const {
    glm::vec2 tl =
        parent.pos + parent.size * glm::vec2(anchor_[0], anchor_[1]) + glm::vec2(offset_[0], offset_[1]);
    glm::vec2 br =
        parent.pos + parent.size * glm::vec2(anchor_[2], anchor_[3]) + glm::vec2(offset_[2], offset_[3]);
    const glm::vec2 min = min_size();
    const auto grow = [](float& a, float& b, float need, Grow g) {
        // Crossed edges give a negative length, which also falls short of the minimum and is
        // corrected below.
        if (b - a >= need) return;
        if (g == Grow::End)
            b = a + need;
        else if (g == Grow::Begin)
            a = b - need;
        else {
            const float c = (a + b) * 0.5f;
            a = c - need * 0.5f;
            b = c + need * 0.5f;
        }
    };
    grow(tl.x, br.x, min.x, grow_h);
    grow(tl.y, br.y, min.y, grow_v);
    return {tl, br - tl};
}

// The rectangle is stored first because layout_children reads it. resized fires last, when the
// children are already placed, and only for a new size, not for a mere move.
void Control::apply_layout(const Rect& r) {
    const bool changed = r.size != rect_.size;
    rect_ = r;
    layout_children();
    if (changed) resized.emit();
}

void Control::layout_children() {
    for_each_child_control([this](Control* c) { c->apply_layout(c->anchored_rect(rect_)); });
}

void Control::fit_child(Control* c, const Rect& area) {
    const glm::vec2 min = c->min_size();
    Rect r = area;
    const auto place = [](float& pos, float& size, float avail_pos, float avail, float need, int flags) {
        // SIZE_FILL wins over the shrink flags. A child whose minimum exceeds the area keeps that
        // minimum and sticks out.
        if (flags & SIZE_FILL) {
            pos = avail_pos;
            size = std::max(avail, need);
            return;
        }
        size = need;
        if (flags & SIZE_SHRINK_CENTER)
            pos = avail_pos + std::round((avail - need) * 0.5f);
        else if (flags & SIZE_SHRINK_END)
            pos = avail_pos + avail - need;
        else
            pos = avail_pos;
    };
    place(r.pos.x, r.size.x, area.pos.x, area.size.x, min.x, c->size_flags_h);
    place(r.pos.y, r.size.y, area.pos.y, area.size.y, min.y, c->size_flags_v);
    c->apply_layout(r);
}

// A hidden element or layer hides everything beneath it, so the walk goes up to the root. An
// element outside the tree counts as not visible even if nothing above it is hidden.
bool Control::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const Control*>(n); c && !c->visible_) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible()) return false;
    }
    return is_inside_tree();
}

// Opacities multiply on the way up: 0.5 inside a parent of 0.5 gives 0.25. Nodes that are not
// elements have no effect.
float Control::effective_opacity() const {
    float a = 1.0f;
    for (const Node* n = this; n; n = n->parent())
        if (auto* c = dynamic_cast<const Control*>(n)) a *= c->opacity_;
    return a;
}

bool Control::has_focus() const {
    Gui* gui = Gui::current();
    return gui && gui->focused() == this;
}

void Control::grab_focus() {
    if (Gui* gui = Gui::current(); gui && focus_mode != FocusMode::None) gui->set_focus(this);
}

void Control::release_focus() {
    // Checking the holder first keeps an element from taking the focus away from another one.
    if (Gui* gui = Gui::current(); gui && gui->focused() == this) gui->set_focus(nullptr);
}

bool Control::is_hovered() const {
    Gui* gui = Gui::current();
    return gui && gui->hovered() == this;
}

// An override replaces the default style as a whole; the two are not merged.
StyleBox Control::style(const std::string& name) const {
    if (auto it = styles_.find(name); it != styles_.end()) return it->second;
    return default_style(name);
}

Color Control::color_of(const std::string& name) const {
    if (auto it = colors_.find(name); it != colors_.end()) return it->second;
    return default_color(name);
}

Color Control::default_color(const std::string& name) const {
    if (name == "font_disabled_color" || name == "font_placeholder_color") return {0.55f, 0.59f, 0.70f, 1.0f};
    if (name == "separator_color") return {1.0f, 1.0f, 1.0f, 0.12f};
    if (name == "accent_color") return {1.0f, 0.69f, 0.18f, 1.0f};
    // Any other name, "font_color" included, gets this light text colour.
    return {0.91f, 0.93f, 0.96f, 1.0f};
}

int Control::font_size() const {
    return font_size_.value_or(DEFAULT_FONT_SIZE);
}

void Control::exit_tree() {
    // The Gui identifies the focused and hovered elements by pointer, so it is told when this one
    // leaves the tree.
    if (Gui* gui = Gui::current()) gui->forget(this);
}

}  // namespace zd::ui
