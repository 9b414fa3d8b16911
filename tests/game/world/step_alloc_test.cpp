// A step of the island with 24 dressed bodies walking allocates nothing after the first step:
// not the tree, the physics (Bullet's own allocator counted too), nor the bodies' posing where
// something draws them.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "game/actors/character.h"
#include "game/core/fx.h"
#include "support/alloc_count.h"
#include "walkers.h"

namespace zd::game {
namespace {

std::atomic<std::size_t> g_bullet_allocs{0};

void* counted_bullet_alloc(std::size_t n) {
    ++g_bullet_allocs;
    return std::malloc(n);
}

// Bullet's allocations go through the counter while this lives.
struct BulletAllocs {
    BulletAllocs() { btAlignedAllocSetCustom(counted_bullet_alloc, std::free); }
    ~BulletAllocs() { btAlignedAllocSetCustom(nullptr, nullptr); }
};

TEST(StepAllocations, IslandWithTwentyFourDressedBodiesWalking) {
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn: the bodies pose" : "headless");
        Fx fx;  // the trails' emitters
        const BulletAllocs bullet;
        auto world = testing::make_walk_world();
        world->tree.set_drawn(drawn);
        for (testing::Walker* w : world->walkers) {
            auto* body = w->add<Character>();
            body->speed = testing::Walker::SPEED;
            body->pose = "rifle";
        }
        world->tree.step();  // sizes the per-frame buffers

        const std::size_t bullet_before = g_bullet_allocs;
        const test::AllocCount allocs;
        for (int i = 0; i < 120; ++i) world->tree.step();
        EXPECT_EQ(allocs.count(), 0u);
        EXPECT_EQ(g_bullet_allocs - bullet_before, 0u) << "Bullet's own allocations";
    }
}

}  // namespace
}  // namespace zd::game
