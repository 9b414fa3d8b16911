#include "game/core/fx.h"

#include "engine/core/scene_tree.h"

namespace zd::game {

Fx::Fx() : Node("Fx") { set_process_mode(ProcessMode::Always); }

void Fx::show_banner(const std::string& title, const std::string& subtitle, const Color& color) {
    banner.emit(title, subtitle, color);
}

void Fx::reset_time() {
    ++hitstop_serial_;
    if (tree()) tree()->set_time_scale(1.0);
}

}  // namespace zd::game
