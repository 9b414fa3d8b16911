#pragma once
// What a finished match leaves for the results screen (`last_result` of `Game`): the placing,
// the counts behind the rewards, the tokens paid and the XP gained.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/reward_breakdown.h"

namespace zd::game {

struct MatchResult {
    int place = 99;
    std::string mode = "br";
    // The count the rewards were paid for: goals in the ball arena, eliminations + 3 x captures
    // in capture the flag, eliminations otherwise.
    int kills = 0;
    // The plain counts behind `kills`, for the labels.
    int eliminations = 0;
    int captures = 0;
    double damage = 0.0;
    double time = 0.0;  // rewarded seconds
    int techs = 0;
    int xp = 0;
    int level_before = 1;
    int level_after = 1;
    // Tokens as paid, part by part, and the balance right after; a result without them (one
    // made by hand) gets its rows worked out from the counts.
    std::optional<RewardBreakdown> paid;
    std::int64_t tokens_now = 0;
    // Ball arena only.
    std::string variant = "classic";
    std::array<int, 2> score{0, 0};  // blue, red
    int team = 0;
};

}  // namespace zd::game
