#pragma once
// The ball arena's tables: playlists, soccer abilities and rank tiers.
#include <array>
#include <string_view>

namespace zd::game::SoccerDb {

inline constexpr std::array<std::string_view, 5> VARIANTS = {"classic", "pro", "powers", "golden", "ranked"};
inline constexpr std::array<std::string_view, 10> ABILITIES = {
    "power_shot", "bicycle_kick", "teleport", "curve_shot", "magnet",
    "freeze", "shockwave", "super_jump", "speed_burst", "force_wall"};
inline constexpr std::array<std::string_view, 2> DEFAULT_ABILITIES = {"power_shot", "bicycle_kick"};

bool is_variant(std::string_view id);
bool is_ability(std::string_view id);

}  // namespace zd::game::SoccerDb
