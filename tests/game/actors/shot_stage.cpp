/*
 * Keeps one app, renderer and set of services alive for a whole suite, builds a fresh lit stage
 * for each test, and turns that stage into pictures whose pixels can be compared. The suite setup
 * has to run first, since each test hangs its stage under the shared app's root. A test then
 * places a camera, takes shots, and projects world points through that same camera to find the
 * pixels to examine.
 */
#include "shot_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world_environment.h"
#include "game/core/boot.h"

namespace zd::game::test {

App* ShotStage::app_ = nullptr;
Renderer* ShotStage::renderer_ = nullptr;

void ShotStage::SetUpTestSuite() {
    // path() also creates the directory and adds ".png", so the save file's name ends in
    // ".png.json".
    const std::string save = path("character_save") + ".json";
    ::setenv("ZD_SAVE", save.c_str(), 1);
    AppConfig c;
    c.width = 320;
    c.height = 200;
    c.title = "character shots";
    app_ = new App(c);
    renderer_ = app_->tree().root()->add<Renderer>();
    install_services(app_->tree().root());
}

void ShotStage::TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
}

void ShotStage::SetUp() {
    // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a display.
    ASSERT_FALSE(app_->headless()) << "these tests need a display";
    ASSERT_TRUE(renderer_->drawing());
    stage_ = app_->tree().root()->add<Node3D>("stage");
    auto* env = stage_->add<WorldEnvironment>();
    env->environment.glow_enabled = true;
    env->environment.ambient_energy = 0.7f;
    auto* sun = stage_->add<DirectionalLight3D>();
    sun->look_at({-0.4f, -1.0f, -0.7f});
    sun->energy = 1.1f;
    sun->shadow_enabled = true;
    auto floor = StandardMaterial::make();
    floor->albedo = Color(0.42f, 0.46f, 0.4f, 1);
    floor->roughness = 0.95f;
    floor_ = stage_->add<MeshInstance3D>(Mesh::box({80, 0.1f, 80}), floor);
    // Half the box's 0.1 thickness below zero, which puts the walking surface at y = 0.
    floor_->set_position({0, -0.05f, 0});
}

void ShotStage::TearDown() {
    app_->tree().root()->remove_child(stage_);
}

void ShotStage::camera(const glm::vec3& eye, const glm::vec3& target, float fov) {
    // Each call adds another camera to the stage; shots and projections use the latest one.
    cam_ = stage_->add<Camera3D>();
    cam_->set_position(eye);
    cam_->look_at(target);
    cam_->fov = fov;
    cam_->make_current();
}

std::string ShotStage::path(const std::string& name) {
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string dir = std::string(tmp ? tmp : "/tmp") + "/character";
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

Image ShotStage::shot(const std::string& name, int w, int h, int steps) {
    // Steps come before the render so the picture shows the updated poses; camera() must have been
    // called, because cam_ starts out null.
    for (int i = 0; i < steps; ++i) app_->tree().step();
    Image img = renderer_->render_to_image(stage_, cam_, w, h);
    write_png(path(name), img);
    return img;
}

glm::ivec2 ShotStage::pixel_of(const glm::vec3& p, int w, int h) const {
    const glm::mat4 vp =
        cam_->projection(static_cast<float>(w) / h) * cam_->global_transform().inverse().to_mat4();
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    // Maps -1..1 to pixels, with y flipped because rows count downward: a centred point in a 320
    // by 200 picture gives (160, 100). The point must lie in front of the camera.
    return {static_cast<int>((c.x / c.w * 0.5f + 0.5f) * w), static_cast<int>((0.5f - c.y / c.w * 0.5f) * h)};
}

int ShotStage::differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    // The end edges are exclusive and the rectangle is clipped to a's size, so b must be at least
    // as large.
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
            const std::uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
            // Sums the three colour differences: 14 + 14 + 13 = 41 counts, 40 does not.
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40;
        }
    return n;
}

int ShotStage::changed(const Image& img, const Image& bg, const glm::vec3& p, int r) const {
    const glm::ivec2 q = pixel_of(p, img.width, img.height);
    return differing(img, bg, q.x - r, q.y - r, q.x + r, q.y + r);
}

Rgb ShotStage::around(const Image& img, glm::ivec2 at, int r) {
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int y = std::max(0, at.y - r); y < std::min(img.height, at.y + r + 1); ++y)
        for (int x = std::max(0, at.x - r); x < std::min(img.width, at.x + r + 1); ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            for (int k = 0; k < 3; ++k) s[k] += p[k];
            ++n;
        }
    // A window wholly outside the picture gives black instead of dividing by zero.
    if (n == 0) return {0, 0, 0};
    return {static_cast<float>(s[0] / n), static_cast<float>(s[1] / n), static_cast<float>(s[2] / n)};
}

}  // namespace zd::game::test
