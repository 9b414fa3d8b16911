// Screenshots of the special weapons: the evolving rifle at each of its six levels, and the back
// sniper folded on one wearer beside another whose arm is raised and aiming its laser.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../actors/shot_stage.h"
#include "engine/physics/body.h"
#include "game/actors/fighter.h"
#include "game/combat/back_sniper.h"
#include "game/combat/evolution_weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/game.h"

namespace zd::game::test {
namespace {

constexpr float PI = 3.14159265f;

// Adds solid ground and a fighter helper to the screenshot stage. The ground box is 2 m thick and
// centred at y = -1, which puts its top at y = 0, where the fighters stand.
class SpecialShots : public ShotStage {
protected:
    void SetUp() override {
        ShotStage::SetUp();
        auto* ground = stage_->add<physics::StaticBody>("Ground");
        ground->add_shape(physics::ShapeDesc::box({80, 2, 80}, Transform3(glm::mat3(1.0f), {0, -1, 0})));
    }
    void TearDown() override {
        // The list holds plain pointers to fighters that the stage owns, so it is emptied before
        // the stage is torn down.
        Game::get().demo_fighters.clear();
        ShotStage::TearDown();
    }
    // The stage takes ownership, and the reference lasts as long as the fighter stays in it.
    Fighter& fighter(const glm::vec3& at) {
        auto f = std::make_unique<Fighter>();
        f->set_position(at);
        return *static_cast<Fighter*>(stage_->add_child(std::move(f)));
    }
};

TEST_F(SpecialShots, TheEvolvingRifleAtEveryLevel) {
    floor_->set_visible(false);
    camera({0, 0, 6.2f}, {0, 0, 0}, 40.0f);
    // The empty scene is rendered first with the same camera and size, so a pixel that differs
    // later belongs to a rifle.
    const Image bg = renderer_->render_to_image(stage_, cam_, 1280, 720);
    // The rifles need a holder, but its body must not be in the picture: 50 m down is far outside
    // the view.
    Fighter& holder = fighter({0, -50, 0});
    // Keeps the weapons alive until the screenshot is taken; the loop's own pointer ends with each
    // pass.
    std::vector<std::unique_ptr<Weapon>> rifles;
    std::vector<glm::vec3> centres;
    // The levels fill a grid of three columns and two rows: level 4 gives 4 % 3 - 1 = 0, the
    // middle column, and the lower row at y = -1.1.
    for (int level = 0; level <= EvolutionWeapon::MAX_LEVEL; ++level) {
        std::unique_ptr<Weapon> w = WeaponFactory::create("genesis", holder);
        auto* evo = dynamic_cast<EvolutionWeapon*>(w.get());
        ASSERT_TRUE(evo);
        // The level is set through the network state, so no damage has to be dealt to evolve the
        // rifle.
        evo->net_set({{"x", {{"lv", level}}}});
        // Side on, muzzle to the right, the rifle's middle (0.3 m down the barrel) on its cell.
        const glm::vec3 at((level % 3 - 1) * 2.7f, level < 3 ? 1.0f : -1.1f, 0);
        const glm::mat3 basis = basis_from_euler({0.2f, -PI / 2 + 0.35f, 0}) * glm::mat3(1.5f);
        auto* rack = stage_->add<Node3D>("Rack");
        // Subtracting the rotated and scaled offset puts that point of the model, not its origin,
        // on the cell's centre. With the scale of 1.5, the 0.3 m becomes 0.45 m.
        rack->set_transform(Transform3(basis, at - basis * glm::vec3(0, 0.03f, -0.3f)));
        evo->mount(rack);
        evo->set_model_visible(true);
        centres.push_back(at);
        rifles.push_back(std::move(w));
    }
    const Image img = shot("evolution_levels", 1280, 720, 3);
    std::vector<int> shown;
    for (const glm::vec3& c : centres) shown.push_back(changed(img, bg, c, 140));
    for (int level = 0; level <= EvolutionWeapon::MAX_LEVEL; ++level)
        EXPECT_GT(shown[static_cast<std::size_t>(level)], 2000) << "level " << level;
    EXPECT_GT(shown[5], shown[0]) << "the top level has grown parts";
}

TEST_F(SpecialShots, TheBackSniperFoldedAndDeployed) {
    camera({1.6f, 2.4f, 3.6f}, {-0.6f, 1.5f, -0.6f}, 45.0f);
    Fighter& idle = fighter({-1.6f, 0, 0});
    Fighter& wearer = fighter({0, 0, 0});
    Fighter& enemy = fighter({1.5f, 0, -14});
    Game::get().demo_fighters = {&idle, &wearer, &enemy};
    BackSniper* deployed = nullptr;
    for (Fighter* f : {&idle, &wearer}) {
        std::unique_ptr<Weapon> w = WeaponFactory::create("overwatch", *f);
        // The typed pointer is taken before the weapon is handed to its fighter.
        if (f == &wearer) deployed = dynamic_cast<BackSniper*>(w.get());
        f->give_weapon(w);
    }
    ASSERT_TRUE(deployed);
    for (int i = 0; i < 5; ++i) app_->tree().step();
    // Damage from an enemy is what wakes the sniper, and it enters DEPLOY within this call, before
    // any step. The idle fighter is not hurt, so its arm stays folded.
    wearer.take_damage(10, &enemy, wearer.global_position() + glm::vec3(0, 1, 0));
    ASSERT_EQ(deployed->s, BackSniper::S::DEPLOY);
    // The arm needs time to unfold; after these 53 steps, about 0.9 s, it must have reached AIM,
    // the state in which the laser shows.
    for (int i = 0; i < 33 + 20; ++i) app_->tree().step();
    ASSERT_EQ(deployed->s, BackSniper::S::AIM);
    const Image img = shot("back_sniper", 1280, 720, 1);
    int laser = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            // Counts strongly red pixels: high red with both green and blue low, which leaves out
            // white and grey highlights.
            laser += p[0] > 200 && p[1] < 120 && p[2] < 120;
        }
    EXPECT_GT(laser, 30) << "the red aiming laser shows";
    // The raised arm stands above the wearer's shoulder; the folded one's rifle rises behind the back.
    const glm::vec3 arm = deployed->arm()->global_position();
    EXPECT_GT(arm.y, 1.4f);
}

}  // namespace
}  // namespace zd::game::test
