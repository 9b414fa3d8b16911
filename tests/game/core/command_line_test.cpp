/*
 * Runs a table of argument lists through check_user_args and compares the verdict's run flag, exit
 * status and first line of text. A refused list must also print the known arguments below that
 * line.
 */
#include "game/core/command_line.h"

#include <gtest/gtest.h>

namespace zd::game {
namespace {

TEST(CommandLine, KnownArgumentsRunOthersAreRefusedWithTheList) {
    struct Case {
        std::vector<std::string> args;
        bool run;
        int status;
        const char* first_line;  // of the printed text; "" when nothing is printed
    };
    const Case cases[] = {
        {{}, true, 0, ""},
        {{"--server"}, true, 0, ""},
        {{"--server", "--port", "9100", "--mode", "br"}, true, 0, ""},
        {{"--server", "--port"}, true, 0, ""},          // the port's default applies
        {{"--mode", "--help"}, true, 0, ""},            // "--help" is the mode's value here
        {{"--help"}, false, 0, "Usage: zandrel [--server [--port N] [--mode MODE]]"},
        {{"--server", "--help"}, false, 0, "Usage: zandrel [--server [--port N] [--mode MODE]]"},
        {{"--fullscreen"}, false, 2, "Unknown argument: --fullscreen"},
        {{"--server", "9100"}, false, 2, "Unknown argument: 9100"},
        {{"-h"}, false, 2, "Unknown argument: -h"},
    };
    for (const Case& c : cases) {
        const ArgsVerdict v = check_user_args(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(v.run, c.run) << what;
        EXPECT_EQ(v.status, c.status) << what;
        // Without a newline find returns npos, and substr then takes the whole text, so an empty
        // text compares equal to "".
        EXPECT_EQ(v.text.substr(0, v.text.find('\n')), c.first_line) << what;
        if (c.run) continue;
        // Each name is searched for behind a newline and two spaces, so its mention in the usage
        // line alone does not satisfy the check.
        for (const char* name : {"--server", "--port N", "--mode MODE", "--help"})
            EXPECT_NE(v.text.find(std::string("\n  ") + name), std::string::npos) << what << " lists " << name;
    }
}

}  // namespace
}  // namespace zd::game
