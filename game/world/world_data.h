#pragma once
// The island's constant tables: its size, biomes, named places, lakes, rivers and camps.
// Nothing of the island is stored; the terrain computes it from these and fixed noise seeds.
#include <array>
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/color.h"

namespace zd::game {

struct WorldData {
    static constexpr float SIZE = 1600.0f;
    static constexpr float HALF = 800.0f;
    static constexpr float PLAY_RADIUS = 770.0f;
    static constexpr float SEA_LEVEL = 0.0f;

    enum Biome : int { PLAINS = 0, FOREST = 1, DESERT = 2, SNOW = 3, SWAMP = 4, VOLCANIC = 5 };
    static constexpr int BIOME_COUNT = 6;

    // Two base colours that the colour noise mixes, and the rock colour of steep ground.
    struct BiomeColors {
        Color a, b, rock;
    };
    struct BiomeSeed {
        float x, z;
        int biome;
        float reach;  // distances to the seed are divided by this
    };
    struct Poi {
        std::string_view id, name, kind;
        glm::vec2 pos;  // (x, z)
        float flat;     // radius of the fully flattened ground, m
        float blend;    // width of the ring over which the flattening fades, m
        int tier;
    };
    struct Lake {
        std::string_view name;
        glm::vec2 pos;
        float r;
    };
    struct River {
        std::string_view name;
        std::array<glm::vec2, 5> pts;  // source to mouth
        float w;                       // half width of the bed, m
    };

    static const std::array<std::string_view, BIOME_COUNT> BIOME_NAMES;
    static const std::array<BiomeColors, BIOME_COUNT> BIOME_COLORS;
    static const std::array<BiomeSeed, 13> BIOME_SEEDS;
    static const std::array<Poi, 10> POIS;
    static const std::array<Lake, 4> LAKES;
    static const std::array<River, 2> RIVERS;
    static const std::array<glm::vec2, 12> CAMPS;

    // The place with this id, or null.
    static const Poi* poi(std::string_view id);
};

}  // namespace zd::game
