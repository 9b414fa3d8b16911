// The HUD's queues and timers, and its text and size rules.
#include "game/ui/hud_notices.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/utf8.h"
#include "game/ui/hud_pen.h"

namespace zd::game {
namespace {

// Drives HudNotices by hand in steps of a sixtieth of a second, without a window, and checks which
// notices are kept, how long they last and which one gives way. The later tests check free
// functions that turn a number or a text into what the HUD shows. Time passes only through tick(),
// so a limit is tested by running to just before it and then just past it.
constexpr double FRAME = 1.0 / 60.0;

// The small allowance keeps rounding in the running sum from adding a frame: 0.25 s is 15 ticks,
// not 16.
void run(HudNotices& n, double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += FRAME) n.tick(FRAME);
}

std::string title_of(const HudNotices& n) {
    return n.shown ? n.shown->title : "";
}

TEST(HudBanners, ABurstKeepsTheFirstAndFiveWaiting) {
    HudNotices n;
    for (int i = 1; i <= 6; ++i) n.banner("B" + std::to_string(i), "", Color());
    EXPECT_EQ(title_of(n), "B1");
    ASSERT_EQ(n.waiting.size(), 5u);
    // B1 is on show and not in the queue, so B2 is the one to go.
    n.banner("B7", "", Color());
    ASSERT_EQ(n.waiting.size(), 5u);
    EXPECT_EQ(n.waiting.front().title, "B3") << "a seventh drops the oldest waiting one";

    // While others wait each lasts 1.0 s; the last one 3.6 s.
    std::vector<std::string> order;
    double t = 0.0, last_start = 0.0;
    std::string prev;
    // The limit of 20 s ends the loop even if a banner never leaves.
    while (t < 20.0) {
        n.tick(FRAME);
        t += FRAME;
        const std::string cur = title_of(n);
        if (cur != prev && !cur.empty()) {
            order.push_back(cur);
            last_start = t;
        }
        // An empty screen alone is not the end, as a frame with nothing shown can lie between two
        // banners.
        if (!n.shown && n.waiting.empty()) break;
        prev = cur;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"B1", "B3", "B4", "B5", "B6", "B7"}));
    // Five such empty frames come to 0.083 s, within the 0.1 allowed.
    EXPECT_NEAR(last_start, 5.0, 0.1) << "five banners of 1.0 s went first";
    EXPECT_NEAR(t - last_start, 3.6, 0.05);
}

TEST(HudBanners, OneShownLongEndsWhenAnotherArrives) {
    HudNotices n;
    n.banner("old", "", Color());
    run(n, 2.0);
    n.banner("new", "", Color());
    // The first tick ends the old banner and the next one brings the new.
    n.tick(FRAME);
    EXPECT_FALSE(n.shown) << "shown 2 s, past its 1.0 s life once another waits";
    n.tick(FRAME);
    EXPECT_EQ(title_of(n), "new");
}

TEST(HudFeed, SixLinesOfSevenSeconds) {
    HudNotices n;
    for (int i = 1; i <= 7; ++i) n.feed("line " + std::to_string(i), Color());
    ASSERT_EQ(n.lines.size(), 6u);
    EXPECT_EQ(n.lines.front().text, "line 2");
    run(n, 6.9);
    EXPECT_EQ(n.lines.size(), 6u);
    run(n, 0.2);
    EXPECT_TRUE(n.lines.empty());
}

TEST(HudHurtMarks, SixMarksOf1_4Seconds) {
    HudNotices n;
    // The x carries the mark's number, so a front of 2 shows that the oldest was dropped.
    for (int i = 1; i <= 7; ++i) n.hurt({static_cast<float>(i), 0, 0});
    ASSERT_EQ(n.marks.size(), 6u);
    EXPECT_EQ(n.marks.front().dir.x, 2.0f);
    run(n, 1.35);
    EXPECT_EQ(n.marks.size(), 6u);
    run(n, 0.1);
    EXPECT_TRUE(n.marks.empty());
}

TEST(HudHitMarker, KindsAndTime) {
    const struct {
        bool killed, head;
        int kind;
    } cases[] = {{false, false, HudNotices::HIT_BODY},
                 {false, true, HudNotices::HIT_HEAD},
                 {true, false, HudNotices::HIT_KILL},
                 {true, true, HudNotices::HIT_KILL}};
    for (const auto& c : cases) {
        HudNotices n;
        n.hit(c.killed, c.head);
        EXPECT_EQ(n.hit_kind, c.kind);
        EXPECT_DOUBLE_EQ(n.hit_t, 0.28);
        run(n, 0.25);
        EXPECT_GT(n.hit_t, 0.0);
        // 0.03 s is left here and 0.05 more passes, so the timer must stop at exactly 0.
        run(n, 0.05);
        EXPECT_EQ(n.hit_t, 0.0);
    }
}

TEST(HudFlash, FadesLinearlyAndGuardsAZeroDuration) {
    HudNotices n;
    n.flash(Color(1, 0, 0), 0.4, 0.5);
    EXPECT_NEAR(n.flash_alpha(), 0.4, 1e-6);
    // Half of the 0.5 s is gone, so half of 0.4 is left.
    n.tick(0.25);
    EXPECT_NEAR(n.flash_alpha(), 0.2, 1e-6);
    n.tick(0.3);
    EXPECT_EQ(n.flash_alpha(), 0.0);
    n.flash(Color(1, 1, 1), 0.5, 0.0);
    EXPECT_EQ(n.flash_alpha(), 0.0);
}

TEST(HudHighlights, SlotPopAndEvolutionFlash) {
    HudNotices n;
    n.pop_slot(3);
    n.pop_slot(9);
    EXPECT_EQ(n.slot_pop[3], 1.0);
    n.tick(0.125);
    EXPECT_NEAR(n.slot_pop[3], 0.5, 1e-9);
    // The first level seen is only a starting point; the rise from 1 to 4 sets off the flash.
    n.evo_level_seen(1);
    EXPECT_EQ(n.evo_flash, 0.0) << "the level it starts at";
    n.evo_level_seen(4);
    EXPECT_DOUBLE_EQ(n.evo_flash, 1.2);
}

TEST(HudRules, ScaleFollowsTheWindowHeight) {
    // The scale is height / 720, held between 0.85 and 1.7: 900 gives 1.25, while 1440 would give
    // 2.
    const std::pair<float, float> cases[] = {
        {500, 0.85f}, {720, 1.0f}, {900, 1.25f}, {1440, 1.7f}, {2160, 1.7f}};
    for (const auto& [h, s] : cases) EXPECT_FLOAT_EQ(hud_scale(h), s) << h;
}

TEST(HudRules, TimeRoundsUpToWholeSeconds) {
    const std::pair<double, const char*> cases[] = {{0.0, "0:00"},  {0.2, "0:01"},    {59.0, "0:59"},
                                                    {59.5, "1:00"}, {754.0, "12:34"}, {-3.0, "0:00"}};
    for (const auto& [t, want] : cases) EXPECT_EQ(hud_time(t), want) << t;
}

TEST(HudRules, RatiosGuardTheirMaximum) {
    EXPECT_DOUBLE_EQ(hud_ratio(50, 100), 0.5);
    EXPECT_DOUBLE_EQ(hud_ratio(50, 0), 1.0) << "a maximum a rule set to 0 reads as 1";
    // A maximum of 0 counts as 1, so 0.5 stays 0.5 and the 50 above is capped at 1.
    EXPECT_DOUBLE_EQ(hud_ratio(0.5, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(hud_ratio(150, 100), 1.0);
}

TEST(HudRules, PeerTextsAreCutBetweenCodePoints) {
    const std::string name = "Zo\xC3\xAB\xE2\x98\x85\xF0\x9F\x99\x82 Qu\xC3\xAF";  // Zoë★🙂 Quï
    // The name has 9 characters in 16 bytes, so 10 asks for more than there is. A cut at 3 bytes
    // would split the ë.
    for (std::size_t n = 0; n <= 10; ++n) {
        const std::string cut = plain_text(name, n);
        EXPECT_TRUE(utf8_valid(cut)) << n;
        EXPECT_EQ(utf8_length(cut), std::min<std::size_t>(n, 9)) << n;
    }
    EXPECT_EQ(plain_text("a\nb\tc", 10), "a b c") << "drawn as plain text on one line";
    EXPECT_TRUE(utf8_valid(plain_text("bad \xC3 byte", 20)));
}

}  // namespace
}  // namespace zd::game
