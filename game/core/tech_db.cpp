#include "game/core/tech_db.h"

namespace zd::game {

TechDb::TechDb() : Node("TechDb") {
    set_process(false);
    set_physics_process(false);
}

Record TechDb::default_rules() const {
    Record r = Record::object();
    for (const char* key : {"chest_loot", "wood_gain", "ammo_gain", "heal_gain", "fire_rate", "reload_time",
                            "spread", "proj_speed", "explosion", "cd_mult", "energy_regen"})
        r[key] = 1.0;
    for (const char* key : {"loot_luck"}) r[key] = 0.0;
    for (const char* key : {"infinite_ammo", "no_reload", "only_melee", "no_heal_items", "no_shield_items", "no_build"})
        r[key] = false;
    return r;
}

}  // namespace zd::game
