/*
 * Compares the fixed island tables with hard-coded sizes, counts, names and colours, so that an
 * accidental edit to the world data fails here, and checks that the rivers start and end where
 * they should.
 */
#include "game/world/world_data.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace zd::game {
namespace {

TEST(WorldData, TablesHoldTheIsland) {
    EXPECT_EQ(WorldData::SIZE, 1600.0f);
    EXPECT_EQ(WorldData::HALF, 800.0f);
    // The play radius lies 30 inside HALF, so play stops short of the map's edge.
    EXPECT_EQ(WorldData::PLAY_RADIUS, 770.0f);
    EXPECT_EQ(WorldData::BIOME_SEEDS.size(), 13u);
    EXPECT_EQ(WorldData::POIS.size(), 10u);
    EXPECT_EQ(WorldData::LAKES.size(), 4u);
    EXPECT_EQ(WorldData::RIVERS.size(), 2u);
    EXPECT_EQ(WorldData::CAMPS.size(), 12u);
    EXPECT_EQ(WorldData::BIOME_NAMES[WorldData::VOLCANIC], "Ember Wastes");
    EXPECT_EQ(WorldData::BIOME_COLORS[WorldData::DESERT].a.to_hex(), "#e6c987");
    EXPECT_EQ(WorldData::BIOME_COLORS[WorldData::SNOW].rock.to_hex(), "#8f9db0");
    const auto* tower = WorldData::poi("tower");
    // An unknown id gives null, as the last lookup shows, so the pointer is asserted before it is
    // read.
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->name, "Sky Tower");
    EXPECT_EQ(tower->flat, 34.0f);
    EXPECT_EQ(WorldData::poi("nowhere"), nullptr);
    // The Silver River leaves Frost Tarn and ends in Mirror Lake; the Westrun leaves the island.
    EXPECT_EQ(WorldData::RIVERS[0].pts.front(), WorldData::LAKES[1].pos);
    EXPECT_EQ(WorldData::RIVERS[0].pts.back(), WorldData::LAKES[0].pos);
    EXPECT_GT(glm::length(WorldData::RIVERS[1].pts.back()), WorldData::HALF);
}

}  // namespace
}  // namespace zd::game
