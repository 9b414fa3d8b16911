/*
 * Checks the UTF-8 helpers against one table of byte strings and the code points they must decode
 * to. Each row drives decoding, counting, validating, repairing and encoding in one pass, so the
 * helpers are also held to agree with one another. Encoding and ASCII capitals have tests of their
 * own for inputs the table does not hold.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    std::u32string decoded;
};

// Refused input yields one U+FFFD per byte, not one per sequence: the three bytes of an encoded
// surrogate give three. A byte that can stand alone survives, as the ( after a lone C3 does.
const Utf8Case CASES[] = {
    {"ascii", "ab", U"ab"},
    {"two bytes", "\xC3\xA9", U"\u00E9"},
    {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
    {"four bytes", "\xF0\x9F\x99\x82", U"\U0001F642"},
    {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"lead byte past F4", "\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"high surrogate", "a\xED\xA0\x80" "b", U"a\uFFFD\uFFFD\uFFFD" "b"},
    {"low surrogate", "\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},
    {"surrogate pair as two", "\xED\xA0\xBD\xED\xB8\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"stray continuation", "\x80x", U"\uFFFDx"},
    {"cut short", "\xE2\x82", U"\uFFFD\uFFFD"},
    {"bad continuation", "\xC3(", U"\uFFFD("},
    {"not a lead byte", "\xFF", U"\uFFFD"},
};

TEST(Utf8, DecodingRefusesWhatIsNoScalarValue) {
    for (const Utf8Case& c : CASES) {
        const std::vector<char32_t> cps = utf8_decode(c.text);
        EXPECT_EQ(std::u32string(cps.begin(), cps.end()), c.decoded) << c.name;
        EXPECT_EQ(utf8_length(c.text), c.decoded.size()) << c.name;
        // Validity is derived from the decoded text, so no row may hold a genuine, correctly
        // encoded U+FFFD.
        const bool clean = c.decoded.find(U'\uFFFD') == std::u32string::npos;
        EXPECT_EQ(utf8_valid(c.text), clean) << c.name;
        const std::string repaired = utf8_repair(c.text);
        EXPECT_TRUE(utf8_valid(repaired)) << c.name;
        EXPECT_EQ(utf8_encode(cps), repaired) << c.name;
        if (clean) {
            EXPECT_EQ(repaired, c.text) << c.name;
        }
    }
}

TEST(Utf8, EncodingWritesNoSurrogateOrCodePointPastTheLast) {
    EXPECT_EQ(utf8_encode({U'a', 0xD800, 0x110000, 0x10FFFF}), "a\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
    // The last two arguments are a start and an exclusive end; a count of 2 would give bc.
    EXPECT_EQ(utf8_encode({U'a', U'b', U'c'}, 1, 2), "b");
}

TEST(Utf8, CapitalsTouchOnlyAsciiLetters) {
    EXPECT_EQ(ascii_upper("Genesis 5 - nova!"), "GENESIS 5 - NOVA!");
    EXPECT_EQ(ascii_upper("caf\xC3\xA9"), "CAF\xC3\xA9");  // the accented letter stays as it is
    EXPECT_EQ(ascii_upper(""), "");
}

}  // namespace
}  // namespace zd
