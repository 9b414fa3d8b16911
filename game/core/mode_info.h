/*
 * Holds a constant table of the game modes' display texts and a lookup that scans it by id and
 * hands out a pointer into the table itself.
 */
#pragma once
// The six game modes as the menu's mode picker describes them.
#include <array>
#include <string_view>

namespace zd::game {

// The views own no text. They suit string literals, which live for the whole run; a view of a
// temporary string would dangle.
struct ModeInfo {
    std::string_view id;
    std::string_view name;
    std::string_view tag;  // one-line summary
    std::string_view desc;
    std::string_view color;
    bool available = true;
};

// The length is fixed by hand: a seventh row fails to compile, while a missing one would leave a
// row with an empty id that still counts as available.
inline constexpr std::array<ModeInfo, 6> MODE_INFO = {{
    {"br", "Battle Royale", "24 fighters  -  1 winner",
     "Drop onto the island, loot chests, build and outlast 23 rivals as the storm closes in.", "#ffb02e", true},
    {"tech", "Tech Battle", "Chaos rules  -  stack them up",
     "Every time the storm closes a new Tech rule changes the game for everyone. 100+ rules, they never leave.",
     "#b871ff", true},
    {"arena", "Ball Arena", "5 playlists  -  ranked, pro, powers",
     "Soccer with rocket cars: Rocket, Pro (up to 5v5), Power Soccer abilities, Golden Goal and Ranked. Dribble, "
     "tackle, bicycle-kick.",
     "#4affe8", true},
    {"ctf", "Capture the Flag", "8v8  -  first to 3 captures",
     "Two teams, two bases, respawns on. Steal the enemy flag, carry it home and defend your own.", "#4aa8ff", true},
    {"practice", "Practice Range", "No storm  -  test everything",
     "Free roam with training dummies and plenty of loot. Try any weapon, power or ability you own.", "#6ddc6d",
     true},
    {"online", "Online", "Play with friends",
     "Host or join a room. Web, desktop and mobile players can share a match.", "#4aa8ff", true},
}};

// The match is exact, so "br" finds the first row and "BR" gives null.
inline const ModeInfo* find_mode(std::string_view id) {
    for (const ModeInfo& m : MODE_INFO)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace zd::game
