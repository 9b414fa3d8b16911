// The seven-slot hotbar, back gadgets and abilities, and their steps.
#include <algorithm>

#include "game/actors/char_anim_layers.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/ability.h"
#include "game/combat/weapon.h"

namespace zd::game {

// Null without a character, so set_slot tests the hand before it calls on_select.
Node3D* Fighter::mount_point() const {
    return character ? character->joint("hand_r") : nullptr;
}

// The scene tree owns the weapon and the slot keeps a plain pointer to it. A null w just empties
// the slot.
void Fighter::set_slot(int i, std::unique_ptr<Weapon> w) {
    if (!valid_slot(i)) return;
    Weapon*& slot_ref = slots[static_cast<std::size_t>(i)];
    if (slot_ref) slot_ref->release();
    slot_ref = nullptr;
    if (w) {
        Weapon* added = static_cast<Weapon*>(add_child(std::move(w)));
        slot_ref = added;
        Node3D* hand = mount_point();
        added->mount(hand);
        // A weapon put in the selected slot is in hand at once, as select_slot would do nothing
        // for the slot already selected.
        if (i == selected && hand && is_inside_tree()) added->on_select();
    }
    hotbar_changed.emit();
}

// Takes w by reference, so it is moved from just when the result is true; on false the caller
// still owns it.
bool Fighter::give_weapon(std::unique_ptr<Weapon>& w, int first) {
    if (!w) return false;
    // Passive weapons go on the back and use no slot, so a full hotbar does not stop them.
    if (w->passive) {
        Weapon* added = static_cast<Weapon*>(add_child(std::move(w)));
        gadgets.push_back(added);
        added->mount(character ? character->joint("back_mount") : nullptr);
        added->set_model_visible(true);
        hotbar_changed.emit();
        return true;
    }
    // With first at 4 and slots 4 and 5 taken, the weapon lands in 6. Slots below first are not
    // tried, even when empty.
    for (int i = std::max(first, 0); i < HOTBAR; ++i) {
        if (slots[static_cast<std::size_t>(i)]) continue;
        set_slot(i, std::move(w));
        return true;
    }
    return false;
}

// Hands ownership back to the caller. The selected number stays, so the hand is empty until
// another slot is chosen or ensure_selected_valid runs.
std::unique_ptr<Weapon> Fighter::drop_slot_item(int i) {
    Weapon* w = slot(i);
    if (!w) return nullptr;
    // Told while the weapon is still in its slot and in the tree.
    if (i == selected) w->on_deselect();
    slots[static_cast<std::size_t>(i)] = nullptr;
    std::unique_ptr<Node> node = remove_child(w);
    hotbar_changed.emit();
    return std::unique_ptr<Weapon>(static_cast<Weapon*>(node.release()));
}

// Swaps the weapon as set_slot does, but without on_select and without hotbar_changed.
void Fighter::set_slot_visual(int i, std::unique_ptr<Weapon> w) {
    if (!valid_slot(i)) return;
    Weapon*& slot_ref = slots[static_cast<std::size_t>(i)];
    if (slot_ref) slot_ref->release();
    slot_ref = w ? static_cast<Weapon*>(add_child(std::move(w))) : nullptr;
    if (slot_ref) slot_ref->mount(mount_point());
}

// An empty slot or the current one changes nothing, and the weapon in hand can refuse to be put
// away. It is deselected before selected moves, so current_weapon() still names it during that
// call.
void Fighter::select_slot(int i) {
    i = std::clamp(i, 0, HOTBAR - 1);
    Weapon* next = slots[static_cast<std::size_t>(i)];
    if (!next || i == selected) return;
    Weapon* cur = current_weapon();
    if (cur && !cur->can_switch_away()) return;
    if (cur) cur->on_deselect();
    selected = i;
    next->on_select();
    hotbar_changed.emit();
}

void Fighter::cycle_slot(int dir) {
    for (int step = 1; step <= HOTBAR; ++step) {
        // The second modulo brings negatives back into range: from slot 0 with dir -1, -1 % 7 is
        // -1, plus 7 gives 6. The last step comes back to the start, where select_slot does
        // nothing.
        const int i = ((selected + dir * step) % HOTBAR + HOTBAR) % HOTBAR;
        if (!slots[static_cast<std::size_t>(i)]) continue;
        select_slot(i);
        return;
    }
}

void Fighter::take_item_intents() {
    Intents& in = intents;
    if (const char* emote = anim::emote_id(in.emote)) play_emote(emote);
    // A direct choice goes before the wheel, so when both arrive in one step the wheel turns from
    // the newly chosen slot.
    if (in.select_slot >= 0) select_slot(in.select_slot);
    if (in.cycle != 0) cycle_slot(in.cycle > 0 ? 1 : -1);
    in.select_slot = -1;
    in.cycle = 0;
    in.emote = -1;
}

// Looks at slots 4 and up, and gives -1 when those are full even if a lower one is free.
int Fighter::first_free_loot_slot() const {
    for (int i = 4; i < HOTBAR; ++i)
        if (!slots[static_cast<std::size_t>(i)]) return i;
    return -1;
}

// With an empty hand, takes the lowest occupied slot; with no weapons at all the selection stays.
void Fighter::ensure_selected_valid() {
    if (current_weapon()) return;
    for (int i = 0; i < HOTBAR; ++i) {
        if (!slots[static_cast<std::size_t>(i)]) continue;
        select_slot(i);
        return;
    }
}

// A power mode not named here leaves the weapons usable.
bool Fighter::weapons_blocked() const {
    if (power_mode.empty()) return false;
    return power_mode == "charge_fly" || power_mode == "fly" || power_mode == "charge_speed" ||
           power_mode == "charge_strength" || power_mode == "strength";
}

// The order of adding matters: tick_abilities ties the first two to the two ability buttons.
void Fighter::add_ability(std::unique_ptr<Ability> a) {
    if (!a) return;
    abilities.push_back(static_cast<Ability*>(add_child(std::move(a))));
}

void Fighter::tick_weapons(double dt, bool real, const WeaponInput& in) {
    // Steps that are not real advance the weapons without touching the emote, the recent-fire
    // timer or reloading.
    if (real && (intents.in_fire || in.fire_pressed)) {
        recent_fire_ = 2.5;
        cancel_emote();
    }
    Weapon* cur = current_weapon();
    for (Weapon* w : slots)
        if (w && w != cur) w->background_tick(dt);
    for (std::size_t i = 0; i < gadgets.size(); ++i) gadgets[i]->tick(dt, in);
    cur = current_weapon();  // a gadget may have changed the hand
    if (!cur) return;
    // A blocked weapon still gets its background tick, like the ones not in hand.
    if (weapons_blocked() && !cur->works_in_power_mode) {
        cur->background_tick(dt);
        return;
    }
    if (real && intents.want_reload) cur->reload_pressed();
    cur->tick(dt, in);
}

void Fighter::tick_abilities(double dt, bool in_control, const std::array<bool, 2>& pressed) {
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        abilities[i]->tick(dt);
        // Each ability ticks, even without control, so its own time goes on; a press counts on the
        // ground phase only.
        if (in_control && i < 2 && pressed[i] && phase == Phase::GROUND) abilities[i]->try_use();
    }
    // Also while stunned, so a press held through a stun does not fire afterwards.
    ability_prev_ = intents.want_ability;
}

}  // namespace zd::game
