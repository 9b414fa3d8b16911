#pragma once
// One card of the menu's mode picker: the mode's colour strip, its symbol in a disc and its
// name; washed and outlined while selected. A press on the card of the mode that was already
// selected when the press began starts it; a press on another card only selects that one.
#include <functional>
#include <string>

#include "engine/ui/button.h"

namespace zd::game {

class ModeCard : public ui::Button {
public:
    explicit ModeCard(std::string mode);

    const std::string& mode() const { return mode_; }
    bool selected() const { return selected_; }
    void set_selected(bool on) { selected_ = on; }

    // (mode, whether it was the selected one when the press began)
    std::function<void(const std::string&, bool)> on_choose;
    std::function<void(const std::string&)> on_focus_by_navigation;

    void press() override;
    glm::vec2 content_min_size() const override { return {150.0f, 52.0f}; }
    void draw(ui::Canvas& canvas) override;

private:
    std::string mode_;
    bool selected_ = false;
    bool down_selected_ = false;  // selected when the pointer went down
    bool pointer_press_ = false;
};

}  // namespace zd::game
