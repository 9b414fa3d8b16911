// Skin rows. Each skin states its whole look; the base look fills any key a row leaves out.
#include <array>
#include <span>
#include <string_view>

#include "game/core/db_rows.h"

namespace zd::game::catalog {
namespace {

// Absent leaves the look without the key, On writes true and Off writes false. So skin_cosmic
// carries an explicit false, while skin_camper has no such key at all.
enum class Rainbow { Absent, On, Off };

// The tables fill this struct by position, so the order of the fields is part of the data. Moving
// a field, or adding one anywhere but at the end with a default, shifts values into their
// neighbours, and where the types agree the compiler says nothing. The views point at string
// literals, which live as long as the program.
struct SkinRow {
    std::string_view id, name, desc;
    // Economy::base_price clamps this to 0 to 5 and picks the base price by it. Rows with 0 are
    // never drawn as daily deals, since Economy::featured takes 1 and above.
    int rarity;
    // Five colours as "#rrggbb" text in the order head, body, pants, shoes, hair. They share one
    // type, so two swapped values would compile and show up only as a wrongly coloured skin.
    std::string_view head, body, pants, shoes, hair;
    // In these tables hair_style runs from 0 to 4, with 0 only on rows that also name a hat, and
    // shirt_style runs from 1 to 4. Only the base look uses shirt_style 0.
    int hair_style, shirt_style;
    // The build comes before the hat here, although skin_entry writes it after the face: "normal",
    // "hat_cap", "", "" means a normal build and a cap, with nothing on back or face. The builds
    // in use are normal, bulky and slim.
    std::string_view build, hat, back, face;
    std::string_view glow = "";  // "" leaves the key out
    // Being last, it can be given only when glow is given too, as in skin_aurora's "#ff4fa3",
    // Rainbow::On.
    Rainbow rainbow = Rainbow::Absent;
};

// skin_camper to skin_aurora.
// clang-format off
constexpr std::array<SkinRow, 11> FIRST_SKINS = {{
    {"skin_camper", "Camper", "Knows every bush on the island by name.", 0,
     "#f2c9a0", "#5b8f4a", "#6b5a3c", "#3a2f22", "#7a5a2e", 1, 1, "normal", "hat_cap", "", ""},
    {"skin_sprinter", "Sprinter", "First off the bus, first to the loot.", 0,
     "#f2c9a0", "#e24a4a", "#f2f2f2", "#f2f2f2", "#20160f", 2, 2, "normal", "", "", ""},
    {"skin_frostbite", "Frostbite", "Brings the cold front to every fight.", 1,
     "#cfeaf7", "#8fd0ff", "#3b5d8a", "#e8f6ff", "#ffffff", 3, 1, "normal", "", "", ""},
    {"skin_sandstorm", "Sandstorm", "Wrapped for the dunes, cape snapping in the wind.", 1,
     "#d9a066", "#c99a55", "#7a5a35", "#4a3520", "#2b1c10", 1, 1, "normal", "", "back_cape", ""},
    {"skin_knight", "Knight Errant", "Plate armour, an iron helm and no retreat.", 2,
     "#f2c9a0", "#9aa5b5", "#6e7787", "#4b5361", "#000000", 0, 3, "bulky", "hat_helmet", "", ""},
    {"skin_cyber", "Cyber Runner", "Neon trim and a visor wired for the night shift.", 2,
     "#f2c9a0", "#20e6c8", "#151b33", "#ff3ea5", "#ff3ea5", 4, 4, "normal", "", "", "face_visor",
     "#20e6c8"},
    {"skin_astro", "Astro Nova", "Suited up for orbit, dropped onto the island.", 3,
     "#f2c9a0", "#f4f6fa", "#e2e6ee", "#3b4b6b", "#000000", 0, 4, "bulky", "hat_bubble",
     "back_jetpack", ""},
    {"skin_ninja", "Shadow Ninja", "All black, masked, and gone before the shot lands.", 3,
     "#f2c9a0", "#191a22", "#191a22", "#101015", "#000000", 0, 4, "slim", "hat_headband", "",
     "face_mask"},
    {"skin_titan", "Solar Titan", "Crowned in gold, trim glowing like the midday sun.", 4,
     "#f0b878", "#ffc233", "#c9821f", "#fff2c0", "#ff8a1f", 3, 3, "bulky", "hat_crown", "back_cape",
     "", "#ffb02e"},
    {"skin_void", "Voidwalker", "Stepped out of the dark with a halo of violet light.", 4,
     "#3a2a5a", "#2a1a4a", "#180f30", "#7a4aff", "#b871ff", 3, 1, "slim", "hat_halo", "", "",
     "#b871ff"},
    {"skin_aurora", "Aurora Sovereign", "Wings, a crown and colours that never sit still.", 5,
     "#ffe9f5", "#ff4fa3", "#4a3aff", "#ffffff", "#20e6c8", 3, 3, "normal", "hat_crown", "back_wings",
     "", "#ff4fa3", Rainbow::On},
}};
// clang-format on

// skin_pirate to skin_prism.
// clang-format off
constexpr std::array<SkinRow, 21> MORE_SKINS = {{
    {"skin_pirate", "Salty Buccaneer", "One eye on the horizon, one on your loot.", 1,
     "#f2c9a0", "#a83a3a", "#2b3a55", "#3a2a1a", "#20160f", 3, 2, "normal", "hat_pirate", "",
     "face_eyepatch"},
    {"skin_cowboy", "Dusty Ranger", "Rode in on the storm's edge. Draws fast.", 1,
     "#f2c9a0", "#b5773a", "#3b4b6b", "#4a3520", "#5a3a22", 1, 3, "normal", "hat_cowboy", "",
     "face_stache"},
    {"skin_chef", "Sous Chef", "Serves up eliminations, hot from the kitchen.", 0,
     "#f2c9a0", "#f4f4f2", "#3b3b44", "#2a2a30", "#20160f", 1, 4, "normal", "hat_chef", "",
     "face_stache"},
    {"skin_soccer", "Striker", "Match-day kit, laced up for the arena.", 0,
     "#f2c9a0", "#e24a4a", "#f2f2f2", "#ffd24a", "#20160f", 2, 2, "normal", "", "", ""},
    {"skin_racer", "Turbo Ace", "Helmet on, visor down, pedal to the floor.", 1,
     "#f2c9a0", "#3d8bff", "#15203a", "#ffd24a", "#000000", 0, 4, "normal", "hat_racing", "", "",
     "#3d8bff"},
    {"skin_dino", "Rex", "Tiny arms, big tail, bigger attitude.", 1,
     "#7ad06a", "#5bb04a", "#3f8a3a", "#2f6a2a", "#3f8a3a", 4, 1, "bulky", "", "back_dino_tail", ""},
    {"skin_zombie", "Groaner", "Slow to die and slower to give up.", 1,
     "#9ac07a", "#5a6a4a", "#3a3f3a", "#2a2a2a", "#2a3a1a", 2, 1, "normal", "", "", "face_mask"},
    {"skin_wizard", "Arcane Wizard", "A pointed hat, a long beard and a faint purple glow.", 2,
     "#f2c9a0", "#4a3aa8", "#2a2266", "#1a1a3a", "#e8e8f0", 3, 1, "normal", "hat_wizard", "back_cape",
     "face_beard", "#8a6aff"},
    {"skin_viking", "Norse Raider", "Braided, bearded and built for the shield wall.", 2,
     "#f2c9a0", "#8a5a3a", "#4a3a2a", "#2a2a2a", "#c98a3a", 3, 3, "bulky", "hat_viking", "",
     "face_beard"},
    {"skin_samurai", "Ronin", "A masterless blade under a crimson kabuto.", 2,
     "#f2c9a0", "#8a2b2b", "#1a1a22", "#1a1a22", "#000000", 4, 3, "normal", "hat_kabuto", "",
     "face_mask"},
    {"skin_vampire", "Count Nocturne", "Pale, caped and thirsty after dark.", 2,
     "#e8dcd8", "#3a1a2a", "#1a1018", "#1a1018", "#0a0a0a", 1, 4, "normal", "", "back_cape",
     "face_fangs"},
    {"skin_robot", "Unit 7", "Steel plating, a cyan visor and one directive: win.", 2,
     "#aab4c4", "#8a94a4", "#6a7484", "#3a4454", "#000000", 0, 4, "bulky", "hat_antenna", "",
     "face_visor", "#4affe8"},
    {"skin_punk", "Neon Punk", "Shades on, mohawk up, glowing pink trim.", 3,
     "#f2c9a0", "#ff3ea5", "#151b33", "#20e6c8", "#20e6c8", 4, 3, "normal", "", "", "face_shades",
     "#ff3ea5"},
    {"skin_alien", "Visitor X", "Came in peace. Staying for the victory.", 3,
     "#7affc0", "#3a4a6a", "#2a3550", "#20e6c8", "#000000", 0, 4, "slim", "hat_antenna", "", "",
     "#7affc0"},
    {"skin_icequeen", "Frost Sovereign", "Rules the frozen north from a crown of ice.", 3,
     "#e0f4ff", "#a8dcff", "#6aa8e0", "#e8f6ff", "#ffffff", 3, 3, "normal", "hat_crown", "back_cape",
     "", "#8fd8ff"},
    {"skin_lava", "Magma Golem", "Cracked black rock with molten orange seams.", 3,
     "#3a2a2a", "#4a2a1a", "#2a1a12", "#ff6a1a", "#ff6a1a", 2, 3, "bulky", "", "", "", "#ff6a1a"},
    {"skin_angel", "Seraph", "White wings, a golden halo and a soft glow.", 4,
     "#fff2e0", "#ffffff", "#f0e8d0", "#ffe9a0", "#ffd24a", 3, 4, "normal", "hat_halo", "back_angel",
     "", "#ffe9a0"},
    {"skin_demon", "Infernal", "Horns, bat wings and embers for eyes.", 4,
     "#c23a3a", "#2a0f14", "#1a0a0e", "#ff3a1a", "#ff3a1a", 2, 4, "bulky", "hat_horns",
     "back_devil_wings", "", "#ff3a1a"},
    {"skin_cosmic", "Cosmic Drifter", "Drifts between stars with a jetpack and a bubble helmet.", 4,
     "#c9b8ff", "#1a1a5a", "#0a0a30", "#b871ff", "#4affe8", 3, 4, "normal", "hat_bubble",
     "back_jetpack", "", "#b871ff", Rainbow::Off},
    {"skin_gold", "Midas", "Solid gold from crown to boots.", 5,
     "#ffd24a", "#ffc233", "#e0a020", "#fff2c0", "#ffe9a0", 3, 3, "bulky", "hat_crown", "back_wings",
     "", "#ffd24a"},
    {"skin_prism", "Prism Walker", "Splits the light into every colour at once.", 5,
     "#ffffff", "#ff4fa3", "#4a3aff", "#20e6c8", "#ffd24a", 4, 2, "normal", "hat_halo", "back_jetpack",
     "", "#ffffff", Rainbow::On},
}};
// clang-format on

// The base look with the row's keys laid over it; such skins are neither free nor custom.
Record skin_entry(const SkinRow& row) {
    // Starts from a full set of keys. The rows overwrite all eleven of them, so a base value shows
    // through only for a key that is added to base_look and not to SkinRow.
    Record look = base_look();
    look["head"] = row.head;
    look["body"] = row.body;
    look["pants"] = row.pants;
    look["shoes"] = row.shoes;
    look["hair"] = row.hair;
    look["hair_style"] = row.hair_style;
    look["shirt_style"] = row.shirt_style;
    // An empty hat, back or face is written as it stands, so it replaces the base value instead of
    // letting it through. That differs from glow below, where empty means no key.
    look["hat"] = row.hat;
    look["back"] = row.back;
    look["face"] = row.face;
    look["build"] = row.build;
    if (!row.glow.empty()) look["glow"] = row.glow;
    if (row.rainbow != Rainbow::Absent) look["rainbow"] = row.rainbow == Rainbow::On;
    // No "free" or "custom" key is set. Economy::price therefore goes on to work out a price for
    // these skins, and Economy::featured can offer those of rarity 1 and above.
    return {{"id", row.id},  {"name", row.name},     {"desc", row.desc},
            {"cat", "skin"}, {"rarity", row.rarity}, {"look", look}};
}

// Taking a span lets the tables of 11 and 21 rows share one loop. Rows are added from first to
// last, so moving a row in its table moves the skin in the item lists.
void add_skins(ItemTable& table, std::span<const SkinRow> rows) {
    for (const SkinRow& row : rows) table.add(skin_entry(row));
}

}  // namespace

// Builds a new record on each call, so skin_entry can change its copy without touching the look of
// skin_rookie or of another skin. It has no glow or rainbow key, which is why a row without them
// ends up with neither.
Record base_look() {
    return {{"head", "#f2c9a0"}, {"body", "#3d8bff"}, {"pants", "#2b3a55"}, {"shoes", "#e8e8ee"},
            {"hair", "#3b2a1e"}, {"hair_style", 1},   {"shirt_style", 0},   {"hat", ""},
            {"back", ""},        {"face", ""},        {"build", "normal"}};
}

void build_skins(ItemTable& table) {
    // The one custom skin: its colours and styles come from the player's saved look.
    table.add({{"id", "skin_rookie"},
               {"name", "Rookie"},
               {"desc", "Fresh off the bus. Your colours, your style."},
               {"cat", "skin"},
               {"rarity", 0},
               {"free", true},
               {"custom", true},
               {"look", base_look()}});
    // Runs after skin_rookie is added, which keeps that skin ahead of the others in the lists.
    add_skins(table, FIRST_SKINS);
}

void build_more_skins(ItemTable& table) {
    add_skins(table, MORE_SKINS);
}

}  // namespace zd::game::catalog
