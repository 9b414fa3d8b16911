#pragma once
// Turns a catalogue id into a weapon of the class its entry's `kind` names, set up for its
// holder and raised to the holder's upgrade level: the local player's own items by the profile,
// a remote human's on the server by its roster levels; everybody else's stay at level 1.
#include <memory>
#include <string>

namespace zd::game {

class Fighter;
class Weapon;

class WeaponFactory {
public:
    WeaponFactory() = delete;

    // Null, with a warning, for an id the catalogue lacks or a kind without a class.
    static std::unique_ptr<Weapon> create(const std::string& id, Fighter& f, int rarity = 0,
                                          double mult = 1.0);
    // The upgrade level a weapon of `id` takes for this holder.
    static int level_for(const std::string& id, const Fighter& f);
};

}  // namespace zd::game
