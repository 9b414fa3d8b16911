// Two headless battle royales with one seed and five bots, played in one program: a hash of
// every fighter's position, health and slots, taken every 60 steps and at the step that ends
// the match, agrees throughout; another seed plays otherwise.
#include <gtest/gtest.h>

#include "engine/core/state_hash.h"
#include "game/actors/player.h"
#include "match_stage.h"

namespace zd::game::test {
namespace {

constexpr int EVERY = 60;
constexpr int MAX_STEPS = 60 * 60 * 15;  // a bound; a match ends well before

// The hashes of one match with this seed in a program of its own, from its first fixed step
// after loading to its end.
std::vector<std::uint64_t> play(std::uint64_t seed) {
    MatchHost host;
    SceneTree& tree = host.tree;
    Match& m = host.open({{"mode", "br"}, {"bots", 5}, {"cfg", {{"seed", seed}}}});
    host.load(m);
    std::vector<std::uint64_t> hashes;
    const auto hash = [&] {
        StateHash h;
        h.add(tree.physics_step_count());
        for (const Fighter* f : m.fighters) f->hash_state(h);
        hashes.push_back(h.value());
    };
    for (int step = 0; step < MAX_STEPS && m.state != MatchState::over; ++step) {
        tree.step();
        if (step % EVERY == 0) hash();
    }
    EXPECT_EQ(m.state, MatchState::over);
    hash();  // the step that ended it, wherever it falls
    host.game->go_to("menu", Record::object(), true);
    tree.step();
    return hashes;
}

TEST(MatchLockstep, OneSeedPlaysTheSameMatchToItsLastStep) {
    const std::vector<std::uint64_t> a = play(21), b = play(21), c = play(22);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "they part after step " << i * EVERY;
    EXPECT_EQ(a.back(), b.back()) << "they part at the last step";
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace zd::game::test
