/*
 * Edits one line held as code points in chars_, so positions count characters rather than UTF-8
 * bytes. caret_ and anchor_ are indices from 0 to the length; the selection lies between them, and
 * equal values mean none. Typing and pasting meet in insert_text(), which filters, replaces the
 * selection and applies the limit. draw() updates scroll_x_ to keep the caret visible, and
 * index_at() uses the same offset to turn a click into a position.
 */
#include "engine/ui/text_entry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/clipboard.h"
#include "engine/ui/gui.h"

namespace zd::ui {
namespace {
constexpr char32_t BULLET = 0x2022;
}

TextEntry::TextEntry(std::string ph) : placeholder(std::move(ph)) {
    focus_mode = FocusMode::All;
}

std::string TextEntry::text() const {
    return utf8_encode(chars_);
}

void TextEntry::set_text(const std::string& t) {
    chars_ = utf8_decode(t);
    if (max_length > 0 && chars_.size() > static_cast<std::size_t>(max_length)) chars_.resize(max_length);
    // Both indices must follow the new length, since the old ones could point past the end.
    caret_ = anchor_ = chars_.size();
}

std::string TextEntry::selected_text() const {
    const auto [a, b] = std::minmax(anchor_, caret_);
    return utf8_encode(chars_, a, b);
}

// Returns whether something was removed and leaves the signal to the caller, so replacing a
// selection by typing reports one change, not two.
bool TextEntry::erase_selection() {
    if (!has_selection()) return false;
    // minmax returns references, so a and b are the two members themselves; the erase has to read
    // them before the collapse below writes to them.
    const auto [a, b] = std::minmax(anchor_, caret_);
    chars_.erase(chars_.begin() + a, chars_.begin() + b);
    caret_ = anchor_ = a;
    return true;
}

void TextEntry::insert_text(const std::string& utf8) {
    if (!editable) return;
    std::vector<char32_t> in;
    // One line: no control characters (C0, DEL, C1) and no line or paragraph separators.
    for (char32_t c : utf8_decode(utf8))
        if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != 0x2028 && c != 0x2029) in.push_back(c);
    // The selection goes first so that its characters free room: with a limit of 5 and two of five
    // characters selected, pasting three inserts two.
    const bool erased = erase_selection();
    if (max_length > 0) {
        // Tested before subtracting because the sizes are unsigned: text already longer than a
        // lowered limit would otherwise wrap to a huge room.
        const std::size_t room =
            chars_.size() >= static_cast<std::size_t>(max_length) ? 0 : max_length - chars_.size();
        if (in.size() > room) in.resize(room);
    }
    // Input filtered down to nothing still counts as a change if it removed a selection.
    if (in.empty() && !erased) return;
    chars_.insert(chars_.begin() + caret_, in.begin(), in.end());
    caret_ += in.size();
    anchor_ = caret_;
    text_changed.emit(text());
}

void TextEntry::backspace() {
    if (!editable) return;
    if (!erase_selection()) {
        if (caret_ == 0) return;
        chars_.erase(chars_.begin() + (caret_ - 1));
        anchor_ = --caret_;
    }
    text_changed.emit(text());
}

void TextEntry::delete_forward() {
    if (!editable) return;
    // With a selection, Backspace and Delete do the same thing; without one, the caret stays and
    // the next character goes.
    if (!erase_selection()) {
        if (caret_ >= chars_.size()) return;
        chars_.erase(chars_.begin() + caret_);
    }
    text_changed.emit(text());
}

// Moving without `extend` drags the anchor along and so drops the selection. Positions past the
// end are cut to the length.
void TextEntry::set_caret(std::size_t pos, bool extend) {
    caret_ = std::min(pos, chars_.size());
    if (!extend) anchor_ = caret_;
}

void TextEntry::move_caret(int by, bool extend) {
    if (!extend && has_selection()) {
        // Without shift an arrow collapses the selection to its side.
        const auto [a, b] = std::minmax(anchor_, caret_);
        set_caret(by < 0 ? a : b);
        return;
    }
    // Signed arithmetic lets a step left from 0 go to -1 and be clamped back to 0; set_caret()
    // handles the upper end.
    const long p = static_cast<long>(caret_) + by;
    set_caret(static_cast<std::size_t>(std::max(0L, p)), extend);
}

void TextEntry::select_all() {
    anchor_ = 0;
    caret_ = chars_.size();
}

void TextEntry::copy() const {
    if (!secret && has_selection()) set_clipboard(selected_text());
}

void TextEntry::cut() {
    // Repeats the test in copy(), because otherwise hidden text would be erased without reaching
    // the clipboard.
    if (secret || !has_selection() || !editable) return;
    copy();
    erase_selection();
    text_changed.emit(text());
}

void TextEntry::paste() {
    std::string t = clipboard();
    // Line breaks become spaces here because insert_text() would drop them and join the words;
    // "\r\n" yields two spaces.
    std::replace(t.begin(), t.end(), '\n', ' ');
    std::replace(t.begin(), t.end(), '\r', ' ');
    insert_text(t);
}

void TextEntry::submit() {
    text_submitted.emit(text());
}

bool TextEntry::accept_input() {
    submit();
    return true;
}

// Has one element per character even when hidden, so caret and selection indices fit both forms.
std::vector<char32_t> TextEntry::shown() const {
    if (secret) return std::vector<char32_t>(chars_.size(), BULLET);
    return chars_;
}

// The boundary is the middle of each glyph: with a margin of 10, no scroll and an advance of 10, x
// = 14 gives 0 and x = 16 gives 1. Beyond the last glyph it gives the length.
std::size_t TextEntry::index_at(float local_x) {
    Font& font = Font::default_font();
    const StyleBox s = style("normal");
    float x = s.margin(SIDE_LEFT) - scroll_x_;
    const std::vector<char32_t> cps = shown();
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const float adv = font.glyph(cps[i], font_size()).advance;
        if (local_x < x + adv * 0.5f) return i;
        x += adv;
    }
    return cps.size();
}

bool TextEntry::gui_input(const InputEvent& ev) {
    using T = InputEvent::Type;
    if (ev.type == T::MouseButton && ev.button == MOUSE_LEFT) {
        // Release ends the drag; until then each move extends the selection from the anchor set by
        // the press.
        selecting_ = ev.pressed;
        if (ev.pressed) {
            grab_focus();
            set_caret(index_at(to_local(ev.pos).x), (ev.mods & MOD_SHIFT) != 0);
        }
        return true;
    }
    if (ev.type == T::MouseMove && selecting_) {
        set_caret(index_at(to_local(ev.pos).x), true);
        return true;
    }
    // Mouse input is dealt with above this test because a press is what brings focus in.
    if (!has_focus()) return false;
    if (ev.type == T::Text) {
        insert_text(ev.text);
        return true;
    }
    if (ev.type != T::Key || !ev.pressed) return false;
    const bool shift = ev.mods & MOD_SHIFT, ctrl = ev.mods & MOD_CTRL;
    switch (ev.key) {
        case Key::Left:
            move_caret(-1, shift);
            return true;
        case Key::Right:
            move_caret(1, shift);
            return true;
        case Key::Home:
            set_caret(0, shift);
            return true;
        case Key::End:
            set_caret(chars_.size(), shift);
            return true;
        case Key::Backspace:
            backspace();
            return true;
        case Key::Delete:
            delete_forward();
            return true;
        case Key::Enter:
            submit();
            return true;
        case Key::Space:
            return true;  // arrives as typed text
        // Letter keys are reported as handled even without Ctrl; the character itself comes in a
        // Text event.
        case Key::A:
            if (ctrl) select_all();
            return true;
        case Key::C:
            if (ctrl) copy();
            return true;
        case Key::X:
            if (ctrl) cut();
            return true;
        case Key::V:
            if (ctrl) paste();
            return true;
        default:
            return false;
    }
}

StyleBox TextEntry::default_style(const std::string& name) const {
    StyleBox s;
    s.bg = {0.05f, 0.07f, 0.13f, 1};
    s.set_radius(6).set_border(1, {1, 1, 1, 0.15f}).set_margin(10, 6);
    // The margin is explicit and equal in both styles, so the thicker focus border does not shift
    // the text.
    if (name == "focus") s.set_border(2, {1.0f, 0.69f, 0.18f, 0.9f}).set_margin(10, 6);
    return s;
}

glm::vec2 TextEntry::content_min_size() const {
    const StyleBox s = style("normal");
    const FontMetrics m = Font::default_font().metrics(font_size());
    return {60.0f + s.margin_h(), std::ceil(m.ascent + m.descent) + s.margin_v()};
}

void TextEntry::draw(Canvas& canvas) {
    const bool focused = has_focus();
    const StyleBox s = style(focused ? "focus" : "normal");
    const Rect r{{0, 0}, size()};
    canvas.style_box(r, s);
    const Rect inner =
        r.inset(s.margin(SIDE_LEFT), s.margin(SIDE_TOP), s.margin(SIDE_RIGHT), s.margin(SIDE_BOTTOM));
    const int fs = font_size();
    const FontMetrics m = canvas.metrics(fs);
    const float baseline =
        std::round(inner.pos.y + (inner.size.y - (m.ascent + m.descent)) * 0.5f + m.ascent);
    Font& font = canvas.font();
    const std::vector<char32_t> cps = shown();
    // Caret and selection positions, then scroll so that the caret stays inside.
    std::vector<float> xs(cps.size() + 1, 0.0f);
    // xs[i] is the left edge of character i and the last element is the full width, hence one more
    // element than characters.
    for (std::size_t i = 0; i < cps.size(); ++i) xs[i + 1] = xs[i] + font.glyph(cps[i], fs).advance;
    const float caret_x = xs[caret_];
    // With an inner width of 100 and the caret at 150, the scroll becomes 52 and the caret shows
    // at 98, leaving 2 pixels for its own width.
    if (caret_x - scroll_x_ > inner.size.x - 2) scroll_x_ = caret_x - inner.size.x + 2;
    if (caret_x - scroll_x_ < 0) scroll_x_ = caret_x;
    // Scrolls back after text is removed, so no needless gap stays at the right; text that fits
    // gets 0.
    scroll_x_ = std::max(0.0f, std::min(scroll_x_, std::max(0.0f, xs.back() - inner.size.x + 2)));
    canvas.push_clip(inner.inset(-1, 0, -1, 0));
    if (cps.empty() && !placeholder.empty()) {
        canvas.text({inner.pos.x, baseline}, placeholder, fs, color_of("font_placeholder_color"));
    }
    // Drawn before the text so that the highlight lies beneath it.
    if (has_selection() && focused) {
        const auto [a, b] = std::minmax(anchor_, caret_);
        canvas.rect(
            {{inner.pos.x + xs[a] - scroll_x_, baseline - m.ascent}, {xs[b] - xs[a], m.ascent + m.descent}},
            {0.29f, 0.66f, 1.0f, 0.45f});
    }
    canvas.text({inner.pos.x - scroll_x_, baseline}, utf8_encode(cps), fs, color_of("font_color"));
    Gui* gui = Gui::current();
    // On for 0.6 of each second; without a Gui there is no clock, so the caret stays lit.
    const bool blink_on = !gui || std::fmod(gui->time(), 1.0) < 0.6;
    if (focused && editable && blink_on)
        canvas.rect({{std::round(inner.pos.x + caret_x - scroll_x_), baseline - m.ascent},
                     {1.5f, m.ascent + m.descent}},
                    color_of("font_color"));
    canvas.pop_clip();
}

}  // namespace zd::ui
