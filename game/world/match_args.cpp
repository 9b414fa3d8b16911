/*
 * Turns a loose argument record into a MatchArgs whose mode and role come from the name tables
 * below. Unknown names are logged and replaced rather than refused, and a bad seed is dropped.
 * Seeds from the record and from the environment pass through one whole-number test, and the role
 * is settled before the seed because it decides whether the environment is consulted.
 */
#include "game/world/match_args.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/record_io.h"
#include "engine/core/rng.h"
#include "engine/os/env.h"

namespace zd::game {
namespace {

constexpr std::array<std::string_view, 5> MODES = {"br", "tech", "ctf", "practice", "arena"};
// Capture the flag and the ball arena have no rules or pitch in this build yet.
constexpr std::array<std::string_view, 2> UNBUILT = {"ctf", "arena"};
constexpr std::array<std::string_view, 4> ROLES = {"offline", "host", "client", "dedicated"};

// Accepts 42 and 42.0 but not 42.5 or text. Negative integers wrap modulo 2^64, so -1 becomes
// 18446744073709551615. The bound on floats lies just under 2^53, below which a double holds whole
// numbers exactly and the cast cannot overflow.
std::optional<std::uint64_t> whole_seed(const Record& s) {
    if (s.is_number_unsigned()) return s.get<std::uint64_t>();
    if (s.is_number_integer()) return static_cast<std::uint64_t>(s.get<std::int64_t>());
    if (s.is_number_float()) {
        const double d = s.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
    }
    return std::nullopt;
}

std::optional<std::uint64_t> read_seed(const Record& cfg) {
    const Record* s = rec_find(cfg, "seed");
    if (!s) return std::nullopt;
    if (auto seed = whole_seed(*s)) return seed;
    logf("Match: the seed {} is not a whole number; the match is seeded at random", dump_record(*s));
    return std::nullopt;
}

// ZD_SEED: an offline match with no seed of its own plays this one, so a scripted run of the
// program repeats its world, its bus line and its bots.
std::optional<std::uint64_t> env_seed() {
    const std::optional<std::string> text = os::env("ZD_SEED");
    if (!text) return std::nullopt;
    // With exceptions off, malformed text parses to a discarded value, which fails the number
    // tests and ends in the warning below.
    if (auto seed = whole_seed(Record::parse(*text, nullptr, false))) return seed;
    logf("Match: ZD_SEED \"{}\" is not a whole number; the match is seeded at random", *text);
    return std::nullopt;
}

}  // namespace

bool MatchArgs::known_mode(const std::string& mode) {
    for (std::string_view m : MODES)
        if (m == mode) return true;
    return false;
}

MatchArgs MatchArgs::read(const Record& args, const std::string& fallback_mode) {
    MatchArgs a;
    a.mode = rec_str(args, "mode", fallback_mode);
    if (!known_mode(a.mode)) {
        logf("Match: unknown mode \"{}\"; playing Battle Royale", a.mode);
        a.mode = "br";
    }
    // Unbuilt modes are also in MODES, so they pass the check above and need this second one.
    for (std::string_view m : UNBUILT)
        if (m == a.mode) {
            logf("Match: the mode \"{}\" is not built yet; playing Battle Royale", a.mode);
            a.mode = "br";
        }
    const std::string net = rec_str(args, "net", "offline");
    bool role_known = false;
    for (std::string_view r : ROLES) role_known = role_known || r == net;
    if (role_known)
        a.net = net;
    else
        logf("Match: unknown network role \"{}\"; playing offline", net);
    if (const Record* cfg = rec_find(args, "cfg"); cfg && cfg->is_object()) a.seed = read_seed(*cfg);
    // Needs a.net already set, since online() reads it. An online match without a seed keeps none,
    // so one machine's environment does not slip into a shared match.
    if (!a.seed && !a.online()) a.seed = env_seed();
    a.variant = rec_str(args, "variant");
    a.team_size = static_cast<int>(rec_int(args, "team_size", 0));
    // a.bots still holds its default of 23 here, serving as both fallback and upper limit: 40
    // gives 23, -5 gives 0. Clamping in 64 bits before the cast keeps huge values from wrapping.
    a.bots = static_cast<int>(std::clamp<std::int64_t>(rec_int(args, "bots", a.bots), 0, a.bots));
    return a;
}

std::uint64_t fresh_match_seed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Pcg32 mix(static_cast<std::uint64_t>(ticks));
    return (static_cast<std::uint64_t>(mix.next_u32()) << 32) | mix.next_u32();
}

}  // namespace zd::game
