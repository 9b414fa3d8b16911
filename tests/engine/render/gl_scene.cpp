/*
 * Shared fixture for screenshot tests. One App and its Renderer are built for the whole suite,
 * while each test gets its own scene node under the tree's root. A test fills scene_, calls
 * camera() first, then takes a picture through the window with frame() or off-screen with image().
 * Both also write a PNG, and the colour helpers map world points to pixels and average around
 * them.
 */
#include "gl_scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_tree.h"

namespace zd::test {

App* GlScene::app_ = nullptr;
Renderer* GlScene::renderer_ = nullptr;

void GlScene::SetUpTestSuite() {
    AppConfig c;
    c.width = W;
    c.height = H;
    c.title = "render test";
    app_ = new App(c);
    renderer_ = app_->tree().root()->add<Renderer>();
}

void GlScene::TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
    renderer_ = nullptr;
}

void GlScene::SetUp() {
    ASSERT_FALSE(app_->headless()) << "these tests need a display";
    ASSERT_TRUE(renderer_->drawing());
    // The renderer outlives each test, so settings changed by one test would otherwise carry over
    // into the next.
    renderer_->settings = RenderSettings{};
    scene_ = app_->tree().root()->add<Node3D>("scene");
}

void GlScene::TearDown() { app_->tree().root()->remove_child(scene_); }

Camera3D* GlScene::camera(const glm::vec3& eye, const glm::vec3& target, float fov) {
    cam_ = scene_->add<Camera3D>();
    cam_->set_position(eye);
    cam_->look_at(target);
    cam_->fov = fov;
    cam_->make_current();
    return cam_;
}

std::string GlScene::path(const std::string& name) {
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string dir = std::string(tmp ? tmp : "/tmp") + "/render";
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

Image GlScene::frame(const std::string& name) {
    Image shot;
    // The callback fills the local shot by reference, so the request must come before iterate(),
    // which runs the frame that delivers it.
    app_->request_screenshot(scene_, [&](const Image& img) { shot = img; });
    app_->iterate();
    write_png(path(name), shot);
    return shot;
}

Image GlScene::image(const std::string& name, int w, int h) {
    Image img = renderer_->render_to_image(scene_, cam_, w, h);
    write_png(path(name), img);
    return img;
}

glm::ivec2 GlScene::pixel_of(const glm::vec3& p, int w, int h) const {
    // The cast keeps the aspect a fraction: 320 / 240 in integers would give 1.
    const glm::mat4 vp = cam_->projection(static_cast<float>(w) / h) * cam_->global_transform().inverse().to_mat4();
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    // Clip space has y up and image rows run down, hence the minus for y. A point in the middle of
    // the view gives 0 for both and lands on (160, 120) in a 320x240 image. The point must lie in
    // front of the camera.
    return {static_cast<int>((c.x / c.w * 0.5f + 0.5f) * w), static_cast<int>((0.5f - c.y / c.w * 0.5f) * h)};
}

Rgb GlScene::around(const Image& img, const glm::vec3& p, int r) const {
    const glm::ivec2 q = pixel_of(p, img.width, img.height);
    return mean(img, std::max(0, q.x - r), std::max(0, q.y - r), std::min(img.width, q.x + r), std::min(img.height, q.y + r));
}

Rgb GlScene::mean(const Image& img, int x0, int y0, int x1, int y1) {
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            for (int k = 0; k < 3; ++k) s[k] += p[k];
            ++n;
        }
    if (n == 0) return {0, 0, 0};
    return {static_cast<float>(s[0] / n), static_cast<float>(s[1] / n), static_cast<float>(s[2] / n)};
}

}  // namespace zd::test
