/*
 * Runs batches of indexed jobs on a worker pool or in slices on the calling thread. A batch is
 * polled, waited for or dropped, and the pool's results are read only after that.
 */
#include "engine/core/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zd {
namespace {

TEST(Jobs, PoolRunsEveryIndexOnceIntoItsSlot) {
    JobPool pool(4);
    std::vector<int> slots(1000, -1);
    std::vector<std::atomic<int>> runs(1000);
    // Each job writes only its own index, so plain ints need no lock.
    auto batch = pool.submit(slots.size(), [&](std::size_t i) {
        slots[i] = static_cast<int>(i * i % 977);
        runs[i].fetch_add(1);
    });
    while (!batch->poll()) std::this_thread::yield();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i], static_cast<int>(i * i % 977));
        EXPECT_EQ(runs[i].load(), 1);
    }
}

TEST(Jobs, CallerRunsSlicesInOrder) {
    std::vector<std::size_t> order;
    auto batch = run_on_caller(
        10, [&](std::size_t i) { order.push_back(i); }, 4);
    // The 10 indices run in slices of 4 per poll: 0 to 3, 4 to 7, then 8 and 9, which ends the
    // batch.
    EXPECT_FALSE(batch->poll());
    EXPECT_EQ(order.size(), 4u);
    EXPECT_FALSE(batch->poll());
    EXPECT_EQ(order.size(), 8u);
    EXPECT_TRUE(batch->poll());
    ASSERT_EQ(order.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(order[i], i);
}

TEST(Jobs, EmptyAndBackToBackBatches) {
    JobPool pool(3);
    auto empty = pool.submit(0, [](std::size_t) {});
    EXPECT_TRUE(empty->poll());
    std::atomic<int> sum{0};
    for (int round = 0; round < 20; ++round) {
        auto b = pool.submit(50, [&](std::size_t i) { sum += static_cast<int>(i); });
        b->wait();
        EXPECT_TRUE(b->poll());
    }
    EXPECT_EQ(sum.load(), 20 * 49 * 50 / 2);
}

TEST(Jobs, DroppingABatchWaitsForItsJobs) {
    JobPool pool(2);
    std::vector<int> slots(200, 0);
    {
        // Nothing waits explicitly: the handle's end at the brace must block until the jobs are
        // done.
        auto b = pool.submit(slots.size(), [&](std::size_t i) { slots[i] = 1; });
    }
    for (int v : slots) EXPECT_EQ(v, 1);
}

}  // namespace
}  // namespace zd
