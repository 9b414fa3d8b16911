#pragma once
// An animator over plain pose inputs, stepped at the fixed 60 Hz.
#include "game/actors/char_anim.h"

namespace zd::game::test {

constexpr double DT = 1.0 / 60.0;

struct AnimRig {
    PoseInputs in;
    CharAnim anim{in};
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) anim.update(DT);
    }
    glm::vec3 tgt(Ch c) const { return anim.target()[c]; }
};

}  // namespace zd::game::test
