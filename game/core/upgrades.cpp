/*
 * Keeps upgrade levels in the profile and turns them into prices, perk texts and changed weapon
 * stats. A purchase checks can_upgrade(), pays the price of the present level, and only then
 * raises the level and writes the profile file. The perk texts and the factors in
 * apply_stats_level() are written out separately, so a change of balance has to be made in both
 * places.
 */
#include "game/core/upgrades.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "game/core/db.h"
#include "game/core/save.h"

namespace zd::game {
namespace {

struct PerkRow {
    std::string_view key;
    std::string_view level2, level3;
};

// Abilities by their `kind`; anything else by its `sub`.
constexpr std::array<PerkRow, 8> ABILITY_PERKS = {{
    {"dash", "Cooldown -15%", "Cooldown -30% and your dash trail damages enemies"},
    {"blink", "Cooldown -15%", "Cooldown -30% and arrival sends out a shockwave"},
    {"grapple", "Cooldown -15%, reel in 25% faster", "Cooldown -30%, reel in 50% faster"},
    {"bubble", "Cooldown -15%", "Cooldown -30%, +3s duration, 80% damage reduction"},
    {"heal_pulse", "Cooldown -15%", "Cooldown -30% and grants +25 shield"},
    {"scan", "Cooldown -15%, radius +30%", "Cooldown -30%, radius +60%"},
    {"decoy", "Cooldown -15%", "Cooldown -30% and the decoy explodes when it ends"},
    {"magnet", "Cooldown -15%, radius +30%", "Cooldown -30%, radius +60%"},
}};
// Used for a kind without a row above; its empty key is never compared.
constexpr PerkRow OTHER_ABILITY = {"", "Cooldown -15%", "Cooldown -30%"};

constexpr std::array<PerkRow, 5> ITEM_PERKS = {{
    {"standard", "Quick Hands: reload 15% faster", "Extended Mag: +25% magazine size"},
    {"evolved", "Evolves 10% faster", "Evolves 20% faster"},
    {"tracker", "Lock-on 25% faster", "Seeker darts turn 30% sharper"},
    {"special", "Cooldown -15%", "Cooldown -30%"},
    {"power", "Power drains 15% slower", "Cooldown -20%"},
}};
constexpr PerkRow OTHER_ITEM = {"", "", ""};

// Returns a reference into `table` or to `other`, so both must outlive the result, as the
// constants above do.
template <std::size_t N>
const PerkRow& perk_row(const std::array<PerkRow, N>& table, const std::string& key, const PerkRow& other) {
    for (const PerkRow& row : table)
        if (row.key == key) return row;
    return other;
}

// Clamps in 64 bits before narrowing, so a huge stored number becomes 3 instead of wrapping to
// some other level.
int clamp_level(std::int64_t level) {
    return static_cast<int>(std::clamp<std::int64_t>(level, 1, Upgrades::MAX_LEVEL));
}

// `def` is the base when the stat is missing, and the result is then stored: a standard weapon
// without `reload` gets 1.5 × 0.85 = 1.275.
void scale(Record& stats, const char* key, double def, double factor) {
    stats[key] = rec_num(stats, key, def) * factor;
}

}  // namespace

int Upgrades::level(const std::string& id) {
    // A profile that has no levels yet reads as level 1.
    const Record* levels = rec_find(Save::get().data, "ability_levels");
    return levels ? level_in(*levels, id) : 1;
}

int Upgrades::level_in(const Record& levels, const std::string& id) {
    return clamp_level(levels.is_object() ? rec_int(levels, id, 1) : 1);
}

void Upgrades::set_level(const std::string& id, int level) {
    Save& save = Save::get();
    Record& levels = save.data["ability_levels"];
    // Anything but an object is replaced, because the next line stores by key.
    if (!levels.is_object()) levels = Record::object();
    levels[id] = clamp_level(level);
    save.changed.emit();
}

std::int64_t Upgrades::cost(const std::string& id, int level) {
    const Db& db = Db::get();
    if (!db.has_item(id)) return 0;
    const std::int64_t rarity = std::clamp<std::int64_t>(rec_int(db.get_item(id), "rarity"), 0, 5);
    // price × 0.6 × level in tokens is price × 6 × level tenths; to the nearest ten, halves up.
    const std::int64_t tenths = Db::RARITY_PRICE[static_cast<std::size_t>(rarity)] * 6 * level;
    // 750 tenths (75 tokens) give (750 + 50) / 100 = 8 tens, so 80. Division truncates toward
    // zero, so a negative amount is rounded by its magnitude and the sign put back.
    const std::int64_t tens = tenths >= 0 ? (tenths + 50) / 100 : -((-tenths + 50) / 100);
    return tens * 10;
}

bool Upgrades::can_upgrade(const std::string& id) {
    return Db::get().has_item(id) && Save::get().owns(id) && level(id) < MAX_LEVEL;
}

std::string Upgrades::buy_upgrade(const std::string& id) {
    if (!can_upgrade(id)) return "Already at max level";
    // Read once, so the price paid and the level stored start from the same value.
    const int now = level(id);
    Save& save = Save::get();
    if (!save.spend_tokens(cost(id, now))) return "Not enough Battle Tokens";
    set_level(id, now + 1);
    save.save_game();
    return "";
}

std::vector<std::string> Upgrades::perks(const std::string& id) {
    const Db& db = Db::get();
    if (!db.has_item(id)) return {};
    const Record& item = db.get_item(id);
    const PerkRow& row = rec_str(item, "cat") == "ability"
                             ? perk_row(ABILITY_PERKS, rec_str(item, "kind"), OTHER_ABILITY)
                             : perk_row(ITEM_PERKS, rec_str(item, "sub"), OTHER_ITEM);
    return {std::string(row.level2), std::string(row.level3)};
}

// Call it once on a fresh copy: the factors multiply what is already there, so a second call would
// compound them.
void Upgrades::apply_stats_level(Record& stats, const std::string& sub, int level) {
    if (level <= 1) return;
    if (!stats.is_object()) stats = Record::object();
    const bool top = level >= 3;
    if (sub == "standard") {
        scale(stats, "reload", 1.5, 0.85);
        // Rounds up to a whole number of rounds: 6 × 1.25 = 7.5 becomes 8.
        if (top) stats["mag"] = static_cast<std::int64_t>(std::ceil(rec_num(stats, "mag", 0.0) * 1.25));
    } else if (sub == "evolved") {
        // Level 3 uses 0.8 in place of 0.9, not on top of it: a threshold of 100 becomes 80.
        // Without a list of thresholds nothing changes.
        Record* levels = stats.contains("levels") ? &stats["levels"] : nullptr;
        if (levels && levels->is_array())
            for (Record& threshold : *levels) threshold = num_or(threshold) * (top ? 0.8 : 0.9);
    } else if (sub == "tracker") {
        scale(stats, "lock_time", 0.8, 0.75);
        if (top) scale(stats, "turn", 5.5, 1.3);
    } else if (sub == "special") {
        scale(stats, "cooldown", 20.0, top ? 0.7 : 0.85);
    } else if (sub == "power") {
        scale(stats, "drain", 9.0, 0.85);
        if (top) scale(stats, "cooldown", 25.0, 0.8);
    }
}

// Level 3 compounds two factors, 0.85 × 0.82 = 0.697, which the perk text rounds to -30%.
double Upgrades::ability_cooldown_factor(int level) {
    if (level >= 3) return 0.85 * 0.82;
    return level >= 2 ? 0.85 : 1.0;
}

}  // namespace zd::game
