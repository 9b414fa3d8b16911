#pragma once
// The tracker: while held it scans for a fighter near the aim, locks on after a steady aim in
// sight, reveals the locked target through walls, and fires seeker darts that home on it and
// steer around the world. The lock is lost when the target dies, leaves 1.15 × the search range,
// stays out of sight too long, or the tracker is put away.
#include "game/combat/gun_weapon.h"

namespace zd::game {

class TrackerWeapon : public GunWeapon {
public:
    static constexpr double SCAN_INTERVAL = 0.12;  // s between scans while not locked
    static constexpr double MIN_RANGE = 2.0;       // m: nearer fighters are never chosen
    static constexpr double LOST_SIGHT = 1.6;      // s a locked target may stay hidden
    static constexpr double LEASH = 1.15;          // of the search range, before the lock drops
    static constexpr double AIM_SLACK = 1.3;       // of the cone, to keep counting as aimed at
    static constexpr double REVEAL = 0.4;          // s a held lock reveals its target for
    static constexpr double TARGET_RAISE = 1.0;    // m above the feet where the tracker looks

    TrackerWeapon() : GunWeapon(GunClass::plain, "Tracker") {}

    Weak<Fighter> lock_target;
    double lock_progress = 0.0;  // 0..1
    bool locked = false;
    // Every lock and every clear (null).
    Signal<Fighter*> lock_changed;

    double unseen_time() const { return unseen_; }
    Record hud_info() const override;

protected:
    void on_setup() override;
    void on_deselected() override;
    void step(double dt, const WeaponInput& in) override;
    void shoot(const glm::vec3& origin, const glm::vec3& dir) override;
    Record net_extra() const override;
    void set_net_extra(const Record& x) override;

private:
    void scan(double dt);
    void track(Fighter& t, double dt);
    void acquire(Fighter& t, double dt);
    Fighter* choose() const;
    bool in_sight(const Fighter& t) const;
    void clear_lock(bool with_sound);
    double holder_db(double player_db, double other_db) const;

    double range_ = 90.0, lock_time_ = 0.8, cone_ = 30.0, turn_ = 5.5;  // m, s, degrees, rad/s
    double unseen_ = 0.0;
    double scan_t_ = 0.0;
    double beep_t_ = 0.0;
    double dish_angle_ = 0.0;
    glm::vec3 dish_rest_{0.0f};
    Weak<Node3D> dish_;
};

}  // namespace zd::game
