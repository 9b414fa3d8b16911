/*
 * Builds a drop-down on top of Button, with items_ and selected_ as its state and the inherited
 * text mirroring the chosen entry. A press creates a panel with one button per entry and hands it
 * to the Gui. Pressing an entry closes the pop-ups, goes through choose() and returns focus to the
 * list. Changes made by code go through select(), which emits nothing.
 */
#include "engine/ui/option_list.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/containers.h"
#include "engine/ui/gui.h"

namespace zd::ui {
namespace {
constexpr float ARROW_W = 22.0f;
}

OptionList::OptionList(std::vector<std::string> items, int sel) : items_(std::move(items)) {
    align = HAlign::Left;
    select(sel);
}

void OptionList::set_items(std::vector<std::string> items, int sel) {
    items_ = std::move(items);
    selected_ = -1;
    select(sel);
}

// When nothing is selected, the first entry gets selected, not the new one: adding "c" to "a", "b"
// with selection -1 selects "a".
void OptionList::add_item(std::string item) {
    items_.push_back(std::move(item));
    if (selected_ < 0) select(0);
}

// An index out of range means no selection and an empty text, so select(0) on an empty list gives
// -1.
void OptionList::select(int index) {
    selected_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
    text = selected_ >= 0 ? items_[selected_] : "";
}

// The signal goes out after selected_ and text are updated, so handlers read the new choice. With
// three entries, choose(9) clears the selection silently.
void OptionList::choose(int index) {
    const int before = selected_;
    select(index);
    if (selected_ != before && selected_ >= 0) item_selected.emit(selected_);
}

// A panel that still exists but has left the tree counts as closed.
bool OptionList::is_open() const {
    return popup_.get() != nullptr && popup_->is_inside_tree();
}

void OptionList::press() {
    Gui* gui = Gui::current();
    if (disabled || !gui || items_.empty()) return;
    // Emitted before the rows are built, so entries changed by a handler show up in the pop-up.
    pressed.emit();
    auto panel = std::make_unique<PanelContainer>();
    StyleBox ps;
    ps.bg = {0.08f, 0.1f, 0.18f, 0.98f};
    ps.set_radius(6).set_border(1, {1, 1, 1, 0.15f}).set_margin(4);
    panel->set_style("panel", ps);
    auto* box = panel->add<VBox>(2.0f);
    Button* current = nullptr;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* item = box->add<Button>(items_[i]);
        item->align = HAlign::Left;
        item->set_font_size(font_size());
        StyleBox n;
        n.set_radius(4).set_margin(10, 6);
        StyleBox h = n;
        h.bg = {1, 1, 1, 0.1f};
        item->set_style("normal", n);
        item->set_style("hover", h);
        item->set_style("pressed", h);
        if (static_cast<int>(i) == selected_) {
            StyleBox sel = n;
            sel.bg = {1, 1, 1, 0.06f};
            item->set_style("normal", sel);
            current = item;
        }
        // The list may be gone when an entry is pressed, so the callback holds a Weak and checks
        // it before use.
        Weak<OptionList> self(this);
        item->pressed.connect(item, [self, i] {
            Gui* g = Gui::current();
            if (g) g->close_popups();
            if (OptionList* o = self.get()) {
                o->choose(static_cast<int>(i));
                o->grab_focus();
            }
        });
    }
    // Below the list when it fits, else above it.
    const Rect r = global_rect();
    const glm::vec2 need{std::max(r.size.x, panel->min_size().x), panel->min_size().y};
    const float vh = gui->viewport_size().y;
    // With a viewport 600 high, a list from 530 to 560 and a panel of 100, below would end at 662,
    // so y becomes 428. If above would start under 0, the panel stays below even though it
    // overflows.
    const float y =
        (r.end().y + 2 + need.y <= vh || r.pos.y - 2 - need.y < 0) ? r.end().y + 2 : r.pos.y - 2 - need.y;
    panel->set_rect({r.pos.x, y}, need);
    // Ownership moves to the Gui here, so the rect is set beforehand; `current` still points into
    // the moved panel.
    Control* opened = gui->open_popup(std::move(panel), this);
    popup_ = opened;
    gui->update_layout();
    if (current)
        current->grab_focus();
    else if (Button* first = first_focusable_button(opened))
        first->grab_focus();
}

// Measures every entry, not just the selected one, so the width stays put when the choice changes.
glm::vec2 OptionList::content_min_size() const {
    Font& font = Font::default_font();
    float w = 0.0f;
    for (const std::string& s : items_) w = std::max(w, font.width(s, font_size()));
    const glm::vec2 base = Button::content_min_size();
    const StyleBox s = style("normal");
    return {std::ceil(w) + s.margin_h() + ARROW_W, base.y};
}

void OptionList::draw(Canvas& canvas) {
    const StyleBox s = state_style();
    const Rect r{{0, 0}, size()};
    canvas.style_box(r, s);
    const Rect inner = r.inset(s.margin(SIDE_LEFT), s.margin(SIDE_TOP), s.margin(SIDE_RIGHT) + ARROW_W,
                               s.margin(SIDE_BOTTOM));
    draw_text(canvas, inner, HAlign::Left);
    // Centre of the arrow column: at width 200 with a right margin of 10, x is 200 - 10 - 11 =
    // 179.
    const glm::vec2 c{r.end().x - s.margin(SIDE_RIGHT) - ARROW_W * 0.5f, r.size.y * 0.5f};
    canvas.polygon({c + glm::vec2(-5, -2.5f), c + glm::vec2(5, -2.5f), c + glm::vec2(0, 3.5f)}, text_color());
    if (has_focus() && !disabled) canvas.style_box(r, style("focus"));
}

}  // namespace zd::ui
