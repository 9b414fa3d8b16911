#pragma once
// What an automation script (ZD_SCRIPT) may call: waits, screenshots, screen switches, the
// profile, input actions and the buttons of the current screen.
#include "engine/script/lua_script.h"

namespace zd::game {

class Game;

void expose_automation(script::LuaScript& script, Game& game);

}  // namespace zd::game
