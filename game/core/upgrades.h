#pragma once
// Upgrade levels of owned weapons and abilities, 1 (as bought) to 3, bought with Battle Tokens.
// The levels live in the profile's `ability_levels` (weapons and abilities alike, by item id);
// every read and write clamps them to 1..3. A weapon takes its level by changing its private
// copy of the catalogue stats before it reads its tuning from them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/record.h"

namespace zd::game {

class Upgrades {
public:
    Upgrades() = delete;

    static constexpr int MAX_LEVEL = 3;

    static int level(const std::string& id);
    // The clamped level of `id` in a record of levels by id (the profile's, a roster entry's).
    static int level_in(const Record& levels, const std::string& id);
    // Stores the clamped level and tells the profile's listeners; the file is not written.
    static void set_level(const std::string& id, int level);
    // Tokens to raise the item from `level` to the next; 0 for an id the catalogue lacks.
    static std::int64_t cost(const std::string& id, int level);
    static bool can_upgrade(const std::string& id);
    // "" on success, else the message for the player.
    static std::string buy_upgrade(const std::string& id);
    // The perk texts of levels 2 and 3; empty for an id the catalogue lacks.
    static std::vector<std::string> perks(const std::string& id);

    // Changes a weapon's own copy of its stats for a level, by the entry's sub-category; level 1
    // or below changes nothing.
    static void apply_stats_level(Record& stats, const std::string& sub, int level);
    // The factor on an ability's cooldown at a level.
    static double ability_cooldown_factor(int level);
};

}  // namespace zd::game
