#pragma once
// Merged meshes: many primitive shapes combined into one vertex-coloured mesh, so that a tree,
// a crate or a whole building is one mesh with one shared material. `Blk` collects the parts
// and box colliders of one structure and turns them into one static body.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace zd {
class Node;
namespace physics {
class StaticBody;
}
}  // namespace zd

namespace zd::game {

struct MeshPart {
    MeshRef mesh;
    Transform3 xf;
    Color color;
};

struct MeshUtil {
    // One triangle surface of every part, moved by its transform and painted its colour. With
    // jitter, positions wobble by a function of the transformed position alone, so coinciding
    // vertices move together and seams stay closed; normals are not jittered.
    static MeshRef combine(const std::vector<MeshPart>& parts, float jitter = 0.0f);
    // Lit and opaque, its albedo the vertex colours read as sRGB.
    static std::shared_ptr<StandardMaterial> vertex_color_material(float roughness = 0.9f);
    // Unshaded, additive, both faces: light beams and glowing rings, in that colour and alpha.
    static std::shared_ptr<StandardMaterial> glow_material(const Color& color);

    static MeshRef box_mesh(const glm::vec3& size);
    // One ring of height subdivision; a top radius of 0 makes a cone.
    static MeshRef cyl_mesh(float top, float bottom, float height, int segs = 8);
    static MeshRef sphere_mesh(float radius, int segs = 8, int rings = 4);
    // Rotates by the Euler angles, then scales along the parent's axes, then moves to pos.
    static MeshPart part(MeshRef mesh, const glm::vec3& pos, const Color& color,
                         const glm::vec3& rot = {0, 0, 0}, const glm::vec3& scl = {1, 1, 1});

    // The parts and box colliders of one structure under construction.
    class Blk {
    public:
        struct BoxShape {
            Transform3 xf;
            glm::vec3 size;
        };

        void box(const glm::vec3& center, const glm::vec3& size, const Color& color, float rot_y = 0.0f,
                 bool solid = true, float tilt_x = 0.0f);
        // Its collider, when solid, is an upright square box 1.8 × radius wide.
        void cyl(const glm::vec3& center, float radius, float height, const Color& color, bool solid = true,
                 int segs = 8);
        void cone(const glm::vec3& center, float radius, float height, const Color& color, int segs = 6);
        // Apex centred on top, ridge along its own z axis; never a collider.
        void prism(const glm::vec3& center, const glm::vec3& size, const Color& color, float rot_y = 0.0f);
        // 10 radial segments, 6 rings; when solid, a box collider of edge 1.7 × radius.
        void sphere(const glm::vec3& center, float radius, const Color& color, bool solid = false);

        // The static body (layer 1, mask 0, group "structure") under parent, with one merged
        // mesh drawn within 900 m (when there are parts) and one box shape per collider.
        physics::StaticBody* finish(Node* parent, std::shared_ptr<Material> mat = nullptr);

        std::vector<MeshPart> parts;
        std::vector<BoxShape> shapes;
    };
};

}  // namespace zd::game
