// The effects as a player sees them: an explosion, sparks, a tracer, a ring and a damage number
// drawn through the GL renderer and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/audio/audio_server.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

constexpr int W = 480, H = 320;

// Pixels within `r` of where `cam` shows `p` whose colour passes `keep`.
template <class Keep>
int count(const Image& img, const Camera3D& cam, const glm::vec3& p, int r, Keep keep) {
    // The view matrix is the inverse of the camera's global transform, and the aspect ratio is
    // that of the image, so a point lands on the pixel where the renderer should have drawn it.
    const glm::mat4 vp = cam.projection(float(W) / H) * cam.global_transform().inverse().to_mat4();
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    // Dividing by w gives coordinates from -1 to 1, which are scaled to pixels, with y flipped
    // because image rows count downwards. The point the camera looks at has x = y = 0 and lands on
    // (240, 160).
    const int cx = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * W),
              cy = static_cast<int>((0.5f - c.y / c.w * 0.5f) * H);
    int n = 0;
    // The area is a half-open square clipped to the image, so it holds at most 2r by 2r pixels:
    // 400 for r = 10 and 3600 for r = 30. The thresholds below are counts out of these.
    for (int y = std::max(0, cy - r); y < std::min(H, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(W, cx + r); ++x) {
            const std::uint8_t* px = img.pixel(x, y);
            n += keep(px[0], px[1], px[2]) ? 1 : 0;
        }
    return n;
}

std::string shot_path() {
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string dir = std::string(tmp ? tmp : "/tmp") + "/fx";
    // Creating a folder that already exists is no error, so the test can be repeated.
    std::filesystem::create_directories(dir);
    return dir + "/fx_effects.png";
}

TEST(FxShot, ExplosionSparksTracerRingAndDamageNumber) {
    AudioServer::start(AudioServer::Output::Null);
    AppConfig config;
    config.width = W;
    config.height = H;
    config.title = "fx";
    App app(config);
    // Without a display the test fails here rather than being skipped.
    ASSERT_FALSE(app.headless()) << "this test needs a display";
    Node* root = app.tree().root();
    auto* renderer = root->add<Renderer>();
    ASSERT_TRUE(renderer->drawing());
    auto* env = root->add<WorldEnvironment>();
    // With no sky and a plain dark background, bright pixels in the samples come from the effects.
    env->environment.sky_enabled = false;
    env->environment.background = Color(0.04f, 0.05f, 0.08f, 1);
    env->environment.tonemap = ToneMap::Linear;
    auto* ground = root->add<MeshInstance3D>(Mesh::box({30, 0.2f, 30}));
    ground->set_position({0, -0.1f, 0});
    auto* cam = root->add<Camera3D>();
    cam->set_position({0, 4, 12});
    cam->look_at({0, 1, 0});
    cam->fov = 60;
    cam->make_current();
    auto* fx = root->add<Fx>();
    root->add<Sfx>();

    // These anchors stand well apart on screen, so the sample around one effect is not filled by
    // another.
    const glm::vec3 boom{-3.5f, 1.0f, 0}, spark{2.0f, 1.2f, 6.0f}, ring_at{3.5f, 0.05f, -1};
    const glm::vec3 number{0.0f, 3.0f, 0};
    fx->explosion(boom, 3.0);
    fx->ring(ring_at, Color(0.2f, 0.7f, 1.0f), 2.5, 1.0, true, 1.0);
    fx->tracer({-6, 5, -2}, {6, 4.5f, -2}, Color(1.0f, 0.9f, 0.5f), 0.12, 2.0);
    fx->damage_number(number, 87, Color(1, 0.9f, 0.1f), true);
    // A tenth of a second of fixed steps, then a frame drawn with the clock held, so the
    // picture does not depend on how fast the machine draws.
    for (int i = 0; i < 6; ++i) {
        app.tree().step();
        // Sparks start at the third step and come again in each later one, four bursts in all, so
        // some are still young when the frame is drawn.
        if (i >= 2) fx->sparks(spark, {0, 1, 0});
    }
    app.tree().set_time_scale(0.0);
    Image shot;
    // The callback fills a local by reference, so the frame must be drawn before `shot` goes out
    // of scope; the size check after it also catches a callback that never ran.
    app.request_screenshot(fx, [&](const Image& img) { shot = img; });
    app.iterate();
    ASSERT_EQ(shot.width, W);
    ASSERT_TRUE(write_png(shot_path(), shot));

    const auto fire = [](int r, int g, int b) { return r > 200 && g > 120 && r > b + 60; };
    const auto warm = [](int r, int g, int b) { return r > 180 && g > 150 && r > b + 40; };
    const auto hot = [](int r, int g, int b) { return r > 200 && g > 170 && b > 60; };
    const auto cyan = [](int r, int g, int b) { return b > 150 && g > 100 && r < 150; };
    const auto yellow = [](int r, int g, int b) { return r > 180 && g > 150 && b < 100; };
    const auto dark = [](int r, int g, int b) { return r + g + b < 90; };
    EXPECT_GT(count(shot, *cam, {0, 12, -30}, 10, dark), 350) << "the background is dark";
    EXPECT_GT(count(shot, *cam, boom, 30, fire), 1000) << "the explosion's fireball glows";
    EXPECT_GT(count(shot, *cam, boom, 30, hot), 10) << "its particles burn white-hot";
    EXPECT_GT(count(shot, *cam, spark + glm::vec3(0, 0.3f, 0), 30, hot), 3) << "sparks fly";
    // The sample sits at the middle of the tracer's path: x is 0 and y is (5 + 4.5) / 2 = 4.75.
    EXPECT_GT(count(shot, *cam, {0, 4.75f, -2}, 20, warm), 15) << "the tracer crosses the sky";
    EXPECT_GT(count(shot, *cam, ring_at, 60, cyan), 20) << "the ring spreads on the ground";
    // Six by six pixels at the ring's centre must hold no cyan at all, which tells a ring from a
    // filled disc.
    EXPECT_EQ(count(shot, *cam, ring_at, 3, cyan), 0) << "and is hollow";
    EXPECT_GT(count(shot, *cam, number, 30, yellow), 30) << "the damage number shows";
}

}  // namespace
}  // namespace zd::game
