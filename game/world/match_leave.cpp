// Pausing and leaving: the pause menu's toggle, and the settlement that runs once, whichever
// way the match ends (the end countdown, the pause menu, the HUD's leave button).
#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/core/scene_tree.h"
#include "game/actors/player.h"
#include "game/core/game.h"
#include "game/world/match.h"
#include "game/world/match_pause.h"
#include "game/world/match_settle.h"

namespace zd::game {
namespace {

void capture_mouse(bool on) {
    if (App* app = App::current(); app && app->window()) app->window()->set_mouse_captured(on);
}

}  // namespace

void Match::toggle_pause() {
    paused = !paused;
    if (tree()) tree()->set_paused(paused);
    capture_mouse(!paused);
    if (pause_) pause_->show(paused);
}

void Match::finish_and_leave() {
    if (settled_) return;
    settled_ = true;
    paused = false;
    if (tree()) tree()->set_paused(false);
    if (pause_) pause_->show(false);
    Game* game = Game::ptr();
    if (config.net == "dedicated") {
        if (game) game->goto_idle();
        return;
    }
    if (player) {
        MatchOutcome o;
        o.mode = mode;
        // Leaving counts as the current placement; the practice range places nobody.
        o.place = player_place();
        if (player->alive && state != MatchState::over) o.place = alive_count();
        if (mode == "practice") o.place = 0;
        o.seconds = player->alive ? time : player_time_alive;
        o.eliminations = player->kills;
        o.damage = player->damage_dealt;
        o.chests = player->stat_chests;
        o.powers = player->stat_powers;
        o.wood = player->stat_wood;
        o.goals = player->stat_goals;
        o.techs = techs_drawn;
        MatchResult r = settle_match(o);
        if (game) game->last_result = r;
    }
    // The shell frees this match at the end of a frame, never inside this call.
    if (game) game->go_to("results");
}

}  // namespace zd::game
