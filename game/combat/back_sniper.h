#pragma once
// The back-mounted sniper: a passive gadget worn on the back. When its wearer has taken enough
// damage it raises a folded arm, turns the rifle to the attacker (or the nearest fighter in
// sight), aims with a laser, fires one heavy shot, folds back and cools down. The states and
// the shot run in the fixed step; the arm and the laser move only where frames are drawn, and
// the shot starts from where the raised rifle's muzzle sits on a body at rest, never from the
// posed model.
#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/core/color.h"
#include "game/combat/weapon.h"

namespace zd {
class MeshInstance3D;
}

namespace zd::game {

class BackSniper : public Weapon {
public:
    enum class S : std::uint8_t { IDLE, DEPLOY, AIM, FIRE, RETRACT };
    static constexpr std::array<std::string_view, 5> STATE_NAMES = {"IDLE", "DEPLOY", "AIM", "FIRE",
                                                                    "RETRACT"};
    // The arm on the back plate, folded and raised; the folded arm lies pitched past upright.
    static constexpr glm::vec3 REST_POS{0.14f, 0.18f, 0.06f};
    static constexpr glm::vec3 RAISED_POS{0.16f, 0.5f, -0.02f};
    static constexpr glm::vec3 FOLDED_ROT{1.5707963f + 0.25f, 0.0f, 0.0f};
    static constexpr float MUZZLE_REACH = 1.15f;  // m from the arm's pivot along the rifle
    static constexpr double DEPLOY_TIME = 0.55, AIM_TIME = 0.7, FIRE_TIME = 0.35, RETRACT_TIME = 0.55;
    static constexpr double SHOT_LENGTH = 400.0;
    static constexpr float AIM_RAISE = 1.1f, SHOT_RAISE = 1.15f;  // m above the target's feet

    BackSniper() : Weapon("BackSniper") {}

    S s = S::IDLE;
    double cd = 0.0;  // cooldown left, s (0: ready); the shop's item preview resets it directly
    double pending_damage = 0.0;
    Weak<Fighter> target;

    double state_time() const { return state_t_; }
    const char* state_name() const { return STATE_NAMES[static_cast<std::size_t>(s)].data(); }
    Node3D* arm() const { return arm_.get(); }
    Node3D* rifle() const { return rifle_.get(); }
    MeshInstance3D* laser() const;
    // Where the shot leaves: the raised rifle's muzzle on the wearer at rest, turned to `toward`.
    glm::vec3 shot_muzzle(const glm::vec3& toward) const;

    void background_tick(double dt) override { update(dt); }
    void on_owner_damaged(double amount, Node* source) override;
    void on_owner_died() override { reset(); }
    Record hud_info() const override;

protected:
    void on_setup() override;
    void step(double dt, const WeaponInput&) override { update(dt); }
    Record net_extra() const override;
    void set_net_extra(const Record& x) override;

private:
    void update(double dt);
    void aim(double dt);
    void fire();
    void deploy();
    void reset();
    void enter(S next);
    Fighter* choose(Node* source) const;
    bool in_sight(const Fighter& f) const;
    // The arm's posing and the laser are for drawn frames only.
    bool posed() const;
    glm::quat aim_rotation() const;
    void pose_arm(const glm::vec3& pos, const glm::quat& rot) const;
    void show_laser();
    void hide_laser() const;
    glm::vec3 arm_point() const;

    double state_t_ = 0.0;
    double cooldown_s_ = 20.0, trigger_ = 8.0, range_ = 260.0, dmg_ = 70.0;
    Color color_ = Color::from_hex("#ffb02e");
    Weak<Node3D> arm_, rifle_, muzzle_;
    Weak<MeshInstance3D> laser_;
};

}  // namespace zd::game
