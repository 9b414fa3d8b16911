// Gameplay rows: weapons, abilities and the items only matches hand out. Weapon and ability
// tuning lives in `stats`; each weapon class reads its keys with its own defaults.
#include <string>
#include <vector>

#include "game/core/db_rows.h"

namespace zd::game::catalog {
namespace {

// Adds weapons, abilities and match-only items to the ItemTable. Weapons and abilities share this
// row type and one path: the builder fills a local list, `add_rows` walks it, and `gear_entry`
// makes a record of each row and stamps the category on it. The internal items have a row type of
// their own and are all marked free by their builder. The lists hold Records and vectors, so they
// are built at run time on each call and destroyed on return. The builders share no state, but the
// order they are called in shows in the catalogue's order.
struct GearRow {
    // The text pointers refer to string literals, which last as long as the program. A pointer
    // into a temporary string would dangle. The field order matters too: the rows use designated
    // initialisers, which must follow the order of declaration, so swapping fields here stops the
    // tables from compiling.
    const char* id;
    const char* name;
    // Position in the rarity tables of Db, whose valid range is 0 to 5. The gear rows use 0 to 4.
    int rarity;
    // Group within the category. It should match a key of `Db::SUB_NAMES`, which holds the title:
    // `power`, for instance, is titled Power Cores.
    const char* sub;
    // Names the behaviour, not the item, so several rows may share one. The pistol, SMG, Falcon
    // Rifle and sniper are all `hitscan` and get their differences from `stats`.
    const char* kind;
    // The keys vary from row to row. One that a row omits is absent from its stats, not zero or
    // false: the launcher has no `auto`, while the pistol sets it to false.
    Record stats;
    const char* desc;
    // Display text, written by hand. Where a tip quotes a figure from `stats`, nothing links the
    // two, so a change to one needs the same change in the other.
    std::vector<std::string> tips;
    // Omitted by the rows that are not free. Only the pistol and the dash set it.
    bool free = false;
};

// Makes one record from a row. The tuning stays nested under `stats`, so its `color` or `model` is
// not a top-level key of the entry, in contrast to the cosmetic and companion records, where
// `color` sits at the top.
Record gear_entry(const GearRow& row, const char* cat) {
    Record e = {{"id", row.id},     {"name", row.name},   {"desc", row.desc},
                {"cat", cat},       {"sub", row.sub},     {"rarity", row.rarity},
                {"kind", row.kind}, {"stats", row.stats}, {"tips", row.tips}};
    // Written only when true, so an entry without the key is one that is not free.
    if (row.free) e["free"] = true;
    return e;
}

// The category comes from the caller, which keeps it the same for a whole list. Rows are added in
// list order, so `Db::of_cat` returns them in the order written here.
void add_rows(ItemTable& table, const std::vector<GearRow>& rows, const char* cat) {
    for (const GearRow& row : rows) table.add(gear_entry(row, cat));
}

}  // namespace

// Adds 15 rows under `weapon`, the three power cores among them. A core has `energy` and `drain`
// where a gun has a magazine: for Skyburst, 100 / 9.0 is about 11.1, the "~11s of flight" in its
// tip, and the same sum gives 10 for Streak and about 15.4 for Titan. The Overwatch Rig sets
// `passive` in its stats, which is one of the places `Db::is_back_gadget` looks, and has no `mag`
// or `ammo`. The Genesis Rifle's `levels` are rising thresholds from 0, one for each of its six
// levels.
void build_weapons(ItemTable& table) {
    // clang-format off
    const std::vector<GearRow> rows = {
        {.id = "pistol", .name = "Trusty Pistol", .rarity = 0, .sub = "standard", .kind = "hitscan",
         .stats = {{"dmg", 20}, {"rate", 0.3}, {"mag", 12}, {"reload", 1.4}, {"spread", 0.8},
                   {"range", 140}, {"auto", false}, {"ammo", "light"}, {"model", "pistol"},
                   {"pose", "pistol"}, {"color", "#c7cdd8"}},
         .desc = "A dependable sidearm. Everyone starts with one.",
         .tips = {"Semi-auto", "Steady and accurate"},
         .free = true},
        {.id = "smg", .name = "Vector SMG", .rarity = 1, .sub = "standard", .kind = "hitscan",
         .stats = {{"dmg", 11}, {"rate", 0.075}, {"mag", 30}, {"reload", 1.7}, {"spread", 2.4},
                   {"range", 90}, {"auto", true}, {"ammo", "light"}, {"model", "smg"},
                   {"pose", "rifle"}, {"color", "#6ddc6d"}},
         .desc = "Sprays lead at point-blank. Starts each match in your hands.",
         .tips = {"Full auto", "Short range"}},
        {.id = "ar", .name = "Falcon Rifle", .rarity = 1, .sub = "standard", .kind = "hitscan",
         .stats = {{"dmg", 19}, {"rate", 0.13}, {"mag", 30}, {"reload", 2.0}, {"spread", 1.2},
                   {"range", 170}, {"auto", true}, {"ammo", "light"}, {"model", "rifle"},
                   {"pose", "rifle"}, {"color", "#b8c2d0"}},
         .desc = "Balanced burst-capable rifle for any range.",
         .tips = {"Full auto", "Recoil climbs"}},
        {.id = "shotgun", .name = "Ridge Pump", .rarity = 2, .sub = "standard", .kind = "shotgun",
         .stats = {{"dmg", 9}, {"rate", 0.85}, {"mag", 6}, {"reload", 0.55}, {"spread", 5.5},
                   {"range", 45}, {"auto", false}, {"ammo", "shells"}, {"model", "shotgun"},
                   {"pose", "rifle"}, {"color", "#4aa8ff"}, {"pellets", 9}, {"shell_reload", true}},
         .desc = "Devastating up close. Pellets fan out with distance.",
         .tips = {"Pump action", "Reloads one shell at a time"}},
        {.id = "sniper", .name = "Longshot Rifle", .rarity = 3, .sub = "standard", .kind = "hitscan",
         .stats = {{"dmg", 88}, {"rate", 1.4}, {"mag", 5}, {"reload", 2.6}, {"spread", 0.05},
                   {"range", 500}, {"auto", false}, {"ammo", "heavy"}, {"model", "sniper"},
                   {"pose", "sniper"}, {"color", "#b871ff"}, {"scope", true}, {"hip_spread", 6.0}},
         .desc = "Hold aim to scope. One shot, big damage.",
         .tips = {"Right mouse: scope", "Headshots hit hard"}},
        {.id = "launcher", .name = "Boomer Launcher", .rarity = 3, .sub = "standard", .kind = "launcher",
         .stats = {{"dmg", 95}, {"rate", 1.4}, {"mag", 1}, {"reload", 2.6}, {"spread", 0.3},
                   {"range", 300}, {"ammo", "rockets"}, {"model", "launcher"}, {"pose", "launcher"},
                   {"color", "#b871ff"}, {"splash", 6.0}, {"speed", 42}},
         .desc = "Rockets with a big blast radius. Breaks props and builds.",
         .tips = {"Splash damage", "Watch your own blast"}},
        {.id = "bow", .name = "Ranger Longbow", .rarity = 2, .sub = "standard", .kind = "bow",
         .stats = {{"dmg", 34}, {"rate", 0.25}, {"mag", 1}, {"reload", 0.5}, {"spread", 0.1},
                   {"range", 260}, {"ammo", "arrows"}, {"model", "bow"}, {"pose", "bow"},
                   {"color", "#4aa8ff"}, {"dmg_full", 78}, {"charge", 0.9}, {"speed", 70}},
         .desc = "Hold to draw, release to loose. Arrows drop over distance.",
         .tips = {"Charge for damage", "Silent"}},
        {.id = "arc", .name = "Arc Caster", .rarity = 2, .sub = "standard", .kind = "arc",
         .stats = {{"dmg", 12}, {"rate", 0.18}, {"mag", 40}, {"reload", 1.8}, {"spread", 1.0},
                   {"range", 60}, {"auto", true}, {"ammo", "energy"}, {"model", "arc"},
                   {"pose", "rifle"}, {"color", "#4affe8"}, {"chain", 2}, {"chain_range", 9.0},
                   {"chain_mult", 0.65}},
         .desc = "Lightning that jumps between nearby enemies.",
         .tips = {"Chains to 2 extra targets", "Short range"}},
        {.id = "prism", .name = "Prism Blaster", .rarity = 4, .sub = "standard", .kind = "prism",
         .stats = {{"dmg", 22}, {"rate", 0.42}, {"mag", 16}, {"reload", 2.0}, {"spread", 0.3},
                   {"range", 90}, {"auto", false}, {"ammo", "energy"}, {"model", "prism"},
                   {"pose", "rifle"}, {"color", "#ffd24a"}, {"bounces", 3}},
         .desc = "Fires light that ricochets off walls. Bank shots around cover.",
         .tips = {"Beam bounces 3 times", "Great around corners"}},
        {.id = "genesis", .name = "Genesis Rifle", .rarity = 4, .sub = "evolved", .kind = "evolution",
         .stats = {{"dmg", 14}, {"rate", 0.16}, {"mag", 30}, {"reload", 2.0}, {"spread", 1.0},
                   {"range", 150}, {"auto", true}, {"ammo", "energy"}, {"model", "genesis"},
                   {"pose", "rifle"}, {"color", "#ff7ad9"},
                   {"levels", Record::array({0, 100, 260, 500, 850, 1300})}},
         .desc = "Evolves as you deal damage: bigger shots, new effects, a secondary blast, then a "
                 "final form.",
         .tips = {"6 evolution levels", "Progress by damage dealt", "Slow to peak"}},
        {.id = "hunter", .name = "Hunter's Talon", .rarity = 3, .sub = "tracker", .kind = "tracker",
         .stats = {{"dmg", 24}, {"rate", 0.55}, {"mag", 8}, {"reload", 2.2}, {"range", 90},
                   {"ammo", "energy"}, {"model", "hunter"}, {"pose", "rifle"}, {"color", "#ff6b6b"},
                   {"lock_time", 0.8}, {"lock_cone", 30.0}, {"speed", 38}, {"turn", 5.5}},
         .desc = "Locks onto enemies in view and fires seeker darts that curve around obstacles.",
         .tips = {"Lock-on targeting", "Weak direct damage", "Reveals targets"}},
        {.id = "overwatch", .name = "Overwatch Rig", .rarity = 4, .sub = "special", .kind = "backsniper",
         .stats = {{"dmg", 70}, {"cooldown", 20.0}, {"trigger", 8.0}, {"range", 260},
                   {"model", "overwatch"}, {"color", "#ffb02e"}, {"passive", true}},
         .desc = "A sniper on your back. When you take damage it deploys, aims and fires by itself.",
         .tips = {"Passive - mounted on your back", "20s cooldown", "Reacts to damage"}},
        {.id = "core_flight", .name = "Skyburst Core", .rarity = 4, .sub = "power", .kind = "power_flight",
         .stats = {{"energy", 100}, {"drain", 9.0}, {"cooldown", 25.0}, {"model", "core"},
                   {"pose", "core"}, {"color", "#7ad7ff"}},
         .desc = "Charge up and launch into the sky. Full flight until the core runs dry.",
         .tips = {"Fly in any direction", "~11s of flight", "Landing shockwave"}},
        {.id = "core_speed", .name = "Streak Core", .rarity = 3, .sub = "power", .kind = "power_speed",
         .stats = {{"energy", 100}, {"drain", 10.0}, {"cooldown", 20.0}, {"model", "core"},
                   {"pose", "core"}, {"color", "#ffe14a"}},
         .desc = "Burst into a blur. Extreme speed, but turning gets harder the faster you go.",
         .tips = {"Up to 3x speed", "Hard to steer at top speed", "Bump into walls and you stumble"}},
        {.id = "core_strength", .name = "Titan Core", .rarity = 4, .sub = "power", .kind = "power_strength",
         .stats = {{"energy", 100}, {"drain", 6.5}, {"cooldown", 25.0}, {"model", "core"},
                   {"pose", "core"}, {"color", "#ff8a3d"}},
         .desc = "Become a bruiser. Heavy punch, charged punch, jump slam and ground smash.",
         .tips = {"Short range, huge damage", "Smashes props and trees", "Slow while charging"}},
    };
    // clang-format on
    add_rows(table, rows, "weapon");
}

// Adds eight rows under `ability`. Each has a `cooldown` and a `color`; the other keys depend on
// the kind, such as `dist` for the dash and blink or `radius` for the scan and magnet. Texts
// repeat these figures, so keep them in step: the heal pulse has `amount` 40 and `duration` 3,
// which its tip gives as "Heals 40 over 3s", or about 13.3 per second. The 70% reduction of the
// shield bubble is different: it appears in the texts alone, and no key of the row carries it.
void build_abilities(ItemTable& table) {
    // clang-format off
    const std::vector<GearRow> rows = {
        {.id = "dash", .name = "Quick Dash", .rarity = 0, .sub = "mobility", .kind = "dash",
         .stats = {{"cooldown", 4.0}, {"dist", 9.0}, {"color", "#c7cdd8"}},
         .desc = "A short burst of speed with a moment of invulnerability.",
         .tips = {"4s cooldown"},
         .free = true},
        {.id = "blink", .name = "Blink", .rarity = 3, .sub = "mobility", .kind = "blink",
         .stats = {{"cooldown", 9.0}, {"dist", 16.0}, {"color", "#b871ff"}},
         .desc = "Teleport a short distance toward where you're aiming.",
         .tips = {"9s cooldown", "Stops short of walls"}},
        {.id = "grapple", .name = "Grapple Hook", .rarity = 2, .sub = "mobility", .kind = "grapple",
         .stats = {{"cooldown", 6.0}, {"range", 60.0}, {"color", "#4aa8ff"}},
         .desc = "Fire a hook at any surface and swing toward it.",
         .tips = {"6s cooldown", "60m range"}},
        {.id = "shield_bubble", .name = "Shield Bubble", .rarity = 1, .sub = "defense", .kind = "bubble",
         .stats = {{"cooldown", 28.0}, {"duration", 5.0}, {"color", "#6ddc6d"}},
         .desc = "Deploy a shimmering dome that cuts incoming damage by 70% for a few seconds.",
         .tips = {"70% damage reduction", "5s duration"}},
        {.id = "heal_pulse", .name = "Heal Pulse", .rarity = 1, .sub = "defense", .kind = "heal_pulse",
         .stats = {{"cooldown", 30.0}, {"amount", 40.0}, {"duration", 3.0}, {"color", "#ff9ecb"}},
         .desc = "Regenerate health over time. Best used behind cover.",
         .tips = {"Heals 40 over 3s", "Keeps healing when you're hit"}},
        {.id = "scan_pulse", .name = "Scan Pulse", .rarity = 1, .sub = "utility", .kind = "scan",
         .stats = {{"cooldown", 22.0}, {"radius", 70.0}, {"duration", 5.0}, {"color", "#4affe8"}},
         .desc = "Sonar sweep that reveals every enemy nearby through walls.",
         .tips = {"70m radius", "Shows enemies for 5s"}},
        {.id = "decoy", .name = "Hologram Decoy", .rarity = 2, .sub = "utility", .kind = "decoy",
         .stats = {{"cooldown", 30.0}, {"duration", 7.0}, {"color", "#7ad7ff"}},
         .desc = "Send out a holographic double that enemies will chase and shoot.",
         .tips = {"7s duration", "Bots target it"}},
        {.id = "magnet", .name = "Loot Magnet", .rarity = 1, .sub = "utility", .kind = "magnet",
         .stats = {{"cooldown", 30.0}, {"radius", 30.0}, {"color", "#ffd24a"}},
         .desc = "Pull nearby loot toward you.",
         .tips = {"30m radius"}},
    };
    // clang-format on
    add_rows(table, rows, "ability");
}

// Adds the pickaxe and four healing or shield items, with `internal` as both category and sub.
// They get no `tips` key, and `internal` has no title in `Db::SUB_NAMES`, so code that lists items
// by group has to allow for both.
void build_internal(ItemTable& table) {
    // Filled by position, and in a different order from GearRow: `kind` and `stats` come before
    // `desc`, and there is no `sub`. Since `name`, `kind` and `desc` are all plain text, swapping
    // two of them would compile without complaint.
    struct InternalRow {
        const char* id;
        const char* name;
        int rarity;
        // The kind of the whole item. The consumables have a second `kind` inside `stats`, which
        // says what they restore, `heal` or `shield`; the two must not be confused when reading an
        // entry.
        const char* kind;
        // For consumables, `cap` is the ceiling that `amount` may fill up to, as the descriptions
        // put it. Bandages have 15 and 75, so from 70 HP they can give only 5. Mini Shields have
        // 25 and 50, so two of them fill an empty shield to their limit.
        Record stats;
        const char* desc;
    };
    // clang-format off
    const std::vector<InternalRow> rows = {
        {"pickaxe", "Pickaxe", 0, "melee",
         {{"model", "pickaxe"}, {"pose", "melee"}, {"color", "#9aa5b5"}},
         "Chops trees and crates for wood."},
        {"bandage", "Bandages", 0, "consumable",
         {{"model", "bandage"}, {"kind", "heal"}, {"amount", 15}, {"cap", 75}, {"time", 3.0},
          {"color", "#e24a4a"}},
         "Heal 15 HP (up to 75)."},
        {"medkit", "Medkit", 2, "consumable",
         {{"model", "medkit"}, {"kind", "heal"}, {"amount", 75}, {"cap", 100}, {"time", 6.0},
          {"color", "#ff5d5d"}},
         "Heal 75 HP."},
        {"shield_small", "Mini Shield", 1, "consumable",
         {{"model", "shield_small"}, {"kind", "shield"}, {"amount", 25}, {"cap", 50}, {"time", 2.0},
          {"color", "#4aa8ff"}},
         "+25 shield (up to 50)."},
        {"shield_potion", "Shield Potion", 3, "consumable",
         {{"model", "shield_potion"}, {"kind", "shield"}, {"amount", 50}, {"cap", 100}, {"time", 4.0},
          {"color", "#3a7bff"}},
         "+50 shield (up to 100)."},
    };
    // clang-format on
    // Every fighter gets these in a match, so every profile owns them.
    for (const InternalRow& row : rows)
        table.add({{"id", row.id},
                   {"name", row.name},
                   {"desc", row.desc},
                   {"cat", "internal"},
                   {"sub", "internal"},
                   {"rarity", row.rarity},
                   {"free", true},
                   {"kind", row.kind},
                   {"stats", row.stats}});
}

}  // namespace zd::game::catalog
