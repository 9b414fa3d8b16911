#pragma once
// What an automation script may ask of the running match and its player: the match's state,
// the player's, the bus, the places, the nearest floor item of a kind, and turning the player's
// view toward a point.
namespace zd::script {
class LuaScript;
}

namespace zd::game {

void expose_match_automation(script::LuaScript& script);

}  // namespace zd::game
