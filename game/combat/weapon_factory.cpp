/*
 * Builds a weapon in two stages: the catalogue entry's kind picks the class, then setup() fills
 * the bare object from the entry, the holder and the upgrade level. create() gives the caller sole
 * ownership and leaves mounting to it.
 */
#include "game/combat/weapon_factory.h"

#include "engine/core/log.h"
#include "game/actors/fighter.h"
#include "game/combat/back_sniper.h"
#include "game/combat/beam_weapons.h"
#include "game/combat/bow_weapon.h"
#include "game/combat/consumable_weapon.h"
#include "game/combat/evolution_weapon.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/combat/power_flight.h"
#include "game/combat/power_speed.h"
#include "game/combat/power_strength.h"
#include "game/combat/tracker_weapon.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "game/core/upgrades.h"

namespace zd::game {
namespace {

// The match is exact and case-sensitive. What comes back has no holder or stats until setup()
// runs, and a new kind needs a line here or create() returns null.
std::unique_ptr<Weapon> make_of_kind(const std::string& kind) {
    if (kind == "hitscan") return std::make_unique<GunWeapon>();
    if (kind == "shotgun") return std::make_unique<ShotgunWeapon>();
    if (kind == "launcher") return std::make_unique<LauncherWeapon>();
    if (kind == "arc") return std::make_unique<ArcWeapon>();
    if (kind == "prism") return std::make_unique<PrismWeapon>();
    if (kind == "bow") return std::make_unique<BowWeapon>();
    if (kind == "melee") return std::make_unique<PickaxeWeapon>();
    if (kind == "consumable") return std::make_unique<ConsumableWeapon>();
    if (kind == "power_flight") return std::make_unique<PowerFlight>();
    if (kind == "power_speed") return std::make_unique<PowerSpeed>();
    if (kind == "power_strength") return std::make_unique<PowerStrength>();
    if (kind == "evolution") return std::make_unique<EvolutionWeapon>();
    if (kind == "tracker") return std::make_unique<TrackerWeapon>();
    if (kind == "backsniper") return std::make_unique<BackSniper>();
    return nullptr;
}

}  // namespace

int WeaponFactory::level_for(const std::string& id, const Fighter& f) {
    // The profile's level counts only for an item the player owns: one merely picked up in play,
    // or used with no save loaded, stays at level 1.
    if (f.is_player) {
        const Save* save = Save::ptr();
        return save && save->owns(id) ? Upgrades::level(id) : 1;
    }
    return f.net_owner > 1 ? Upgrades::level_in(f.net_levels, id) : 1;
}

std::unique_ptr<Weapon> WeaponFactory::create(const std::string& id, Fighter& f, int rarity, double mult) {
    const Db* db = Db::ptr();
    // A missing catalogue is treated like an unknown id, so callers have one null case to handle.
    if (!db || !db->has_item(id)) {
        logf("Unknown weapon id {}", id);
        return nullptr;
    }
    const Record& def = db->get_item(id);
    const std::string kind = rec_str(def, "kind");
    std::unique_ptr<Weapon> w = make_of_kind(kind);
    if (!w) {
        logf("Unknown weapon kind {}", kind);
        return nullptr;
    }
    // setup() comes only after the kind is known to be good, so a failed create() leaves the
    // holder untouched.
    w->setup(f, def, rarity, mult, level_for(id, f));
    return w;
}

}  // namespace zd::game
