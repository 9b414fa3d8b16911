/*
 * Checks how a Signal treats its connections while they change: freed owners drop out, and slots
 * may connect, disconnect, free a listener or emit again in the middle of an emit. A connection is
 * tied to an owner node and named by a token; slots run in the order connected.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "support/alloc_count.h"

namespace zd {

TEST(Signal, CallsConnectionsInOrderAndDropsThoseOfFreedOwners) {
    Signal<int> sig;
    auto a = std::make_unique<Node>("a");
    auto b = std::make_unique<Node>("b");
    std::vector<std::string> calls;
    sig.connect(a.get(), [&](int v) { calls.push_back("a" + std::to_string(v)); });
    sig.connect(b.get(), [&](int v) { calls.push_back("b" + std::to_string(v)); });
    sig.emit(1);
    b.reset();
    sig.emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Signal, DisconnectDuringEmitStopsLaterSlots) {
    Signal<> sig;
    Node owner;
    int second = 0;
    int token2 = 0;
    // token2 is still 0 here; the slot holds it by reference and reads it at emit, after the next
    // line has set it.
    sig.connect(&owner, [&] { sig.disconnect(token2); });
    token2 = sig.connect(&owner, [&] { ++second; });
    sig.emit();
    EXPECT_EQ(second, 0);
}

// The owner must be checked right before its slot runs, not once at the start of the emit.
TEST(Signal, ListenerFreedByAnEarlierSlotIsNotCalled) {
    Signal<> sig;
    Node keeper;
    auto victim = std::make_unique<Node>();
    bool victim_called = false;
    sig.connect(&keeper, [&] { victim.reset(); });
    sig.connect(victim.get(), [&] { victim_called = true; });
    sig.emit();
    EXPECT_FALSE(victim_called);
}

TEST(Signal, EmittingCopiesNothing) {
    Signal<int> sig;
    Node owner;
    std::array<double, 8> big{};  // too large for the function's small buffer: a copy would allocate
    int sum = 0;
    for (int i = 0; i < 4; ++i) sig.connect(&owner, [&sum, big](int v) { sum += v + static_cast<int>(big[0]); });
    sig.emit(1);
    const test::AllocCount allocs;
    for (int i = 0; i < 100; ++i) sig.emit(1);
    EXPECT_EQ(allocs.count(), 0u);
    // 101 emits times 4 slots, each adding 1 + 0.
    EXPECT_EQ(sum, 404);
}

TEST(Signal, ConnectionsChangedDuringAnEmit) {
    // Made during an emit: called from the next emit on. Cut during an emit, even the running
    // slot itself: never called again. A nested emit sees the same rules.
    Signal<> sig;
    Node owner;
    std::vector<std::string> calls;
    int self = 0;
    int depth = 0;
    self = sig.connect(&owner, [&] {
        calls.push_back("self");
        // The slot goes on using its captures after cutting itself, so its function must live
        // until it returns.
        sig.disconnect(self);
        sig.connect(&owner, [&] { calls.push_back("late"); });
    });
    sig.connect(&owner, [&] {
        calls.push_back("nest" + std::to_string(depth));
        if (depth++ == 0) sig.emit();
    });
    sig.emit();
    // Inside nest0 the nested emit skips self, already cut, and late, made during this emit; only
    // nest1 comes. In the next emit depth is 2, so nest2 does not nest again.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "nest0", "nest1"}));
    calls.clear();
    sig.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"nest2", "late"}));
    EXPECT_EQ(sig.connection_count(), 2u);
}

}  // namespace zd
