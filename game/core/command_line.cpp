/*
 * Checks the user arguments in order against one table, which also produces the usage text, so a
 * new argument needs only a table row to be accepted and listed. The first unknown argument or
 * `--help` decides the verdict.
 */
#include "game/core/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zd::game {
namespace {

struct KnownArg {
    std::string_view name;
    std::string_view value;  // the value's placeholder; empty for a flag
    std::string_view help;
};

constexpr std::array<KnownArg, 4> KNOWN{{
    {"--server", "", "run a dedicated server, without a window or a display"},
    {"--port", "N", "the dedicated server's port (9080)"},
    {"--mode", "MODE", "the dedicated server's game mode (arena)"},
    {"--help", "", "print this list and exit"},
}};

std::string usage() {
    std::string t = "Usage: zandrel [--server [--port N] [--mode MODE]]";
    for (const KnownArg& k : KNOWN) {
        std::string left = "  " + std::string(k.name);
        if (!k.value.empty()) left += " " + std::string(k.value);
        // Pads the left column to 16 characters, or to two past a longer entry: "  --port N" has
        // 10 and gets 6 spaces.
        left.resize(std::max<std::size_t>(left.size() + 2, 16), ' ');
        t += "\n" + left + std::string(k.help);
    }
    return t;
}

const KnownArg* known(std::string_view a) {
    for (const KnownArg& k : KNOWN)
        if (k.name == a) return &k;
    return nullptr;
}

}  // namespace

const char* const NO_DISPLAY_TEXT =
    "Zandrel needs a display to show its window, and none was found (is DISPLAY or WAYLAND_DISPLAY "
    "set?). `zandrel --server` runs a dedicated server, which needs none.";

ArgsVerdict check_user_args(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const KnownArg* k = known(args[i]);
        if (!k) return {false, 2, "Unknown argument: " + args[i] + "\n" + usage()};
        if (k->name == "--help") return {false, 0, usage()};
        // A value is skipped unchecked, so `--port --help` takes `--help` as the port's value; a
        // missing last value also passes.
        if (!k->value.empty()) ++i;  // its value, whatever it reads
    }
    return {};
}

}  // namespace zd::game
