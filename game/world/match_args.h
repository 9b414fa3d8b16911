#pragma once
// The arguments of the screen "match", read once when it starts: the mode (a mode the match
// does not know becomes battle royale, with a warning), the network role and the shared seed of
// the start configuration (a seed that is not a whole number counts as absent, with a warning);
// offline, without one, the environment's ZD_SEED.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/record.h"

namespace zd::game {

struct MatchArgs {
    std::string mode = "br";            // br, tech, ctf, practice or arena
    std::string net = "offline";        // offline, host, client or dedicated
    std::optional<std::uint64_t> seed;  // the configuration's (or ZD_SEED); none: seeded at random
    std::string variant;                // ball arena, offline: the playlist ("" the profile's)
    int team_size = 0;                  // ball arena, offline: players per team (0 the profile's)
    int bots = 23;  // offline battle royale: how many bots join (tests and automation ask for fewer)

    // `fallback_mode` is the shell's mode, used when the arguments name none.
    static MatchArgs read(const Record& args, const std::string& fallback_mode);
    // Whether a match can be played in this mode.
    static bool known_mode(const std::string& mode);
    bool online() const { return net != "offline"; }
};

// A seed for a match that shares none: from the clock, since nothing needs to repeat it.
std::uint64_t fresh_match_seed();

}  // namespace zd::game
