/*
 * Breaks a string into lines, measures them for layout and paints them; measuring and painting
 * both take their lines from one cache, refilled when the text, font size or wrap width differs
 * from the last call.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

namespace zd::ui {

Label::Label() {
    set_mouse_filter(MouseFilter::Ignore);
}

Label::Label(std::string t) : Label() {
    text = std::move(t);
}

const std::vector<std::string>& Label::lines() const {
    // Before the first layout the minimum width (or a generous default) stands for the width.
    float w = 1e9f;
    if (wrap) {
        w = size().x > 0 ? size().x : custom_min_size().x;
        if (w <= 0) w = 400.0f;
    }
    const int fs = font_size();
    // The caller gets a reference into this cache, so a later call that finds a change overwrites
    // the lines it still holds.
    if (wrapped_.size != fs || wrapped_.width != w || wrapped_.text != text) {
        wrapped_.lines = Font::default_font().wrap(text, fs, w);
        wrapped_.text = text;
        wrapped_.size = fs;
        wrapped_.width = w;
    }
    return wrapped_.lines;
}

glm::vec2 Label::content_min_size() const {
    Font& font = Font::default_font();
    const FontMetrics m = font.metrics(font_size());
    const std::vector<std::string>& ls = lines();
    const float h = std::ceil(m.line_height * std::max<std::size_t>(1, ls.size()));
    // A wrapped label asks for no width; its height follows from the width it has at this call, so
    // a resize shows in the height at the next measurement.
    if (wrap) return {0.0f, h};
    float w = 0.0f;
    for (const std::string& l : ls) w = std::max(w, font.width(l, font_size()));
    return {std::ceil(w), h};
}

void Label::draw(Canvas& canvas) {
    if (text.empty()) return;
    const int fs = font_size();
    const FontMetrics m = canvas.metrics(fs);
    const std::vector<std::string>& ls = lines();
    const float total = m.line_height * ls.size();
    float y = 0.0f;
    // Lines taller than the label give a negative y: 30 of text in a height of 20 starts at -5
    // centred, -10 at the bottom.
    if (valign == VAlign::Center)
        y = std::round((size().y - total) * 0.5f);
    else if (valign == VAlign::Bottom)
        y = size().y - total;
    const float x = align == HAlign::Left ? 0.0f : align == HAlign::Center ? size().x * 0.5f : size().x;
    const Color c = color_of("font_color");
    // Centre the glyphs in the line: half the leading above the ascent.
    const float lead = (m.line_height - m.ascent - m.descent) * 0.5f;
    for (const std::string& l : ls) {
        canvas.text({x, y + lead + m.ascent}, l, fs, c, align);
        y += m.line_height;
    }
}

}  // namespace zd::ui
