#pragma once
// What leaving a match pays: tokens, lifetime statistics and the best placing (`Economy`), XP
// and today's quests (`Progress`), written to the profile once; and the `MatchResult` the
// results screen shows.
#include <string>

#include "game/core/match_result.h"

namespace zd::game {

struct MatchOutcome {
    std::string mode = "br";
    int place = 0;  // 0: no placing (the practice range)
    int eliminations = 0;
    int captures = 0;      // capture the flag
    int goals = 0;         // the ball arena
    double seconds = 0.0;  // rewarded seconds
    double damage = 0.0;
    int chests = 0, powers = 0, wood = 0;
    int techs = 0;
};

// The count the rewards are paid for: goals in the ball arena, eliminations + 3 × captures in
// capture the flag, eliminations otherwise.
int reward_count(const MatchOutcome& o);

// Books the match into the profile and writes it once; the result for `last_result`.
MatchResult settle_match(const MatchOutcome& o);

}  // namespace zd::game
