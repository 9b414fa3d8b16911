// Texts are counted and cut in characters, never bytes, and one-line texts hold no breaks.
#include "game/ui/counted_text.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"

namespace zd::game {
namespace {

TEST(CountedTextTest, CutsWholeCharacters) {
    const struct {
        const char* text;
        std::size_t n;
        const char* want;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 9, "abc"},
        {"ééé", 2, "éé"},                                      // two bytes each
        {"\xE2\x97\x86\xE2\x97\x86", 1, "\xE2\x97\x86"},       // three bytes
        {"\xF0\x9F\x8E\xAE" "x", 1, "\xF0\x9F\x8E\xAE"},       // four bytes
        {"a\xC3", 2, "a\xEF\xBF\xBD"},                         // a cut-off byte is repaired, not kept
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        const std::string cut = cut_text(c.text, c.n);
        EXPECT_EQ(cut, c.want) << c.text;
        EXPECT_TRUE(utf8_valid(cut)) << c.text;
        EXPECT_LE(utf8_length(cut), c.n);
    }
}

TEST(CountedTextTest, PlayerNamesAreOneTrimmedLineOfFourteenCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zed", "Zed"},
        {"   Zed   ", "Zed"},
        {"", "Player"},
        {"      ", "Player"},
        {"Ze\nd", "Zed"},
        {"Ze\r\td", "Zed"},
        {"Ze\x7F" "d", "Zed"},
        {"Ze\xC2\x85" "d", "Zed"},                       // next line, a C1 control
        {"Ze\xE2\x80\xA8" "d\xE2\x80\xA9", "Zed"},       // line and paragraph separators
        {"abcdefghijklmnop", "abcdefghijklmn"},
        {"abcdefghijklm  x", "abcdefghijklm"},           // no trailing space after the cut
        {"ööööööööööööööö", "öööööööööööööö"},
        {"\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE"
         "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE"
         "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE",
         "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE"
         "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE"
         "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE"},
        {"Bad\xFFName", "Bad\xEF\xBF\xBDName"},
    };
    for (const auto& [typed, want] : cases) {
        const std::string name = player_name_of(typed);
        EXPECT_EQ(name, want) << typed;
        EXPECT_TRUE(utf8_valid(name)) << typed;
        EXPECT_LE(utf8_length(name), PLAYER_NAME_MAX) << typed;
    }
}

}  // namespace
}  // namespace zd::game
