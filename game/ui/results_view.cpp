/*
 * Turns a match result into the texts, colours and rows the results page shows, without touching
 * any widget. The header is chosen first, then the rows are appended in display order: counts, a
 * gap, then what was paid. Arena matches take their own wording throughout.
 */
#include "game/ui/results_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/economy.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

constexpr Color GOLD = rgb_hex(0xffd24a);
constexpr Color BLUE_TEAM = rgb_hex(0x5b8cff);
constexpr Color RED_TEAM = rgb_hex(0xff5a5a);

std::string plus(long long n) { return "+" + std::to_string(n); }

}  // namespace

// Fractions are dropped and negative times become zero: 125.9 gives 125 whole seconds and "2:05",
// and -3 gives "0:00".
std::string clock_text(double seconds) {
    const long long s = std::max(0LL, static_cast<long long>(std::floor(seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

ResultsView results_view(const MatchResult& r) {
    ResultsView v;
    v.win = r.place == 1;
    v.arena = r.mode == "arena";
    if (v.arena) {
        v.title = v.win ? "VICTORY" : "DEFEAT";
        v.title_color = v.win ? GOLD : Kit::TEXT;
        // snprintf cuts a line that would pass the buffer, so a long variant name shortens the
        // text instead of overrunning it.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s   -   BLUE %d : %d RED", Kit::caps(r.variant).c_str(), r.score[0], r.score[1]);
        v.subtitle = buf;
        v.subtitle_color = r.team == 1 ? RED_TEAM : BLUE_TEAM;
    } else {
        v.title = v.win ? "VICTORY ROYALE" : "MATCH OVER";
        v.title_color = v.win ? GOLD : Kit::TEXT;
        // Place 0 is a match with no placing (the practice range): no placing line then.
        if (r.place > 0) v.subtitle = "You placed #" + std::to_string(r.place);
        v.subtitle_color = v.win ? Kit::ACCENT : Kit::DIM;
    }

    auto row = [&v](std::string label, std::string value, Color c = Kit::TEXT) {
        v.rows.push_back({std::move(label), std::move(value), c});
    };
    if (v.arena) {
        row("Goals", std::to_string(r.kills));
    } else {
        row("Eliminations", std::to_string(r.eliminations));
        if (r.mode == "ctf") row("Captures", std::to_string(r.captures));
        row("Damage dealt", std::to_string(static_cast<long long>(std::floor(r.damage))));
    }
    row(v.arena ? "Match time" : "Time survived", clock_text(r.time));
    if (r.mode == "tech") row("Tech rules survived", std::to_string(r.techs));
    // Both texts empty make the gap between the counts and the payments.
    row("", "", Kit::TEXT);

    // What was paid, when the result says; else what its counts pay.
    const RewardBreakdown b = r.paid ? *r.paid : Economy::match_reward(r.kills, r.place, r.time);
    row("Participation", plus(b.participation), Kit::GOOD);
    row(v.arena ? "Goal bonus" : "Elimination bonus", plus(b.kills), Kit::GOOD);
    row("Placement", plus(b.place), Kit::GOOD);
    row("Victory", plus(b.win), Kit::GOOD);
    row("Time played", plus(b.time), Kit::GOOD);
    row("Account XP", plus(r.xp), Kit::ACCENT2);
    // Shown only when the level rose; the row names the level reached, so going from 4 to 6 gives
    // one row, "Level 6".
    if (r.level_after > r.level_before) row("LEVEL UP!", "Level " + std::to_string(r.level_after), GOLD);
    v.tokens_line = "+" + Kit::_commas(b.total) + " Battle Tokens";
    // tokens_now counts only together with a recorded payment; otherwise the balance stays empty
    // and the page falls back to the profile.
    if (r.paid) v.balance = r.tokens_now;
    return v;
}

}  // namespace zd::game
