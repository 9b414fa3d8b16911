#pragma once
// A window, a renderer, the game's services and a lit stage for screenshots of bodies and models.
#include <string>

#include <gtest/gtest.h>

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
    static std::string path(const std::string& name);

    static App* app_;
    static Renderer* renderer_;
    Node3D* stage_ = nullptr;
    Camera3D* cam_ = nullptr;
    Node3D* floor_ = nullptr;
};

}  // namespace zd::game::test
