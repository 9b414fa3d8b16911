#pragma once
// The practice range's target: a fighter with 200 health, whatever the live rules say, that
// heals 30 a second once 4 s have passed without a hit, may patrol 12 m either side of its home
// along x, and revives at home 3 s after it is destroyed. It belongs to no match: its death
// reaches nobody but the kill feed, and it drops nothing.
#include <cstdint>
#include <glm/vec3.hpp>

#include "game/actors/fighter.h"

namespace zd::game {

class TrainingDummy : public Fighter {
public:
    static constexpr double MAX_HP = 200.0;
    static constexpr double REGEN = 30.0;        // health per second
    static constexpr double REGEN_DELAY = 4.0;   // s after the last hit
    static constexpr double REVIVE_DELAY = 3.0;  // s
    static constexpr float PATROL = 12.0f;       // m either side of home
    static constexpr double PATROL_RATE = 0.5;   // rad/s of the patrol's sine

    // `seed` places the patrol's start (0 to 10 s into its round).
    explicit TrainingDummy(std::uint64_t seed = 0);

    glm::vec3 home{0.0f};  // where it stands and revives; taken from its place when it joins
    bool walk = false;     // patrols
    double respawn_left = 0.0;
    double t = 0.0;  // s of patrol

    void enter_tree() override;
    void tick(double dt) override;
    double rules_max_hp() const override { return MAX_HP; }

protected:
    void die(Fighter* killer) override;

private:
    void revive();
};

}  // namespace zd::game
