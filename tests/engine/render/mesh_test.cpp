/*
 * Checks mesh geometry without drawing it. A parameterised test runs the same checks on bounds,
 * unit normals and winding over a table of primitives, and further tests cover how Mesh::from_data
 * repairs or completes raw arrays and how boxes are transformed and measured. A new primitive only
 * needs a row in the table.
 */
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace zd {
namespace {

struct ShapeCase {
    const char* name;
    std::function<MeshRef()> make;
    glm::vec3 size;  // expected bounds
    // Set when every vertex normal should point away from the centre of the bounds. A torus cannot
    // pass that, as normals on the inside of its ring face the centre.
    bool convex;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, BoundsNormalsAndWindingAgree) {
    const ShapeCase& c = GetParam();
    const MeshRef m = c.make();
    ASSERT_TRUE(m);
    const MeshData& d = m->data();
    ASSERT_GT(d.indices.size(), 0u);
    EXPECT_EQ(d.indices.size() % 3, 0u);
    EXPECT_EQ(d.normals.size(), d.positions.size());
    EXPECT_EQ(d.colors.size(), d.positions.size());
    EXPECT_EQ(d.uvs.size(), d.positions.size());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m->aabb().size()[k], c.size[k], 1e-3f) << c.name << " axis " << k;
    const glm::vec3 centre = m->aabb().center();
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(d.normals[i]), 1.0f, 1e-3f);
        if (c.convex) {
            // The small negative tolerance allows for rounding where a face's plane passes through
            // the centre and the dot product is 0.
            EXPECT_GE(glm::dot(d.normals[i], d.positions[i] - centre), -1e-3f) << c.name << " vertex " << i;
        }
    }
    // Counter-clockwise winding seen from outside: each face normal agrees with its vertices'.
    for (std::size_t i = 0; i < d.indices.size(); i += 3) {
        const glm::vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]], cc = d.positions[d.indices[i + 2]];
        const glm::vec3 fn = glm::cross(b - a, cc - a);
        // A triangle without area has no direction; its dot product would be 0 and fail the strict
        // check below.
        if (glm::length(fn) < 1e-7f) continue;  // the sliver at a pole
        // The sum of the three corner normals is compared, so smooth shading, where no corner
        // normal equals the face normal, passes too.
        const glm::vec3 vn = d.normals[d.indices[i]] + d.normals[d.indices[i + 1]] + d.normals[d.indices[i + 2]];
        EXPECT_GT(glm::dot(fn, vn), 0.0f) << c.name << " triangle " << i / 3;
    }
}

// Expected sizes are full extents. The gem has radius 0.08 and height 0.24, giving 0.16 x 0.24 x
// 0.16; the torus runs from radius 0.9 to 1.0, so it is 2 across and 0.1 thick.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ShapeTest,
    ::testing::Values(ShapeCase{"box", [] { return Mesh::box({1, 2, 3}); }, {1, 2, 3}, true},
                      ShapeCase{"cylinder", [] { return Mesh::cylinder(0.5f, 0.5f, 2.0f, 12, 2); }, {1, 2, 1}, true},
                      ShapeCase{"cone", [] { return Mesh::cylinder(0.0f, 1.0f, 1.5f, 8, 1); }, {2, 1.5f, 2}, true},
                      ShapeCase{"sphere", [] { return Mesh::sphere(0.5f, 1.0f, 16, 8); }, {1, 1, 1}, true},
                      ShapeCase{"gem", [] { return Mesh::sphere(0.08f, 0.24f, 4, 2); }, {0.16f, 0.24f, 0.16f}, true},
                      ShapeCase{"torus", [] { return Mesh::torus(0.9f, 1.0f, 24, 8); }, {2, 0.1f, 2}, false},
                      ShapeCase{"capsule", [] { return Mesh::capsule(0.28f, 1.75f, 12, 2); }, {0.56f, 1.75f, 0.56f}, true},
                      ShapeCase{"prism", [] { return Mesh::prism({1, 1, 2}, 0.5f); }, {1, 1, 2}, true},
                      ShapeCase{"ramp", [] { return Mesh::prism({2, 1, 1}, 0.0f); }, {2, 1, 1}, true},
                      ShapeCase{"quad", [] { return Mesh::quad({2, 1}); }, {2, 1, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshData, BrokenArraysAreMended) {
    MeshData d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {NAN, 0, 0}};
    // Read in threes: 0 1 2 is kept, 0 2 7 is dropped because there are only four vertices, and
    // the last 1 completes no triangle.
    d.indices = {0, 1, 2, 0, 2, 7, 1};  // a triangle with an index beyond the vertices, a stray index
    d.normals = {{0, 0, 1}};            // too few
    d.colors = {Color{1, 0, 0}};        // too few
    const MeshRef m = Mesh::from_data(d);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data().indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(m->data().positions[3], glm::vec3(0.0f));
    ASSERT_EQ(m->data().normals.size(), 4u);
    EXPECT_NEAR(m->data().normals[0].z, 1.0f, 1e-5f);  // computed from the triangle
    // The colour array is too short, so it is replaced as a whole and even the red given for
    // vertex 0 is gone.
    EXPECT_EQ(m->data().colors[0], Color{});
}

TEST(MeshData, VertexColoursAndUnindexedTrianglesAreKept) {
    MeshData d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
    d.colors = {Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1}};
    const MeshRef m = Mesh::from_data(d);
    EXPECT_EQ(m->index_count(), 3u);
    EXPECT_EQ(m->data().colors[1], (Color{0, 1, 0}));
    // No indices or normals were given. The edges (1, 0, 0) and (0, 0, -1) have the cross product
    // (0, 1, 0), so the computed normal points up.
    EXPECT_NEAR(m->data().normals[0].y, 1.0f, 1e-5f);
}

TEST(Aabb, TransformedAndDistance) {
    const Aabb b{{-1, -1, -1}, {1, 1, 1}};
    Transform3 t;
    t.basis = glm::mat3(2.0f);
    t.origin = {10, 0, 0};
    // Doubling turns the half size of 1 into 2 around x = 10, so the box spans 8 to 12. The point
    // at x = 15 is then 3 away, and a point inside is at distance 0.
    const Aabb w = b.transformed(t);
    EXPECT_EQ(w.min, glm::vec3(8, -2, -2));
    EXPECT_EQ(w.max, glm::vec3(12, 2, 2));
    EXPECT_FLOAT_EQ(w.distance_to({15, 0, 0}), 3.0f);
    EXPECT_FLOAT_EQ(w.distance_to({10, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace zd
