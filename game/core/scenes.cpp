/*
 * Keeps the one table that pairs each screen name with the function that builds it. find_scene()
 * searches the table that scenes() hands out, and running an entry's maker gives a new node each
 * time.
 */
#include "game/core/scenes.h"

#include "game/ui/customize_screen.h"
#include "game/ui/main_menu.h"
#include "game/ui/results_screen.h"
#include "game/world/match.h"

namespace zd::game {

const std::array<SceneEntry, 12>& scenes() {
    // Built on the first call and never changed, so entry pointers stay valid.
    static const std::array<SceneEntry, 12> table = {{
        {"menu", "game/ui/main_menu", [] { return std::make_unique<MainMenu>(); }},
        {"shop", "game/ui/shop", nullptr},
        {"inventory", "game/ui/inventory", nullptr},
        {"customize", "game/ui/customize_screen", [] { return std::make_unique<CustomizeScreen>(); }},
        {"match", "game/world/match", [] { return std::make_unique<Match>(Match::Setup::world); }},
        {"results", "game/ui/results_screen", [] { return std::make_unique<ResultsScreen>(); }},
        {"lobby", "game/net/lobby", nullptr},
        {"soccer", "game/ui/soccer_hub", nullptr},
        {"account", "game/ui/account_screen", nullptr},
        {"replays", "game/ui/replays_screen", nullptr},
        {"admin", "game/ui/admin_screen", nullptr},
        {"replay_view", "game/world/replay_viewer", nullptr},
    }};
    return table;
}

// The match is exact, case included. A found entry can still have an empty `make`, as "shop" does,
// so check both before calling it.
const SceneEntry* find_scene(std::string_view name) {
    for (const SceneEntry& e : scenes())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace zd::game
