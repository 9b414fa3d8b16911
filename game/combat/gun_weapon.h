#pragma once
// Magazine guns: the firing cycle of `GunCycle` on a held weapon, the scatter of each shot and
// the instant ray of a plain shot. Subclasses change only what one shot does.
#include <glm/vec3.hpp>

#include "engine/physics/world.h"
#include "game/combat/damage.h"
#include "game/combat/gun_cycle.h"
#include "game/combat/gun_tuning.h"
#include "game/combat/weapon.h"

namespace zd::game {

class GunWeapon : public Weapon {
public:
    explicit GunWeapon(GunClass cls = GunClass::plain, std::string name = "Gun");

    void reload_pressed() override;
    Record hud_info() const override;
    int magazine() const override { return cycle.mag; }
    void set_magazine(std::int64_t m) override { cycle.set_mag(m); }

    const GunTuning& tuning() const { return tuning_; }
    GunCycle cycle;

    // The shared instant ray of every hitscan shot: nothing at all for an origin or a direction
    // that no ray can take.
    physics::RayHit hitscan(const glm::vec3& origin, const glm::vec3& dir, double range, double damage,
                            const Color& tracer, double width = 0.03);

protected:
    void on_setup() override;
    void on_deselected() override;
    void step(double dt, const WeaponInput& in) override;
    Record net_extra() const override;
    void set_net_extra(const Record& x) override;

    // One shot from `origin` along the scattered direction.
    virtual void shoot(const glm::vec3& origin, const glm::vec3& dir);
    // The impact effects of a ray hit, by what it struck.
    void impact_fx(const physics::RayHit& hit, HitType type) const;

private:
    void apply(const GunStep& s);
    void fire_one();
    void shot_feedback(const glm::vec3& origin);
    int pool() const;

    GunClass cls_;
    GunTuning tuning_;
};

class ShotgunWeapon : public GunWeapon {
public:
    ShotgunWeapon() : GunWeapon(GunClass::shotgun, "Shotgun") {}

protected:
    void shoot(const glm::vec3& origin, const glm::vec3& dir) override;
};

class LauncherWeapon : public GunWeapon {
public:
    LauncherWeapon() : GunWeapon(GunClass::launcher, "Launcher") {}

protected:
    void shoot(const glm::vec3& origin, const glm::vec3& dir) override;
};

}  // namespace zd::game
