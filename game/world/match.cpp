#include "game/world/match.h"

#include "engine/core/scene_tree.h"
#include "game/core/fx.h"
#include "game/core/game.h"

namespace zd::game {

Match::Match() : Node("Match") {}

void Match::enter_tree() {
    Game& game = Game::get();
    mode = rec_str(args, "mode", game.mode);
    game.mode = mode;
    game.match_ctx = this;
    game.reset_rules();
}

void Match::exit_tree() {
    Game* game = Game::ptr();
    if (!game) return;
    if (game->match_ctx == this) game->match_ctx = nullptr;
    game->reset_rules();
    if (Fx* fx = Fx::ptr()) fx->reset_time();
    if (tree()) tree()->set_paused(false);
}

}  // namespace zd::game
