#pragma once
// What a fighter asks of everything it carries: hotbar weapons, items and back gadgets. Each
// kind of weapon derives from this and fills in the calls it needs; a weapon is a child of
// its holder while it is carried.
#include <string>

#include "engine/core/node3d.h"

namespace zd::game {

class Fighter;

// The buttons of one fixed step as a held weapon sees them. Every field is false while its
// holder is out of control or not on foot.
struct WeaponInput {
    bool fire_held = false;
    bool fire_pressed = false;
    bool fire_released = false;
    bool aim_held = false;
    bool aim_pressed = false;
    bool aim_released = false;
};

class Weapon : public Node3D {
public:
    explicit Weapon(std::string name = "Weapon") : Node3D(std::move(name)) {}

    std::string item_id;               // catalogue id
    std::string pose;                  // the holder's arm pose while held ("" none, "sniper", "core", ...)
    bool passive = false;              // carried on the back and always ticked (a gadget)
    bool works_in_power_mode = false;  // keeps working while a power blocks weapons

    bool is_selected() const { return selected_; }

    // The holder made it its current weapon, or put it away.
    virtual void on_select() { selected_ = true; }
    virtual void on_deselect() { selected_ = false; }
    // Whether the holder may switch to another slot now (a charging power core says no).
    virtual bool can_switch_away() const { return true; }

    // Every fixed step while it is the current weapon (or a gadget).
    virtual void tick(double /*dt*/, const WeaponInput& /*in*/) {}
    // Every fixed step while it is carried but not in hand (cooldowns, reloads in the pocket).
    virtual void background_tick(double /*dt*/) {}
    virtual void reload_pressed() {}

    // Hooks of the holder's life.
    virtual void on_owner_damaged(double /*amount*/, Node* /*source*/) {}
    virtual void on_owner_died() {}
    virtual void on_damage_dealt(double /*amount*/, Fighter& /*victim*/, bool /*killed*/, bool /*head*/) {}

    // Attaches the weapon's model to an anchor of the holder's body (the right hand, the back);
    // null while the body has no rig.
    virtual void mount(Node3D* /*anchor*/) {}
    virtual void set_model_visible(bool /*on*/) {}

    // Frees the weapon (and its model) at the end of the frame.
    void release() { queue_free(); }

private:
    bool selected_ = false;
};

}  // namespace zd::game
