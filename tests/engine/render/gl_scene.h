#pragma once
// A window, a renderer and a scene root for screenshot tests, plus helpers to read colours.
#include <string>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/core/node3d.h"
#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace zd::test {

struct Rgb {
    float r, g, b;  // 0..255, averaged
};

class GlScene : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 240;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A camera at `eye` looking at `target`, made current.
    Camera3D* camera(const glm::vec3& eye, const glm::vec3& target, float fov = 60.0f);
    // The frame as the window shows it (drawn by the App's passes) and saved as <name>.png.
    Image frame(const std::string& name);
    // The scene drawn off-screen through the camera, saved as <name>.png.
    Image image(const std::string& name, int w = W, int h = H);

    static Rgb mean(const Image& img, int x0, int y0, int x1, int y1);
    // The mean colour of the (2r)^2 pixels around where `p` shows through the camera.
    Rgb around(const Image& img, const glm::vec3& p, int r = 3) const;
    glm::ivec2 pixel_of(const glm::vec3& p, int w = W, int h = H) const;
    static std::string path(const std::string& name);

    static App* app_;
    static Renderer* renderer_;
    Node3D* scene_ = nullptr;
    Camera3D* cam_ = nullptr;
};

}  // namespace zd::test
