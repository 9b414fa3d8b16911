#pragma once
// What the results screen shows of a match, worked out from its result alone: the header, the
// rows of counts and of the tokens paid, and the total. The screen only lays these out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "game/core/match_result.h"

namespace zd::game {

struct ResultRow {
    std::string label;  // both empty: a gap
    std::string value;
    Color color;  // of the value
};

struct ResultsView {
    bool win = false;
    bool arena = false;
    std::string title;
    Color title_color;
    std::string subtitle;  // empty: no line under the title
    Color subtitle_color;
    std::vector<ResultRow> rows;
    std::string tokens_line;  // "+415 Battle Tokens"
    // The balance right after the match; empty when the result does not say (the profile's
    // balance is shown then).
    std::optional<std::int64_t> balance;
};

ResultsView results_view(const MatchResult& r);

// "%d:%02d" of whole minutes and seconds.
std::string clock_text(double seconds);

}  // namespace zd::game
