// Taking a floor item: the rules for each kind of item, and what a fighter spills when it dies.
#include <fmt/format.h>

#include "game/actors/fighter.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/loot.h"
#include "game/world/wood.h"

namespace zd::game {

bool Loot::try_pickup(Fighter& f, LootItem* item) {
    if (!item || item->picked || item->pickup_delay > 0.0 || !f.alive) return false;
    const LootData& d = item->data;
    std::string popup;
    switch (d.type) {
        case LootType::ammo: {
            const auto type = ammo_type(d.ammo);
            if (!type) return false;
            f.add_ammo(*type, d.amount);
            popup = fmt::format("+{} {}", d.amount, d.ammo);
            break;
        }
        case LootType::wood: {
            const int added = give_wood(&f, d.amount);
            popup = fmt::format("+{} wood", added);
            break;
        }
        // Weapons, heal items and power orbs become hotbar weapons, which the weapon factory
        // makes; until a fighter can be handed one, they stay on the floor.
        case LootType::weapon:
        case LootType::special:
        case LootType::heal:
        case LootType::orb: return false;
    }
    item->picked = true;
    remove(item);
    if (f.is_player) {
        if (Sfx* sfx = Sfx::ptr()) sfx->play(d.rarity >= 3 ? "pickup_rare" : "pickup", -4.0);
        if (Fx* fx = Fx::ptr())
            fx->text_popup(f.global_position() + glm::vec3(0, 2.2f, 0), popup, Db::rarity_color(d.rarity), 40);
    }
    return true;
}

void Loot::drop_items_of(Fighter& f) {
    const glm::vec3 base = f.global_position() + glm::vec3(0, 0.8f, 0);
    for (std::size_t i = 0; i < AMMO_COUNT; ++i)
        if (f.ammo.counts[i] > 10) spawn(LootRolls::ammo_data(AMMO_NAMES[i]), base, true);
    if (f.wood > 40) spawn({LootType::wood, "", 0, "", std::min(f.wood, 200)}, base, true);
}

}  // namespace zd::game
