// The match's world build, one step at a time behind the loading screen: each step either
// waits for a builder (terrain, props, places) that advances in its own frame, or waits one
// frame so the loading screen draws, then does its work. The order of the draws from the match
// and loot generators is fixed, so peers with one seed build alike.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/os/env.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world_environment.h"
#include "engine/ui/control.h"
#include "game/actors/player.h"
#include "game/combat/weapon_models.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/ui/hud.h"
#include "game/world/builder.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/match_loading.h"
#include "game/world/match_pause.h"
#include "game/world/pois.h"
#include "game/world/props.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "game/world/world_placement.h"

namespace zd::game {
namespace {

constexpr float DEG = 0.01745329252f;
constexpr double TAU = 6.28318530717958647692;
constexpr double READY_PAUSE = 0.25;  // s the full bar stays before the match shows
constexpr float BUS_OFFSET = 150.0f;  // m the line may pass beside the centre
constexpr int HUD_LAYER = 10;

// The bus: an orange body with a cabin hanging under it on four ropes, nose toward -z.
void build_bus_model(Node3D& bus) {
    auto* body = bus.add<MeshInstance3D>(Mesh::capsule(4.0f, 18.0f),
                                         WeaponModels::mat(Color::from_hex("#ff8a3d"), 0.1f, 0.5f));
    body->set_basis(glm::mat3(glm::vec3(1.3f, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0)));
    auto* cabin = bus.add<MeshInstance3D>(Mesh::box({4.0f, 2.5f, 8.0f}),
                                          WeaponModels::mat(Color::from_hex("#3a4a6a"), 0.3f, 0.5f));
    cabin->set_position({0.0f, -4.4f, 0.0f});
    const auto rope_mat = WeaponModels::mat(Color::from_hex("#d8d0c0"), 0.0f, 0.8f);
    for (float x : {-1.6f, 1.6f})
        for (float z : {-2.5f, 2.5f})
            bus.add<MeshInstance3D>(Mesh::cylinder(0.05f, 0.05f, 2.6f), rope_mat)
                ->set_position({x, -2.6f, z});
    for (std::size_t i = 0; i < bus.child_count(); ++i)
        if (auto* n = dynamic_cast<Node3D*>(bus.child(i))) n->set_interpolated(false);
}

}  // namespace

void Match::start_build() {
    // Game time stands still while the world builds: nothing simulates yet, and however long
    // the terrain's workers take, play starts on the same fixed step.
    if (tree()) tree()->set_time_scale(0.0);
    load_status_ = "Preparing...";
    loading_ = add<MatchLoading>(mode);
    build_ = Build::sky;
    set_progress(0.02, "Setting up the sky...");
    build_waits_frame_ = true;
}

void Match::set_progress(double fraction, const std::string& text) {
    // A builder's first report may lie below the bar already shown; the bar never goes back.
    load_fraction_ = std::max(load_fraction_, fraction);
    fraction = load_fraction_;
    load_status_ = text;
    if (loading_) loading_->show(fraction, text);
    if (os::env("ZD_DEBUG"))
        logf("[load {}%] {}  (t={}ms)", static_cast<int>(fraction * 100.0), text,
             tree() ? tree()->ticks_msec() : 0);
}

// One call a frame while loading: waits where a step waits, else runs the next step.
void Match::advance_build() {
    if (build_waits_frame_) {
        build_waits_frame_ = false;
        return;
    }
    switch (build_) {
        case Build::sky:
            make_environment();
            terrain = add<Terrain>();
            terrain->progress.connect(
                this, [this](float f, const std::string& text) { set_progress(f * 0.55, text); });
            terrain->generate();
            build_ = Build::terrain;
            break;
        case Build::terrain:
            if (!terrain->is_built()) return;
            set_progress(0.56, "Planting trees and rocks...");
            props = add<Props>();
            props->populate(*terrain);
            build_ = Build::props;
            break;
        case Build::props:
            if (!props->is_populated()) return;
            set_progress(0.72, "Building points of interest...");
            pois = add<Pois>();
            pois->build(*terrain);
            build_ = Build::pois;
            break;
        case Build::pois:
            if (!pois->is_built()) return;
            set_progress(0.84, "Placing loot and objects...");
            build_ = Build::objects;
            build_waits_frame_ = true;
            break;
        case Build::objects:
            place_world();
            set_progress(0.92, "Gathering fighters...");
            build_ = Build::fighters;
            build_waits_frame_ = true;
            break;
        case Build::fighters:
            fighters_root = add<Node3D>("Fighters");
            storm = add<Storm>();
            storm->setup(mode == "tech", seed);
            storm->phase_started.connect(this, [this](int i) { on_phase_started(i); });
            storm->calm_over.connect(this, [this] { on_calm_over(); });
            spawn_bus();
            spawn_fighters();
            if (mode == "practice") start_practice();
            make_interface();
            set_progress(1.0, "Ready!");
            build_ = Build::finish;
            // Owned by the match: a match left meanwhile never finishes its build. On the real
            // clock, since game time stands still until then.
            tree()->after(
                this, READY_PAUSE, [this] { finish_build(); }, Clock::Real);
            break;
        case Build::finish:
        case Build::done:
            break;
    }
}

void light_the_island(DirectionalLight3D& sun, Environment& e, const QualityPreset& q) {
    sun.set_rotation({-52.0f * DEG, 38.0f * DEG, 0.0f});
    sun.energy = 1.25f;
    sun.shadow_enabled = q.shadows;
    e.sky_top = Color(0.28f, 0.5f, 0.86f, 1);
    e.sky_horizon = Color(0.72f, 0.84f, 0.95f, 1);
    e.ground_bottom = Color(0.3f, 0.4f, 0.5f, 1);
    e.ground_horizon = e.sky_horizon;
    e.ambient_color = e.sky_horizon;
    e.ambient_energy = 0.7f;
    e.tonemap = ToneMap::Filmic;
    e.tonemap_white = 6.0f;
    e.fog_enabled = true;
    // The fog meets the sky at the horizon in one colour, so no line shows where they join.
    e.fog_color = e.sky_horizon;
    e.fog_density = 0.00045f;
    e.glow_enabled = q.glow;
    e.glow_intensity = 0.7f;
    e.glow_bloom = 0.05f;
}

void Match::make_environment() {
    sun = add<DirectionalLight3D>();
    env = add<WorldEnvironment>();
    light_the_island(*sun, env->environment, Game::ptr() ? Game::get().quality : *quality_preset("medium"));
}

// The usable objects at the places' spawn points, then the floor loot.
void Match::place_world() {
    loot = add<Loot>();
    loot->terrain = terrain;
    loot->rng.seed(seed + 17);
    objects = add<Node3D>("Objects");
    interactables = WorldPlacement::place_objects(objects, *loot, *pois, rng);
    WorldPlacement::scatter_floor_loot(*loot, *pois, *terrain, rng);
}

void Match::spawn_bus() {
    const double a = rng.randf() * TAU;
    bus_dir = glm::vec3(static_cast<float>(std::cos(a)), 0.0f, static_cast<float>(std::sin(a)));
    const glm::vec3 offset =
        glm::vec3(-bus_dir.z, 0.0f, bus_dir.x) * static_cast<float>(rng.range(-BUS_OFFSET, BUS_OFFSET));
    bus_start = -bus_dir * (bus_len * 0.5f) + offset;
    bus_start.y = BUS_ALT;
    bus_pos = bus_start;
    bus_s = 0.0f;
    bus_node = add<Node3D>("Bus");
    bus_node->set_interpolated(false);
    bus_node->set_rotation({0.0f, std::atan2(-bus_dir.x, -bus_dir.z), 0.0f});
    bus_node->set_position(bus_pos);
    build_bus_model(*bus_node);
}

// The HUD's layer (the HUD fills it) and, in a match someone plays, the pause menu's owner.
void Match::make_interface() {
    if (config.net == "dedicated") return;
    hud_layer = add<ui::CanvasLayer>(HUD_LAYER);
    hud_layer->set_name("HudLayer");
    auto made = std::make_unique<Hud>();
    made->mt = this;
    made->leave_match = [this] { finish_and_leave(); };
    hud = static_cast<Hud*>(hud_layer->add_child(std::move(made)));
    builder = add<Builder>();
    builder->setup(*player);
    player->builder = builder;
    pause_ = add<MatchPause>(*this);
}

void Match::finish_build() {
    if (Fx* fx = Fx::ptr())
        fx->reset_time();
    else if (tree())
        tree()->set_time_scale(1.0);
    if (loading_) {
        loading_->queue_free();
        loading_ = nullptr;
    }
    build_ = Build::done;
    open_first_state();
}

void Match::open_first_state() {
    Fx* fx = Fx::ptr();
    if (mode == "practice") {
        state = MatchState::play;
        if (fx)
            fx->show_banner("PRACTICE RANGE", "No storm. Shoot the dummies, open chests, try every power.",
                            Color(0.5f, 1.0f, 0.6f, 1));
    } else if (config.net == "host" || config.net == "dedicated") {
        state = MatchState::waiting;
        if (fx && hud_layer)
            fx->show_banner("WAITING FOR PLAYERS", "The bus leaves when everyone has loaded",
                            Color(1, 1, 1, 1));
    } else if (config.net == "client") {
        state = MatchState::bus;
    } else {
        state = MatchState::bus;
        const std::string jump = Game::ptr() ? Game::get().hint("jump") : std::string("Space");
        if (fx)
            fx->show_banner("BATTLE BUS",
                            fmt::format("Press {} to jump - steer your drop toward a landing spot", jump),
                            Color(1, 1, 1, 1));
        if (Sfx* sfx = Sfx::ptr()) sfx->play("countdown");
    }
    if (App* app = App::current(); app && app->window()) app->window()->set_mouse_captured(true);
}

}  // namespace zd::game
