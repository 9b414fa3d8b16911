// Two islands, each with 24 capsules wandering over it, stepped side by side: they stay alike
// for a minute of play, and a difference of one millimetre or one random draw shows at the
// step it was made.
#include "support/lockstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/state_hash.h"
#include "walkers.h"

namespace zd::game {
namespace {

using testing::WALKERS;
using testing::Walker;
using testing::WalkWorld;
constexpr auto make_world = testing::make_walk_world;

// The generator is hashed with the motion, so an extra draw shows at once, before it has changed
// where a walker goes. Walkers are added in list order, which must therefore match between the two
// worlds.
std::uint64_t hash_walkers(WalkWorld& w) {
    StateHash h;
    for (const Walker* k : w.walkers)
        h.add(k->global_position()).add(k->velocity).add(k->rng).add(k->is_on_floor());
    return h.value();
}

using Lockstep = test::Lockstep<WalkWorld>;

TEST(Lockstep, TwoIslandsOfWalkersStayAlikeForAMinute) {
    Lockstep run(make_world, hash_walkers);
    std::vector<glm::vec3> start;
    for (const Walker* k : run.a().walkers) start.push_back(k->global_position());
    // Taken before the first step. The later check that the final hash differs from it rules out
    // two worlds that agree merely because nothing in them changed.
    const std::uint64_t built = hash_walkers(run.a());

    const test::Divergence d = run.run(3600);
    EXPECT_FALSE(d.found()) << d;
    EXPECT_EQ(d.steps, 3600);
    EXPECT_NE(d.a, built);

    // They really walked, jumped and stood on the ground.
    int far = 0, jumps = 0, grounded = 0;
    // World a is enough to look at here, since the hashes have just been compared with those of
    // world b.
    for (int i = 0; i < WALKERS; ++i) {
        const Walker* k = run.a().walkers[i];
        const glm::vec3 moved = k->global_position() - start[i];
        far += std::hypot(moved.x, moved.z) > 20.0f;
        jumps += k->jumps;
        grounded += k->is_on_floor();
        EXPECT_GT(k->global_position().y, -5.0f) << "walker " << i << " fell through the ground";
    }
    // With 24 walkers this asks for 12 that ended over 20 m from their start, 72 jumps between
    // them and 12 standing on a floor at the last step.
    EXPECT_GE(far, WALKERS / 2);
    EXPECT_GE(jumps, WALKERS * 3);
    EXPECT_GE(grounded, WALKERS / 2);
}

TEST(Lockstep, ADifferenceShowsAtTheStepItWasMade) {
    struct Case {
        const char* what;
        int step;
        std::function<void(WalkWorld&)> change;
    } cases[] = {
        {"one walker nudged by a millimetre", 240,
         [](WalkWorld& w) {
             w.walkers[7]->set_position(w.walkers[7]->position() + glm::vec3(0.001f, 0, 0));
         }},
        {"one generator drawn once more", 333, [](WalkWorld& w) { w.walkers[13]->rng.next_u32(); }},
        {"as built", 0, [](WalkWorld& w) { w.walkers[0]->rng.next_u32(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lockstep run(make_world, hash_walkers);
        // The "as built" case alters b before the run begins, so the difference must be reported
        // at step 0 with no steps taken.
        if (c.step == 0) c.change(run.b());
        // The run is given 60 steps more than it needs, 300 for a change at step 240. A difference
        // noticed late would still be found, but with the wrong step number.
        const test::Divergence d = run.run(c.step + 60, [&](int step, WalkWorld&, WalkWorld& b) {
            if (step == c.step) c.change(b);
        });
        EXPECT_EQ(d.step, c.step) << d;
        EXPECT_EQ(d.steps, c.step) << "the run stops at the first difference";
        EXPECT_NE(d.a, d.b);
    }
}

}  // namespace
}  // namespace zd::game
