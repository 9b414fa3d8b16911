#pragma once
// A single-line text entry: UTF-8 text with a caret and a selection, clipboard (Ctrl+C, X, V,
// A), a length limit in characters, hidden text for passwords and a placeholder. Enter submits.
// Styles "normal" and "focus"; colours "font_color", "font_placeholder_color".
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace zd::ui {

class TextEntry : public Control {
public:
    explicit TextEntry(std::string placeholder = "");

    std::string placeholder;
    int max_length = 0;  // in characters; 0 means no limit
    bool secret = false;
    bool editable = true;

    std::string text() const;
    // Replaces the text (cut to the length limit) and puts the caret at its end; no signal.
    void set_text(const std::string& text);
    std::size_t length() const { return chars_.size(); }

    // Editing as typing does; each change fires `text_changed`.
    void insert_text(const std::string& utf8);
    void backspace();
    void delete_forward();
    void move_caret(int by, bool extend_selection = false);
    void set_caret(std::size_t pos, bool extend_selection = false);
    void select_all();
    void copy() const;
    void cut();
    void paste();
    void submit();

    std::size_t caret() const { return caret_; }
    bool has_selection() const { return anchor_ != caret_; }
    std::string selected_text() const;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    glm::vec2 content_min_size() const override;
    bool gui_input(const InputEvent& ev) override;
    bool accept_input() override;
    void draw(Canvas& canvas) override;
    StyleBox default_style(const std::string& name) const override;

private:
    std::vector<char32_t> shown() const;
    bool erase_selection();
    std::size_t index_at(float local_x);
    std::vector<char32_t> chars_;
    std::size_t caret_ = 0, anchor_ = 0;
    float scroll_x_ = 0.0f;
    bool selecting_ = false;
};

}  // namespace zd::ui
