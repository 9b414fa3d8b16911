#pragma once
// The eight abilities. Mobility: Dash (a burst along the move input), Blink (a jump along the
// aim to the ground there), Grapple (a pull toward a hooked surface). Defence: Bubble (a dome
// that cuts incoming damage), HealPulse (health over a few seconds; being hit does not stop it).
// Utility: Scan (reveals fighters around), Decoy (sends out a walking double), Magnet (pulls
// floor loot in).
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/object.h"
#include "game/actors/movement_override.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"

namespace zd {
class MeshInstance3D;
class Particles3D;
}  // namespace zd

namespace zd::game {

class Abilities::Dash final : public Ability {
public:
    static constexpr double TIME = 0.2;  // s of the burst
    static constexpr double INVULN = 0.3;
    // Level 3: fighters this near the dasher take the trail's hit, once per dash.
    static constexpr double TRAIL_REACH = 1.8, TRAIL_DAMAGE = 18.0, TRAIL_KNOCK = 6.0;

    glm::vec3 dir{0, 0, -1};
    double time_left = 0.0;

protected:
    bool use() override;
    void step(double dt) override;

private:
    void trail_hits();
    std::vector<ObjectId> hit_;
};

class Abilities::Blink final : public Ability {
public:
    static constexpr float LIFT = 0.9f;          // m above the feet the jump starts
    static constexpr float NEAREST_WALL = 3.0f;  // a wall closer than this fails the blink
    static constexpr float WALL_GAP = 0.7f;      // landing this far short of a farther wall
    static constexpr float GROUND_ABOVE = 3.0f, GROUND_BELOW = 40.0f;
    static constexpr double INVULN = 0.25;

protected:
    bool use() override;

private:
    void burst_at(const glm::vec3& feet) const;
    void shockwave(const glm::vec3& at) const;
};

class Abilities::Grapple final : public Ability, public MovementOverride {
public:
    static constexpr double PULL_TIME = 1.4;     // s at most
    static constexpr double PULL_SPEED = 38.0;   // m/s at level 1; +25 % a level
    static constexpr double PULL_RATE = 8.0;     // how fast the velocity turns to the pull
    static constexpr float ARRIVE = 3.0f;        // m from the hook the pull ends
    static constexpr double JUMP_RELEASE = 1.2;  // jump ends the pull once less than this is left
    static constexpr float KEEP_SPEED = 0.8f;    // of the velocity when the pull ends

    glm::vec3 hook{0.0f};
    double time_left = 0.0;

    double pull_speed() const { return PULL_SPEED * (1.0 + 0.25 * (level - 1)); }
    bool move(Fighter& f, double dt, bool in_control) override;
    void on_owner_died() override;

protected:
    bool use() override;

private:
    void release(Fighter& f);
};

class Abilities::Bubble final : public Ability {
public:
    static constexpr float RADIUS = 2.3f;
    static constexpr float LIFT = 1.0f;  // the dome's centre above the feet

    double time_left = 0.0;
    MeshInstance3D* dome() const;
    void on_owner_died() override;

protected:
    bool use() override;
    void step(double dt) override;

private:
    void end();
    Weak<MeshInstance3D> dome_;
};

class Abilities::HealPulse final : public Ability {
public:
    double budget = 0.0;  // health still to give
    double time_left = 0.0;
    Particles3D* emitter() const;
    void on_owner_died() override;

protected:
    bool use() override;
    void step(double dt) override;

private:
    void end(bool shield_bonus);
    Weak<Particles3D> emitter_;
};

class Abilities::Scan final : public Ability {
public:
    double radius() const { return stat("radius", 70.0) * (1.0 + 0.3 * (level - 1)); }
    int last_revealed = 0;

protected:
    bool use() override;
};

class Abilities::Decoy final : public Ability {
public:
    static constexpr float AHEAD = 1.5f;  // m in front of the owner it appears

protected:
    bool use() override;
};

class Abilities::Magnet final : public Ability {
public:
    double radius() const { return stat("radius", 30.0) * (1.0 + 0.3 * (level - 1)); }
    int last_pulled = 0;

protected:
    bool use() override;
};

}  // namespace zd::game
