// Screenshots of the island's content under a display: two places from eye height (houses,
// props, chests, floor loot, a launch pad), a built wall and ramp, and the storm wall from
// inside and outside. The pictures are written under the build folder's test_tmp/content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/core/db.h"
#include "game/world/build_grid.h"
#include "game/world/built_piece.h"
#include "game/world/chest.h"
#include "game/world/destructible.h"
#include "game/world/loot.h"
#include "game/world/pois.h"
#include "game/world/props.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "game/world/world_objects.h"
#include "world_shots.h"

namespace zd::game {
namespace {

constexpr int W = 960, H = 540;

// Pixels matching a test, over a region.
template <class F>
int count(const Image& img, int y0, int y1, F&& test) {
    // Rows run from y0 up to but not including y1, over the full width. The test's true or false
    // is added as 1 or 0.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto* p = img.pixel(x, y);
            n += test(p[0], p[1], p[2]);
        }
    return n;
}

// The storm's tint: blue well over green, red at least level with green (the clear sky has
// more green than red).
bool violet(int r, int g, int b) {
    // For example (100, 90, 140) passes, as 140 > 130 and 100 >= 85, while a sky blue such as
    // (120, 170, 230) fails on red, since 120 < 165.
    return b > g + 40 && r >= g - 5;
}

// Builds one island for the whole suite and shares it through static members, so the tests pay for
// the terrain and its contents once. Whatever a test adds or changes, such as built pieces or the
// storm's state, is still there for the tests that run after it.
class ContentShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AppConfig c;
        c.width = W;
        c.height = H;
        c.title = "content";
        app_ = new App(c);
        Node* root = app_->tree().root();
        db_ = root->add<Db>();
        renderer_ = root->add<Renderer>();
        auto* env = root->add<WorldEnvironment>();
        env->environment.fog_enabled = true;
        env->environment.fog_density = 0.00025f;
        env->environment.fog_color = {0.72f, 0.82f, 0.92f, 1};
        env->environment.ambient_energy = 0.6f;
        auto* sun = root->add<DirectionalLight3D>();
        sun->look_at({-0.45f, -1.0f, -0.35f});
        sun->shadow_enabled = true;
        sun->energy = 1.2f;
        terrain_ = root->add<Terrain>();
        // The terrain has to be generated before the props and places that are laid out on it, and
        // the places before the loops below, which read their spawn lists.
        terrain_->generate_now();
        root->add<Props>()->populate_now(*terrain_);
        // Numbering restarts here, so props made from this point count from zero whatever ran
        // earlier in the process.
        Destructible::reset_ids();
        pois_ = root->add<Pois>();
        pois_->build_now(*terrain_);
        auto* loot = root->add<Loot>();
        // Fixed seeds here and for the yaw below make the random draws repeat, so pictures from
        // two runs can be compared.
        loot->rng.seed(42 + 17);
        loot->terrain = terrain_;
        Pcg32 yaw(42);
        for (const glm::vec3& p : pois_->spawns.chest)
            root->add<Chest>()->setup(*loot, p, static_cast<float>(yaw.randf() * 6.283));
        for (const PadSpawn& p : pois_->spawns.pad) root->add<WorldObjects::LaunchPad>()->setup(p.pos, p.vel, p.color);
        for (const glm::vec3& p : pois_->spawns.loot) loot->spawn(loot->rolls().floor_data(0.0), p);
        storm_ = root->add<Storm>();
        storm_->setup(false, 7);
    }
    static void TearDownTestSuite() {
        // The other static pointers refer to nodes in this app's tree and must not be used after
        // this.
        delete app_;
        app_ = nullptr;
    }

    Image shoot(const std::string& name, const glm::vec3& eye, const glm::vec3& target, float fov = 70.0f) {
        app_->tree().step();  // per-frame looks (the storm wall) follow the state
        return testing::shoot(*renderer_, app_->tree().root(), testing::shot_path("content", name), eye, target,
                              fov, W, H);
    }
    // The offset is added to the place's own position, so a y of 1.7 means eye height above that
    // position, not above the ground at the offset point. The index is used as it comes and must
    // be within the list.
    glm::vec3 place(int i, const glm::vec3& off) const { return pois_->poi_list[i].pos + off; }

    static App* app_;
    static Db* db_;
    static Renderer* renderer_;
    static Terrain* terrain_;
    static Pois* pois_;
    static Storm* storm_;
};

App* ContentShots::app_ = nullptr;
Db* ContentShots::db_ = nullptr;
Renderer* ContentShots::renderer_ = nullptr;
Terrain* ContentShots::terrain_ = nullptr;
Pois* ContentShots::pois_ = nullptr;
Storm* ContentShots::storm_ = nullptr;

TEST_F(ContentShots, WillowBendFromEyeHeight) {
    // With no display the test stops here and counts as failed, not skipped.
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const Image img = shoot("willow", place(0, {8, 1.7f, 12}), place(0, {-14, 1.5f, -20}));
    // Walls, roofs and the fountain fill the middle; the sky the top.
    const int built = count(img, H / 3, 2 * H / 3, [](int r, int g, int b) { return r > 150 && g > 130 && b > 110; });
    // That is 12960 pixels, or 7.5 percent of the 172800 in the middle third that was searched.
    EXPECT_GT(built, W * H / 40);
}

TEST_F(ContentShots, FrostpeakLodgeWithItsLaunchPad) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const Image img = shoot("lodge", place(2, {30, 1.7f, -30}), place(2, {0, 2.0f, 0}));
    // Bright green and blue with little red picks out the pad's glow. The eye is about 42 m from
    // the place's position, so a couple of hundred pixels are enough.
    const int pad = count(img, H / 2, H, [](int r, int g, int b) { return g > 180 && b > 160 && r < 140; });
    EXPECT_GT(pad, 200);
}

TEST_F(ContentShots, ABuiltWallAndRamp) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const glm::vec3 feet = place(0, {0, 0, 60});
    Node* root = app_->tree().root();
    const auto wall = BuildGrid::place(PieceKind::wall, feet, 0.0f, 0.0f);
    BuiltPiece::make(root, PieceKind::wall, wall.xf, wall.key);
    // Moving the feet 4 m along x puts the ramp beside the wall instead of through it.
    const auto ramp = BuildGrid::place(PieceKind::ramp, feet + glm::vec3(4, 0, 0), 0.0f, 0.0f);
    BuiltPiece::make(root, PieceKind::ramp, ramp.xf, ramp.key);
    const Image img = shoot("built", feet + glm::vec3(5, 2.2f, 6), feet + glm::vec3(2, 1.2f, -3));
    // The wood colour #c69a5c, which is (198, 154, 92), passes with room for shading: 198 > 179
    // and 154 > 107.
    const int wood = count(img, H / 4, 3 * H / 4, [](int r, int g, int b) { return r > g + 25 && g > b + 15 && r > 110; });
    EXPECT_GT(wood, W * H / 25);
}

TEST_F(ContentShots, TheStormWallFromInsideAndOutside) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    // The state is written directly through a reference, so the circle is known exactly; shoot
    // then steps the tree, which brings the wall's look in line before the picture is taken.
    StormState& s = storm_->state;
    s.stage = StormStage::hold;
    s.radius = 250.0;
    s.center = {-30.0, 70.0};
    s.to_radius = 120.0;
    s.to_center = {-10.0, 60.0};
    const glm::vec3 c(-30, 0, 70);
    const auto ground = [](const glm::vec3& p, float up) {
        return glm::vec3(p.x, terrain_->height_at(p.x, p.z) + up, p.z);
    };
    // From 150 m off the centre of a 250 m circle, the eye looks outwards at the edge 100 m ahead.
    // The second picture stands at 420 m, 170 m outside, and looks back in. In both, violet must
    // cover over a sixth of the frame, 86400 pixels.
    const Image in = shoot("storm_inside", ground(c + glm::vec3(0, 0, 150), 30.0f), c + glm::vec3(0, 40, 300));
    EXPECT_GT(count(in, 0, H, violet), W * H / 6);
    const Image out = shoot("storm_outside", ground(c + glm::vec3(0, 0, 420), 40.0f), c + glm::vec3(0, 30, 0));
    EXPECT_GT(count(out, 0, H, violet), W * H / 6);
    // The storm is shared by the suite, so its stage goes back to calm; the radius and centres
    // keep the values set here.
    s.stage = StormStage::calm;
}

}  // namespace
}  // namespace zd::game
