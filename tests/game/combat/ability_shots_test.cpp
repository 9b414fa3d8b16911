// Each ability's effect as a player sees it, drawn through the GL renderer and read back: the
// dash's ring and streaks, the blink's bursts at both ends, the grapple's line to its hook, the
// bubble's dome, the heal pulse's sparkles, the scan's rings, the decoy's glowing double and
// the magnet's ring. Every picture is written under the build folder; the checks ask that the
// effect changed the picture where it should be, in its own colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

#include "engine/app/app.h"
#include "engine/audio/audio_server.h"
#include "engine/physics/body.h"
#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/actors/fighter.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

// Both the window and the pictures use this size, and the thresholds in the tests are pixel counts
// taken at it. At 960 by 640 the same effect would cover about four times as many pixels, while a
// radius of 90 would reach half as far across the scene.
constexpr int W = 480, H = 320;

std::string shot_path(const std::string& name) {
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string dir = std::string(tmp ? tmp : "/tmp") + "/abilities";
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

struct View {
    glm::vec3 eye, target;
    float fov = 50.0f;
};

class AbilityShots : public ::testing::Test {
protected:
    // One App and one Renderer serve the whole suite. Renderer, Db and Sfx hang on the root rather
    // than on the stage, so they stay when TearDown removes the stage between pictures.
    static void SetUpTestSuite() {
        AudioServer::start(AudioServer::Output::Null);
        AppConfig c;
        c.width = W;
        c.height = H;
        c.title = "ability shots";
        app_ = new App(c);
        Node* root = app_->tree().root();
        renderer_ = root->add<Renderer>();
        root->add<Db>();
        root->add<Sfx>();
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    // A fatal failure here makes gtest skip the test body, so no picture is attempted without a
    // display. Light, ground and glow are set up before the first picture and so appear in both;
    // only what changes later counts as the effect.
    void SetUp() override {
        ASSERT_FALSE(app_->headless()) << "these tests need a display";
        ASSERT_TRUE(renderer_->drawing());
        stage_ = app_->tree().root()->add<Node3D>("stage");
        stage_->add<Fx>();  // fresh pools: no effect of the last picture lingers
        auto* env = stage_->add<WorldEnvironment>();
        env->environment.glow_enabled = true;
        env->environment.ambient_energy = 0.7f;
        auto* sun = stage_->add<DirectionalLight3D>();
        sun->look_at({-0.4f, -1.0f, -0.7f});
        sun->energy = 1.1f;
        auto look = StandardMaterial::make();
        look->albedo = Color(0.30f, 0.33f, 0.30f, 1);
        look->roughness = 0.95f;
        // The drawn slab is 0.1 high and centred at -0.05, the solid one 2 high and centred at -1.
        // Both tops lie at y = 0, so fighters stand on the ground that is seen.
        stage_->add<MeshInstance3D>(Mesh::box({120, 0.1f, 120}), look)->set_position({0, -0.05f, 0});
        auto* floor = stage_->add<physics::StaticBody>("Floor");
        floor->add_shape(physics::ShapeDesc::box({120, 2, 120}, Transform3(glm::mat3(1.0f), {0, -1, 0})));
    }
    void TearDown() override { app_->tree().root()->remove_child(stage_); }

    // Yaw 0 faces -z and -PI / 2 faces +x. Body and aim get the same yaw, so the ability goes
    // where the fighter looks. The game's list holds a plain pointer; the stage owns the fighter.
    Fighter& fighter(const glm::vec3& at, float yaw) {
        auto made = std::make_unique<Fighter>();
        made->set_position(at);
        made->face_yaw = made->intents.aim_yaw = yaw;
        Fighter& f = *static_cast<Fighter*>(stage_->add_child(std::move(made)));
        game_.demo_fighters.push_back(&f);
        return f;
    }
    // The pointer is taken before the move, which hands over ownership but leaves the ability at
    // its address. The reference holds as long as the fighter keeps the ability.
    Ability& give(Fighter& f, const std::string& id) {
        std::unique_ptr<Ability> a = Abilities::create(id, f);
        Ability* made = a.get();
        f.add_ability(std::move(a));
        return *made;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) app_->tree().step();
    }
    // The camera is made on the first call and kept for the second picture. glowing() projects
    // through the pose set here, so it needs a render first.
    Image render(const View& v) {
        if (!cam_) cam_ = stage_->add<Camera3D>();
        cam_->set_position(v.eye);
        cam_->look_at(v.target);
        cam_->fov = v.fov;
        cam_->make_current();
        return renderer_->render_to_image(app_->tree().root(), cam_, W, H);
    }
    // Pixels within r of where p shows that are clearly brighter than before and lean toward
    // the colour's hue (its strongest channel leads).
    int glowing(const Image& after, const Image& before, const glm::vec3& p, int r, const Color& c) const {
        // Dividing by w gives coordinates from -1 to 1, and y is flipped because picture rows
        // count downward. With W = 480 and H = 320, x = 0 and y = 0.5 become column 240 and row
        // 80. The point must lie in front of the camera.
        const glm::mat4 vp = cam_->projection(float(W) / H) * cam_->global_transform().inverse().to_mat4();
        const glm::vec4 q = vp * glm::vec4(p, 1.0f);
        const int cx = static_cast<int>((q.x / q.w * 0.5f + 0.5f) * W),
                  cy = static_cast<int>((0.5f - q.y / q.w * 0.5f) * H);
        const float want[3] = {c.r, c.g, c.b};
        int lead = 0;
        for (int k = 1; k < 3; ++k)
            if (want[k] > want[lead]) lead = k;
        int n = 0;
        // The window is a square of up to 2r by 2r pixels, cut at the picture's edges; a centre
        // far outside simply counts nothing.
        for (int y = std::max(0, cy - r); y < std::min(H, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(W, cx + r); ++x) {
                const std::uint8_t *a = after.pixel(x, y), *b = before.pixel(x, y);
                // The bytes are widened to int before subtracting, so a darker pixel gives a
                // negative gain instead of wrapping. A rise of 25 in all three channels gives 75
                // and passes; a rise of 20 gives exactly 60 and does not.
                const int gain = (a[0] - b[0]) + (a[1] - b[1]) + (a[2] - b[2]);
                bool leads = true;
                // Only channels wanted at least a quarter weaker than the leading one may not
                // outshine it. For a colour of (0.3, 0.8, 1.0) red is held against blue but green
                // is not. Equal channels pass, so a core washed out to white still counts.
                for (int k = 0; k < 3; ++k)
                    if (want[k] < want[lead] - 0.25f && a[k] > a[lead]) leads = false;
                n += gain > 60 && leads;
            }
        return n;
    }
    // Uses the ability after `before` steps, takes the picture `after` steps later, writes it
    // and gives the count of glowing pixels around `where`.
    int shoot(const std::string& name, Ability& a, const View& v, const glm::vec3& where, int r, int after,
              const std::function<void()>& aim = nullptr) {
        steps(5);
        // The same view must serve both pictures, since they are compared pixel by pixel. No step
        // runs between this one and the use of the ability.
        const Image plain = render(v);
        if (aim) aim();
        // A function that returns a value cannot use the ASSERT macros, so a refused use is
        // recorded and the picture is still written for a look.
        EXPECT_TRUE(a.try_use()) << name;
        steps(after);
        const Image shot = render(v);
        EXPECT_TRUE(write_png(shot_path(name), shot));
        return glowing(shot, plain, where, r, a.color);
    }

    static App* app_;
    static Renderer* renderer_;
    Game game_;  // the live rules and the fighters the scan searches
    Node3D* stage_ = nullptr;
    // gtest builds a new fixture object for each test, so this starts null and never points at a
    // camera of an earlier stage.
    Camera3D* cam_ = nullptr;
};

App* AbilityShots::app_ = nullptr;
Renderer* AbilityShots::renderer_ = nullptr;

constexpr float PI = std::numbers::pi_v<float>;

TEST_F(AbilityShots, DashRingAndStreaks) {
    Fighter& f = fighter({0, 0, 4}, 0.0f);
    Ability& dash = give(f, "dash");
    const int n = shoot("dash", dash, {{9, 4, 2}, {0, 1, -1}}, {0, 1, 0}, 90, 6);
    EXPECT_GT(n, 150) << "the dash leaves a bright trail";
}

TEST_F(AbilityShots, BlinkBurstsAtBothEnds) {
    Fighter& f = fighter({-8, 0, 0}, -PI / 2);
    Ability& blink = give(f, "blink");
    const View v{{0, 5, 18}, {0, 1, 0}, 55};
    // Glow is counted only around the start; the far end is checked by position, 16 units along +x
    // from -8 to 8.
    const int n = shoot("blink", blink, v, {-8, 1, 0}, 40, 4);
    EXPECT_GT(n, 40) << "a burst where it left";
    EXPECT_NEAR(f.global_position().x, 8.0f, 0.1f);
}

TEST_F(AbilityShots, GrappleLineToItsHook) {
    auto made = std::make_unique<physics::StaticBody>("Wall");
    // The body is what the hook can hit and the mesh below is what is seen, so the two boxes must
    // match. The near face stands at z = -19.5, and the glow is counted at z = -13, part way along
    // the line.
    made->add_shape(physics::ShapeDesc::box({10, 8, 1}));
    made->set_position({0, 4, -20});
    stage_->add_child(std::move(made));
    auto* wall = stage_->add<MeshInstance3D>(Mesh::box({10, 8, 1}));
    wall->set_position({0, 4, -20});
    Fighter& f = fighter({0, 0, 0}, 0.0f);
    Ability& grapple = give(f, "grapple");
    const int n = shoot("grapple", grapple, {{10, 4, -6}, {0, 1.5f, -9}, 60}, {0, 1.6f, -13}, 60, 8);
    EXPECT_GT(n, 20) << "the line runs to the wall";
}

TEST_F(AbilityShots, BubbleDome) {
    Fighter& f = fighter({0, 0, 0}, 0.0f);
    Ability& bubble = give(f, "shield_bubble");
    const int n = shoot("bubble", bubble, {{0, 2.5f, 8}, {0, 1, 0}}, {0, 1, 0}, 80, 30);
    EXPECT_GT(n, 1500) << "the dome covers the fighter";
}

TEST_F(AbilityShots, HealPulseSparkles) {
    Fighter& f = fighter({0, 0, 0}, 0.0f);
    // A fresh fighter has more health than this, so the pulse has something to restore.
    f.hp = 40.0;
    Ability& pulse = give(f, "heal_pulse");
    const int n = shoot("heal_pulse", pulse, {{0, 2, 5}, {0, 1, 0}}, {0, 1, 0}, 100, 45);
    EXPECT_GT(n, 30) << "sparkles rise around the fighter";
}

TEST_F(AbilityShots, ScanRings) {
    Fighter& f = fighter({0, 0, 0}, 0.0f);
    Ability& scan = give(f, "scan_pulse");
    // The view is aimed at the point measured, which lands in the middle of the picture. A radius
    // of 200 then takes in the full height and columns 40 to 439, however far the rings have
    // spread.
    const int n = shoot("scan", scan, {{0, 45, 45}, {0, 0, 0}, 60}, {0, 0, 0}, 200, 20);
    EXPECT_GT(n, 400) << "the rings sweep out";
}

TEST_F(AbilityShots, DecoyDouble) {
    Fighter& f = fighter({-1.5f, 0, 0}, 0.0f);
    Ability& decoy = give(f, "decoy");
    // The window is centred five units ahead of the fighter, because the double walks away from
    // him for 40 steps before the picture.
    const int n = shoot("decoy", decoy, {{7, 3, 1}, {-1, 1, -4}}, {-1.5f, 1, -5}, 50, 40);
    EXPECT_GT(n, 100) << "the double walks ahead, glowing";
}

TEST_F(AbilityShots, MagnetRing) {
    Fighter& f = fighter({0, 0, 0}, 0.0f);
    Ability& magnet = give(f, "magnet");
    const int n = shoot("magnet", magnet, {{4, 12, 17}, {0, 0, 0}}, {0, 0, 0}, 200, 12);
    EXPECT_GT(n, 300) << "a ring pulls in";
}

}  // namespace
}  // namespace zd::game
