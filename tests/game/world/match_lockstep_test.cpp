// Two headless battle royales with one seed and five bots, played in one program: a hash of
// every fighter's position, health and slots, taken every 60 steps and at the step that ends
// the match, agrees throughout; another seed plays otherwise; one extra draw of a bot's
// generator shows at its step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/state_hash.h"
#include "game/actors/bot.h"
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

// The hashes after each of the first `steps` fixed steps after loading of a match with seed 21;
// with `nudge_at` above 0, the first bot's generator draws once more just before that step.
std::vector<std::uint64_t> play_steps(int steps, int nudge_at) {
    MatchHost host;
    Match& m = host.open({{"mode", "br"}, {"bots", 5}, {"cfg", {{"seed", 21}}}});
    host.load(m);
    Bot* bot = nullptr;
    for (Fighter* f : m.fighters)
        if (!bot) bot = dynamic_cast<Bot*>(f);
    EXPECT_NE(bot, nullptr);
    std::vector<std::uint64_t> hashes;
    for (int step = 1; step <= steps; ++step) {
        if (step == nudge_at && bot) bot->rng().next_u32();
        host.tree.step();
        StateHash h;
        for (const Fighter* f : m.fighters) f->hash_state(h);
        hashes.push_back(h.value());
    }
    host.game->go_to("menu", Record::object(), true);
    host.tree.step();
    return hashes;
}

TEST(MatchLockstep, ABotsGeneratorDrawnOnceMoreShowsAtThatStep) {
    constexpr int STEPS = 600, NUDGE = 400;
    const std::vector<std::uint64_t> a = play_steps(STEPS, 0), b = play_steps(STEPS, NUDGE);
    ASSERT_EQ(a.size(), b.size());
    const auto first = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
    EXPECT_EQ(first + 1, NUDGE) << "the first step whose hashes differ";
}

}  // namespace
}  // namespace zd::game::test
