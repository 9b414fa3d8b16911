// Segment shapes: the shortest rotation from +y, straight down, zero length, no NaN.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/combat/model_shapes.h"

namespace zd::game {
namespace {

// Checks rotation_from_y over a spread of directions, and segment on one real shaft and on end
// points that give no usable length. The helper finite rejects a matrix with a NaN or infinite
// entry.
bool finite(const glm::mat3& m) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

TEST(Segment, TurnsYOntoTheDirectionForEveryDirection) {
    // Straight down is the hard case: it is opposite to +y, so the cross product that would give
    // the turning axis is zero. The two directions 1e-4 off it test the nearly zero axis.
    const glm::vec3 dirs[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {1, 1, 1},
                              {0.3f, -0.9f, 0.1f}, {1e-4f, -1, 0}, {0, -1, 1e-4f}};
    for (glm::vec3 d : dirs) {
        d = glm::normalize(d);
        const glm::mat3 m = rotation_from_y(d);
        ASSERT_TRUE(finite(m));
        const glm::vec3 y = m * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::length(y - d), 0.0f, 1e-3f) << d.x << " " << d.y << " " << d.z;
        // a rotation: orthonormal with determinant 1
        EXPECT_NEAR(glm::determinant(m), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(m[0]), 1.0f, 1e-4f);
    }
}

TEST(Segment, UmbrellaShaftPointsStraightDown) {
    auto s = segment({0, 0.3f, 0}, {0, -0.85f, 0}, 0.03f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(finite(s->rot));
    // The length goes into dim.z, 0.3 + 0.85 = 1.15, and pos is the midpoint, (0.3 − 0.85) / 2 =
    // −0.275.
    EXPECT_NEAR(s->dim.z, 1.15f, 1e-5f);
    EXPECT_NEAR(s->pos.y, -0.275f, 1e-6f);
    EXPECT_EQ(s->radial, 4);
    EXPECT_NEAR((s->rot * glm::vec3(0, 1, 0)).y, -1.0f, 1e-5f);
}

TEST(Segment, ZeroLengthOrNaNBuildsNothing) {
    EXPECT_FALSE(segment({1, 2, 3}, {1, 2, 3}, 0.1f));
    EXPECT_FALSE(segment({0, 0, 0}, {NAN, 0, 0}, 0.1f));
    EXPECT_FALSE(segment({0, 0, 0}, {INFINITY, 0, 0}, 0.1f));
    EXPECT_EQ(rotation_from_y({0, 0, 0}), glm::mat3(1.0f));
}

}  // namespace
}  // namespace zd::game
