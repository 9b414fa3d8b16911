#include "game/world/match.h"

#include <fmt/format.h>

#include "engine/core/scene_tree.h"
#include "game/actors/fighter.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/world/destructible.h"
#include "game/world/loot.h"
#include "game/world/tree_body.h"

namespace zd::game {

Match::Match() : Node("Match") {}

void Match::enter_tree() {
    Game& game = Game::get();
    mode = rec_str(args, "mode", game.mode);
    game.mode = mode;
    game.match_ctx = this;
    game.reset_rules();
    reset_world_hooks();
}

Match* Match::running() {
    return Game::ptr() ? Game::get().match_ctx : nullptr;
}

void Match::reset_world_hooks() {
    Destructible::reset_ids();
    BuiltPiece::broken_cb.clear();
    TreeBody::destroyed_cb.clear();
}

void Match::spawn_loot_at(const glm::vec3& pos) {
    if (!loot) return;
    const double luck = Game::ptr() ? Game::get().rule(RuleKey::loot_luck) : 0.0;
    loot->spawn(loot->rolls().floor_data(luck), pos + glm::vec3(0.0f, 0.2f, 0.0f), true);
}

void Match::exit_tree() {
    Game* game = Game::ptr();
    if (!game) return;
    if (game->match_ctx == this) game->match_ctx = nullptr;
    game->reset_rules();
    if (Fx* fx = Fx::ptr()) fx->reset_time();
    if (tree()) tree()->set_paused(false);
}

void Match::register_fighter(Fighter& f) {
    fighters.push_back(&f);
    f.died.connect(this, [this](Fighter& victim, Fighter* killer) { on_fighter_died(victim, killer); });
}

void Match::on_fighter_died(Fighter& victim, Fighter* killer) {
    Fx* fx = Fx::ptr();
    if (!fx) return;
    if (killer)
        fx->kill_feed.emit(fmt::format("{} eliminated {}", killer->display_name, victim.display_name),
                           Color(1, 1, 1, 1));
    else if (victim.last_source)
        fx->kill_feed.emit(fmt::format("{} was finished by the storm", victim.display_name),
                           Color(1, 1, 1, 1));
    else
        fx->kill_feed.emit(fmt::format("{} was lost to the storm", victim.display_name), Color(1, 1, 1, 1));
}

}  // namespace zd::game
