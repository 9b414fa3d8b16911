// The results screen against hand-made match results: its header, its rows of counts and
// rewards, its buttons, and the screen opened before any match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "game/core/save.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/services_fixture.h"
#include "game/core/sfx.h"
#include "game/ui/kit.h"
#include "game/ui/results_screen.h"
#include "game/ui/results_view.h"
#include "game/world/match_settle.h"

namespace zd::game::test {
namespace {

// Joins the rows into one string, so a single comparison covers their labels, values and order.
// The gap row has neither label nor value and shows up as "=;".
std::string row_text(const ResultsView& v) {
    std::string s;
    for (const ResultRow& r : v.rows) s += r.label + "=" + r.value + ";";
    return s;
}

// Gives the first row with this label, or null. The pointer leads into v.rows, so the view must be
// kept in a variable for as long as the row is read.
const ResultRow* find_row(const ResultsView& v, const std::string& label) {
    for (const ResultRow& r : v.rows)
        if (r.label == label) return &r;
    return nullptr;
}

// Sets kills, the count that rewards are paid on, and eliminations to the same number; tests where
// the two differ overwrite one afterwards. The paid parts are not filled in, so results_view works
// the rewards out from the counts.
MatchResult result(const std::string& mode, int place, int kills, double seconds) {
    MatchResult r;
    r.mode = mode;
    r.place = place;
    r.kills = kills;
    r.eliminations = kills;
    r.time = seconds;
    return r;
}

// The expected rewards follow from the counts: 25 for each kill (3 give 75) and one token for each
// five seconds (600 give 120, 95 give 19). First place gets 200 as Victory and nothing as
// Placement, while seventh in tech gets 25 as Placement.
TEST(ResultsView, RowsOfEachMode) {
    MatchResult royale = result("br", 1, 3, 600);
    // The fraction is there to show that damage is cut, not rounded: 412.7 reads 412.
    royale.damage = 412.7;
    royale.xp = 480;
    MatchResult tech = result("tech", 7, 1, 95);
    tech.techs = 4;
    // Going from level 3 to 4 is what brings the LEVEL UP! row; the other cases leave the levels
    // at their defaults and expect no such row.
    tech.level_before = 3;
    tech.level_after = 4;
    tech.xp = 150;
    MatchResult arena = result("arena", 3, 2, 300);
    // With eliminations at 0 and kills still 2, the expected "Goals=2" and the bonus of 50 can
    // come from kills alone.
    arena.eliminations = 0;
    MatchResult unplaced;  // the defaults: place 99
    struct Case {
        MatchResult r;
        std::string rows;
    } cases[] = {
        {royale,
         "Eliminations=3;Damage dealt=412;Time survived=10:00;=;Participation=+20;Elimination bonus=+75;"
         "Placement=+0;Victory=+200;Time played=+120;Account XP=+480;"},
        {tech,
         "Eliminations=1;Damage dealt=0;Time survived=1:35;Tech rules survived=4;=;Participation=+20;"
         "Elimination bonus=+25;Placement=+25;Victory=+0;Time played=+19;Account XP=+150;LEVEL UP!=Level 4;"},
        {arena,
         "Goals=2;Match time=5:00;=;Participation=+20;Goal bonus=+50;Placement=+80;Victory=+0;Time played=+60;"
         "Account XP=+0;"},
        {unplaced,
         "Eliminations=0;Damage dealt=0;Time survived=0:00;=;Participation=+20;Elimination bonus=+0;"
         "Placement=+0;Victory=+0;Time played=+0;Account XP=+0;"},
    };
    for (const Case& c : cases) EXPECT_EQ(row_text(results_view(c.r)), c.rows) << c.r.mode;
}

// Covers the lines around the rows and their colours. The total of 415 is the sum of the parts: 20
// for taking part, 75 for three kills, 200 for the win and 120 for the time.
TEST(ResultsView, HeaderAndTotal) {
    const ResultsView won = results_view(result("br", 1, 3, 600));
    EXPECT_EQ(won.title, "VICTORY ROYALE");
    EXPECT_EQ(won.title_color, rgb_hex(0xffd24a));
    EXPECT_EQ(won.subtitle, "You placed #1");
    EXPECT_EQ(won.subtitle_color, Kit::ACCENT);
    EXPECT_EQ(won.tokens_line, "+415 Battle Tokens");
    EXPECT_EQ(find_row(won, "Victory")->color, Kit::GOOD);
    EXPECT_EQ(find_row(won, "Account XP")->color, Kit::ACCENT2);

    const ResultsView lost = results_view(MatchResult{});
    EXPECT_EQ(lost.title, "MATCH OVER");
    EXPECT_EQ(lost.subtitle, "You placed #99");
    EXPECT_EQ(lost.subtitle_color, Kit::DIM);

    MatchResult arena = result("arena", 3, 1, 300);
    // The two scores differ so that a swap would show: the first stands beside BLUE and the second
    // beside RED.
    arena.score = {1, 3};
    arena.team = 1;
    const ResultsView defeat = results_view(arena);
    EXPECT_EQ(defeat.title, "DEFEAT");
    EXPECT_EQ(defeat.title_color, Kit::TEXT);
    EXPECT_EQ(defeat.subtitle, "CLASSIC   -   BLUE 1 : 3 RED");
    EXPECT_EQ(defeat.subtitle_color, rgb_hex(0xff5a5a));
    EXPECT_EQ(find_row(defeat, "Damage dealt"), nullptr);
}

// In capture the flag the reward count is eliminations + 3 x captures; the row labelled
// "Eliminations" shows the eliminations, the captures get their own row, and the bonus is
// paid on the reward count.
TEST(ResultsView, CaptureTheFlagShowsEliminationsNotTheRewardCount) {
    // The reward count is set by hand below to match the rule: 2 eliminations + 3 x 1 capture = 5,
    // which pays 5 x 25 = 125. Paying on eliminations alone would give 50.
    MatchResult r = result("ctf", 1, 0, 420);
    r.eliminations = 2;
    r.captures = 1;
    r.kills = 5;
    const ResultsView v = results_view(r);
    // A missing row gives null, so its presence is asserted before its value is read.
    ASSERT_NE(find_row(v, "Eliminations"), nullptr);
    EXPECT_EQ(find_row(v, "Eliminations")->value, "2");
    ASSERT_NE(find_row(v, "Captures"), nullptr);
    EXPECT_EQ(find_row(v, "Captures")->value, "1");
    EXPECT_EQ(find_row(v, "Elimination bonus")->value, "+125");
}

// Gives just the reward rows, those between the gap row and "Account XP", in the form row_text
// uses. With no gap row the text is empty.
std::string reward_text(const ResultsView& v) {
    std::string s;
    bool after_gap = false;
    for (const ResultRow& r : v.rows) {
        if (r.label == "Account XP") break;
        if (after_gap) s += r.label + "=" + r.value + ";";
        // Set after the append, so the gap row itself stays out of the text.
        after_gap = after_gap || r.label.empty();
    }
    return s;
}

// A result that carries its paid parts shows them, whatever the counts would pay today; one
// without them shows the counts' rewards worked out again.
TEST(ResultsView, ShowsThePaidPartsWhenTheResultHasThem) {
    MatchResult r = result("br", 1, 3, 600);
    // Each part differs from what the counts would pay, for instance 90 for three kills instead of
    // 75, so a view that worked them out again would fail. The total is their sum: 30 + 90 + 250 +
    // 5 + 144 = 519.
    r.paid = RewardBreakdown{.participation = 30, .kills = 90, .win = 250, .place = 5, .time = 144, .total = 519};
    r.tokens_now = 1234;
    const ResultsView paid = results_view(r);
    EXPECT_EQ(reward_text(paid),
              "Participation=+30;Elimination bonus=+90;Placement=+5;Victory=+250;Time played=+144;");
    EXPECT_EQ(paid.tokens_line, "+519 Battle Tokens");
    EXPECT_EQ(paid.balance, 1234);

    // tokens_now still holds 1234 here, yet the view below is expected to have no balance: the
    // balance is given just when the paid parts are there.
    r.paid.reset();
    const ResultsView worked_out = results_view(r);
    EXPECT_EQ(reward_text(worked_out),
              "Participation=+20;Elimination bonus=+75;Placement=+0;Victory=+200;Time played=+120;");
    EXPECT_EQ(worked_out.tokens_line, "+415 Battle Tokens");
    EXPECT_FALSE(worked_out.balance.has_value());
}

// Opens the real screen under the fixture's host and reads back the texts it built.
class ResultsScreenTest : public ServicesTest {
protected:
    // The arguments are set before the screen joins the tree, and one step is run so it is built
    // when the caller looks at it. The tree owns the screen; the returned pointer is borrowed and
    // must not be used once the screen is freed.
    ResultsScreen* open(const Record& args = Record::object()) {
        auto screen = std::make_unique<ResultsScreen>();
        screen->args = args;
        auto* s = static_cast<ResultsScreen*>(host->add_child(std::move(screen)));
        tree.step();
        return s;
    }
    static std::vector<std::string> labels(Node* n) {
        std::vector<std::string> out;
        collect(n, out);
        return out;
    }
    // Takes a node's own text before its children's, depth first. Empty labels are kept, which the
    // practice test relies on when it counts them.
    static void collect(Node* n, std::vector<std::string>& out) {
        if (auto* l = dynamic_cast<ui::Label*>(n)) out.push_back(l->text);
        for (std::size_t i = 0; i < n->child_count(); ++i) collect(n->child(i), out);
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(ResultsScreenTest, ShowsTheResultAndTheWaysOn) {
    boot(Record::object(), false);
    game->last_result = result("br", 1, 3, 600);
    // Read before the screen opens, so that a higher count afterwards shows that opening it played
    // a sound.
    const std::uint64_t plays = AudioServer::get().play_count();
    // The result has to be in the game before this call, since the screen is given no result of
    // its own.
    ResultsScreen* s = open();
    const std::vector<std::string> l = labels(s);
    for (const char* text : {"VICTORY ROYALE", "You placed #1", "Eliminations", "+75", "+415 Battle Tokens",
                             "Balance: 500 BT"})
        EXPECT_TRUE(has(l, text)) << text;
    for (const char* b : {"Play again", "Item Shop", "Replays", "Main menu"})
        EXPECT_NE(ui::find_button_by_text(s, b), nullptr) << b;
    EXPECT_EQ(ui::find_button_by_text(s, "Back to lobby"), nullptr);
    // Asserted first because last_play() is read through on the next line.
    ASSERT_GT(AudioServer::get().play_count(), plays);
    // Compares addresses, not samples: the sound played must be the very buffer that Sfx hands out
    // for "win".
    EXPECT_EQ(AudioServer::get().last_play()->buffer, Sfx::get().get_sound("win").get());
}

// Results as leaving a match books them: the rows, the total and the balance are what was paid.
TEST_F(ResultsScreenTest, ShowsWhatLeavingTheMatchPaid) {
    // Runs outcomes through settle_match, which pays into the save, and then checks the view
    // against both fixed numbers and the paid parts. In capture the flag 2 eliminations and 1
    // capture count as 5, so the total is 20 + 125 + 200 + 84 = 429.
    boot(Record::object(), false);
    struct Case {
        MatchOutcome o;
        std::string rewards;
        std::string tokens;
    } cases[] = {
        {{.mode = "br", .place = 1, .eliminations = 3, .seconds = 600.0, .damage = 420.0},
         "Participation=+20;Elimination bonus=+75;Placement=+0;Victory=+200;Time played=+120;",
         "+415 Battle Tokens"},
        {{.mode = "practice", .place = 0, .eliminations = 2, .seconds = 61.0},
         "Participation=+20;Elimination bonus=+50;Placement=+0;Victory=+0;Time played=+12;", "+82 Battle Tokens"},
        {{.mode = "tech", .place = 7, .eliminations = 1, .seconds = 95.0, .techs = 4},
         "Participation=+20;Elimination bonus=+25;Placement=+25;Victory=+0;Time played=+19;", "+89 Battle Tokens"},
        {{.mode = "ctf", .place = 1, .eliminations = 2, .captures = 1, .seconds = 420.0},
         "Participation=+20;Elimination bonus=+125;Placement=+0;Victory=+200;Time played=+84;",
         "+429 Battle Tokens"},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, as the profile keeps what the earlier cases were paid.
        const std::int64_t before = Save::get().tokens();
        const MatchResult r = settle_match(c.o);
        ASSERT_EQ(Save::get().tokens(), before + r.paid->total) << c.o.mode;
        const ResultsView v = results_view(r);
        EXPECT_EQ(reward_text(v), c.rewards) << c.o.mode;
        EXPECT_EQ(v.tokens_line, c.tokens) << c.o.mode;
        // The fixed text above pins the amount; this ties the same line to the total really paid,
        // so the two cannot drift apart.
        EXPECT_EQ(v.tokens_line, "+" + Kit::_commas(r.paid->total) + " Battle Tokens") << c.o.mode;
        EXPECT_EQ(find_row(v, "Participation")->value, "+" + std::to_string(r.paid->participation)) << c.o.mode;
        EXPECT_EQ(find_row(v, "Victory")->value, "+" + std::to_string(r.paid->win)) << c.o.mode;
        EXPECT_EQ(find_row(v, "Eliminations")->value, std::to_string(c.o.eliminations)) << c.o.mode;
        // Holds because nothing is spent between settling and this line; the part below covers the
        // case where something is.
        EXPECT_EQ(v.balance, Save::get().tokens()) << c.o.mode;
    }

    // The balance line is the one right after the match, even when the profile has spent since.
    const MatchResult r = settle_match({.mode = "br", .place = 1, .eliminations = 3, .seconds = 600.0});
    // The save now holds 100 less than r.tokens_now, so a screen that showed the live balance
    // would fail the check below.
    ASSERT_TRUE(Save::get().spend_tokens(100));
    game->last_result = r;
    const std::vector<std::string> l = labels(open());
    EXPECT_TRUE(has(l, "+415 Battle Tokens"));
    EXPECT_TRUE(has(l, "Balance: " + Kit::token_text(r.tokens_now))) << r.tokens_now;
}

// The practice range has no placing (place 0): its results show no placing line at all, while
// a placed match keeps its line.
TEST_F(ResultsScreenTest, APracticeResultShowsNoPlacingLine) {
    // Each outcome goes through both the view, where the line must be empty, and the screen, where
    // no label may be made for it.
    boot(Record::object(), false);
    struct Case {
        MatchOutcome o;
        std::string line;  // empty: none
    } cases[] = {
        {{.mode = "practice", .place = 0, .eliminations = 2, .seconds = 61.0}, ""},
        {{.mode = "br", .place = 1, .eliminations = 3, .seconds = 600.0}, "You placed #1"},
        {{.mode = "tech", .place = 7, .eliminations = 1, .seconds = 95.0}, "You placed #7"},
    };
    for (const Case& c : cases) {
        const MatchResult r = settle_match(c.o);
        EXPECT_EQ(results_view(r).subtitle, c.line) << c.o.mode;
        game->last_result = r;
        ResultsScreen* s = open();
        const std::vector<std::string> l = labels(s);
        // The title depends on first place alone here, so practice, with place 0, reads MATCH OVER
        // just like seventh place.
        EXPECT_TRUE(has(l, r.place == 1 ? "VICTORY ROYALE" : "MATCH OVER")) << c.o.mode;
        EXPECT_TRUE(has(l, "+" + Kit::_commas(r.paid->total) + " Battle Tokens")) << c.o.mode;
        // Searches for the word inside each label, so a line such as "You placed #0" would be
        // caught as well.
        const auto placing = std::count_if(l.begin(), l.end(), [](const std::string& t) {
            return t.find("placed") != std::string::npos;
        });
        EXPECT_EQ(placing, c.line.empty() ? 0 : 1) << c.o.mode;
        if (!c.line.empty()) {
            EXPECT_TRUE(has(l, c.line)) << c.o.mode;
        }
        // No empty label stands in for the line either: every case has only the gap row's two.
        EXPECT_EQ(std::count(l.begin(), l.end(), std::string()), 2) << c.o.mode;
        // The removal is queued, so a step follows to carry it out before the next case opens its
        // own screen.
        s->queue_free();
        tree.step();
    }
}

// The "next" argument changes the first button from "Play again" to "Back to lobby". The result is
// an arena one, for which the "Soccer modes" button is expected too.
TEST_F(ResultsScreenTest, AfterAnOnlineMatchTheFirstWayLeadsToTheLobby) {
    boot(Record::object(), false);
    MatchResult arena = result("arena", 3, 1, 300);
    game->last_result = arena;
    ResultsScreen* s = open({{"next", "lobby"}});
    EXPECT_NE(ui::find_button_by_text(s, "Back to lobby"), nullptr);
    EXPECT_EQ(ui::find_button_by_text(s, "Play again"), nullptr);
    EXPECT_NE(ui::find_button_by_text(s, "Soccer modes"), nullptr);
}

// Opened before any match (ZD_GOTO=results) there is nothing to show: no rows of rewards that
// were never paid, only the notice and the way back.
TEST_F(ResultsScreenTest, WithoutAResultItSaysSoAndLeadsBack) {
    boot(Record::object(), false);
    // Makes sure the start is really without a result; one left over would make the checks below
    // test another case.
    ASSERT_FALSE(game->last_result.has_value());
    ResultsScreen* s = open();
    const std::vector<std::string> l = labels(s);
    EXPECT_TRUE(has(l, "No match has been played yet."));
    // These are texts that a default MatchResult would give, with its place of 99 and the 20 for
    // taking part, so they would appear if the screen filled in for the absent result.
    for (const char* text : {"Participation", "+20", "MATCH OVER", "You placed #99"}) EXPECT_FALSE(has(l, text)) << text;
    ui::Button* back = ui::find_button_by_text(s, "Main menu");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ui::find_button_by_text(s, "Play again"), nullptr);
}

}  // namespace
}  // namespace zd::game::test
