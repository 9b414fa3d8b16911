#pragma once
// The match's rule keys, each a named constant with its kind, its neutral value and, for some
// multipliers, the range that composed values are clamped into. The kind alone decides how
// tech rules combine on a key: multipliers multiply (neutral 1), additive amounts add
// (neutral 0), flags are or-ed (neutral false).
//
// `RuleSet` holds a value for every key, indexed by the key, so reading a rule in a fighter's
// step is an array read. The open record form (every key by name) is for the network and for
// tech rule data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/record.h"

namespace zd::game {

enum class RuleKind : std::uint8_t { multiplier, additive, flag };

enum class RuleKey : std::uint8_t {
    // multipliers
    speed,         // movement speed, also the flight and speed powers' top speeds
    jump,          // jump height (take-off speed scales with its square root); 0: no jumping
    gravity,       // gravity on fighters
    max_hp,        // maximum health, 100 × the value
    dmg_out,       // damage that fighters take, together with dmg_in
    dmg_in,        // damage that fighters take
    fire_rate,     // divides weapon cooldowns, the bow's draw and recovery, the pickaxe's swing
    reload_time,   // reload times, use time of heal and shield items
    proj_speed,    // projectile speed
    ammo_gain,     // ammo added to a fighter
    heal_gain,     // health and shield from heals, items and shield gifts
    storm_dmg,     // storm damage
    size,          // body and collider scale of fighters
    knockback,     // knockback of hits
    fall_dmg,      // fall damage; 0: none
    energy_regen,  // how fast ability, gadget and power cooldowns run down
    cd_mult,       // length of those cooldowns and the energy drain of powers
    wood_gain,     // wood from props, trees and pickups
    friction,      // ground acceleration of fighters
    build_hp,      // health of built pieces, 150 × the value
    storm_speed,   // speed of the storm's clock
    explosion,     // explosion radius
    spread,        // gun spread
    chest_loot,    // chest contents (the value minus 1 is the extra share)
    // additive amounts
    loot_luck,     // rarity luck of floor and chest rolls
    regen,         // health per second
    lifesteal,     // share of damage dealt that heals the attacker
    kill_heal,     // health per elimination
    kill_shield,   // shield per elimination
    air_jumps,     // extra jumps in mid-air (whole part)
    shield_regen,  // shield per second
    bounce,        // a landing faster than 6 m/s throws the fighter up at fall speed × the value
    burn,          // damage per second while not on a floor
    magnet,        // metres within which loot flies to fighters
    aura_heal,     // health per second
    thorns,        // share of damage returned to the attacker
    // flags
    no_build,
    no_heal_items,
    infinite_ammo,
    no_reload,
    floor_lava,
    everyone_flies,
    explosive_kills,
    reveal_all,
    fog,
    night,
    always_sprint,
    no_sprint,
    no_aim,
    no_shield_items,
    only_melee,
    meteors,
    loot_rain,
};

inline constexpr std::size_t RULE_COUNT = static_cast<std::size_t>(RuleKey::loot_rain) + 1;

struct RuleInfo {
    RuleKey key;
    std::string_view name;
    RuleKind kind;
    double neutral;  // flags: 0 for false
    bool clamped = false;
    double lo = 0.0, hi = 0.0;  // the clamp, when clamped
};

namespace rule_rows {
constexpr RuleInfo mul(RuleKey k, std::string_view n) {
    return {k, n, RuleKind::multiplier, 1.0};
}
constexpr RuleInfo mul(RuleKey k, std::string_view n, double lo, double hi) {
    return {k, n, RuleKind::multiplier, 1.0, true, lo, hi};
}
constexpr RuleInfo add(RuleKey k, std::string_view n) {
    return {k, n, RuleKind::additive, 0.0};
}
constexpr RuleInfo flag(RuleKey k, std::string_view n) {
    return {k, n, RuleKind::flag, 0.0};
}
}  // namespace rule_rows

// Every key in the order of RuleKey.
inline constexpr std::array<RuleInfo, RULE_COUNT> RULES = [] {
    using enum RuleKey;
    using namespace rule_rows;
    return std::array<RuleInfo, RULE_COUNT>{{
        mul(speed, "speed", 0.4, 3.2),
        mul(jump, "jump", 0.0, 3.0),
        mul(gravity, "gravity", 0.1, 3.0),
        mul(max_hp, "max_hp", 0.15, 3.5),
        mul(dmg_out, "dmg_out", 0.3, 3.0),
        mul(dmg_in, "dmg_in", 0.2, 3.0),
        mul(fire_rate, "fire_rate", 0.4, 3.0),
        mul(reload_time, "reload_time", 0.25, 3.0),
        mul(proj_speed, "proj_speed", 0.5, 3.0),
        mul(ammo_gain, "ammo_gain", 0.5, 4.0),
        mul(heal_gain, "heal_gain", 0.3, 3.0),
        mul(storm_dmg, "storm_dmg", 0.1, 3.0),
        mul(size, "size", 0.5, 2.2),
        mul(knockback, "knockback", 0.3, 4.0),
        mul(fall_dmg, "fall_dmg"),
        mul(energy_regen, "energy_regen"),
        mul(cd_mult, "cd_mult"),
        mul(wood_gain, "wood_gain", 0.5, 4.0),
        mul(friction, "friction", 0.08, 1.0),
        mul(build_hp, "build_hp", 0.5, 5.0),
        mul(storm_speed, "storm_speed", 0.5, 2.5),
        mul(explosion, "explosion", 0.5, 3.0),
        mul(spread, "spread", 0.2, 3.0),
        mul(chest_loot, "chest_loot", 1.0, 4.0),
        add(loot_luck, "loot_luck"),
        add(regen, "regen"),
        add(lifesteal, "lifesteal"),
        add(kill_heal, "kill_heal"),
        add(kill_shield, "kill_shield"),
        add(air_jumps, "air_jumps"),
        add(shield_regen, "shield_regen"),
        add(bounce, "bounce"),
        add(burn, "burn"),
        add(magnet, "magnet"),
        add(aura_heal, "aura_heal"),
        add(thorns, "thorns"),
        flag(no_build, "no_build"),
        flag(no_heal_items, "no_heal_items"),
        flag(infinite_ammo, "infinite_ammo"),
        flag(no_reload, "no_reload"),
        flag(floor_lava, "floor_lava"),
        flag(everyone_flies, "everyone_flies"),
        flag(explosive_kills, "explosive_kills"),
        flag(reveal_all, "reveal_all"),
        flag(fog, "fog"),
        flag(night, "night"),
        flag(always_sprint, "always_sprint"),
        flag(no_sprint, "no_sprint"),
        flag(no_aim, "no_aim"),
        flag(no_shield_items, "no_shield_items"),
        flag(only_melee, "only_melee"),
        flag(meteors, "meteors"),
        flag(loot_rain, "loot_rain"),
    }};
}();

static_assert(
    [] {
        for (std::size_t i = 0; i < RULE_COUNT; ++i)
            if (static_cast<std::size_t>(RULES[i].key) != i) return false;
        return true;
    }(),
    "RULES must list the keys in the order of RuleKey");

constexpr const RuleInfo& rule_info(RuleKey k) {
    return RULES[static_cast<std::size_t>(k)];
}

// The key of a name, or none for a name the table lacks.
std::optional<RuleKey> rule_key(std::string_view name);

class RuleSet {
public:
    // Every key at its neutral value.
    RuleSet();

    // The value as a number (a flag reads 1 or 0).
    double get(RuleKey k) const { return values_[static_cast<std::size_t>(k)]; }
    bool flag(RuleKey k) const { return get(k) != 0.0; }
    void set(RuleKey k, double v) { values_[static_cast<std::size_t>(k)] = v; }
    void set_flag(RuleKey k, bool on) { set(k, on ? 1.0 : 0.0); }

    bool operator==(const RuleSet&) const = default;

    // Every key by name, in table order: numbers, and booleans for flags.
    Record to_record() const;
    // Keys missing from `r` stay neutral. A key the table lacks is reported and ignored; a value
    // that fits no key (not a number or boolean, or not finite) is reported and the key stays
    // neutral. Number keys take a boolean as 1 or 0, flags take a number as true when not 0.
    static RuleSet from_record(const Record& r);

private:
    std::array<double, RULE_COUNT> values_;
};

}  // namespace zd::game
