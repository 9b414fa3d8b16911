#pragma once
// The command line's user arguments that the program knows: a start with any other is refused
// with the list of the known ones, and `--help` prints that list.
#include <string>
#include <vector>

namespace zd::game {

struct ArgsVerdict {
    bool run = true;   // false: print `text` and exit with `status`
    int status = 0;
    std::string text;  // empty when the program runs
};

ArgsVerdict check_user_args(const std::vector<std::string>& args);

// The line a player's start prints when no window can be shown.
extern const char* const NO_DISPLAY_TEXT;

}  // namespace zd::game
