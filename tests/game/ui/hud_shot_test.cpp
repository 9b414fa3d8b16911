// The HUD in a real window over the island, in the states a match goes through: on the ground
// with a gun, building, scoped, with a banner and a full kill feed, with the big map open, on
// the death panel, on the bus, and in the practice range, with the player's Loot Drone marking a
// chest on the maps; at 1280x720 and 1920x1080. The pictures are written under the build
// folder's test_tmp/screens.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/actions.h"
#include "engine/render/lights.h"
#include "engine/render/world_environment.h"
#include "game/actors/match_link.h"
#include "game/actors/pet.h"
#include "game/actors/player.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/ui/hud.h"
#include "game/ui/mini_map.h"
#include "game/world/builder.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "screen_shot.h"

namespace zd::game::test {
namespace {

// What the fighters and the HUD ask of the match: the island.
struct IslandLink : MatchLink {
    // Both pointers are borrowed. The scene fills them in as it builds the ground and the player.
    const Terrain* ground = nullptr;
    const Fighter* me = nullptr;
    const Terrain* terrain() const override { return ground; }
    const Fighter* local_player() const override { return me; }
    void drop_items_of(Fighter&) override {}
    // Gives the same -1 for every fighter, as no one here has a net id.
    int net_id_of(const Fighter&) const override { return -1; }
};

// Builds a whole match with a HUD over it in the window's tree and takes it all down again when it
// goes out of scope. The ScreenShot is held by reference and must outlive the scene.
class HudScene {
public:
    // `storm_seconds`: how far the storm has run (the bus flies before it starts).
    HudScene(ScreenShot& s, const std::string& mode, int storm_seconds = 95) : shot_(s) {
        Node* root = s.app().tree().root();
        root_ = root;
        auto* env = root->add<WorldEnvironment>();
        // Each node put directly under the root is noted here, because the destructor removes just
        // these; what hangs below them goes along.
        added_.push_back(env);
        env->environment.fog_enabled = true;
        env->environment.fog_density = 0.0004f;
        env->environment.ambient_energy = 0.6f;
        auto* sun = root->add<DirectionalLight3D>();
        sun->look_at({-0.45f, -1.0f, -0.35f});
        sun->energy = 1.2f;
        added_.push_back(sun);
        auto made = std::make_unique<Match>();
        // The mode is set before the match joins the tree, so it is there from the start.
        made->args = {{"mode", mode}};
        match = static_cast<Match*>(root->add_child(std::move(made)));
        added_.push_back(match);
        match->state = MatchState::play;
        terrain = match->add<Terrain>();
        // The ground has to exist before the next steps: the places are built on it, the link
        // hands it out and add_fighter() asks it for heights.
        terrain->generate_now();
        match->terrain = terrain;
        match->pois = match->add<Pois>();
        match->pois->build_now(*terrain);
        link.ground = terrain;
        // A shared pointer to a member of this scene, so the destructor has to clear it.
        Game::get().match_link = &link;
        // Practice has no storm, so none is made or set on the match.
        if (mode != "practice") {
            match->storm = match->add<Storm>();
            match->storm->setup(mode == "tech", 11);
            // The storm is run forward tick by tick: 95 s are 5700 ticks, and 0 s leaves it as set
            // up.
            for (int i = 0; i < 60 * storm_seconds; ++i) match->storm->tick(1.0 / 60.0);
        }
        // at() throws if the island has fewer than three places, instead of reading past the end.
        const glm::vec3 home = match->pois->poi_list.at(2).pos + glm::vec3(14, 0, 10);
        // The player is registered before anyone else, which puts the first rival at index 1 of
        // the match's fighters.
        player = add_fighter<Player>("Player", home);
        player->is_player = true;
        match->player = player;
        link.me = player;
        const char* rivals[] = {"Moss", "Quill", "Vex", "Juniper", "Rook", "Zo\xC3\xAB the Bold"};
        // The rivals stand in a slanting row, from 18 to one side and 26 away to 17 on the other
        // side and 41 away.
        for (int i = 0; i < 6; ++i) {
            Fighter* f =
                add_fighter<Fighter>(rivals[i], home + glm::vec3(-18.0f + 7.0f * i, 0, -26.0f - 3.0f * i));
            // Every second rival is revealed for longer than the scene can last, so the pictures
            // have both revealed and unrevealed ones.
            if (i % 2 == 0) f->revealed_until = 1e9;
            f->kills = i % 3;
        }
        // These bring the count to 23 fighters and stand at least 300 away from the player.
        for (int i = 0; i < 16; ++i)
            add_fighter<Fighter>("Bot " + std::to_string(i), home + glm::vec3(300, 0, 40 * i));
        // run_states() picks slots by these numbers: 1 for the rifle at the start, 3 for the
        // genesis, 4 for the medkit and 5 for the sniper.
        player->set_slot(0, WeaponFactory::create("pickaxe", *player));
        player->set_slot(1, WeaponFactory::create("ar", *player, 2));
        player->set_slot(2, WeaponFactory::create("shotgun", *player, 1));
        player->set_slot(3, WeaponFactory::create("genesis", *player, 4));
        player->set_slot(4, WeaponFactory::create("medkit", *player, 1));
        player->set_slot(5, WeaponFactory::create("sniper", *player, 3));
        for (const char* id : {"dash", "shield_bubble"})
            if (std::unique_ptr<Ability> a = Abilities::create(id, *player))
                player->add_ability(std::move(a));
        std::unique_ptr<Weapon> gadget = WeaponFactory::create("overwatch", *player, 4);
        player->give_weapon(gadget);
        // The player's Loot Drone, and a chest for it to mark on the maps.
        auto* loot = match->add<Loot>();
        const glm::vec3 spot = home + glm::vec3(55, 0, 35);
        match->add<Chest>()->setup(*loot, {spot.x, terrain->height_at(spot.x, spot.z), spot.z}, 0.6f);
        if (std::unique_ptr<Pet> drone = Pet::make(Db::get().get_item("pet_drone"), player)) {
            drone->set_position(home + glm::vec3(1.5f, 1.5f, 1.0f));
            // The match owns the drone; the player only gets a pointer to it.
            player->pet = match->add_child(std::move(drone));
        }
        player->select_slot(1);
        player->shield = 62;
        player->hp = 84;
        player->kills = 3;
        auto* layer = root->add<ui::CanvasLayer>(ui::layers::HUD);
        // Added last and so removed first: the HUD is gone before the match it points to.
        added_.push_back(layer);
        hud = layer->add<Hud>();
        hud->mt = match;
        auto builder = std::make_unique<Builder>();
        builder->setup(*player);
        player->builder = static_cast<Builder*>(match->add_child(std::move(builder)));
    }
    ~HudScene() {
        // The link dies with this scene, so the game must let go of it first.
        Game::get().match_link = nullptr;
        // Goes backwards, so that what was built later leaves before what it was built on.
        for (auto it = added_.rbegin(); it != added_.rend(); ++it) root_->remove_child(*it);
    }

    // Sets the fighter 0.05 above the ground at its x and z; the y passed in is ignored. Name and
    // place are set before the fighter joins the match and is registered. The match owns it, and
    // the pointer is valid as long as the scene.
    template <class F>
    F* add_fighter(const std::string& name, glm::vec3 at) {
        at.y = terrain->height_at(at.x, at.z) + 0.05f;
        auto made = std::make_unique<F>();
        made->display_name = name;
        made->set_position(at);
        F* f = static_cast<F*>(match->add_child(std::move(made)));
        match->register_fighter(*f);
        return f;
    }

    Image shot(const std::string& name) {
        // A few frames pass first, so that what the caller has just changed is in the picture.
        shot_.frames(4);
        return shot_.shot(name);
    }

    IslandLink link;
    Match* match = nullptr;
    Terrain* terrain = nullptr;
    Player* player = nullptr;
    Hud* hud = nullptr;

private:
    ScreenShot& shot_;
    Node* root_ = nullptr;
    std::vector<Node*> added_;
};

// Returns nothing, as ASSERT_TRUE needs in order to leave early. Each block holds a scene of its
// own that is gone at the closing brace, so no two matches share the tree.
void run_states(int w, int h) {
    ScreenShot s(w, h);
    ASSERT_TRUE(s.drawing()) << "needs a display";
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    {
        HudScene scene(s, "br");
        Fx& fx = Fx::get();
        EXPECT_EQ(scene.shot("hud_gun_" + size).width, w);
        // Asked after the first picture, when the HUD has had frames to fill its map.
        EXPECT_TRUE(scene.hud->minimap()->has_texture()) << "the match's island under the marks";
        EXPECT_TRUE(scene.hud->state().map.chest) << "the drone's chest on the maps";

        scene.player->build_mode = true;
        scene.player->builder->kind_index = 2;
        EXPECT_EQ(scene.shot("hud_building_" + size).width, w);
        // Switched off again, or the next pictures would still show building.
        scene.player->build_mode = false;

        scene.player->select_slot(5);
        // The action stays held while the picture's frames run. It is shared by the whole game, so
        // it is released right after.
        input::Actions::get().press("aim");
        EXPECT_EQ(scene.shot("hud_scoped_" + size).width, w);
        input::Actions::get().release("aim");

        scene.player->select_slot(3);
        const char* lines[] = {"Moss eliminated Bot 3",       "Quill eliminated Vex with a headshot",
                               "Bot 7 was lost to the storm", "Player eliminated Bot 2",
                               "Juniper eliminated Rook",     "Zo\xC3\xAB the Bold eliminated Bot 11"};
        // Six lines are as many as the feed keeps.
        for (const char* l : lines) fx.kill_feed.emit(l, Color(1, 1, 1));
        fx.show_banner("STORM SHRINKING", "Phase 2  -  move to the white circle", Color(0.85f, 0.6f, 1.0f));
        EXPECT_EQ(scene.shot("hud_banner_feed_" + size).width, w);

        scene.hud->set_map_open(true);
        EXPECT_EQ(scene.shot("hud_big_map_" + size).width, w);
        scene.hud->set_map_open(false);

        // Index 0 is the player, so this is Moss.
        Fighter* moss = scene.match->fighters[1];
        // Far more than the 84 and 62 set in the constructor. It comes last in this block because
        // the player is out of the match afterwards.
        scene.player->take_damage(1000.0, moss, scene.player->global_position());
        EXPECT_EQ(scene.shot("hud_death_panel_" + size).width, w);
        EXPECT_NE(scene.hud->death_panel(), nullptr);
    }
    {
        // Where the layout itself makes widgets meet: tech battle's rule list under a full
        // kill feed, and the touch layout's weapon panel in the feed's corner.
        HudScene scene(s, "tech");
        const char* classes[] = {"Healing", "Damage", "Mobility", "Defense",
                                 "Chaos",   "Loot",   "World",    "Vision"};
        // Twelve rules over eight classes, so the ninth starts again with Healing; the last field
        // runs through 0 to 4.
        for (int i = 0; i < 12; ++i)
            scene.hud->on_tech_added(
                {"Rule " + std::to_string(i + 1), classes[i % 8], "What it changes", i % 5});
        for (int i = 0; i < 6; ++i)
            Fx::get().kill_feed.emit("Moss eliminated Bot " + std::to_string(i), Color(1, 1, 1));
        EXPECT_EQ(scene.shot("hud_tech_feed_" + size).width, w);
        Game::get().use_touch = true;
        EXPECT_EQ(scene.shot("hud_touch_" + size).width, w);
        // The flag belongs to the game and not the scene; left on, the later scenes would be drawn
        // with the touch layout.
        Game::get().use_touch = false;
    }
    {
        // The bus flying over the island with everyone on board, a third of its line flown;
        // then the player has jumped and skydives while the bus flies on.
        HudScene scene(s, "br", 0);
        Match& m = *scene.match;
        m.state = MatchState::bus;
        m.bus_node = m.add<Node3D>("Bus");
        // Made length 1, so that bus_s is the distance flown along the line.
        m.bus_dir = glm::normalize(glm::vec3(1, 0, 0.4f));
        // The line is centred on the island's origin: it starts half its length back, and after a
        // third of it the bus is still a sixth short of the centre.
        m.bus_start = -m.bus_dir * (m.bus_len * 0.5f) + glm::vec3(0, Match::BUS_ALT, 0);
        m.bus_s = m.bus_len / 3.0f;
        m.bus_pos = m.bus_start + m.bus_dir * m.bus_s;
        for (Fighter* f : m.fighters) {
            f->on_bus = true;
            // Takes back the reveal that every second rival got in the constructor.
            f->revealed_until = 0.0;
            f->set_global_position(m.bus_pos - glm::vec3(0, Match::BUS_HANG, 0));
        }
        EXPECT_EQ(scene.shot("hud_bus_" + size).width, w);
        // The player leaves the bus before the drop starts, from the same spot below it where
        // everyone hangs.
        scene.player->on_bus = false;
        scene.player->start_drop(m.bus_pos - glm::vec3(0, Match::BUS_HANG, 0), m.bus_dir);
        m.state = MatchState::play;
        m.bus_s += 260.0f;
        // The position is worked out again from the new distance, or the bus would stay where it
        // was.
        m.bus_pos = m.bus_start + m.bus_dir * m.bus_s;
        scene.hud->set_map_open(true);
        EXPECT_EQ(scene.shot("hud_skydive_big_map_" + size).width, w);
        scene.hud->set_map_open(false);
        EXPECT_EQ(scene.shot("hud_skydive_" + size).width, w);
    }
    {
        HudScene scene(s, "practice");
        // The medkit's slot, so the last picture has an item in hand and not a gun.
        scene.player->select_slot(4);
        EXPECT_EQ(scene.shot("hud_practice_" + size).width, w);
    }
}

// Each size has a test and a window of its own. At this height the HUD's scale is 1, at 1080 it is
// 1.5.
TEST(HudShots, At1280x720) {
    run_states(1280, 720);
}

TEST(HudShots, At1920x1080) {
    run_states(1920, 1080);
}

}  // namespace
}  // namespace zd::game::test
