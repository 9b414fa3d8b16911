#pragma once
// The ball arena's tables: playlists, soccer abilities and rank tiers.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace zd::game::SoccerDb {

inline constexpr std::array<std::string_view, 5> VARIANTS = {"classic", "pro", "powers", "golden", "ranked"};
inline constexpr std::array<std::string_view, 10> ABILITIES = {
    "power_shot", "bicycle_kick", "teleport", "curve_shot", "magnet",
    "freeze", "shockwave", "super_jump", "speed_burst", "force_wall"};
inline constexpr std::array<std::string_view, 2> DEFAULT_ABILITIES = {"power_shot", "bicycle_kick"};

struct RankTier {
    int min_rp;
    std::string_view name;
    std::string_view color;
};
// Ascending; every tier but the last has the divisions I, II and III of 100 points each.
inline constexpr std::array<RankTier, 7> TIERS = {{
    {0, "Bronze", "#c07a3d"},
    {300, "Silver", "#b8c2d0"},
    {600, "Gold", "#ffd24a"},
    {900, "Platinum", "#4affe8"},
    {1200, "Diamond", "#4aa8ff"},
    {1500, "Champion", "#b871ff"},
    {1800, "Grand Champion", "#ff4fa3"},
}};

int tier_index(long long rp);
// The tier and division, such as "Silver II"; the last tier has no division.
std::string rank_name(long long rp);
Color rank_color(long long rp);

bool is_variant(std::string_view id);
bool is_ability(std::string_view id);

}  // namespace zd::game::SoccerDb
