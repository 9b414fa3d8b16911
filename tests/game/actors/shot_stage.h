#pragma once
// A window, a renderer, the game's services and a lit stage for screenshots of bodies and models.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/app.h"
#include "engine/core/node3d.h"
#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace zd::game::test {

struct Rgb {
    float r, g, b;  // 0..255
};

class ShotStage : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    void camera(const glm::vec3& eye, const glm::vec3& target, float fov = 40.0f);
    // Steps the tree (bodies pose and dress), then renders the stage into <name>.png.
    Image shot(const std::string& name, int w, int h, int steps = 1);
    glm::ivec2 pixel_of(const glm::vec3& p, int w, int h) const;
    static Rgb around(const Image& img, glm::ivec2 at, int r = 2);
    // Pixels of the rectangle that differ clearly between two pictures of one size.
    static int differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1);
    // Pixels within r of where p shows that differ clearly from the background.
    int changed(const Image& img, const Image& bg, const glm::vec3& p, int r) const;
    static std::string path(const std::string& name);

    static App* app_;
    static Renderer* renderer_;
    Node3D* stage_ = nullptr;
    Camera3D* cam_ = nullptr;
    Node3D* floor_ = nullptr;
};

}  // namespace zd::game::test
