#pragma once
// Account experience and levels 1 to 40, the 40-tier season pass and three daily quests drawn
// by the local date. No state of its own: everything lives in the profile's `progress` record,
// and every operation works on the profile of `Save`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/record.h"

namespace zd::game::Progress {

inline constexpr int MAX_LEVEL = 40;
inline constexpr std::int64_t QUEST_XP = 80;  // XP for each claimed quest

struct LevelInfo {
    int level = 1;
    std::int64_t into = 0;  // XP gathered inside the level
    std::int64_t need = 0;  // XP the level needs
    double frac = 0.0;      // into / need; at level 40 into = need = 1
};

struct XpGain {
    std::int64_t gained = 0;
    int level_before = 1;
    int level_after = 1;
};

struct TierReward {
    std::int64_t tokens = 0;
    std::string item;  // a catalogue id, "" on tiers that give tokens only
    bool operator==(const TierReward&) const = default;
};

struct QuestDef {
    std::string_view id, text;
    std::string_view stat;  // the match statistic that feeds it
    double target;
    std::int64_t reward;  // tokens
};

struct QuestStatus {
    std::string id, text;
    double target = 0;
    std::int64_t reward = 0;
    double progress = 0;  // capped at the target
    bool done = false;
    bool claimed = false;
};

inline constexpr std::array<QuestDef, 12> QUEST_POOL = {{
    {"kills5", "Eliminate 5 fighters", "kills", 5, 150},
    {"kills2", "Eliminate 2 fighters", "kills", 2, 70},
    {"damage1000", "Deal 1,000 damage", "damage", 1000, 120},
    {"damage400", "Deal 400 damage", "damage", 400, 60},
    {"chests4", "Open 4 chests", "chests", 4, 90},
    {"matches3", "Play 3 matches", "matches", 3, 100},
    {"win1", "Win a match", "wins", 1, 250},
    {"power2", "Use a power core 2 times", "powers", 2, 110},
    {"survive6", "Survive 6 minutes in a match", "minutes", 6, 130},
    {"wood300", "Gather 300 wood", "wood", 300, 80},
    {"tech3", "Survive 3 Tech rules in Tech Battle", "techs", 3, 140},
    {"goals2", "Score 2 goals in Ball Arena", "goals", 2, 120},
}};
inline constexpr int DAILY_QUESTS = 3;

// XP needed to go from `level` to the next.
std::int64_t xp_for_level(int level);
LevelInfo level_info(std::int64_t xp);
int level();  // of the profile's XP
// Adds to the profile's XP; the caller saves.
XpGain add_xp(std::int64_t n);
std::int64_t match_xp(int kills, int place, double seconds, bool win);

TierReward reward_for_tier(int tier);
bool is_claimed(int tier);
// Pays a reached, unclaimed tier of 1..40 and writes the profile; nothing for any other tier.
std::optional<TierReward> claim(int tier);

// The local date as "YYYY-MM-DD": the day key of the quests and the daily deals.
std::string today_key();
// Replaces the local date (tests); "" goes back to the clock.
void fake_today(std::string key);

// Draws today's quests when the stored ones are of another day, and then writes the profile.
void ensure_quests();
// The same draw without writing the profile; whether it drew.
bool draw_stale_quests();
std::vector<QuestStatus> quests();
// The tokens paid for a done, unclaimed quest of today; 0 and no change otherwise.
std::int64_t claim_quest(const std::string& id);
// Adds a match's statistics (kills, damage, chests, matches, wins, powers, minutes, wood,
// techs, goals) to today's quests; the caller saves.
void record_match(const Record& stats);

}  // namespace zd::game::Progress
