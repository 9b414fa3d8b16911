/*
 * Builds the meshes behind shape specs and wraps them in placed nodes. make_shape() asks
 * shape_mesh() for the geometry, which comes from a cache or, on first use, from build().
 * Dimensions and segment counts go into the mesh, while position, rotation and scale go into the
 * node's transform, so one mesh serves many placements.
 */
#include "game/combat/model_build.h"

#include <cmath>
#include <map>
#include <tuple>

namespace zd::game {

namespace {

constexpr float PI = 3.14159265358979f;

// The upper half of an ellipsoid over a disc of `radius` at the origin, `height` tall, open
// underneath.
MeshRef make_dome(float radius, float height, int radial, int rings) {
    MeshData d;
    for (int r = 0; r <= rings; ++r) {
        const float th = 0.5f * PI * static_cast<float>(r) / static_cast<float>(rings);
        const float s = std::sin(th), c = std::cos(th);
        for (int i = 0; i <= radial; ++i) {
            const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(radial);
            const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            d.positions.push_back(dir * (s * radius) + glm::vec3(0, c * height, 0));
            // An ellipsoid's normal is not the direction from its centre: each part is divided by
            // its own half axis. Radius 2 and height 1 at 45 degrees give (0.35, 0.71) before
            // normalizing. The tests avoid dividing by a zero size.
            const glm::vec3 n = dir * (radius > 0 ? s / radius : 0.0f) + glm::vec3(0, height > 0 ? c / height : c, 0);
            const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            d.normals.push_back(len > 0 ? n / len : glm::vec3(0, 1, 0));
            d.uvs.emplace_back(static_cast<float>(i) / static_cast<float>(radial),
                               static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    // A ring has radial + 1 points, the last repeating the first at u = 1 so that the texture
    // closes cleanly. With 16 sides the first quad is 0, 17, 1 and 1, 17, 18.
    const auto row = static_cast<std::uint32_t>(radial + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(radial); ++i) {
            const std::uint32_t a = r * row + i, b = a + row;
            d.indices.insert(d.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return Mesh::from_data(std::move(d));
}

MeshRef build(const ShapeSpec& s) {
    const glm::vec3& d = s.dim;
    switch (s.prim) {
        case Prim::Box: return Mesh::box(d);
        case Prim::Sphere: return Mesh::sphere(d.x, d.y, s.radial > 0 ? s.radial : 16, s.rings > 0 ? s.rings : 8);
        case Prim::Capsule: return Mesh::capsule(d.x, d.y, s.radial > 0 ? s.radial : 12, s.rings > 0 ? s.rings : 4);
        case Prim::Cylinder: return Mesh::cylinder(d.x, d.y, d.z, s.radial > 0 ? s.radial : 16);
        case Prim::Torus: return Mesh::torus(d.x, d.y, s.radial > 0 ? s.radial : 24, s.rings > 0 ? s.rings : 8);
        case Prim::Dome: return make_dome(d.x, d.y, 16, 6);
        case Prim::Prism: return Mesh::prism(d);
    }
    return Mesh::box(d);
}

}  // namespace

MeshRef shape_mesh(const ShapeSpec& s) {
    using Key = std::tuple<int, float, float, float, int, int>;
    static std::map<Key, MeshRef> cache;
    // A new field that changes the geometry must join this key, or two different shapes would
    // share one mesh.
    const Key key{static_cast<int>(s.prim), s.dim.x, s.dim.y, s.dim.z, s.radial, s.rings};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache.emplace(key, build(s)).first->second;
}

std::unique_ptr<MeshInstance3D> make_shape(const ShapeSpec& s, std::shared_ptr<Material> material, bool cast_shadow) {
    auto node = std::make_unique<MeshInstance3D>(shape_mesh(s), std::move(material));
    glm::mat3 basis = s.rot;
    // Scaling the columns stretches the shape along its own axes before the turn: a box stretched
    // in y and turned 90 degrees about z comes out long in x.
    basis[0] *= s.scale.x;
    basis[1] *= s.scale.y;
    basis[2] *= s.scale.z;
    node->set_transform(Transform3(basis, s.pos));
    node->cast_shadow = cast_shadow;
    return node;
}

}  // namespace zd::game
