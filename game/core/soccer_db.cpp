/*
 * Ranks points against the tier table and tests ids against the arena's fixed lists.
 */
#include "game/core/soccer_db.h"

#include <algorithm>

namespace zd::game::SoccerDb {

int tier_index(long long rp) {
    // The table ascends, so the last threshold reached wins; negative points reach none and stay
    // at tier 0.
    int index = 0;
    for (int i = 0; i < static_cast<int>(TIERS.size()); ++i)
        if (TIERS[i].min_rp <= rp) index = i;
    return index;
}

std::string rank_name(long long rp) {
    const int i = tier_index(rp);
    const RankTier& tier = TIERS[i];
    if (i + 1 == static_cast<int>(TIERS.size())) return std::string(tier.name);
    static constexpr const char* DIVISIONS[] = {"I", "II", "III"};
    // 450 points are in Silver, from 300: (450 - 300) / 100 = 1, so "Silver II". Negative points
    // clamp to division I.
    const long long division = std::clamp((rp - tier.min_rp) / 100, 0LL, 2LL);
    return std::string(tier.name) + " " + DIVISIONS[division];
}

Color rank_color(long long rp) {
    return Color::from_hex(TIERS[tier_index(rp)].color);
}

bool is_variant(std::string_view id) {
    return std::find(VARIANTS.begin(), VARIANTS.end(), id) != VARIANTS.end();
}

bool is_ability(std::string_view id) {
    return std::find(ABILITIES.begin(), ABILITIES.end(), id) != ABILITIES.end();
}

}  // namespace zd::game::SoccerDb
