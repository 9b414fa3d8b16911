/*
 * Defines the island's constant tables and the one lookup into them. Names and colours are found
 * by biome number, so their rows must keep the order of the Biome enum. Seeds carry their biome in
 * a field instead, so one biome can have several of them. Places, lakes, rivers and camps share
 * one (x, z) plane, and some of their points coincide on purpose of the layout.
 */
#include "game/world/world_data.h"

namespace zd::game {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha 1: 0x86c95c becomes 134/255, 201/255 and
// 92/255. Bits above the low 24 are dropped.
constexpr Color hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

}  // namespace

const std::array<std::string_view, WorldData::BIOME_COUNT> WorldData::BIOME_NAMES = {
    "Plains", "Pine Forest", "Sun Desert", "Frost Peaks", "Mire Swamp", "Ember Wastes"};

const std::array<WorldData::BiomeColors, WorldData::BIOME_COUNT> WorldData::BIOME_COLORS = {{
    {hex(0x86c95c), hex(0x6fb44c), hex(0x8d8d80)},
    {hex(0x4c9a4c), hex(0x3d8540), hex(0x7b7a70)},
    {hex(0xe6c987), hex(0xd9b46c), hex(0xb7905c)},
    {hex(0xeef4fb), hex(0xd6e4f2), hex(0x8f9db0)},
    {hex(0x5d7a4e), hex(0x4a6640), hex(0x5f5a48)},
    {hex(0x3a3538), hex(0x2b2729), hex(0x4a3a36)},
}};

// The last number divides the distance, so a small one weakens a seed: at 0.6 a point 60 m away
// counts as 100 m away.
const std::array<WorldData::BiomeSeed, 13> WorldData::BIOME_SEEDS = {{
    {0.0f, 60.0f, PLAINS, 1.0f},
    {130.0f, 560.0f, PLAINS, 0.9f},
    {-330.0f, 90.0f, PLAINS, 0.6f},
    {-530.0f, -150.0f, FOREST, 1.0f},
    {-260.0f, -420.0f, FOREST, 0.9f},
    {190.0f, -260.0f, FOREST, 0.6f},
    {0.0f, -580.0f, SNOW, 1.0f},
    {300.0f, -520.0f, SNOW, 0.8f},
    {500.0f, -60.0f, VOLCANIC, 1.0f},
    {340.0f, 440.0f, DESERT, 1.0f},
    {560.0f, 300.0f, DESERT, 0.7f},
    {-380.0f, 400.0f, SWAMP, 1.0f},
    {-160.0f, 620.0f, SWAMP, 0.6f},
}};

const std::array<WorldData::Poi, 10> WorldData::POIS = {{
    {"willow", "Willow Bend", "town", {-30, 70}, 78.0f, 40.0f, 2},
    {"keep", "Old Keep", "castle", {-520, -130}, 62.0f, 35.0f, 3},
    {"lodge", "Frostpeak Lodge", "lodge", {-30, -560}, 58.0f, 40.0f, 2},
    {"dune", "Dune Market", "market", {340, 440}, 62.0f, 35.0f, 2},
    {"bog", "Bog Hollow", "swamp_huts", {-390, 390}, 50.0f, 30.0f, 1},
    {"forge", "Ember Forge", "forge", {520, -90}, 55.0f, 40.0f, 3},
    {"labs", "Nova Labs", "labs", {230, -300}, 66.0f, 40.0f, 3},
    {"docks", "Harbor Docks", "docks", {110, 660}, 52.0f, 30.0f, 2},
    {"mine", "Deepmine", "mine", {320, -520}, 45.0f, 30.0f, 2},
    {"tower", "Sky Tower", "tower", {250, 130}, 34.0f, 25.0f, 2},
}};

const std::array<WorldData::Lake, 4> WorldData::LAKES = {{
    {"Mirror Lake", {-230, -40}, 55.0f},
    {"Frost Tarn", {130, -430}, 44.0f},
    {"Bog Pond", {-250, 520}, 40.0f},
    {"Sun Oasis", {480, 410}, 28.0f},
}};

// Silver River runs from the centre of Frost Tarn to the centre of Mirror Lake, where Westrun
// starts; move a lake and these points must follow.
const std::array<WorldData::River, 2> WorldData::RIVERS = {{
    {"Silver River", {{{130, -430}, {60, -330}, {-40, -220}, {-150, -120}, {-230, -40}}}, 7.0f},
    {"Westrun", {{{-230, -40}, {-330, 110}, {-470, 190}, {-620, 240}, {-810, 285}}}, 8.5f},
}};

const std::array<glm::vec2, 12> WorldData::CAMPS = {{
    {-200, -200},
    {120, -60},
    {-260, 260},
    {420, 120},
    {-450, 40},
    {200, 320},
    {-120, 420},
    {440, -300},
    {-320, -400},
    {60, -180},
    {560, 160},
    {-40, 260},
}};

// Compares ids exactly, row by row. The pointer leads into the static table, so the caller must
// not free it.
const WorldData::Poi* WorldData::poi(std::string_view id) {
    for (const auto& p : POIS)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace zd::game
