/*
 * Turns draws from a random generator into loot records, and converts those records to and from
 * their keyed form. The tables hold relative weights; weighted() and roll_rarity() pick from them,
 * the *_data() functions build one item, and the floor, chest and vault functions put these
 * together. Every pick advances the shared generator, so peers with equal seeds agree only while
 * the number and order of draws stay the same. Changing a branch or swapping two calls shifts all
 * later loot.
 */
#include "game/world/loot_data.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/core/db.h"

namespace zd::game {

namespace {

// Indexed by the value of LootType and searched by from_record(), which casts the index back, so
// the order must match the enum.
constexpr std::array<std::string_view, 6> TYPE_NAMES = {"weapon", "special", "ammo", "heal", "wood", "orb"};
// Runs parallel to AMMO_TYPES: entry i is the basic amount for type i.
constexpr std::array<int, 6> AMMO_AMOUNTS = {30, 8, 6, 3, 12, 40};

// Falls back to rarity 0 when there is no catalogue or the entry has no rarity.
int catalogue_rarity(std::string_view id) {
    const Db* db = Db::ptr();
    if (!db) return 0;
    return static_cast<int>(rec_int(db->get_item(std::string(id)), "rarity", 0));
}

}  // namespace

std::string_view loot_type_name(LootType t) {
    return TYPE_NAMES[static_cast<std::size_t>(t)];
}

// Empty ids and ammo types are left out, and the amount is written just for the kinds that are
// counted, so a weapon's amount does not survive a round trip.
Record LootData::to_record() const {
    Record r;
    r["type"] = loot_type_name(type);
    if (!id.empty()) r["id"] = id;
    r["rarity"] = rarity;
    if (!ammo.empty()) r["ammo"] = ammo;
    if (type == LootType::ammo || type == LootType::heal || type == LootType::wood) r["amount"] = amount;
    return r;
}

// An unknown type gives no item at all, while numbers out of range are pulled in: a rarity of 9
// becomes 4.
std::optional<LootData> LootData::from_record(const Record& r) {
    const std::string type = rec_str(r, "type");
    for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i) {
        if (TYPE_NAMES[i] != type) continue;
        LootData d;
        d.type = static_cast<LootType>(i);
        d.id = rec_str(r, "id");
        d.rarity = static_cast<int>(std::clamp<std::int64_t>(rec_int(r, "rarity", 0), 0, 4));
        d.ammo = rec_str(r, "ammo");
        // Clamped as 64-bit before the cast, so a huge value can't wrap around when narrowed to
        // int.
        d.amount = static_cast<int>(std::clamp<std::int64_t>(rec_int(r, "amount", 0), 0, 100000));
        return d;
    }
    return std::nullopt;
}

const std::vector<std::pair<std::string_view, std::string_view>> LootTables::AMMO_FOR = {
    {"pistol", "light"},    {"smg", "light"},     {"ar", "light"},      {"shotgun", "shells"},
    {"sniper", "heavy"},    {"launcher", "rockets"}, {"bow", "arrows"}, {"arc", "energy"},
    {"prism", "energy"},    {"genesis", "energy"}, {"hunter", "energy"},
};
// Weights need not add up to 100. These sum to 85, so a pistol comes up 10 / 85, about 12% of the
// time.
const std::vector<Weighted> LootTables::FLOOR_WEAPONS = {
    {"pistol", 10}, {"smg", 16}, {"ar", 18}, {"shotgun", 14}, {"sniper", 6},
    {"launcher", 5}, {"bow", 8}, {"arc", 6}, {"prism", 2},
};
const std::vector<Weighted> LootTables::FLOOR_HEALS = {
    {"bandage", 45}, {"shield_small", 28}, {"medkit", 14}, {"shield_potion", 9}};
const std::vector<Weighted> LootTables::CHEST_HEALS = {
    {"medkit", 30}, {"shield_potion", 25}, {"shield_small", 30}, {"bandage", 15}};
const std::vector<Weighted> LootTables::ORBS = {{"core_flight", 1.0}, {"core_speed", 1.4}, {"core_strength", 1.0}};
const std::vector<Weighted> LootTables::SPECIALS = {{"genesis", 1.0}, {"hunter", 1.0}, {"overwatch", 1.0}};
const std::vector<Weighted> LootTables::VAULT_WEAPONS = {
    {"sniper", 1.0}, {"launcher", 1.0}, {"prism", 1.0}, {"ar", 1.0}};

int LootTables::ammo_amount(std::string_view type) {
    for (std::size_t i = 0; i < 6; ++i)
        if (AMMO_TYPES[i] == type) return AMMO_AMOUNTS[i];
    return 10;
}

// A weapon missing from the table gets light ammo.
std::string_view LootTables::ammo_for(std::string_view weapon) {
    for (const auto& [w, a] : AMMO_FOR)
        if (w == weapon) return a;
    return "light";
}

int LootTables::max_stack(std::string_view id) {
    if (id == "bandage") return 15;
    if (id == "medkit") return 3;
    if (id == "shield_small") return 6;
    if (id == "shield_potion") return 3;
    return 5;
}

// One draw per call, and the table must not be empty. With FLOOR_HEALS, which sums to 96, a draw
// of 0.5 gives r = 48: bandage leaves 3, shield_small takes it to -25 and is chosen.
std::string_view LootRolls::weighted(std::span<const Weighted> table) {
    double sum = 0.0;
    for (const auto& w : table) sum += w.weight;
    double r = rng.randf() * sum;
    for (const auto& w : table) {
        r -= w.weight;
        if (r <= 0.0) return w.key;
    }
    // Reached only if rounding leaves a remainder after the last entry.
    return table.front().key;
}

// The index is the rarity, and luck multiplies weight i by (1 + luck)^i. Weights 60, 30, 10 at
// luck 0.5 become 60, 45, 22.5, which lifts the third from 10% to about 18%. Entries past the
// fifth are ignored.
int LootRolls::roll_rarity(std::span<const double> weights, double luck) {
    double w[5] = {};
    double sum = 0.0;
    const std::size_t n = std::min<std::size_t>(weights.size(), 5);
    for (std::size_t i = 0; i < n; ++i) {
        w[i] = weights[i] * std::pow(1.0 + luck, static_cast<double>(i));
        sum += w[i];
    }
    double r = rng.randf() * sum;
    for (std::size_t i = 0; i < n; ++i) {
        r -= w[i];
        if (r <= 0.0) return static_cast<int>(i);
    }
    return 0;
}

LootData LootRolls::weapon_data(std::string_view id, int rarity) {
    return {LootType::weapon, std::string(id), rarity, std::string(LootTables::ammo_for(id)), 0};
}

LootData LootRolls::ammo_data(std::string_view type, double multiplier) {
    // Rounded down: a basic amount of 3 at 1.5 gives 4.
    const int n = static_cast<int>(std::floor(LootTables::ammo_amount(type) * multiplier));
    return {LootType::ammo, "", 0, std::string(type), n};
}

LootData LootRolls::heal_data(std::string_view id) {
    return {LootType::heal, std::string(id), catalogue_rarity(id), "", 1};
}

LootData LootRolls::orb_data() {
    const std::string_view id = weighted(LootTables::ORBS);
    return {LootType::orb, std::string(id), catalogue_rarity(id), "", 0};
}

LootData LootRolls::special_data() {
    const std::string_view id = weighted(LootTables::SPECIALS);
    return {LootType::special, std::string(id), catalogue_rarity(id), "", 0};
}

// One draw picks the kind: 32% weapon, 28% ammo, 26% heal, 12.5% wood and 1.5% orb. Luck affects
// only a weapon's rarity.
LootData LootRolls::floor_data(double luck) {
    const double r = rng.randf();
    if (r < 0.32) {
        const std::string_view id = weighted(LootTables::FLOOR_WEAPONS);
        return weapon_data(id, roll_rarity(LootTables::FLOOR_RARITY, luck));
    }
    // Picks a weapon and takes its ammo type, so ammo turns up in proportion to the guns that use
    // it: light has 44 of the 85 parts.
    if (r < 0.6) return ammo_data(LootTables::ammo_for(weighted(LootTables::FLOOR_WEAPONS)));
    if (r < 0.86) {
        LootData d = heal_data(weighted(LootTables::FLOOR_HEALS));
        if (d.id == "bandage") d.amount = static_cast<int>(rng.range_int(2, 4));
        return d;
    }
    if (r < 0.985) return {LootType::wood, "", 0, "", static_cast<int>(rng.range_int(25, 60))};
    return orb_data();
}

std::vector<LootData> LootRolls::chest_bundle(double luck) {
    std::vector<LootData> out;
    // Kept in a variable because the ammo below has to fit this weapon.
    const std::string_view id = weighted(LootTables::FLOOR_WEAPONS);
    out.push_back(weapon_data(id, roll_rarity(LootTables::CHEST_RARITY, luck)));
    out.push_back(ammo_data(LootTables::ammo_for(id), 1.5));
    out.push_back(heal_data(weighted(LootTables::CHEST_HEALS)));
    // At most one bonus item. The orb is drawn for only when the special fails, so at luck 0 the
    // chances are 12% and 0.88 * 10% = 8.8%.
    if (rng.randf() < 0.12 + luck * 0.1)
        out.push_back(special_data());
    else if (rng.randf() < 0.1 + luck * 0.1)
        out.push_back(orb_data());
    return out;
}

std::vector<LootData> LootRolls::chest_extras(double chest_loot, double luck) {
    std::vector<LootData> out;
    // Each whole point above 1 is one weapon and the rest is a chance: 2.5 gives one weapon at
    // chance 1 and another at 0.5. At 1 or below nothing is drawn.
    for (double extra = chest_loot - 1.0; extra > 0.0; extra -= 1.0) {
        if (rng.randf() < std::min(extra, 1.0)) {
            const std::string_view id = weighted(LootTables::FLOOR_WEAPONS);
            out.push_back(weapon_data(id, roll_rarity(LootTables::CHEST_RARITY, luck)));
        }
    }
    return out;
}

// A fixed set of five: only the special, the orb and the weapon are drawn, in that order. The
// weapon has rarity 4 whatever the luck.
std::vector<LootData> LootRolls::vault_bundle() {
    std::vector<LootData> out;
    out.push_back(special_data());
    out.push_back(orb_data());
    out.push_back(weapon_data(weighted(LootTables::VAULT_WEAPONS), 4));
    out.push_back(heal_data("shield_potion"));
    out.push_back(heal_data("medkit"));
    return out;
}

}  // namespace zd::game
