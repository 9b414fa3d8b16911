// Screenshots of the island under a display, in the match's own light and on the "medium"
// preset at 1280x720, as a player sees it: from the air and from the ground, with water, trees
// and rocks. The pictures are written under the build folder's test_tmp/island.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/app/app.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/core/display_quality.h"
#include "game/world/match.h"
#include "game/world/props.h"
#include "game/world/terrain.h"
#include "world_shots.h"

namespace zd::game {
namespace {

constexpr int W = 1280, H = 720;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb mean(const Image& img, int x0, int y0, int x1, int y1) {
    Rgb m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = img.pixel(x, y);
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// Pixels of a region that look like water (blue over red), foliage (green over red and blue)
// or sky (bright blue).
struct Census {
    int water = 0, green = 0, sky = 0, total = 0;
};

Census census(const Image& img, int y0, int y1) {
    Census c;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto* p = img.pixel(x, y);
            const int r = p[0], g = p[1], b = p[2];
            ++c.total;
            if (b > r + 25 && b >= g - 10 && b < 200) ++c.water;
            if (g > r + 8 && g > b + 8) ++c.green;
            if (b > 170 && b > r + 20) ++c.sky;
        }
    return c;
}

class IslandShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AppConfig c;
        c.width = W;
        c.height = H;
        c.title = "island";
        app_ = new App(c);
        Node* root = app_->tree().root();
        renderer_ = root->add<Renderer>();
        const QualityPreset& medium = *quality_preset("medium");
        renderer_->settings = render_settings_of(medium);
        env_ = root->add<WorldEnvironment>();
        light_the_island(*root->add<DirectionalLight3D>(), env_->environment, medium);
        terrain_ = root->add<Terrain>();
        terrain_->generate_now();
        auto* props = root->add<Props>();
        props->populate_now(*terrain_);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    // The window's next frame through a camera at `eye` looking at `target`, drawn at the
    // preset's render scale.
    Image shoot(const std::string& name, const glm::vec3& eye, const glm::vec3& target, float fov = 65.0f) {
        Node* root = app_->tree().root();
        auto* cam = root->add<Camera3D>();
        cam->set_position(eye);
        cam->look_at(target);
        cam->fov = fov;
        cam->make_current();
        const Image img = frame(name);
        root->remove_child(cam);
        return img;
    }
    Image frame(const std::string& name) {
        Image img;
        bool done = false;
        app_->request_screenshot(app_->tree().root(), [&](const Image& i) {
            img = i;
            done = true;
        });
        for (int i = 0; i < 5 && !done; ++i) app_->iterate();
        write_png(testing::shot_path("island", name), img);
        return img;
    }
    glm::vec3 ground(float x, float z, float up) const { return {x, terrain_->height_at(x, z) + up, z}; }

    static App* app_;
    static Renderer* renderer_;
    static Terrain* terrain_;
    static WorldEnvironment* env_;
};

App* IslandShots::app_ = nullptr;
Renderer* IslandShots::renderer_ = nullptr;
Terrain* IslandShots::terrain_ = nullptr;
WorldEnvironment* IslandShots::env_ = nullptr;

// The largest step in colour (sum over the channels) between two neighbouring rows of a
// column, from `y0` to `y1`, over the columns every 16 pixels from `x0` to `x1`.
int largest_row_step(const Image& img, int y0, int y1, int x0 = 0, int x1 = W) {
    int worst = 0;
    for (int x = x0 + 8; x < x1; x += 16)
        for (int y = std::max(1, y0); y < std::min(img.height, y1); ++y) {
            const auto *a = img.pixel(x, y - 1), *b = img.pixel(x, y);
            worst = std::max(worst, std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
        }
    return worst;
}

// Looking out to sea, the horizon `pitch` degrees above the middle of the view: between the
// horizon and the bottom of the view the sea changes colour smoothly (no end of the sea, no
// band of another colour, no seam, no rings), and it meets the sky smoothly. Before, the sky's
// unfogged ground colour showed as a band between the sea's end and the horizon (steps of
// 300 and more), and then a faint line where the sea's square ends, 2 km and more away,
// against the fogged sky below the horizon that stands for more sea (steps of 24 from the
// bus, 37 from 30 m). The sea now gives way to that sky over its last stretch: the largest
// steps left are 5 to 7 from the bus and 15 from 30 m, over the rows of that hand-over.
int horizon_row(float pitch, float fov) {
    const float t = std::tan(glm::radians(pitch)) / std::tan(glm::radians(fov * 0.5f));
    return static_cast<int>(std::lround(H * 0.5f * (1.0f - t)));
}

void expect_sea_to_the_horizon(const Image& img, float pitch, float fov, const std::string& what) {
    EXPECT_LT(largest_row_step(img, horizon_row(pitch, fov) - 20, H), 20) << what;
}

TEST_F(IslandShots, SeaToTheHorizonFromTheBusAndFrom30m) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const float pitch = 8.0f, fov = 60.0f;
    struct View {
        const char* name;
        glm::vec3 eye;
        glm::vec2 dir;
    };
    const View views[] = {
        {"sea_bus_north", {0, 330, -600}, {0, -1}}, {"sea_bus_east", {600, 330, 0}, {1, 0}},
        {"sea_bus_south", {0, 330, 600}, {0, 1}},   {"sea_bus_west", {-600, 330, 0}, {-1, 0}},
        {"sea_30m_south", {0, 30, 820}, {0, 1}},
        {"sea_30m_over_the_rim", {-300, 30, -740}, {0, -1}},  // where the island's ground ends
    };
    for (const View& v : views) {
        const glm::vec3 ahead = v.eye + glm::vec3(v.dir.x, -std::tan(glm::radians(pitch)), v.dir.y) * 100.0f;
        const Image img = shoot(v.name, v.eye, ahead, fov);
        expect_sea_to_the_horizon(img, pitch, fov, v.name);
    }
    // The match's sky below the horizon is nearly the colour of the fogged sea anyway; under a
    // dark one the sky's unfogged ground would show as the band again, so the fog below the
    // horizon is checked there too.
    Environment& e = env_->environment;
    const Color ground_horizon = e.ground_horizon, ground_bottom = e.ground_bottom;
    e.ground_horizon = {0.1f, 0.3f, 0.48f, 1};
    e.ground_bottom = {0.05f, 0.2f, 0.36f, 1};
    const glm::vec3 eye = views[0].eye, ahead = eye + glm::vec3(0.0f, -std::tan(glm::radians(pitch)), -1.0f) * 100.0f;
    const Image dark = shoot("sea_bus_north_dark_ground", eye, ahead, fov);
    e.ground_horizon = ground_horizon;
    e.ground_bottom = ground_bottom;
    expect_sea_to_the_horizon(dark, pitch, fov, "under a dark ground colour");
}

// Where a river enters a lake both surfaces lie over the mouth; the water there must look like
// the river before it or the lake after it, not like both blended over each other.
TEST_F(IslandShots, ARiverMouthBlendsOnce) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const Terrain::RiverInfo* river = nullptr;
    std::size_t m = 0;  // the first point inside the lake
    for (const auto& r : terrain_->rivers())
        for (std::size_t i = 1; i < r.pts.size() && !river; ++i)
            if (i >= 4 && r.inside[i] && !r.inside[i - 1] && r.levels[i] > 0.5f) {
                river = &r;
                m = i;
            }
    ASSERT_NE(river, nullptr) << "no river enters a lake";
    ASSERT_GE(m, 4u);
    const glm::vec2 mouth = (river->pts[m] + river->pts[m - 1]) * 0.5f;
    const glm::vec2 dir = glm::normalize(river->pts[m] - river->pts[m - 1]);
    const float level = river->levels[m];
    auto* cam = app_->tree().root()->add<Camera3D>();
    cam->set_position({mouth.x, level + 60.0f, mouth.y + 1.0f});
    cam->look_at({mouth.x, level, mouth.y});
    cam->fov = 50.0f;
    cam->make_current();
    const Image img = frame("island_river_mouth");
    const glm::mat4 vp = cam->projection(static_cast<float>(W) / H) * cam->global_transform().inverse().to_mat4();
    auto colour_at = [&](glm::vec2 p) {
        const glm::vec4 c = vp * glm::vec4(p.x, level, p.y, 1.0f);
        const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * W), y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * H);
        return mean(img, x - 2, y - 2, x + 3, y + 3);
    };
    app_->tree().root()->remove_child(cam);
    const float seg = glm::length(river->pts[m] - river->pts[m - 1]);
    // Up the river where the lake's surface does not reach, and well inside the lake. Blended
    // twice, the mouth came out far bluer than either (blue over red 103 against 75 and 63 in a
    // light of the test's own); blended once, in the match's light, it is 80 against 82 and 69.
    const Rgb before = colour_at(river->pts[m - 4]), at = colour_at(mouth), after = colour_at(mouth + dir * seg * 4.0f);
    auto blue = [](Rgb c) { return c.b - c.r; };
    EXPECT_LT(blue(at), std::max(blue(before), blue(after)) + 8.0f)
        << "the mouth " << at.r << "," << at.g << "," << at.b << " between " << before.r << "," << before.g << ","
        << before.b << " and " << after.r << "," << after.g << "," << after.b;
}

TEST_F(IslandShots, FromTheAir) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const float fog = env_->environment.fog_density;
    env_->environment.fog_density = 0.0001f;
    const Image img = shoot("island_air", {0, 1500, 900}, {0, 0, 80}, 60.0f);
    env_->environment.fog_density = fog;
    ASSERT_EQ(img.width, W);
    // The island's middle is green land; the sea surrounds it.
    const Rgb middle = mean(img, W / 2 - 80, H / 2 - 40, W / 2 + 80, H / 2 + 40);
    EXPECT_GT(middle.g, middle.b) << middle.r << " " << middle.g << " " << middle.b;
    const Census all = census(img, 0, H);
    EXPECT_GT(all.water, all.total / 20);
    EXPECT_GT(all.green, all.total / 12);
}

TEST_F(IslandShots, FromTheGroundByMirrorLake) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const Image img = shoot("island_lake", ground(-150, -5, 2.5f), ground(-300, -70, 0.0f), 70.0f);
    const Census upper = census(img, 0, H / 4);
    EXPECT_GT(upper.sky, upper.total / 3);  // sky above
    const Census lower = census(img, H / 2, H);
    EXPECT_GT(lower.water, lower.total / 20);  // the lake
    const Census middle = census(img, H / 3, 2 * H / 3);
    EXPECT_GT(middle.green, middle.total / 20);  // trees beyond
}

TEST_F(IslandShots, FromTheGroundInTheForest) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const Image img = shoot("island_forest", ground(-420, -300, 1.7f), ground(-520, -240, 2.0f), 70.0f);
    const Census c = census(img, 0, H);
    EXPECT_GT(c.green, c.total / 6);
}

TEST_F(IslandShots, OnTheBeachLookingAlongTheCoast) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    // The last dry ground along a line out to the south-east, then a look along the shore.
    const glm::vec2 dir = glm::normalize(glm::vec2(0.55f, 0.83f));
    float r = 500.0f;
    while (r < 780.0f && terrain_->height_at(dir.x * (r + 2), dir.y * (r + 2)) > 1.0f) r += 2.0f;
    const glm::vec2 at = dir * (r - 12.0f);
    const glm::vec2 look = at + glm::vec2(dir.y, -dir.x) * 120.0f + dir * 60.0f;
    const glm::vec3 eye = ground(at.x, at.y, 2.5f);
    const Image img = shoot("island_coast", eye, {look.x, 0.0f, look.y}, 70.0f);
    // Over the sea on the right, from just below the horizon (from the ground all the sea
    // beyond a kilometre lies in its row) down to well short of the shore: no seam, no rings.
    const glm::vec3 view = glm::normalize(glm::vec3(look.x, 0.0f, look.y) - eye);
    const int horizon = horizon_row(glm::degrees(std::asin(-view.y)), 70.0f);
    EXPECT_LT(largest_row_step(img, horizon + 3, horizon + 50, 2 * W / 3, W), 40);
    const Census lower = census(img, H / 2, H);
    EXPECT_GT(lower.water, lower.total / 20);
    const Census upper = census(img, 0, H / 4);
    EXPECT_GT(upper.sky, upper.total / 3);
}

TEST_F(IslandShots, AlongTheSilverRiver) {
    ASSERT_TRUE(renderer_->drawing()) << "needs a display";
    const auto& river = terrain_->rivers()[0];
    const glm::vec2 a = river.pts[30], b = river.pts[38];
    const glm::vec2 side = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x)) * 14.0f;
    const Image img =
        shoot("island_river", ground(a.x + side.x, a.y + side.y, 3.0f), {b.x, river.levels[38], b.y}, 70.0f);
    const Census lower = census(img, H / 2, H);
    EXPECT_GT(lower.water, lower.total / 40);
}

}  // namespace
}  // namespace zd::game
