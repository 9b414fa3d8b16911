// The HUD's CPU time per frame with a full match's state: 24 fighters (the player armed in
// every slot, revealed rivals), the storm shrinking, six kill-feed lines, a banner, ten tech
// rules, the scoreboard and the big map open over the island's image. The weapons' portraits
// need a renderer and are left blank here; each is one more draw call in the game. One frame
// is the HUD's update (reading the match) and painting its layer into the vertex stream (the
// interface's layout pass over the whole tree is not the HUD's and is left out); counters give
// the draw calls and vertices.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/ui/gui.h"
#include "game/actors/fighter.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/ui/hud.h"
#include "game/world/match.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

void BM_HudFrameFullMatch(benchmark::State& state) {
    Game game;
    SceneTree tree;
    auto* gui = tree.root()->add<ui::Gui>();
    gui->set_viewport_size({1920, 1080});
    tree.root()->add<Db>();
    Fx* fx = tree.root()->add<Fx>();
    auto* match = tree.root()->add<Match>();
    match->mode = "tech";
    match->state = MatchState::play;
    match->terrain = match->add<Terrain>();
    match->terrain->generate_now();
    match->storm = match->add<Storm>();
    match->storm->setup(true, 5);
    for (int i = 0; i < 60 * 100; ++i) match->storm->tick(1.0 / 60.0);
    Fighter* player = nullptr;
    for (int i = 0; i < 24; ++i) {
        auto* f = match->add<Fighter>();
        f->display_name = "Fighter " + std::to_string(i);
        f->set_position({15.0f * static_cast<float>(i % 6), 0, 12.0f * static_cast<float>(i / 6)});
        f->revealed_until = i % 3 == 0 ? 1e9 : 0.0;
        match->register_fighter(*f);
        if (i == 0) player = f;
    }
    player->is_player = true;
    player->set_slot(0, WeaponFactory::create("pickaxe", *player));
    player->set_slot(1, WeaponFactory::create("ar", *player, 2));
    player->set_slot(2, WeaponFactory::create("genesis", *player, 4));
    player->set_slot(3, WeaponFactory::create("hunter", *player, 3));
    player->set_slot(4, WeaponFactory::create("medkit", *player, 1));
    player->set_slot(5, WeaponFactory::create("sniper", *player, 3));
    player->set_slot(6, WeaponFactory::create("core_flight", *player, 4));
    std::unique_ptr<Weapon> gadget = WeaponFactory::create("overwatch", *player, 4);
    player->give_weapon(gadget);
    player->select_slot(2);
    auto* layer = tree.root()->add<ui::CanvasLayer>(ui::layers::HUD);
    auto* hud = layer->add<Hud>();
    hud->mt = match;
    for (int i = 0; i < 10; ++i)
        hud->on_tech_added({"Rule " + std::to_string(i), "Chaos", "Something changes", i % 5});
    for (int i = 0; i < 6; ++i)
        fx->kill_feed.emit("Fighter 3 eliminated Fighter " + std::to_string(10 + i), Color());
    hud->set_map_open(true);
    input::Actions::get().press("scoreboard");
    ui::Canvas canvas;
    std::size_t batches = 0, vertices = 0;
    hud->update(1.0 / 60.0, 1920, 1080);
    gui->update_layout();  // the maps' places, which stay put from frame to frame
    for (auto _ : state) {
        fx->show_banner("NEW TECH", "More", Color(1, 0.3f, 0.6f));
        hud->update(1.0 / 60.0, 1920, 1080);
        canvas.clear();
        ui::paint_layer(layer, canvas);
        batches = canvas.batches().size();
        vertices = canvas.vertices().size();
        benchmark::DoNotOptimize(canvas.vertices().data());
    }
    state.counters["draw_calls"] = static_cast<double>(batches);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_HudFrameFullMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
