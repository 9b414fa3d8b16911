/*
 * Turns a match's outcome into pay, XP, statistics and the result to show. `reward_count` first
 * reduces the mode's score to one number, which the tokens and the XP are both worked out from;
 * the raw counts go to the statistics. Each call books the match again, so settling only once is
 * up to the caller, which `Match::finish_and_leave` ensures with its `settled_` flag.
 */
#include "game/world/match_settle.h"

#include "game/core/economy.h"
#include "game/core/progress.h"
#include "game/core/save.h"

namespace zd::game {

int reward_count(const MatchOutcome& o) {
    if (o.mode == "arena") return o.goals;
    // 4 eliminations and 2 captures count as 10.
    if (o.mode == "ctf") return o.eliminations + 3 * o.captures;
    return o.eliminations;
}

MatchResult settle_match(const MatchOutcome& o) {
    const int count = reward_count(o);
    const bool win = o.place == 1;
    const RewardBreakdown paid = Economy::get().book_match_result(count, o.place, o.seconds, o.damage);
    const Progress::XpGain xp = Progress::add_xp(Progress::match_xp(count, o.place, o.seconds, win));
    // Takes plain eliminations, not the reward count, and minutes as a fraction: 90 seconds add
    // 1.5.
    Progress::record_match({{"kills", o.eliminations},
                            {"damage", o.damage},
                            {"chests", o.chests},
                            {"matches", 1},
                            {"wins", win ? 1 : 0},
                            {"powers", o.powers},
                            {"minutes", o.seconds / 60.0},
                            {"wood", o.wood},
                            {"techs", o.techs},
                            {"goals", o.goals}});
    Save& save = Save::get();
    if (o.mode == "arena") {
        Record& soccer = save.data["soccer"];
        soccer["goals"] = rec_int(soccer, "goals") + o.goals;
    }
    // Saved after all the bookings, the arena's goal total included, so that one write covers
    // them.
    save.save_game();

    MatchResult r;
    r.place = o.place;
    r.mode = o.mode;
    // Here `kills` is the reward count: goals in the arena, and 10 in the capture example, where
    // `eliminations` stays 4.
    r.kills = count;
    r.eliminations = o.eliminations;
    r.captures = o.captures;
    r.damage = o.damage;
    r.time = o.seconds;
    r.techs = o.techs;
    r.xp = static_cast<int>(xp.gained);
    r.level_before = xp.level_before;
    r.level_after = xp.level_after;
    r.paid = paid;
    // Read after the payout, so the balance includes it.
    r.tokens_now = save.tokens();
    return r;
}

}  // namespace zd::game
