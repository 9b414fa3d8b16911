#pragma once
// Fighters on a headless stage: a flat floor (top at y 0, 400 m square), the live rules of a
// bare shell, and the stage itself as the match the fighters ask. A stage may carry a terrain
// for water and ground-height queries; its grids are filled by hand, without a build.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/body.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/actors/match_link.h"
#include "game/actors/movement_override.h"
#include "game/combat/ability.h"
#include "game/combat/weapon.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/terrain.h"

namespace zd::game::test {

// A weapon that writes what happens to it into a shared log.
struct LogWeapon : Weapon {
    LogWeapon(std::string id, std::vector<std::string>* log) : Weapon(id), log(log) {
        item_id = std::move(id);
    }
    void on_select() override {
        Weapon::on_select();
        note("select");
    }
    void on_deselect() override {
        Weapon::on_deselect();
        note("deselect");
    }
    bool can_switch_away() const override { return !locked; }
    void tick(double, const WeaponInput& in) override {
        ++ticks;
        last = in;
    }
    void background_tick(double) override { ++background_ticks; }
    void reload_pressed() override { note("reload"); }
    void on_owner_damaged(double, Node*) override { note("damaged"); }
    void on_owner_died() override { note("owner_died"); }
    void on_damage_dealt(double a, Fighter&, bool k, bool) override {
        note(k ? "dealt_kill" : "dealt");
        (void)a;
    }
    void note(const std::string& what) {
        if (log) log->push_back(item_id + ":" + what);
    }

    std::vector<std::string>* log;
    bool locked = false;
    int ticks = 0, background_ticks = 0;
    WeaponInput last;
};

// An ability that counts its steps, uses and owner deaths. Set it up for its fighter before
// adding it.
struct LogAbility : Ability {
    void step(double) override { ++ticks; }
    bool use() override { return ++uses > 0; }
    void on_owner_died() override {
        Ability::on_owner_died();
        ++deaths;
    }
    int ticks = 0, uses = 0, deaths = 0;
};

struct Stage : MatchLink {
    Game game;  // the live rules; outside the tree
    SceneTree tree;
    AudioServer* audio = &AudioServer::start(AudioServer::Output::Null);
    Fx* fx = tree.root()->add<Fx>();
    Sfx* sfx = tree.root()->add<Sfx>();
    physics::StaticBody* floor = nullptr;
    std::unique_ptr<Terrain> ground;  // not in the tree: only its grids answer
    std::vector<std::string> log;
    Fighter* player = nullptr;

    Stage() {
        game.match_link = this;
        floor = tree.root()->add<physics::StaticBody>("Floor");
        floor->add_shape(physics::ShapeDesc::box({400, 2, 400}, Transform3(glm::mat3(1.0f), {0, -1, 0})));
    }
    ~Stage() { game.match_link = nullptr; }

    template <class F = Fighter>
    F& add(const glm::vec3& at = {0, 0, 0}) {
        auto* f = tree.root()->add<F>();
        f->set_global_position(at);
        return *f;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }
    // Steps until `done` holds (at most `limit` steps); gives the steps taken, or -1.
    int steps_until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            tree.step();
            if (done()) return i;
        }
        return -1;
    }
    void set_rule(RuleKey k, double v) { game.rules.set(k, v); }

    // A terrain whose ground is `height` and water level `water` everywhere (NO_WATER: dry).
    Terrain& make_ground(float height, float water = Terrain::NO_WATER) {
        ground = std::make_unique<Terrain>();
        ground->heights.assign(static_cast<std::size_t>(ground->V) * ground->V, height);
        ground->water_levels.assign(static_cast<std::size_t>(ground->V) * ground->V, water);
        return *ground;
    }
    // Sets the ground height of the grid points around (x, z) within `radius` metres.
    void raise(float x, float z, float radius, float height) {
        const int v = ground->V;
        for (int zi = 0; zi < v; ++zi)
            for (int xi = 0; xi < v; ++xi) {
                const float gx = xi * ground->CELL - WorldData::HALF,
                            gz = zi * ground->CELL - WorldData::HALF;
                if ((gx - x) * (gx - x) + (gz - z) * (gz - z) <= radius * radius)
                    ground->heights[static_cast<std::size_t>(zi) * v + xi] = height;
            }
    }

    // Forgets the sounds played so far.
    void listen() { heard_from = audio->play_count(); }
    // Whether `sound` played since the last listen().
    bool heard(const std::string& sound) const {
        const SampleBuffer* want = sfx->get_sound(sound).get();
        const auto plays = audio->recent_plays();
        const auto fresh = std::min<std::uint64_t>(audio->play_count() - heard_from, plays.size());
        for (auto i = plays.size() - fresh; i < plays.size(); ++i)
            if (plays[i].buffer == want) return true;
        return false;
    }
    std::uint64_t heard_from = 0;

    const Terrain* terrain() const override { return ground.get(); }
    const Fighter* local_player() const override { return player; }
    void drop_items_of(Fighter& f) override {
        int carried = 0;
        for (const Weapon* w : f.slots) carried += w != nullptr;
        log.push_back("drop_items:" + std::to_string(carried));
    }
    int net_id_of(const Fighter&) const override { return 7; }
};

}  // namespace zd::game::test
