// Glyphs: every named kind has a shape of its own, aliases share one, anything else is a disc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "game/ui/glyphs.h"

namespace zd::game {
namespace {

// Draws a glyph on a fresh canvas and flattens its vertices to x, y and alpha, so that two kinds
// can be compared as plain lists of numbers. Equal lists mean the same shape; red, green and blue
// are left out because the same colour goes in each time. The other tests draw on canvases of
// their own, to check the reach of the vertices and their alpha.
std::vector<float> drawn(std::string_view kind, float r = 40.0f) {
    ui::Canvas canvas;
    Glyphs::draw(canvas, kind, {100, 100}, r, Color(1, 0.5f, 0.2f, 1));
    std::vector<float> out;
    for (const ui::UiVertex& v : canvas.vertices()) {
        out.push_back(v.pos.x);
        out.push_back(v.pos.y);
        out.push_back(v.color.a);
    }
    return out;
}

TEST(Glyphs, EveryKindHasItsShapeAndAliasesShareOne) {
    const std::vector<float> fallback = drawn("no_such_kind");
    ASSERT_FALSE(fallback.empty());
    // A name without a shape of its own gets the same disc as an unknown one.
    EXPECT_EQ(drawn("glider"), fallback);
    const std::vector<std::vector<std::string>> groups = {
        {"dash"}, {"blink"}, {"grapple"}, {"bubble", "shield_bubble"}, {"heal_pulse", "heal"}, {"scan"}, {"decoy"},
        {"magnet"}, {"power_flight"}, {"power_speed"}, {"power_strength"}, {"backsniper", "overwatch"},
        {"tracker", "hunter"}, {"evolution", "genesis"}, {"trail"}, {"emote"}, {"run"}, {"pistol", "weapon"},
        {"pickaxe"}, {"bandage"}, {"medkit"}, {"shield_small", "shield_potion"}};
    std::vector<std::vector<float>> shapes;
    int kinds = 0;
    for (const auto& group : groups) {
        const std::vector<float> first = drawn(group.front());
        EXPECT_NE(first, fallback) << group.front();
        for (const std::string& alias : group) {
            EXPECT_EQ(drawn(alias), first) << alias;
            ++kinds;
        }
        // Comparing with the earlier groups covers every pair, since a shape joins the list right
        // after its own check.
        for (const auto& other : shapes) EXPECT_NE(first, other) << group.front();
        shapes.push_back(first);
    }
    // 22 groups, seven of them with a second name, make 29.
    EXPECT_EQ(kinds, 29);
    EXPECT_EQ(shapes.size(), 22u);
}

TEST(Glyphs, ScaleWithTheRadiusAndStayInsideIt) {
    for (const char* kind : {"dash", "scan", "power_speed", "tracker", "evolution"}) {
        ui::Canvas canvas;
        const float r = 30.0f;
        Glyphs::draw(canvas, kind, {100, 100}, r, Color(1, 1, 1, 1));
        for (const ui::UiVertex& v : canvas.vertices()) {
            // Arcs about (0, 0.5) of radius 1.1 reach 1.6 r down; lines add their half width.
            EXPECT_LE(std::abs(v.pos.x - 100), 1.7f * r) << kind;
            // With r at 30 the limit is 51 pixels from the centre.
            EXPECT_LE(std::abs(v.pos.y - 100), 1.7f * r) << kind;
        }
    }
    ui::Canvas none;
    Glyphs::draw(none, "dash", {0, 0}, 0.0f, Color(1, 1, 1, 1));
    EXPECT_TRUE(none.vertices().empty());
}

TEST(Glyphs, FadedPartsKeepTheirShareOfTheColoursAlpha) {
    ui::Canvas canvas;
    Glyphs::draw(canvas, "decoy", {50, 50}, 20, Color(1, 1, 1, 0.8f));
    // Vertices that are all but transparent are skipped below, or they would set the lowest value.
    // The solid parts keep 0.8 and the faded ones half of it, 0.4.
    float lowest = 1.0f, highest = 0.0f;
    for (const ui::UiVertex& v : canvas.vertices())
        if (v.color.a > 0.01f) {
            lowest = std::min(lowest, v.color.a);
            highest = std::max(highest, v.color.a);
        }
    EXPECT_FLOAT_EQ(highest, 0.8f);
    EXPECT_FLOAT_EQ(lowest, 0.4f);
}

}  // namespace
}  // namespace zd::game
