#pragma once
// Screenshots of the island for display tests: a camera at an eye point looking at a target,
// the picture written under the build folder's test_tmp/<folder>.
#include <cstdlib>
#include <filesystem>
#include <glm/vec3.hpp>
#include <string>

#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace zd::game::testing {

inline std::string shot_path(const std::string& folder, const std::string& name) {
    const char* tmp = std::getenv("ZD_TEST_TMP");
    const std::string dir = std::string(tmp ? tmp : "/tmp") + "/" + folder;
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

inline Image shoot(Renderer& renderer, Node* root, const std::string& path, const glm::vec3& eye,
                   const glm::vec3& target, float fov, int w, int h) {
    auto* cam = root->add<Camera3D>();
    cam->set_position(eye);
    cam->look_at(target);
    cam->fov = fov;
    cam->make_current();
    Image img = renderer.render_to_image(root, cam, w, h);
    write_png(path, img);
    root->remove_child(cam);
    return img;
}

}  // namespace zd::game::testing
