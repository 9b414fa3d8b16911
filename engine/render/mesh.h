#pragma once
// Triangle meshes: indexed vertex arrays with normals, colours and texture coordinates, and the
// primitive shapes that every model of the game is built from. A Mesh is immutable once built
// and shared through MeshRef; the GL back end uploads each one once.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/transform.h"

namespace zd {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    // The box around this one after transforming it.
    Aabb transformed(const Transform3& t) const;
    // Grows to hold `o` as well.
    void merge(const Aabb& o);
    // Distance from `p` to the nearest point of the box (0 inside).
    float distance_to(const glm::vec3& p) const;
};

// Vertex arrays of one triangle list. Arrays other than positions may be empty (normals are then
// computed, colours are white, uvs zero); empty indices mean 0, 1, 2, ...
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

class Mesh;
using MeshRef = std::shared_ptr<const Mesh>;

class Mesh {
public:
    // A box of full size `size`, centred on the origin.
    static MeshRef box(const glm::vec3& size);
    // A cylinder along y centred on the origin; a cone when one radius is 0.
    static MeshRef cylinder(float top_radius, float bottom_radius, float height, int radial_segments = 16,
                            int rings = 1);
    // A sphere (an ellipsoid when height differs from twice the radius) centred on the origin.
    static MeshRef sphere(float radius, float height, int radial_segments = 16, int rings = 8);
    // A torus lying in the xz plane around the y axis.
    static MeshRef torus(float inner_radius, float outer_radius, int rings = 24, int ring_segments = 8);
    // A capsule standing along y, `height` from tip to tip, centred on the origin.
    static MeshRef capsule(float radius, float height, int radial_segments = 12, int rings = 4);
    // A triangular prism of full size `size`, extruded along z; its apex sits at the fraction
    // `left_to_right` of the width (0.5 is symmetric).
    static MeshRef prism(const glm::vec3& size, float left_to_right = 0.5f);
    // A quad in the xy plane facing +z, centred on the origin.
    static MeshRef quad(const glm::vec2& size);
    // A mesh of the given arrays. Broken input (indices out of range, a count that is not a
    // multiple of three, mismatched array sizes, NaN) is mended with a warning.
    static MeshRef from_data(MeshData data);

    const MeshData& data() const { return data_; }
    const Aabb& aabb() const { return aabb_; }
    std::size_t vertex_count() const { return data_.positions.size(); }
    std::size_t index_count() const { return data_.indices.size(); }

    explicit Mesh(MeshData data);  // use the builders; the data is expected complete

private:
    MeshData data_;
    Aabb aabb_;
};

}  // namespace zd
