// The cost side of the fighter's step: after the first steps, a crowd of fighters walking,
// jumping, skydiving and gliding allocates nothing.
#include <gtest/gtest.h>

#include "fighter_stage.h"
#include "support/alloc_count.h"
#include "support/wanderer.h"

namespace zd::game {
namespace {

TEST(FighterStep, StepsAllocateNothing) {
    test::Stage s;
    // Sounds are made on first use; make them before counting.
    for (const char* sound : {"footstep", "jump", "land", "land_heavy", "glide_open", "hurt", "shield_hit"})
        s.sfx->get_sound(sound);
    std::vector<zd::test::Wanderer*> crowd;
    for (int i = 0; i < 24; ++i) {
        auto* f = s.tree.root()->add<zd::test::Wanderer>(300 + i);
        f->set_global_position(
            {-30.0f + 10.0f * static_cast<float>(i % 6), 0.05f, 10.0f * static_cast<float>(i / 6)});
        crowd.push_back(f);
    }
    // Long enough for every buffer to reach its size (the slide collisions of a move grow to
    // their most on a fighter's first busy move).
    s.steps(1800);
    int airborne = 0;
    const zd::test::AllocCount allocs;
    for (int i = 0; i < 1200; ++i) {
        s.steps(1);
        for (const Fighter* f : crowd) airborne += f->phase != Phase::GROUND || !f->is_on_floor();
    }
    EXPECT_EQ(allocs.count(), 0u);
    EXPECT_GT(airborne, 1000);
}

}  // namespace
}  // namespace zd::game
