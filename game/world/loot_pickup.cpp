// Taking a floor item: the rules for each kind of item, and what a fighter spills when it dies.
#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "game/actors/fighter.h"
#include "game/combat/power_core.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/loot.h"
#include "game/world/wood.h"

namespace zd::game {

namespace {

int box_of(std::string_view type) {
    return LootTables::ammo_amount(type);
}

// Heal and shield items stack; nothing else does.
bool is_heal(const Weapon& w) {
    return w.max_stack() > 1;
}

// The floor record of a held item.
LootData drop_record(const Weapon& w) {
    const std::string ammo = w.ammo_type ? std::string(AMMO_NAMES[static_cast<std::size_t>(*w.ammo_type)]) : "";
    // Heal items are tested first and carry their stack as the amount, so a dropped stack keeps
    // its uses.
    if (is_heal(w)) return {LootType::heal, w.item_id, w.rarity, "", w.stack};
    if (const auto* core = dynamic_cast<const PowerCore*>(&w); core && core->single_use)
        return {LootType::orb, w.item_id, w.rarity, "", 0};
    const Db* db = Db::ptr();
    const std::string kind = db ? rec_str(db->get_item(w.item_id), "kind") : "";
    // The type matters on the next pickup: `take_weapon` passes 1.0 for a special and a rarity
    // factor for a weapon. Without a `Db` the kind is unknown and the item counts as a weapon.
    const LootType t = kind == "evolution" || kind == "tracker" ? LootType::special : LootType::weapon;
    return {t, w.item_id, w.rarity, ammo, 0};
}

// One gadget of a kind on the back; a second is refused.
bool take_gadget(Fighter& f, const LootData& d) {
    for (const Weapon* g : f.gadgets)
        if (g->item_id == d.id) return false;
    std::unique_ptr<Weapon> fresh = WeaponFactory::create(d.id, f, d.rarity, 1.0);
    return fresh && f.give_weapon(fresh);
}

}  // namespace

// An empty slot is left as it is, so callers may pass a free slot without checking.
void Loot::drop_from_slot(Fighter& f, int i) {
    const Weapon* held = f.slot(i);
    if (!held) return;
    // The record is made while the slot still owns the weapon, because `held` may not be used once
    // the weapon is gone.
    spawn(drop_record(*held), f.global_position() + glm::vec3(0, 0.6f, 0), true);
    // `release` here is the weapon's own method, not that of the `unique_ptr`; the weapon is
    // destroyed when this statement ends.
    if (std::unique_ptr<Weapon> w = f.drop_slot_item(i)) w->release();
    f.ensure_selected_valid();
}

// Tries three ways in turn: a copy already held, a back gadget, then a slot. False means nothing
// was taken, and `try_pickup` leaves the item on the floor.
bool Loot::take_weapon(Fighter& f, const LootData& d) {
    const bool special = d.type == LootType::special;
    const auto add_box = [&](int n) {
        if (const auto type = ammo_type(d.ammo)) f.add_ammo(*type, n);
    };
    for (int i = 1; i <= 6; ++i) {
        const Weapon* w = f.slot(i);
        if (!w || w->item_id != d.id) continue;
        // Only slots 4 to 6 are upgraded. A rarity 3 find replaces a rarity 1 copy in slot 5, but
        // for a copy in slot 2 it only gives ammo.
        if (d.rarity > w->rarity && i >= 4) {
            // The new weapon first: when it cannot be made, the old one stays.
            std::unique_ptr<Weapon> fresh = WeaponFactory::create(d.id, f, d.rarity, special ? 1.0 : Weapon::RARITY_DMG[std::clamp(d.rarity, 0, 4)]);
            if (!fresh) return false;
            // Read before the drop, since `drop_from_slot` may move the selection when it empties
            // the slot.
            const bool was_selected = f.selected == i;
            drop_from_slot(f, i);
            f.set_slot(i, std::move(fresh));
            if (was_selected || !f.is_player) f.select_slot(i);
            return true;
        }
        // A copy that is no upgrade is worth only its ammo, so a weapon without an ammo type is
        // refused.
        if (d.ammo.empty()) return false;
        add_box(box_of(d.ammo));
        return true;
    }
    if (const Db* db = Db::ptr(); db && db->is_back_gadget(d.id)) return take_gadget(f, d);
    int slot = f.first_free_loot_slot();
    // With no free slot, the selected loot slot is swapped, else slot 6: selected 5 gives 5,
    // selected 2 gives 6.
    if (slot < 0) slot = f.selected >= 4 ? f.selected : 6;
    std::unique_ptr<Weapon> fresh =
        WeaponFactory::create(d.id, f, d.rarity, special ? 1.0 : Weapon::RARITY_DMG[std::clamp(d.rarity, 0, 4)]);
    // Checked before the drop, so a failed creation costs the fighter nothing.
    if (!fresh) return false;
    const bool was_selected = f.selected == slot;
    drop_from_slot(f, slot);
    f.set_slot(slot, std::move(fresh));
    // A sniper brings 5 rounds instead of a full box.
    if (!d.ammo.empty()) add_box(d.id == "sniper" ? 5 : box_of(d.ammo));
    if (was_selected || !f.current_weapon() || !f.is_player) f.select_slot(slot);
    return true;
}

bool Loot::take_heal(Fighter& f, const LootData& d) {
    for (int i = 1; i <= 6; ++i) {
        Weapon* w = f.slot(i);
        if (!w || w->item_id != d.id) continue;
        const int limit = LootTables::max_stack(d.id);
        if (w->stack >= limit) return false;
        // The sum is cut at the limit: with a limit of 5, a stack of 4 and 3 more make 5. The
        // floor item still goes whole.
        w->stack = std::min(limit, w->stack + d.amount);
        // The stack was changed directly, not through a slot call, so the hotbar has to be told
        // here.
        f.hotbar_changed.emit();
        return true;
    }
    const int slot = f.first_free_loot_slot();
    // Unlike a weapon or an orb, a heal item never pushes another item out.
    if (slot < 0) return false;
    std::unique_ptr<Weapon> fresh = WeaponFactory::create(d.id, f, d.rarity);
    if (!fresh) return false;
    fresh->stack = d.amount;
    f.set_slot(slot, std::move(fresh));
    return true;
}

bool Loot::take_orb(Fighter& f, const LootData& d) {
    for (int i = 1; i <= 6; ++i)
        if (const Weapon* w = f.slot(i); w && w->item_id == d.id) return false;
    std::unique_ptr<Weapon> fresh = WeaponFactory::create(d.id, f, d.rarity, 1.0);
    // Casting a null pointer gives null, so the one check below covers both a failed creation and
    // an item that is not a power core.
    auto* core = dynamic_cast<PowerCore*>(fresh.get());
    if (!core) return false;
    // This flag tells an orb from a loadout core; `drop_record` and `drop_items_of` both go by it.
    core->single_use = true;
    const Color color = core->color;
    int slot = f.first_free_loot_slot();
    // With no free slot an orb takes slot 6, whichever slot is selected.
    if (slot < 0) slot = 6;
    drop_from_slot(f, slot);
    f.set_slot(slot, std::move(fresh));
    f.select_slot(slot);
    if (f.is_player)
        if (Fx* fx = Fx::ptr()) fx->show_banner("POWER ORB", "Aim and press fire to activate. One use.", color);
    return true;
}

// True only when the item was taken. Every refusal returns before the item is marked or removed,
// so it can be tried again.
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
            // Shows what `give_wood` reports as added, which need not be the amount on the floor.
            popup = fmt::format("+{} wood", added);
            break;
        }
        case LootType::weapon:
        case LootType::special:
            if (!take_weapon(f, d)) return false;
            popup = item->title();
            break;
        case LootType::heal:
            if (!take_heal(f, d)) return false;
            popup = item->title();
            break;
        case LootType::orb:
            if (!take_orb(f, d)) return false;
            popup = item->title();
            break;
    }
    // Marked before removal, so a second attempt on the same item is refused by the first check.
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
    // Heal items and power orbs wherever they are; other weapons only from the loot slots, never
    // the loadout's; a loadout power core never.
    for (int i = 1; i < Fighter::HOTBAR; ++i) {
        const Weapon* w = f.slot(i);
        if (!w) continue;
        const auto* core = dynamic_cast<const PowerCore*>(w);
        // A power core is judged by its flag alone, even in slots 4 to 6; any other weapon is
        // judged by its slot.
        if (is_heal(*w) || (core ? core->single_use : i >= 4)) spawn(drop_record(*w), base, true);
    }
    for (std::size_t i = 0; i < AMMO_COUNT; ++i)
        if (f.ammo.counts[i] > 10) spawn(LootRolls::ammo_data(AMMO_NAMES[i]), base, true);
    // 40 pieces or fewer drop nothing, 41 drop 41, and 350 drop 200.
    if (f.wood > 40) spawn({LootType::wood, "", 0, "", std::min(f.wood, 200)}, base, true);
}

}  // namespace zd::game
