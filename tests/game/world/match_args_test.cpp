// The match's arguments: modes the match does not play become battle royale, seeds that are
// not whole numbers count as absent.
#include "game/world/match_args.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/record_io.h"

namespace zd::game {
namespace {

TEST(MatchArgs, ModesOutsideThePlayedOnesBecomeBattleRoyale) {
    struct Case {
        Record args;
        std::string fallback, mode;
    } cases[] = {
        {{{"mode", "practice"}}, "br", "practice"},
        {{{"mode", "tech"}}, "br", "tech"},
        {Record::object(), "practice", "practice"},  // the shell's mode
        {{{"mode", "volleyball"}}, "br", "br"},
        {Record::object(), "nonsense", "br"},  // a bad ZD_MODE or profile mode
        {{{"mode", 7}}, "br", "br"},
        {{{"mode", "online"}}, "br", "br"},  // the lobby's, not a match's
        // Known, but without their rules in this build: played as battle royale for now.
        {{{"mode", "ctf"}}, "br", "br"},
        {{{"mode", "arena"}}, "br", "br"},
        {Record::object(), "arena", "br"},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchArgs::read(c.args, c.fallback).mode, c.mode) << c.args.dump();
}

TEST(MatchArgs, ASeedIsAWholeNumberOrAbsent) {
    struct Case {
        Record cfg;
        std::optional<std::uint64_t> seed;
    } cases[] = {
        {{{"seed", 77}}, 77},
        {{{"seed", 77.0}}, 77},
        {{{"seed", 77.5}}, std::nullopt},
        {{{"seed", "77"}}, std::nullopt},
        {{{"seed", nullptr}}, std::nullopt},
        {{{"seed", Record::array()}}, std::nullopt},
        {{{"seed", std::string("\xff\xfe")}}, std::nullopt},  // no text either: warned about, not thrown
        {Record::object(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchArgs::read({{"mode", "br"}, {"cfg", c.cfg}}, "br").seed, c.seed) << dump_record(c.cfg);
    EXPECT_FALSE(MatchArgs::read({{"cfg", 5}}, "br").seed);
}

TEST(MatchArgs, AnOfflineMatchWithoutASeedTakesZdSeed) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> seed;
    } cases[] = {
        {"41", 41},
        {"41.0", 41},
        {"41.5", std::nullopt},
        {"forty-one", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        setenv("ZD_SEED", c.text, 1);
        EXPECT_EQ(MatchArgs::read({{"mode", "br"}}, "br").seed, c.seed) << c.text;
    }
    setenv("ZD_SEED", "41", 1);
    // The configuration's own seed comes first; an online match shares only that one.
    EXPECT_EQ(MatchArgs::read({{"cfg", {{"seed", 9}}}}, "br").seed, 9u);
    EXPECT_FALSE(MatchArgs::read({{"net", "host"}}, "br").seed);
    unsetenv("ZD_SEED");
    EXPECT_FALSE(MatchArgs::read(Record::object(), "br").seed);
}

TEST(MatchArgs, RoleDefaultsToOffline) {
    EXPECT_EQ(MatchArgs::read(Record::object(), "br").net, "offline");
    EXPECT_EQ(MatchArgs::read({{"net", "host"}}, "br").net, "host");
    EXPECT_EQ(MatchArgs::read({{"net", "spectator"}}, "br").net, "offline");
}

}  // namespace
}  // namespace zd::game
