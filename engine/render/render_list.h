#pragma once
// What one frame draws, gathered from a scene tree without touching the GPU: the view, the
// environment, the lights, and the visible geometry grouped into batches of one mesh with one
// material (one instanced draw each). Both back ends build it, so headless tests check culling,
// visibility ranges and batching on the same trees that the GL back end draws.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/world_environment.h"

namespace zd {

class Camera3D;
class Label3D;
class Node;
class Node3D;
struct Transform3;

// One copy of a mesh. With a StandardMaterial the material's own values travel with each
// instance (`color` is then its albedo in linear light times the instance colour), so that
// materials differing only in colour, emission, metallic or roughness share one draw.
struct DrawInstance {
    glm::mat4 model{1.0f};
    Color color;
    glm::vec3 emission{0.0f};  // linear, times its energy
    float metallic = 0.0f;
    float roughness = 1.0f;
};

// Instances of one mesh drawn in one call. `material` stands for all of them: a ShaderMaterial
// batch holds that one material's instances; a StandardMaterial batch those of every standard
// material with the same modes and texture.
struct DrawBatch {
    MeshRef mesh;
    std::shared_ptr<Material> material;
    std::vector<DrawInstance> instances;
    float depth = 0.0f;  // view distance used to sort transparent batches (far first)
};

// The instance of `mesh`'s copy at `model` with `instance_color`, drawn with `mat`.
DrawInstance make_instance(const glm::mat4& model, const Color& instance_color, const Material& mat);

struct LabelDraw {
    const Label3D* label = nullptr;
    glm::mat4 model{1.0f};
    float depth = 0.0f;
};

struct SunLight {
    glm::vec3 direction{0, -1, 0};  // the way the light travels (world)
    Color color;
    float energy = 1.0f;
    bool shadow = false;
};

struct PointLight {
    glm::vec3 position{0.0f};
    Color color;
    float energy = 1.0f;
    float range = 5.0f;
};

struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::mat3 eye_basis{1.0f};  // the camera's axes (billboards face along +z of it)
    float near = 0.05f, far = 4000.0f;
};

struct RenderList {
    RenderView view;
    bool has_environment = false;
    Environment environment;
    std::vector<SunLight> suns;  // the first casts the shadows
    std::vector<PointLight> points;
    std::vector<DrawBatch> opaque;       // any order
    std::vector<DrawBatch> transparent;  // back to front, in draw order
    std::vector<DrawBatch> shadow_casters;  // opaque casters near the eye, by mesh
    std::vector<LabelDraw> labels;          // back to front; those without depth test last

    std::size_t instance_count() const;
};

struct RenderInputs {
    const Camera3D* camera = nullptr;
    float aspect = 1.0f;
    std::uint64_t physics_step = 0;  // for interpolation between fixed steps
    float step_fraction = 0.0f;
    float shadow_distance = 0.0f;  // 0 collects no shadow casters
    bool interpolate = true;       // off for one-off images of a subtree
};

// Gathers what `root`'s subtree shows through `in.camera` (a default view at the origin looking
// down -z when null).
RenderList build_render_list(Node* root, const RenderInputs& in);
// Where `node` is drawn: its own and its 3D ancestors' transforms, each blended between the last
// two fixed steps that moved it (see Node3D::render_local), composed from the top.
Transform3 drawn_transform(const Node3D& node, const RenderInputs& in);

// The material drawn where a mesh has none: white, lit.
const std::shared_ptr<Material>& default_material();

}  // namespace zd
