#pragma once
// Heal and shield items: holding fire for the use time restores health or shield up to the
// item's cap, one item of the stack per use; letting go, being hurt or putting it away cancels
// a use. The last item used leaves the hotbar.
#include "engine/core/color.h"
#include "game/combat/weapon.h"

namespace zd {
class Particles3D;
}

namespace zd::game {

class ConsumableWeapon : public Weapon {
public:
    ConsumableWeapon() : Weapon("Consumable") {}

    // Uses one slot holds, by item id.
    static int max_stack_of(const std::string& id);

    bool shield_item() const { return shield_; }
    double progress() const { return progress_; }
    // Seconds of holding fire per use, after the rule reload_time.
    double use_time() const;

    void on_owner_damaged(double amount, Node* source) override;
    Record hud_info() const override;
    int max_stack() const override { return max_stack_of(item_id); }

protected:
    void on_setup() override;
    void on_deselected() override { cancel(); }
    void step(double dt, const WeaponInput& in) override;
    Record net_extra() const override { return {{"up", progress_}}; }
    void set_net_extra(const Record& x) override;

private:
    bool blocked() const;
    bool usable() const;
    void begin_use();
    void complete();
    void cancel();
    void leave_hotbar();

    bool shield_ = false;
    double amount_ = 15.0, cap_ = 100.0, time_ = 3.0;
    Color color_;
    double progress_ = 0.0;  // s fire has been held in this use
    Weak<Particles3D> emitter_;
};

}  // namespace zd::game
