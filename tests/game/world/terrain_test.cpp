/*
 * Checks how the terrain sizes its grid and how it answers questions about height, water, biome
 * and slope at a world position. Most tests read the shared, fully built island and compare the
 * answers with its stored grids, its lakes and rivers, or the places in WorldData. The others
 * configure a Terrain of their own, which sets the grid's size without building anything; the last
 * one then fills the height and water grids by hand. Grids are stored row by row, z choosing the
 * row and x the column, from -800 to 800 m on both axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/body.h"
#include "game/net/net.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

using testing::terrain;

TEST(Terrain, ConfigureFitsTheGridToTheCell) {
    struct Case {
        double cell;
        float CELL;
        int N, V, CHUNKS;
    } cases[] = {
        {5.0, 5.0f, 320, 321, 16},          {8.0, 8.0f, 200, 201, 10}, {6.0, 1600.0f / 260.0f, 260, 261, 13},
        {0.0, 5.0f, 320, 321, 16},                                      // not a cell size: the default
        {std::nan(""), 5.0f, 320, 321, 16}, {500.0, 80.0f, 20, 21, 1},  // never fewer than one chunk
    };
    // The square stays 1600 m wide, so the cell gives way: chunks are whole blocks of 20 cells, N
    // is 20 * CHUNKS, V is N + 1 and CELL is 1600 / N. Asking for 6 m would take 13.3 chunks; 13
    // of them make 260 cells of 6.15 m. Asking for 500 m would leave no whole chunk, so one is
    // kept, with cells of 80 m.
    for (const auto& c : cases) {
        Terrain t;
        t.configure(c.cell);
        EXPECT_FLOAT_EQ(t.CELL, c.CELL) << c.cell;
        EXPECT_EQ(t.N, c.N) << c.cell;
        EXPECT_EQ(t.V, c.V) << c.cell;
        EXPECT_EQ(t.CHUNKS, c.CHUNKS) << c.cell;
    }
}

TEST(Terrain, ActiveNetworkForcesTheFiveMetreCell) {
    Net net;
    // The terrain is not handed the Net: configure finds the live one by itself, so net has to
    // exist before that call.
    net.role = "client";
    Terrain t;
    t.configure(8.0);
    EXPECT_EQ(t.N, 320);
    EXPECT_FLOAT_EQ(t.CELL, 5.0f);
}

TEST(Terrain, BuildCounts) {
    const Terrain& t = terrain();
    EXPECT_TRUE(t.is_built());
    EXPECT_EQ(t.heights.size(), 321u * 321u);
    EXPECT_EQ(t.water_levels.size(), 321u * 321u);
    EXPECT_EQ(t.map_image.width, 160);
    EXPECT_EQ(t.map_image.height, 160);
    ASSERT_NE(t.body, nullptr);
    EXPECT_EQ(t.body->name(), "TerrainBody");
    EXPECT_TRUE(t.body->is_in_group("terrain"));
    EXPECT_EQ(t.body->collision_layer(), 1u);
    EXPECT_EQ(t.body->collision_mask(), 0u);
    const auto* shape = t.body->shape(0);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->heights, nullptr);
    // The collision shape has the same vertex count and spacing as the height grid, so what bodies
    // stand on follows the cell size too.
    EXPECT_EQ(shape->heights->columns, 321);
    EXPECT_EQ(shape->heights->rows, 321);
    EXPECT_EQ(shape->heights->spacing, 5.0f);
    int chunks = 0;
    for (const auto& c : t.children())
        if (c->name().rfind("Chunk", 0) == 0) ++chunks;
    EXPECT_EQ(chunks, 256);
}

TEST(Terrain, ChunksShareTheirEdges) {
    const Terrain& t = terrain();
    // Chunks are numbered row by row, 16 to a row: one more is the neighbour towards greater x, 16
    // more the neighbour towards greater z.
    const ChunkArrays a = t.chunk_arrays(5 * 16 + 7), right = t.chunk_arrays(5 * 16 + 8),
                      below = t.chunk_arrays(6 * 16 + 7);
    ASSERT_EQ(a.positions.size(), 441u);
    // 20 * 20 cells of two triangles with three indices each; the positions above are 21 * 21
    // because both edges are included.
    ASSERT_EQ(a.indices.size(), 2400u);
    for (int k = 0; k <= 20; ++k) {
        // Edge vertices exist once in each chunk. Positions that differ even slightly would open a
        // crack and other normals or colors would draw a seam, so the comparison is exact.
        EXPECT_EQ(a.positions[k * 21 + 20], right.positions[k * 21]);
        EXPECT_EQ(a.normals[k * 21 + 20], right.normals[k * 21]);
        EXPECT_EQ(a.colors[k * 21 + 20], right.colors[k * 21]);
        EXPECT_EQ(a.positions[20 * 21 + k], below.positions[k]);
        EXPECT_EQ(a.colors[20 * 21 + k], below.colors[k]);
    }
    // The first triangle faces up.
    const glm::vec3 p0 = a.positions[a.indices[0]], p1 = a.positions[a.indices[1]],
                    p2 = a.positions[a.indices[2]];
    EXPECT_GT(glm::cross(p1 - p0, p2 - p0).y, 0.0f);
    // 256 is one past the last chunk, 16 * 16 - 1 = 255, and has to give empty arrays rather than
    // a read beyond the grid.
    EXPECT_TRUE(t.chunk_arrays(256).positions.empty());
}

TEST(Terrain, HeightAtReadsTheGrid) {
    const Terrain& t = terrain();
    // On a vertex: its stored height.
    EXPECT_EQ(t.height_at(-800.0f + 37 * 5.0f, -800.0f + 101 * 5.0f), t.heights[101 * 321 + 37]);
    // At x = 800 the last cell's far edge; outside the square the border.
    EXPECT_NEAR(t.height_at(800.0f, 0.0f), t.heights[160 * 321 + 320], 0.01f);
    // Each axis is limited on its own: x = -900 falls back to column 0 while z still picks row 50,
    // and below z = -5000 falls back to row 0 while x picks column 50.
    EXPECT_EQ(t.height_at(-900.0f, -800.0f + 50 * 5.0f), t.heights[50 * 321 + 0]);
    EXPECT_EQ(t.height_at(-800.0f + 50 * 5.0f, -5000.0f), t.heights[0 * 321 + 50]);
}

TEST(Terrain, NonFinitePositionsAnswerAsAtTheNearestBorder) {
    const Terrain& t = terrain();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float z = -800.0f + 50 * 5.0f;
    struct Case {
        float x, z, expect;
    } cases[] = {
        {inf, z, t.height_at(900.0f, z)},          {-inf, z, t.height_at(-900.0f, z)},
        {nan, z, t.height_at(-900.0f, z)},         {0.0f, nan, t.height_at(0.0f, -900.0f)},
        {nan, nan, t.height_at(-900.0f, -900.0f)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.height_at(c.x, c.z), c.expect) << c.x << "," << c.z;
        EXPECT_TRUE(std::isfinite(t.water_level_at(c.x, c.z)));
        EXPECT_FALSE(t.is_water(c.x, c.z) && !t.is_water(c.x, c.z));
        // A NaN is not greater than 0 and so picks -800 here, the same border the cases above
        // expect height_at to use for it.
        EXPECT_EQ(t.biome_at(c.x, c.z), t.biome_at(std::isfinite(c.x) ? c.x : (c.x > 0 ? 800.0f : -800.0f),
                                                   std::isfinite(c.z) ? c.z : (c.z > 0 ? 800.0f : -800.0f)));
        for (float w : t.biome_weights(c.x, c.z)) EXPECT_TRUE(std::isfinite(w));
        const glm::vec3 n = t.normal_at(c.x, c.z);
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
}

TEST(Terrain, BiomesAtTheNamedPlaces) {
    const Terrain& t = terrain();
    struct Case {
        const char* poi;
        int biome;
    } cases[] = {
        {"willow", WorldData::PLAINS}, {"keep", WorldData::FOREST},  {"lodge", WorldData::SNOW},
        {"dune", WorldData::DESERT},   {"bog", WorldData::SWAMP},    {"forge", WorldData::VOLCANIC},
        {"labs", WorldData::FOREST},   {"docks", WorldData::PLAINS}, {"mine", WorldData::SNOW},
        {"tower", WorldData::PLAINS},
    };
    for (const auto& c : cases) {
        const auto* p = WorldData::poi(c.poi);
        ASSERT_NE(p, nullptr);
        // A place's pos is a point on the map, so its y is the world's z.
        EXPECT_EQ(t.biome_at(p->pos.x, p->pos.y), c.biome) << c.poi;
    }
    // Seventeen points on a slanted line, from (-790, -653) to about (767, 437), so the weights
    // are also checked away from the named places.
    for (float x = -790; x < 800; x += 97.3f) {
        const auto w = t.biome_weights(x, x * 0.7f - 100);
        float sum = 0;
        for (float v : w) sum += v;
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
}

TEST(Terrain, LakesAndRivers) {
    const Terrain& t = terrain();
    ASSERT_EQ(t.lakes().size(), 4u);
    for (const auto& l : t.lakes()) EXPECT_GE(l.level, 0.4f);
    EXPECT_FLOAT_EQ(t.lakes()[0].seed, 76.0f);
    EXPECT_FLOAT_EQ(t.lakes()[3].seed, 81.1f);
    ASSERT_EQ(t.rivers().size(), 2u);
    EXPECT_EQ(t.rivers()[0].pts.size(), 66u);
    EXPECT_EQ(t.rivers()[1].pts.size(), 86u);
    // The Silver River leaves Frost Tarn at its level; the Westrun leaves Mirror Lake.
    EXPECT_EQ(t.rivers()[0].levels.front(), t.lakes()[1].level);
    EXPECT_EQ(t.rivers()[1].levels.front(), t.lakes()[0].level);
    EXPECT_FLOAT_EQ(t.rivers()[1].levels.back(), -0.3f);
    for (const auto& r : t.rivers()) {
        // The distance of r from the start of the list is the river's index, which picks its entry
        // in the source table; this holds only because the loop takes r by reference.
        EXPECT_EQ(r.pts.front(), WorldData::RIVERS[&r - t.rivers().data()].pts.front());
        // Levels may stay equal from point to point but not rise, or the water would run uphill.
        for (std::size_t i = 1; i < r.levels.size(); ++i) EXPECT_LE(r.levels[i], r.levels[i - 1]);
    }
}

TEST(Terrain, PlacesOfWater) {
    const Terrain& t = terrain();
    for (const auto& l : t.lakes()) {
        EXPECT_TRUE(t.is_water(l.pos.x, l.pos.y));
        EXPECT_FLOAT_EQ(t.water_level_at(l.pos.x, l.pos.y), l.level);
        // In the middle the bed lies 4.2 - 0.35 = 3.85 m under the surface, give or take 0.3 m.
        EXPECT_NEAR(t.height_at(l.pos.x, l.pos.y), l.level + 0.35f - 4.2f, 0.3f);
    }
    // The middle of each river's course runs with water.
    for (const auto& r : t.rivers()) {
        const glm::vec2 mid = r.pts[r.pts.size() / 2];
        EXPECT_TRUE(t.is_water(mid.x, mid.y)) << mid.x << "," << mid.y;
        EXPECT_GT(t.water_level_at(mid.x, mid.y), 0.0f);
    }
    // The open sea counts as water at level 0; dry places do not.
    EXPECT_TRUE(t.is_water(0.0f, 790.0f));
    EXPECT_EQ(t.water_level_at(0.0f, 790.0f), 0.0f);
    for (const char* id : {"willow", "forge", "lodge", "tower"}) {
        const auto* p = WorldData::poi(id);
        EXPECT_FALSE(t.is_water(p->pos.x, p->pos.y)) << id;
        // Dry ground answers level 0, just as the open sea does, so a caller needs is_water to
        // tell the two apart.
        EXPECT_EQ(t.water_level_at(p->pos.x, p->pos.y), 0.0f) << id;
    }
}

TEST(Terrain, PlacesStandOnFlatGround) {
    const Terrain& t = terrain();
    for (const char* id : {"willow", "keep", "dune", "forge"}) {
        const auto* p = WorldData::poi(id);
        // Flattened ground takes the natural height of the place's center. Nine points on a ring
        // at 0.6 of the flat radius have to match it within a millimetre.
        const float target = static_cast<float>(t.natural_height(p->pos.x, p->pos.y));
        for (float a = 0; a < 6.28f; a += 0.7f) {
            const float r = p->flat * 0.6f;
            EXPECT_NEAR(t.height_at(p->pos.x + r * std::cos(a), p->pos.y + r * std::sin(a)), target, 1e-3f)
                << id;
        }
    }
}

TEST(Terrain, TheIslandHasShape) {
    const Terrain& t = terrain();
    float lo = 1e9f, hi = -1e9f;
    for (float h : t.heights) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_NEAR(lo, -12.0f, 0.5f);  // the sea floor beyond the coast
    EXPECT_GT(hi, 45.0f);           // peaks and the volcano
    // The middle of the crater lies more than 5 m below a point 45 m to the side of it.
    EXPECT_LT(t.height_at(625.0f, 35.0f), t.height_at(625.0f - 45.0f, 35.0f) - 5.0f);  // a crater
    EXPECT_LT(t.height_at(0.0f, 780.0f), -5.0f);
    const glm::vec3 n = t.normal_at(-30.0f, 70.0f);
    EXPECT_NEAR(n.y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace zd::game

namespace zd::game {
namespace {

// The water queries on grids of known values: 80 m cells, 21 × 21 vertices.
TEST(Terrain, WaterQueriesReadTheNearestVertex) {
    Terrain t;
    t.configure(80.0);
    ASSERT_EQ(t.V, 21);
    const std::size_t n = 21u * 21u;
    // No water grid (a pitch, or before the build): sea level everywhere.
    EXPECT_EQ(t.water_level_at(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(t.water_level_at(-5000.0f, 3.0f), 0.0f);

    t.heights.assign(n, 0.0f);
    t.water_levels.resize(n);
    // Each level names its vertex: column 3, row 4 holds 1 + 3 + 400 = 404, so a swapped axis or a
    // wrong rounding shows up as another number.
    for (int zi = 0; zi < 21; ++zi)
        for (int xi = 0; xi < 21; ++xi) t.water_levels[zi * 21 + xi] = 1.0f + xi + 100.0f * zi;
    struct Case {
        float x, z, level;
    } cases[] = {
        {-800.0f, -800.0f, 1.0f},
        {-800.0f + 80.0f * 0.49f, -800.0f, 1.0f},
        {-800.0f + 80.0f * 0.5f, -800.0f, 2.0f},  // halves away from zero
        {-800.0f + 80.0f * 2.5f, -800.0f + 80.0f * 3.5f, 1.0f + 3.0f + 400.0f},
        {5000.0f, -5000.0f, 21.0f},  // beyond the square: the border vertex
        {-800.0f, 800.0f, 2001.0f},
    };
    // The halves in the table settle the rounding: 2.5 and 3.5 cells have to read column 3 and row
    // 4, where rounding halves to even would read column 2.
    for (const auto& c : cases) EXPECT_EQ(t.water_level_at(c.x, c.z), c.level) << c.x << "," << c.z;

    // Stored levels below the sea (and no water at all) answer sea level.
    t.water_levels.assign(n, Terrain::NO_WATER);
    // NO_WATER marks a vertex without water and is not a height, so the query answers 0 and does
    // not pass the mark on.
    EXPECT_EQ(t.water_level_at(0.0f, 0.0f), 0.0f);
    t.heights.assign(n, -3.0f);
    // The water grid still holds no water; only the ground has moved, from 0 to -3, and ground
    // below the sea is enough.
    EXPECT_TRUE(t.is_water(0.0f, 0.0f));  // the open sea counts as a surface at 0

    // Ground 0.1 m under the surface is a wet bank, 0.2 m under is water.
    t.water_levels.assign(n, 5.0f);
    t.heights.assign(n, 4.9f);
    EXPECT_FALSE(t.is_water(10.0f, 10.0f));
    // The depth at which a wet bank becomes water therefore lies between 0.1 and 0.2 m.
    t.heights.assign(n, 4.8f);
    EXPECT_TRUE(t.is_water(10.0f, 10.0f));
    // Ground above the surface stays dry, even though a level of 5 is stored for the vertex.
    t.heights.assign(n, 6.0f);
    EXPECT_FALSE(t.is_water(10.0f, 10.0f));
}

}  // namespace
}  // namespace zd::game
