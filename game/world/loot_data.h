#pragma once
// What one floor item is (`LootData`) and the seeded rolls that make them: single floor items,
// chest contents, the vault's contents, power orbs and special weapons. Every roll draws from
// the generator it is given, in a fixed order, so peers with the same seed roll alike.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/record.h"
#include "engine/core/rng.h"

namespace zd::game {

enum class LootType { weapon, special, ammo, heal, wood, orb };

struct LootData {
    LootType type = LootType::ammo;
    std::string id;    // weapon, special, heal and orb: the catalogue id
    int rarity = 0;    // 0..4
    std::string ammo;  // weapon and special: its ammo type; ammo: the type in the box
    int amount = 0;    // ammo: rounds; heal: uses; wood: pieces

    bool operator==(const LootData&) const = default;

    // The network form, {type, id, rarity, ammo, amount} with only the keys its type uses.
    Record to_record() const;
    // None for a record without a known type.
    static std::optional<LootData> from_record(const Record& r);
};

std::string_view loot_type_name(LootType t);

struct Weighted {
    std::string_view key;
    double weight;
};

struct LootTables {
    static constexpr std::string_view AMMO_TYPES[6] = {"light", "shells", "heavy", "rockets", "arrows", "energy"};
    // Weapon id → ammo type, in this order.
    static const std::vector<std::pair<std::string_view, std::string_view>> AMMO_FOR;
    static const std::vector<Weighted> FLOOR_WEAPONS;
    static const std::vector<Weighted> FLOOR_HEALS;
    static const std::vector<Weighted> CHEST_HEALS;
    static const std::vector<Weighted> ORBS;
    static const std::vector<Weighted> SPECIALS;
    static const std::vector<Weighted> VAULT_WEAPONS;
    static constexpr double FLOOR_RARITY[5] = {50, 30, 14, 5, 1};
    static constexpr double CHEST_RARITY[5] = {6, 28, 36, 24, 6};

    // Rounds in one box of the type; 10 for a type the table lacks.
    static int ammo_amount(std::string_view type);
    // The ammo type of a weapon id; "light" for one the table lacks.
    static std::string_view ammo_for(std::string_view weapon);
    // Most uses one slot holds of a heal item.
    static int max_stack(std::string_view heal_id);
};

// The rolls, each from the generator it is given.
struct LootRolls {
    Pcg32& rng;

    std::string_view weighted(std::span<const Weighted> table);
    int roll_rarity(std::span<const double> weights, double luck = 0.0);

    static LootData weapon_data(std::string_view id, int rarity);
    static LootData ammo_data(std::string_view type, double multiplier = 1.0);
    static LootData heal_data(std::string_view id);
    LootData orb_data();
    LootData special_data();
    LootData floor_data(double luck);
    // A chest's contents without the extra weapons of the rule "chest_loot".
    std::vector<LootData> chest_bundle(double luck);
    // The extra weapons of "chest_loot" above 1 (none at 1).
    std::vector<LootData> chest_extras(double chest_loot, double luck);
    std::vector<LootData> vault_bundle();
};

}  // namespace zd::game
