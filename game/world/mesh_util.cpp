/*
 * Flattens placed, coloured primitives into a single mesh, and builds whole structures that way.
 * `Blk` gathers drawn parts and box colliders in two separate lists, so a part can be seen without
 * blocking anything. `finish` merges the first list, turns the second into shapes and hands the
 * body to the parent. It doesn't empty the lists, so a second call would build the same structure
 * again.
 */
#include "game/world/mesh_util.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/physics/body.h"
#include "engine/render/mesh_instance.h"

namespace zd::game {

MeshRef MeshUtil::combine(const std::vector<MeshPart>& parts, float jitter) {
    MeshData out;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        const MeshData& d = p.mesh->data();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        // A part scaled to zero on an axis has no such inverse.
        const glm::mat3 normal_xf = glm::inverse(glm::transpose(p.xf.basis));
        // Each part's indices count from its own first vertex, so they are shifted by the vertices
        // already written: after a part of 24, index 5 becomes 29.
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            glm::vec3 v = p.xf.xform(d.positions[i]);
            // The whole offset is worked out from v before any of it is added. Each axis moves by
            // at most `jitter`.
            if (jitter > 0.0f)
                v += glm::vec3(std::sin(12.9f * v.x + 7.1f * v.z), std::sin(9.7f * v.y + 3.3f * v.x),
                               std::sin(11.3f * v.z + 5.9f * v.y)) *
                     jitter;
            out.positions.push_back(v);
            // Vertices without a normal get one pointing up. The matrix can change a normal's
            // length, hence the normalising.
            const glm::vec3 n = i < d.normals.size() ? normal_xf * d.normals[i] : glm::vec3(0, 1, 0);
            out.normals.push_back(glm::normalize(n));
            out.colors.push_back(p.color);
        }
        // A mesh without indices uses its vertices in order; writing that order out lets it share
        // one index list with indexed parts.
        if (d.indices.empty()) {
            for (std::size_t i = 0; i < d.positions.size(); ++i)
                out.indices.push_back(base + std::uint32_t(i));
        } else {
            for (auto idx : d.indices) out.indices.push_back(base + idx);
        }
    }
    return Mesh::from_data(std::move(out));
}

std::shared_ptr<StandardMaterial> MeshUtil::vertex_color_material(float roughness) {
    auto m = StandardMaterial::make();
    m->vertex_color_as_albedo = true;
    m->vertex_color_is_srgb = true;
    m->roughness = roughness;
    return m;
}

MeshRef MeshUtil::box_mesh(const glm::vec3& size) {
    return Mesh::box(size);
}

MeshRef MeshUtil::cyl_mesh(float top, float bottom, float height, int segs) {
    return Mesh::cylinder(top, bottom, height, segs, 1);
}

MeshRef MeshUtil::sphere_mesh(float radius, int segs, int rings) {
    // The second argument is the height, and twice the radius makes a full, round sphere.
    return Mesh::sphere(radius, radius * 2.0f, segs, rings);
}

std::shared_ptr<StandardMaterial> MeshUtil::glow_material(const Color& color) {
    auto m = StandardMaterial::make();
    m->albedo = color;
    m->shading = Shading::Unshaded;
    m->blend = BlendMode::Add;
    m->transparency = Transparency::Alpha;
    m->cull = CullMode::None;
    return m;
}

MeshPart MeshUtil::part(MeshRef mesh, const glm::vec3& pos, const Color& color, const glm::vec3& rot,
                        const glm::vec3& scl) {
    glm::mat3 s(1.0f);
    s[0][0] = scl.x;
    s[1][1] = scl.y;
    s[2][2] = scl.z;
    // The scale stands left of the rotation, so it acts on the turned shape: after a quarter turn
    // about y, `scl.x` stretches what was the mesh's z side.
    return {std::move(mesh), Transform3(s * basis_from_euler(rot), pos), color};
}

void MeshUtil::Blk::box(const glm::vec3& center, const glm::vec3& size, const Color& color, float rot_y,
                        bool solid, float tilt_x) {
    // The mesh and the collider share these angles, so they stay aligned when the box is turned or
    // tilted.
    const glm::vec3 euler(tilt_x, rot_y, 0.0f);
    parts.push_back(part(box_mesh(size), center, color, euler));
    if (solid) shapes.push_back({Transform3(basis_from_euler(euler), center), size});
}

void MeshUtil::Blk::cyl(const glm::vec3& center, float radius, float height, const Color& color, bool solid,
                        int segs) {
    parts.push_back(part(cyl_mesh(radius, radius, height, segs), center, color));
    // At radius 0.5 the box is 0.9 wide against a diameter of 1.0: its faces lie slightly inside
    // the curve and its corners slightly outside.
    if (solid)
        shapes.push_back({Transform3(glm::mat3(1.0f), center), {1.8f * radius, height, 1.8f * radius}});
}

void MeshUtil::Blk::cone(const glm::vec3& center, float radius, float height, const Color& color, int segs) {
    parts.push_back(part(cyl_mesh(0.0f, radius, height, segs), center, color));
}

void MeshUtil::Blk::prism(const glm::vec3& center, const glm::vec3& size, const Color& color, float rot_y) {
    parts.push_back(part(Mesh::prism(size), center, color, {0.0f, rot_y, 0.0f}));
}

void MeshUtil::Blk::sphere(const glm::vec3& center, float radius, const Color& color, bool solid) {
    parts.push_back(part(sphere_mesh(radius, 10, 6), center, color));
    // At radius 1 the cube's edge is 1.7 against a diameter of 2.
    if (solid) shapes.push_back({Transform3(glm::mat3(1.0f), center), glm::vec3(1.7f * radius)});
}

physics::StaticBody* MeshUtil::Blk::finish(Node* parent, std::shared_ptr<Material> mat) {
    auto body = std::make_unique<physics::StaticBody>("Structure");
    body->set_collision_layer(1);
    body->set_collision_mask(0);
    body->add_to_group("structure");
    if (!parts.empty()) {
        // A material passed in must read vertex colours itself, or the parts' colours won't show;
        // a null one gets the default, which does.
        auto* mi = body->add<MeshInstance3D>(combine(parts), mat ? std::move(mat) : vertex_color_material());
        // The mesh sits at the body's origin: the range is measured to its bounds.
        mi->visibility_range.end = 900.0f;
    }
    for (const auto& s : shapes) body->add_shape(physics::ShapeDesc::box(s.size, s.xf));
    // The parent takes ownership and must not be null; the pointer returned is only for further
    // use.
    return static_cast<physics::StaticBody*>(parent->add_child(std::move(body)));
}

}  // namespace zd::game
