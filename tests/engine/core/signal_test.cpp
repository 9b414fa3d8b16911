#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/node.h"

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
    sig.connect(&owner, [&] { sig.disconnect(token2); });
    token2 = sig.connect(&owner, [&] { ++second; });
    sig.emit();
    EXPECT_EQ(second, 0);
}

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

}  // namespace zd
