#pragma once
// The tool in hotbar slot 0: a swing, then 0.16 s later a strike through the melee cone, and
// when the cone finds nobody a short ray that chops trees, breaks props and hits fighters the
// cone missed. Wood comes from what breaks.
#include "game/combat/weapon.h"

namespace zd::game {

class PickaxeWeapon : public Weapon {
public:
    static constexpr double SWING = 0.55;  // s between swings, before the rule fire_rate
    static constexpr double STRIKE_DELAY = 0.16;
    static constexpr double REACH = 3.2;
    static constexpr double HALF_ANGLE = 40.0;   // degrees
    static constexpr double CONE_DAMAGE = 20.0;  // × the damage multiplier
    static constexpr double RAY_DAMAGE = 30.0;   // not multiplied
    static constexpr double KNOCK = 5.0;

    PickaxeWeapon() : Weapon("Pickaxe") {}

    Record hud_info() const override;

protected:
    std::unique_ptr<Node3D> build_model() override;
    void on_setup() override;
    void step(double dt, const WeaponInput& in) override;

private:
    void strike();
};

}  // namespace zd::game
