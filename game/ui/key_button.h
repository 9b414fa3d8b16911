#pragma once
// A button that chooses a key: pressed, it waits for the next key and hands over that key's
// position (SDL scancode); Escape gives up waiting.
#include <functional>
#include <string>

#include "engine/ui/button.h"

namespace zd::game {

class KeyButton : public ui::Button {
public:
    KeyButton(std::string caption, std::string key_text);

    bool listening() const { return listening_; }
    std::function<void(int scancode)> on_key;

    void press() override;
    bool gui_input(const ui::InputEvent& ev) override;

private:
    void show();
    std::string caption_, key_text_;
    bool listening_ = false;
};

}  // namespace zd::game
