// Companion rows. A pet's trait text is shown as its card's tip; a pet without a trait is
// cosmetic only.
#include <array>
#include <string>
#include <string_view>

#include "game/core/db_rows.h"

namespace zd::game::catalog {
namespace {

// Adds the companions to the catalogue, one record per constant row, all under the category and
// sub `pet`. The rows are views of string literals, so the table itself needs no run-time setup,
// and `build_pets` only reshapes them. Table order becomes display order. No row can be marked
// free, as the type has no field for it.
struct PetRow {
    std::string_view id, name, desc;
    int rarity;
    // `kind`, `move` and `trait` are short names for code to match, while `trait_text` is for the
    // player. An empty `trait` means no effect, yet its text is still filled in. Figures such as
    // 30% or 60 m stand only in that text, so rewording it changes no value in the record.
    std::string_view kind, color, move, trait, trait_text;
};

// clang-format off
constexpr std::array<PetRow, 15> PETS = {{
    {"pet_slime", "Blobby", "A wobbly green blob that bounces after you.", 0,
     "slime", "#6ddc6d", "hop", "", "Cosmetic companion"},
    {"pet_bunny", "Clover", "A fluffy bunny that never strays far.", 0,
     "bunny", "#f4e8ee", "hop", "", "Cosmetic companion"},
    {"pet_frog", "Ribbit", "Hops at your heels and croaks at the storm.", 0,
     "frog", "#5bb04a", "hop", "", "Cosmetic companion"},
    {"pet_ball", "Kickabout", "A football that rolls along beside you.", 0,
     "ball", "#ffffff", "roll", "", "Cosmetic companion"},
    {"pet_pup", "Scout Pup", "A loyal pup with a nose for supplies.", 1,
     "dog", "#c98a5a", "walk", "fetch", "Pulls nearby ammo and wood to you"},
    {"pet_kitty", "Lucky Kitty", "An orange cat that lands on its feet, and on loot.", 1,
     "cat", "#ff9a3a", "walk", "lucky", "Chests you open drop an extra healing item 30% of the time"},
    {"pet_penguin", "Waddles", "Waddles bravely into every fight.", 1,
     "penguin", "#2a2f3a", "walk", "", "Cosmetic companion"},
    {"pet_bot", "Buddy Bot", "A hovering helper that pings the area.", 2,
     "robot", "#8fd0ff", "float", "sonar", "Scans for enemies within 60 m every 40 seconds"},
    {"pet_drone", "Loot Drone", "A little drone that hunts for treasure.", 2,
     "drone", "#ffd24a", "float", "chest_finder", "Marks the nearest unopened chest on your map"},
    {"pet_owl", "Hoot", "A watchful owl that sees what's behind you.", 2,
     "owl", "#b08a5a", "float", "rear_guard", "Warns you when an enemy is right behind you"},
    {"pet_car", "Mini Racer", "A toy car that drifts around your feet.", 2,
     "car", "#ff3a3a", "drive", "", "Cosmetic companion"},
    {"pet_dragon", "Ember Whelp", "A baby dragon with a short fuse.", 3,
     "dragon", "#ff6a3a", "float", "firebreath", "Singes enemies within 12 m for a little damage"},
    {"pet_ghost", "Boo", "A friendly ghost that glows at night.", 3,
     "ghost", "#c9d6ff", "float", "", "Cosmetic companion (glows in the dark)"},
    {"pet_unicorn", "Sparkle", "Trots along leaving a rainbow behind.", 3,
     "unicorn", "#ff9ad9", "walk", "", "Cosmetic companion with a rainbow trail"},
    {"pet_phoenix", "Phoenix", "A firebird that will not let you fall.", 4,
     "phoenix", "#ff8a1a", "float", "second_chance", "Once per match, restores 40 HP when you would be eliminated"},
}};
// clang-format on

}  // namespace

// Here `trait` is written even when empty, so test its content and not the presence of the key:
// Blobby's entry has `trait` as "".
void build_pets(ItemTable& table) {
    // The tip is a list of one string, prefixed for every pet, so Blobby's card reads "Trait:
    // Cosmetic companion". The view is turned into a string first because a literal and a view
    // cannot be joined with plus.
    for (const PetRow& p : PETS)
        table.add({{"id", p.id},
                   {"name", p.name},
                   {"desc", p.desc},
                   {"cat", "pet"},
                   {"sub", "pet"},
                   {"rarity", p.rarity},
                   {"kind", p.kind},
                   {"color", p.color},
                   {"trait", p.trait},
                   {"tips", Record::array({"Trait: " + std::string(p.trait_text)})},
                   {"move", p.move}});
}

}  // namespace zd::game::catalog
