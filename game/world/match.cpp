/*
 * Runs the outer life of a match: entering the scene reads the settings, registers the match with
 * the shell and seeds its generator, and leaving undoes the registration. Between the two,
 * `process` advances the build while loading and later counts down to the settlement. Fighters are
 * kept in three lists that share one index, `fighters`, `places_` and `jump_at_`, so they must
 * grow together and keep their order.
 */
#include "game/world/match.h"

#include "engine/core/scene_tree.h"
#include "game/actors/player.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/world/destructible.h"
#include "game/world/loot.h"
#include "game/world/tree_body.h"

namespace zd::game {

const char* match_state_name(MatchState s) {
    switch (s) {
        case MatchState::loading:
            return "loading";
        case MatchState::waiting:
            return "waiting";
        case MatchState::bus:
            return "bus";
        case MatchState::play:
            return "play";
        case MatchState::over:
            return "over";
    }
    return "loading";
}

Match::Match(Setup setup) : Node3D("Match"), setup_(setup) {}

Match::~Match() = default;

// Defined here because turning a `Player` pointer into a `Fighter` pointer needs the full class,
// which match.h only declares.
const Fighter* Match::Link::local_player() const {
    return match.player;
}

void Match::enter_tree() {
    Node3D::enter_tree();
    // `exit_tree` does not clear the flag, so only the first entry configures, seeds and builds.
    if (entered_) return;
    entered_ = true;
    Game* game = Game::ptr();
    config = MatchArgs::read(args, game ? game->mode : std::string("br"));
    mode = config.mode;
    if (game) {
        game->mode = mode;
        game->match_ctx = this;
        // A bare match leaves its fighters' view of the world to whoever made it.
        if (setup_ == Setup::world) game->match_link = &link_;
        game->reset_rules();
    }
    // Has to come before the build, or it would wipe what the new world had registered.
    reset_world_hooks();
    // A configured seed wins. Otherwise a world match draws a fresh one and a bare match takes 0,
    // so its rolls repeat from run to run.
    seed = config.seed.value_or(setup_ == Setup::world ? fresh_match_seed() : 0);
    rng.seed(seed);
    if (setup_ == Setup::world) start_build();
}

Match* Match::running() {
    return Game::ptr() ? Game::get().match_ctx : nullptr;
}

void Match::reset_world_hooks() {
    Destructible::reset_ids();
    BuiltPiece::broken_cb.clear();
    TreeBody::destroyed_cb.clear();
}

void Match::exit_tree() {
    Game* game = Game::ptr();
    if (game) {
        // Clears the pointers only while they are this match's own, so a match that registered in
        // the meantime keeps its place.
        if (game->match_ctx == this) game->match_ctx = nullptr;
        if (game->match_link == &link_) game->match_link = nullptr;
        game->reset_rules();
    }
    if (Fx* fx = Fx::ptr()) fx->reset_time();
    // The pause belongs to the scene tree, so leaving a paused match would otherwise freeze the
    // next screen.
    if (tree()) tree()->set_paused(false);
}

void Match::spawn_loot_at(const glm::vec3& pos) {
    if (!loot) return;
    const double luck = Game::ptr() ? Game::get().rule(RuleKey::loot_luck) : 0.0;
    loot->spawn(loot->rolls().floor_data(luck), pos + glm::vec3(0.0f, 0.2f, 0.0f), true);
}

void Match::drop_items_of(Fighter& f) {
    if (loot) loot->drop_items_of(f);
}

int Match::loot_magnet(const glm::vec3& pos, float radius, Fighter& target) {
    return loot ? loot->magnet(pos, radius, target.global_position()) : 0;
}

void Match::register_fighter(Fighter& f) {
    // The list size before the push is the fighter's index, so the first adds 0 and the second 1.
    // Peers must therefore register fighters in the same order to get the same streams.
    f.seed_streams(seed * 0x9E3779B97F4A7C15ULL + fighters.size());
    fighters.push_back(&f);
    places_.push_back(0);
    jump_at_.push_back(BOT_JUMP_DEFAULT);
    f.died.connect(this, [this](Fighter& victim, Fighter* killer) { on_fighter_died(victim, killer); });
}

void Match::enlist(Fighter& f) {
    register_fighter(f);
    f.ammo = AmmoPool::empty();
    f.wood = f.is_player ? PLAYER_WOOD : BOT_WOOD;
    f.set_global_position({0.0f, BUS_ALT, 0.0f});
}

int Match::alive_count() const {
    int n = 0;
    for (const Fighter* f : fighters) n += f->alive ? 1 : 0;
    return n;
}

// Returns 0 both for a fighter without a placing and for one that never joined.
int Match::place_of(const Fighter& f) const {
    for (std::size_t i = 0; i < fighters.size() && i < places_.size(); ++i)
        if (fighters[i] == &f) return places_[i];
    return 0;
}

int Match::player_place() const {
    const int p = player ? place_of(*player) : 0;
    return p > 0 ? p : alive_count();
}

float Match::jump_distance(std::size_t i) const {
    return i < jump_at_.size() ? jump_at_[i] : BOT_JUMP_DEFAULT;
}

void Match::set_jump_distance(std::size_t i, float s) {
    if (i < jump_at_.size()) jump_at_[i] = s;
}

void Match::process(double dt) {
    if (setup_ == Setup::bare) return;
    if (state == MatchState::loading) {
        advance_build();
        return;
    }
    // `settled_` stops the countdown once the match is settled, so it cannot ask to leave again.
    if (state == MatchState::over && !settled_) {
        end_countdown_ -= dt;
        if (end_countdown_ <= 0.0) finish_and_leave();
    }
}

}  // namespace zd::game
