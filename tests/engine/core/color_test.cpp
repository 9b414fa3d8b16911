/*
 * Checks that Color survives the way from hex text to HSV and back, and that known colours land on
 * known HSV values. Hue counts as a fraction of a full turn, so green is 1/3 and blue 2/3.
 */
#include "engine/core/color.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

TEST(Color, HsvRoundTripsThroughHex) {
    for (const char* hex : {"#3d8bff", "#e24a4a", "#20e6c8", "#ffffff", "#000000", "#7a5a2e", "#ff00ff"}) {
        const Color c = Color::from_hex(hex);
        EXPECT_EQ(Color::from_hsv(c.to_hsv()).to_hex(), hex);
    }
}

TEST(Color, HsvOfPrimariesAndGreys) {
    struct Case {
        const char* hex;
        float h, s, v;
    };
    for (const Case& c : {Case{"#ff0000", 0.0f, 1.0f, 1.0f}, Case{"#00ff00", 1 / 3.0f, 1.0f, 1.0f},
                          Case{"#0000ff", 2 / 3.0f, 1.0f, 1.0f}, Case{"#808080", 0.0f, 0.0f, 128 / 255.0f},
                          Case{"#ff00ff", 5 / 6.0f, 1.0f, 1.0f}}) {
        const Hsv hsv = Color::from_hex(c.hex).to_hsv();
        EXPECT_NEAR(hsv.h, c.h, 1e-6) << c.hex;
        EXPECT_NEAR(hsv.s, c.s, 1e-6) << c.hex;
        EXPECT_NEAR(hsv.v, c.v, 1e-6) << c.hex;
    }
}

TEST(Color, FromHsvWrapsHueAndClamps) {
    // Hue wraps by whole turns: 1 becomes 0, red, and -1/3 becomes 2/3, blue.
    EXPECT_EQ(Color::from_hsv({1.0f, 1.0f, 1.0f}).to_hex(), "#ff0000");
    EXPECT_EQ(Color::from_hsv({-1 / 3.0f, 1.0f, 1.0f}).to_hex(), "#0000ff");
    // Value -1 clamps to 0, which is black whatever the other two are.
    EXPECT_EQ(Color::from_hsv({0.5f, 2.0f, -1.0f}).to_hex(), "#000000");
    EXPECT_FLOAT_EQ(Color::from_hsv({0.2f, 0.5f, 0.5f}, 0.25f).a, 0.25f);
}

}  // namespace
}  // namespace zd
