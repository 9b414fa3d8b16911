#pragma once
#include <cstdint>

namespace zd::game {

// The tokens of one match.
struct RewardBreakdown {
    std::int64_t participation = 0;
    std::int64_t kills = 0;
    std::int64_t win = 0;
    std::int64_t place = 0;
    std::int64_t time = 0;
    std::int64_t total = 0;  // the sum of the other five
    bool operator==(const RewardBreakdown&) const = default;
};

}  // namespace zd::game
