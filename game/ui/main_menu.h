#pragma once
// The main menu, the first screen.
#include "engine/ui/control.h"
#include "game/core/screen.h"

namespace zd::game {

class MainMenu : public ui::Control, public Screen {
public:
    MainMenu();
    void enter_tree() override;

private:
    bool built_ = false;
};

}  // namespace zd::game
