#pragma once
// The two guns whose shot is a beam: the arc caster's bolt that chains to fighters near the one
// it struck, and the prism's beam that passes through fighters and ricochets off everything else.
#include "game/combat/gun_weapon.h"

namespace zd::game {

class ArcWeapon : public GunWeapon {
public:
    static constexpr int MAX_CHAIN = 8;
    ArcWeapon() : GunWeapon(GunClass::arc, "Arc") {}

protected:
    void shoot(const glm::vec3& origin, const glm::vec3& dir) override;
};

class PrismWeapon : public GunWeapon {
public:
    static constexpr int MAX_STRUCK = 8;
    PrismWeapon() : GunWeapon(GunClass::prism, "Prism") {}

protected:
    void shoot(const glm::vec3& origin, const glm::vec3& dir) override;
};

}  // namespace zd::game
