#include <gtest/gtest.h>

#include "engine/render/gl/glyph_atlas.h"

namespace zd {
namespace {

TEST(Utf8, CodePointsAndBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> want;
    };
    const Case cases[] = {
        {"12", {'1', '2'}},
        {"\xc3\xa9", {0xE9}},                     // e acute
        {"\xe2\x82\xac!", {0x20AC, '!'}},         // euro sign
        {"\xf0\x9f\x99\x82", {0x1F642}},          // four bytes
        {"a\xff" "b", {'a', 0xFFFD, 'b'}},        // not a lead byte
        {"\xe2\x82", {0xFFFD, 0xFFFD}},           // cut short
        {"\xc3(", {0xFFFD, '('}},                 // bad continuation
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_codepoints(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace zd
