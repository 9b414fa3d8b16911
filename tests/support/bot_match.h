#pragma once
// A battle royale of bots on the real island, headless: the terrain, trees, places, chests and
// floor loot as a match builds them, the storm running from the first step, and the bots
// standing on the ground at points drawn from the seed. The storm's clock and its damage every
// half second run in a node that steps before the fighters. For tests and benchmarks.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "game/actors/bot.h"
#include "game/actors/match_link.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/props.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "game/world/world_placement.h"

namespace zd::test {

// The storm's clock and its damage pass, as the match's fixed step runs them.
class StormClock : public Node {
public:
    static constexpr double DAMAGE_EVERY = 0.5;  // s

    StormClock() : Node("StormClock") {}
    game::Match* match = nullptr;
    double storm_damage = 0.0;  // all the storm has taken from fighters so far

    void physics_process(double dt) override {
        game::Storm* storm = match ? match->storm : nullptr;
        if (!storm) return;
        storm->tick(dt);
        tick_ += dt;
        if (tick_ < DAMAGE_EVERY - 1e-9) return;
        tick_ = 0.0;
        if (!storm->state.hurting()) return;
        for (game::Fighter* f : match->fighters) {
            const glm::vec3 p = f->global_position();
            if (!f->alive || f->on_bus || storm->state.inside(p.x, p.z)) continue;
            const double before = f->hp + f->shield;
            f->take_storm_damage(storm->state.damage_per_sec * DAMAGE_EVERY);
            storm_damage += before - (f->hp + f->shield);
        }
    }

private:
    double tick_ = 0.0;
};

struct BotMatch : game::MatchLink {
    game::Game game;
    SceneTree tree;
    AudioServer* audio = &AudioServer::start(AudioServer::Output::Null);
    game::Db* db = tree.root()->add<game::Db>();
    game::Fx* fx = tree.root()->add<game::Fx>();
    game::Sfx* sfx = tree.root()->add<game::Sfx>();
    game::Match* match = nullptr;
    StormClock* clock = nullptr;
    std::vector<game::Bot*> bots;
    std::vector<std::string> feed;

    // `phases` replaces the storm's table (a shorter match); `calm` its first calm, s.
    BotMatch(int bot_count, std::uint64_t seed, std::span<const game::StormPhase> phases = {},
             double calm = -1.0) {
        game.match_link = this;
        match = tree.root()->add<game::Match>();
        match->seed = seed;
        match->rng.seed(seed);
        fx->kill_feed.connect(fx, [this](const std::string& text, const Color&) { feed.push_back(text); });
        game::Match::reset_world_hooks();

        match->terrain = match->add<game::Terrain>();
        match->terrain->generate_now();
        match->add<game::Props>()->populate_now(*match->terrain);
        match->pois = match->add<game::Pois>();
        match->pois->build_now(*match->terrain);
        match->loot = match->add<game::Loot>();
        match->loot->rng.seed(seed + 17);
        match->loot->terrain = match->terrain;
        game::WorldPlacement::place_objects(match, *match->loot, *match->pois, match->rng);
        game::WorldPlacement::scatter_floor_loot(*match->loot, *match->pois, *match->terrain, match->rng);
        match->storm = match->add<game::Storm>();
        match->storm->setup(false, seed);
        if (!phases.empty()) match->storm->state.phases = phases;
        if (calm >= 0.0) match->storm->state.timer = calm;
        clock = match->add<StormClock>();
        clock->match = match;

        Node* root = match->add<Node>("Fighters");
        for (int i = 0; i < bot_count; ++i) {
            const std::string name(game::Bot::NAMES[static_cast<std::size_t>(i) % game::Bot::NAMES.size()]);
            auto made = std::make_unique<game::Bot>(name, game::Bot::draw_skill(match->rng),
                                                    game::Bot::seed_for(seed, i));
            made->set_position(ground_point());
            made->ammo = game::AmmoPool::empty();
            made->wood = 50;
            auto* b = static_cast<game::Bot*>(root->add_child(std::move(made)));
            b->set_slot(0, game::WeaponFactory::create("pickaxe", *b));
            b->select_slot(0);
            b->phase = game::Phase::GROUND;
            b->state = game::BotState::loot;
            match->register_fighter(*b);
            bots.push_back(b);
        }
    }
    ~BotMatch() { game.match_link = nullptr; }

    int alive() const {
        int n = 0;
        for (const game::Bot* b : bots) n += b->alive;
        return n;
    }

    const game::Terrain* terrain() const override { return match->terrain; }
    const game::Fighter* local_player() const override { return nullptr; }
    void drop_items_of(game::Fighter& f) override { match->loot->drop_items_of(f); }
    int net_id_of(const game::Fighter&) const override { return -1; }

private:
    // Dry land near a random place (three in four) or anywhere within 650 m of the centre, from
    // the match generator, at least 30 m from every bot placed so far: as a bus drop spreads them.
    glm::vec3 ground_point() {
        constexpr double TAU = 6.28318530717958647692;
        glm::vec3 p(0.0f);
        for (int tries = 0; tries < 200; ++tries) {
            if (match->rng.randf() < 0.75) {
                p = match->random_loot_spot();
            } else {
                const double a = match->rng.randf() * TAU, r = 650.0 * std::sqrt(match->rng.randf());
                p = {static_cast<float>(std::cos(a) * r), 0.0f, static_cast<float>(std::sin(a) * r)};
            }
            p.y = match->terrain->height_at(p.x, p.z);
            if (p.y <= 1.0f || match->terrain->is_water(p.x, p.z)) continue;
            // Open ground: not under a roof or inside a rock (a bot finds no door out).
            const physics::RayHit down = physics::World::of(tree).ray(
                p + glm::vec3(0, 40, 0), p - glm::vec3(0, 1, 0), physics::Query{1});
            if (down.body != match->terrain->body) continue;
            bool apart = true;
            for (const game::Bot* b : bots) apart = apart && glm::length(b->global_position() - p) > 30.0f;
            if (apart) break;
        }
        return p + glm::vec3(0.0f, 0.1f, 0.0f);
    }
};

}  // namespace zd::test
