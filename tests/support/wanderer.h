#pragma once
// A fighter that wanders by its own seeded generator: it walks and sprints on headings it
// changes now and then, jumps, and every so often is lifted 120 m to skydive and glide down
// again, opening and closing its glider at will. For determinism tests and benchmarks.
#include <cstdint>

#include "engine/core/rng.h"
#include "game/actors/fighter.h"

namespace zd::test {

class Wanderer : public game::Fighter {
public:
    static constexpr double TAU = 6.283185307179586;

    explicit Wanderer(std::uint64_t seed) : Fighter("Wanderer"), rng(seed) {
        seed_streams(seed);
        lift_in_ = rng.range_int(60, 900);
    }

    void tick(double dt) override {
        game::Intents& in = intents;
        if (--turn_in_ <= 0) {
            in.aim_yaw = static_cast<float>(rng.range(0.0, TAU));
            in.in_sprint = rng.below(3) != 0;
            in.in_move = {static_cast<float>(rng.range(-0.3, 0.3)), rng.below(5) == 0 ? -0.5f : 1.0f};
            turn_in_ = rng.range_int(30, 150);
        }
        in.in_jump = rng.below(phase == game::Phase::GROUND ? 80 : 150) == 0;
        in.jump_pressed = in.in_jump;
        if (phase == game::Phase::GROUND && is_on_floor() && --lift_in_ <= 0) {
            start_drop(global_position() + glm::vec3(0.0f, 120.0f, 0.0f), wish_dir());
            lift_in_ = rng.range_int(600, 1200);
        }
        Fighter::tick(dt);
    }

    Pcg32 rng;

private:
    std::int64_t turn_in_ = 0, lift_in_ = 0;
};

}  // namespace zd::test
