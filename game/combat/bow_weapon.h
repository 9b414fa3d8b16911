#pragma once
// The bow: no magazine and no reload. Holding fire draws it (the draw time divided by the rule
// fire_rate); letting go looses an arrow whose damage, speed and drop follow the draw, or
// cancels a draw too short to count.
#include "game/combat/gun_weapon.h"

namespace zd::game {

class BowWeapon : public GunWeapon {
public:
    static constexpr double MIN_DRAW = 0.25;  // a shorter draw is cancelled without cost
    static constexpr double RECOVERY = 0.45;  // s after a loose, before the rule fire_rate

    BowWeapon() : GunWeapon(GunClass::bow, "Bow") {}

    double draw() const { return draw_; }
    bool drawing() const { return drawing_; }
    bool arrow_ready() const;
    Record hud_info() const override;

protected:
    void on_setup() override;
    void on_deselected() override;
    void step(double dt, const WeaponInput& in) override;
    Record net_extra() const override;
    void set_net_extra(const Record& x) override;

private:
    void loose();
    void cancel_draw();
    void pose_string() const;

    double draw_ = 0.0;
    bool drawing_ = false;
    double delay_ = 0.0;
    Weak<Node3D> string_;
    Weak<Node3D> nocked_;
};

}  // namespace zd::game
