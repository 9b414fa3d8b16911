#pragma once
// Short-lived visual effects and the feel of impacts, and the in-match notices (banners, kill
// feed, flashes) that the HUD draws.
#include <string>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "game/core/service.h"

namespace zd::game {

class Fx : public Node, public GlobalService<Fx> {
public:
    Fx();

    Signal<const std::string&, const std::string&, const Color&> banner;

    void show_banner(const std::string& title, const std::string& subtitle = "",
                     const Color& color = Color(1, 1, 1, 1));
    // Sets the global time scale back to 1 and cancels a running hit-stop.
    void reset_time();

private:
    int hitstop_serial_ = 0;
};

}  // namespace zd::game
