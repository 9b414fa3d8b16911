#pragma once
// The ability factory: a catalogue id becomes the ability of the class its entry's `kind`
// names, set up for its holder at the holder's upgrade level. The eight kinds are declared in
// ability_kinds.h.
#include <memory>
#include <string>

namespace zd::game {

class Ability;
class Fighter;

class Abilities {
public:
    Abilities() = delete;

    // The group of the decoy bodies that decoys send out.
    static constexpr const char* DECOYS = "decoys";

    // Null, with a warning, for an id the catalogue lacks or a kind without a class.
    static std::unique_ptr<Ability> create(const std::string& id, Fighter& f);
    // The local player's level from the profile (bought or not); a remote human's on the
    // server from its roster levels; everybody else's 1.
    static int level_for(const std::string& id, const Fighter& f);

    class Dash;
    class Blink;
    class Grapple;
    class Bubble;
    class HealPulse;
    class Scan;
    class Decoy;
    class Magnet;
};

}  // namespace zd::game
