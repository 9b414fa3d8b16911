// The play page's right column (announcement, news, today's deals, the season card, the daily
// quests and the friends box) and the quests and season pages.
#include <algorithm>
#include <array>
#include <ctime>

#include "engine/ui/canvas.h"
#include "engine/ui/progress_bar.h"
#include "game/core/db.h"
#include "game/core/economy.h"
#include "game/core/game.h"
#include "game/core/progress.h"
#include "game/core/save.h"
#include "game/ui/item_card.h"
#include "game/ui/kit.h"
#include "game/ui/main_menu.h"
#include "game/ui/menu_account.h"

namespace zd::game {
namespace {

// Builds the menu's side column and the quests and season pages from fresh controls, reading
// progress, shop and save data as it goes, so a claim becomes visible by showing the page again.
// Parts that change while a page stands are reached through weak members set by the builders, and
// the code that fills them returns early when they are gone. Web replies enter through
// show_announcement and fill_friends; the latter ends in fill_friends_box, which the builder also
// calls once with an empty list. The news card draws straight from the news index, so stepping
// that index changes its text, colour and click action together.
struct NewsEntry {
    // Views into string literals, so an entry owns no text and the table can be constexpr.
    std::string_view title, body;
    // Goes through rgb_hex when the card draws; the background, the strip, the title and the
    // current dot are all taken from it.
    std::uint32_t colour;
    // One of the words news_action tests for. With any other word a click plays its sound and does
    // nothing more.
    std::string_view action;
};

// The count in the type must match the entries: with fewer, the rest would be blank entries that
// still get their turn and their dot.
constexpr std::array<NewsEntry, 6> NEWS = {{
    {"SEASON 2 IS LIVE", "Rivers & Rivals: lakes and rivers cross the island, swim across them, and the new skydive "
                         "lets you steer all the way down.",
     0xb871ff, "season"},
    {"BALL ARENA PLAYLISTS", "Five soccer playlists, from Rocket to Golden Goal. Dribble, tackle and bicycle-kick your "
                             "way to the top.",
     0x4affe8, "arena"},
    {"CAPTURE THE FLAG", "Eight against eight with respawns on. Steal their flag, carry it home, defend your own.",
     0x4aa8ff, "ctf"},
    {"CLIMB THE RANKS", "Ranked soccer from Bronze to Grand Champion. Win streaks earn bonus points.", 0xff5d8f,
     "ranked"},
    {"PLAY WITH FRIENDS", "Make an account, add friends by username and join their parties in one click.", 0x6ddc6d,
     "friends"},
    {"NEW POWERS LOOK", "The flight, speed and strength cores have a brand-new look. Try them in Battle Royale.",
     0xffb02e, "br"},
}};

// The bar runs from 0 to 1, so frac is a share and not a percentage. Corner size is half the
// height, 5 for a bar 10 high, which keeps the ends round at each height used. The minimum width
// of 0 leaves the width to the container.
std::unique_ptr<ui::ProgressBar> bar(double frac, Color fill, float height) {
    auto b = std::make_unique<ui::ProgressBar>(0.0, 1.0, frac);
    b->set_style("background", Kit::box(Color(1, 1, 1, 0.08f), height * 0.5f));
    b->set_style("fill", Kit::box(fill, height * 0.5f));
    b->set_min_size({0, height});
    return b;
}

std::unique_ptr<ui::Label> wrapped(const std::string& text, int size, Color colour) {
    auto l = Kit::label(text, size, colour);
    l->wrap = true;
    return l;
}

// Names the reward of the level after this one: at level 7 it asks for tier 8. The cap at
// MAX_LEVEL makes the top level repeat the last tier's reward instead of asking for a tier past
// the end.
std::string next_reward_text(int level) {
    const Progress::TierReward r = Progress::reward_for_tier(std::min(level + 1, Progress::MAX_LEVEL));
    std::string out = "◆ " + std::to_string(r.tokens) + " tokens";
    if (!r.item.empty()) out += "  +  " + rec_str(Db::get().get_item(r.item), "name");
    return out;
}

// The level is worked out from the saved XP on each call, so a card or page built after XP was
// gained shows the new level.
Progress::LevelInfo level_now() {
    return Progress::level_info(rec_int(Save::get().data["progress"], "xp"));
}

// Adds 1 for each tier up to the level that is not claimed, since a negated bool counts as 0 or 1.
// Level 4 with tiers 1 and 3 claimed gives 2; level 0 skips the loop and gives 0.
int unclaimed_tiers(int level) {
    int n = 0;
    for (int tier = 1; tier <= level; ++tier) n += !Progress::is_claimed(tier);
    return n;
}

// Seconds from now to the next local midnight.
long seconds_to_midnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the struct given to it, where localtime would hand back a buffer shared
    // with other callers.
    localtime_r(&now, &local);
    // At 22:30:15 this is 86400 - 81015 = 5385 seconds. At midnight itself the answer is a full
    // 86400, not 0.
    return 86400L - (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec);
}

}  // namespace

// Ownership of the whole column passes to the caller through the scroll container; right_column_,
// announce_holder_ and friends_box_ only watch parts of it. The order of the put calls is the
// order on screen.
std::unique_ptr<ui::Control> MainMenu::build_right_column() {
    auto scroll = std::make_unique<ui::ScrollContainer>(false, true);
    scroll->set_min_size({360, 0});
    right_column_ = scroll.get();
    auto* margin = scroll->add<ui::MarginContainer>(14);
    margin->set_margins(4, 6, 18, 10);
    margin->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    auto* col = margin->add<ui::VBox>(10);

    // Put in first and left empty, so that a later announcement appears above the news without
    // moving anything else in the child order.
    auto* holder = Kit::put(col, Kit::vbox(0));
    announce_holder_ = holder;
    Kit::put(col, build_news_card());
    Kit::put(col, build_deals());
    Kit::put(col, build_season_card());
    Kit::put(col, Kit::label("DAILY QUESTS", 14, Kit::ACCENT2));
    // Only the id is handed on; each row looks up its own quest state.
    for (const Progress::QuestStatus& q : Progress::quests()) Kit::put(col, build_quest_row(q.id, true));
    Kit::put(col, Kit::label("FRIENDS", 14, Kit::ACCENT2));
    friends_box_ = Kit::put(col, Kit::vbox(6));
    // Gives the box its content before a reply has come: the sign-in panel when signed out, the
    // line about having no friends yet when signed in.
    fill_friends_box({}, menu_account::signed_in());
    return scroll;
}

void MainMenu::show_announcement(const Record& reply) {
    ui::VBox* holder = announce_holder_.get();
    const std::string text = reply_text(reply, "text");
    // An empty text returns before the old children are touched, so such a reply leaves the
    // announcement on show as it is.
    if (!holder || text.empty()) return;
    // The loop relies on queue_free putting the removal off. If children left the list at once,
    // the indexes would shift and every second child would be skipped.
    for (std::size_t i = 0; i < holder->child_count(); ++i) holder->child(i)->queue_free();
    auto panel = Kit::panel(rgb_hex(0x2a2410), 10, 10, rgb_hex(0xffd24a));
    panel->add_child(wrapped("ANNOUNCEMENT:  " + text, 15, rgb_hex(0xffe9a8)));
    Kit::put(holder, std::move(panel));
}

// The face of the card is painted by on_draw rather than made of labels, so moving to the next
// entry needs no new controls. The button styles add only the hover, press and focus looks.
std::unique_ptr<ui::Control> MainMenu::build_news_card() {
    auto card = std::make_unique<ui::Button>();
    card->focus_mode = ui::FocusMode::All;
    card->set_min_size({0, 128});
    card->set_style("normal", Kit::box(Kit::CLEAR, 10));
    card->set_style("hover", Kit::box(Color(1, 1, 1, 0.04f), 10));
    card->set_style("pressed", Kit::box(Color(0, 0, 0, 0.1f), 10));
    card->set_style("focus", Kit::box(Kit::CLEAR, 10, Color(1, 1, 1, 0.5f), 2));
    // Both lambdas need the button after the unique_ptr has been returned. The draw lambda is
    // stored in the button itself, so the plain pointer is good whenever that lambda runs.
    ui::Button* raw = card.get();
    card->on_draw = [this, raw](ui::Canvas& c) {
        // The entry is picked at draw time, and the modulo keeps the index inside the table
        // whatever its value.
        const NewsEntry& e = NEWS[news_index_ % NEWS.size()];
        const Color col = rgb_hex(e.colour);
        const glm::vec2 s = raw->size();
        c.style_box({{0, 0}, s}, Kit::box(col.darkened(0.7f), 10));
        c.rect({{0, 0}, {s.x, 4}}, col);
        c.text({14, 24}, "NEWS", 11, Color(1, 1, 1, 0.55f));
        c.text({14, 48}, e.title, 20, col.lightened(0.3f), ui::HAlign::Left, s.x - 28);
        // The body in at most three lines of the card's width.
        std::vector<std::string> lines{""};
        std::string word;
        // Greedy wrapping: the word is tried on the last line and starts a new one if the result
        // is wider than the card less 14 on each side. The list begins with one empty line, so
        // lines.back() is valid from the first word on.
        const auto flush = [&] {
            const std::string tried = lines.back().empty() ? word : lines.back() + " " + word;
            // The test for a non-empty line keeps a single word that is too wide where it is,
            // instead of leaving a blank line above it.
            if (c.text_width(tried, 14) > s.x - 28 && !lines.back().empty()) lines.push_back(word);
            else lines.back() = tried;
            word.clear();
        };
        for (char ch : e.body) {
            if (ch == ' ') flush();
            else word += ch;
        }
        // The last word has no space after it to trigger a flush, so without this line the text
        // would lose its ending.
        if (!word.empty()) flush();
        // The lines go at y 72, 90 and 108, which fits the minimum height of 128. A fourth line
        // and beyond are dropped.
        for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
            c.text({14, 72 + 18.0f * i}, lines[i], 14, Kit::TEXT, ui::HAlign::Left, s.x - 28);
        // Dots are placed from the right edge: the last sits at s.x - 14 and the first of six at
        // s.x - 74. Because i stays below the size, the unsigned subtraction cannot wrap round.
        for (std::size_t i = 0; i < NEWS.size(); ++i)
            c.circle({s.x - 14 - 12.0f * (NEWS.size() - 1 - i), 20}, 3.5f,
                     i == news_index_ % NEWS.size() ? col : Color(1, 1, 1, 0.25f));
    };
    // The index is read at the moment of the click, so the action belongs to the entry then on
    // show.
    card->pressed.connect(raw, [this] {
        Kit::play("ui_click");
        news_action(NEWS[news_index_ % NEWS.size()].action);
    });
    news_card_ = raw;
    return card;
}

void MainMenu::step_news(double dt) {
    news_timer_ -= dt;
    // Without a card the timer keeps running down but is not reset, so the index holds until a
    // card exists and then moves on at the next call.
    if (news_timer_ > 0.0 || !news_card_) return;
    // Set to the full time rather than added to what is left, so a very long frame moves the news
    // on by one entry, not several.
    news_timer_ = NEWS_SECONDS;
    news_index_ = (news_index_ + 1) % NEWS.size();
}

void MainMenu::news_action(std::string_view action) {
    if (action == "season") {
        show_page("season");
    } else if (action == "arena" || action == "ranked") {
        // The mode is set directly and not through select_mode, so the saved mode setting stays as
        // it was. Both soccer entries lead to the same screen.
        Game::get().mode = "arena";
        open("soccer");
    } else if (action == "ctf" || action == "br") {
        // Only selects the mode; the match still waits for PLAY or a second choice of the mode's
        // card.
        select_mode(std::string(action));
    } else if (action == "friends") {
        open("account");
    }
}

// Shows the first three featured items at most. A shorter list gives fewer, wider tiles, since
// they share the row, and an empty one leaves just the heading and the Shop button.
std::unique_ptr<ui::Control> MainMenu::build_deals() {
    auto panel = Kit::panel(Kit::PANEL, 12, 10);
    auto* col = panel->add<ui::VBox>(8);
    auto* head = Kit::put(col, Kit::hbox(8));
    auto* title = Kit::put(head, Kit::label("TODAY'S DEALS  -25%", 14, Kit::GOOD));
    title->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    title->size_flags_v = ui::SIZE_SHRINK_CENTER;
    auto* shop = Kit::put(head, Kit::button("Shop", [this] { open("shop", {{"tab", "featured"}}); }, Kit::GOOD,
                                            false, {70, 30}));
    shop->set_font_size(14);
    auto* row = Kit::put(col, Kit::hbox(8));
    const std::vector<std::string>& featured = Economy::get().featured();
    for (std::size_t i = 0; i < featured.size() && i < 3; ++i) {
        // A copy, because the draw lambda outlives this call and must not depend on the shop's
        // list staying unchanged.
        const std::string id = featured[i];
        auto tile = std::make_unique<ui::Button>();
        tile->focus_mode = ui::FocusMode::All;
        tile->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
        tile->set_min_size({90, 104});
        tile->set_style("normal", Kit::box(Kit::CLEAR, 8));
        tile->set_style("hover", Kit::box(Color(1, 1, 1, 0.06f), 8));
        tile->set_style("focus", Kit::box(Kit::CLEAR, 8, Color(1, 1, 1, 0.5f), 2));
        const Record& item = Db::get().get_item(id);
        tile->tooltip = rec_str(item, "name");
        ui::Button* raw = tile.get();
        // Item, ownership and price are looked up by id on each draw, so a tile changes from its
        // price to OWNED without being rebuilt.
        tile->on_draw = [raw, id](ui::Canvas& c) {
            const Record& it = Db::get().get_item(id);
            const Color rc = Db::rarity_color(static_cast<int>(rec_int(it, "rarity")));
            const glm::vec2 s = raw->size();
            c.style_box({{0, 0}, s}, Kit::box(rc.darkened(0.72f), 8));
            c.rect({{0, s.y - 4}, {s.x, 4}}, rc);
            // Centres the 54-wide icon: on a tile 120 wide it starts at x = 33.
            ItemCard::draw_icon(c, it, {{(s.x - 54) * 0.5f, 4}, {54, 54}});
            c.text({s.x * 0.5f, 74}, rec_str(it, "name"), 12, Color(1, 1, 1, 1), ui::HAlign::Center, s.x - 8);
            const bool owned = Save::get().owns(id);
            c.text({s.x * 0.5f, 92}, owned ? "OWNED" : "◆ " + Kit::_commas(Economy::get().price(id)), 12,
                   owned ? Kit::GOOD : Kit::ACCENT, ui::HAlign::Center);
        };
        // Nothing is bought here; whichever tile is pressed, the shop opens on its featured tab.
        tile->pressed.connect(raw, [this] {
            Kit::play("ui_click");
            open("shop", {{"tab", "featured"}});
        });
        Kit::put(row, std::move(tile));
    }
    return panel;
}

std::unique_ptr<ui::Control> MainMenu::build_season_card() {
    // Read once, so the title, the bar and the XP line all describe the same moment.
    const Progress::LevelInfo info = level_now();
    auto panel = Kit::panel(Kit::PANEL, 12, 10);
    auto* col = panel->add<ui::VBox>(6);
    auto* head = Kit::put(col, Kit::hbox(8));
    auto* title = Kit::put(head, Kit::label("SEASON PASS  -  LEVEL " + std::to_string(info.level), 15, Kit::ACCENT));
    title->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    title->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // This number sets both the wording and the look of the button: 3 open tiers give "Claim 3",
    // none gives "View". Pressing it only shows the season page, where the claiming is done.
    const int open_tiers = unclaimed_tiers(info.level);
    auto* view = Kit::put(head, Kit::button(open_tiers > 0 ? "Claim " + std::to_string(open_tiers) : "View",
                                            [this] { show_page("season"); }, Kit::GOOD, open_tiers > 0, {84, 30}));
    view->set_font_size(14);
    Kit::put(col, bar(info.frac, Kit::ACCENT, 10));
    Kit::put(col, wrapped(std::to_string(info.into) + " / " + std::to_string(info.need) + " XP  -  next: " +
                              next_reward_text(info.level),
                          12, Kit::DIM));
    return panel;
}

// Looks the quest up again by id, so a row built after a claim shows the new state. Compact rows,
// used in the side column, have smaller text and padding than those on the quests page.
std::unique_ptr<ui::Control> MainMenu::build_quest_row(const std::string& quest_id, bool compact) {
    Progress::QuestStatus q;
    for (const Progress::QuestStatus& s : Progress::quests())
        if (s.id == quest_id) q = s;
    auto panel = Kit::panel(Kit::PANEL, 12, compact ? 10 : 14, q.done ? Kit::GOOD : Color(1, 1, 1, 0.06f));
    auto* col = panel->add<ui::VBox>(6);
    auto* head = Kit::put(col, Kit::hbox(8));
    auto* text = Kit::put(head, wrapped(q.text, compact ? 15 : 18, Color(1, 1, 1, 1)));
    text->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    Kit::put(head, Kit::label("◆ " + std::to_string(q.reward), 15, Kit::ACCENT));
    // A target of zero or less gives an empty bar instead of a division by zero.
    Kit::put(col, bar(q.target > 0 ? q.progress / q.target : 0.0, q.done ? Kit::GOOD : Kit::ACCENT2, 8));
    auto* foot = Kit::put(col, Kit::hbox(8));
    // The casts cut off any fraction instead of rounding, so 4.9 of 5 reads "4 / 5" and does not
    // look finished early.
    auto* count = Kit::put(foot, Kit::label(std::to_string(static_cast<long long>(q.progress)) + " / " +
                                                std::to_string(static_cast<long long>(q.target)),
                                            13, Kit::DIM));
    count->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    count->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // Claimed is tested before done, because a claimed quest may still count as done and would
    // otherwise offer its button again.
    if (q.claimed) {
        Kit::put(foot, Kit::label("CLAIMED", 13, Kit::GOOD));
    } else if (q.done) {
        // The id is captured by value, since the parameter is a reference that need not last until
        // the click.
        auto* claim = Kit::put(foot, Kit::button("Claim", [this, quest_id] {
                                   const std::int64_t tokens = Progress::claim_quest(quest_id);
                                   // Zero or less means nothing was paid out, so there is no
                                   // sound, no message and no rebuild.
                                   if (tokens <= 0) return;
                                   Kit::play("purchase");
                                   toast("+" + std::to_string(tokens) + " Battle Tokens", Kit::GOOD);
                                   // Shows the current page again, because these rows stand on
                                   // both the play and the quests page. It comes last, as the
                                   // rebuild replaces the row this button belongs to.
                                   show_page(page_);
                               }, Kit::GOOD, true, {90, 30}));
        claim->set_font_size(15);
    }
    return panel;
}

void MainMenu::poll_friends() {
    // Signed out there is nobody to ask about; signed in, the web-service client answers
    // through fill_friends.
    if (!menu_account::signed_in()) fill_friends_box({}, false);
}

// A reply that read_friends cannot turn into a list leaves the box as it is. The sign-in state is
// read when the reply arrives, so one that lands after signing out brings up the sign-in panel.
void MainMenu::fill_friends(const Record& reply) {
    if (!friends_box_) return;
    if (const std::optional<FriendsList> list = read_friends(reply)) fill_friends_box(*list, menu_account::signed_in());
}

void MainMenu::fill_friends_box(const FriendsList& list, bool signed_in) {
    ui::VBox* box = friends_box_.get();
    if (!box) return;
    for (std::size_t i = 0; i < box->child_count(); ++i) {
        // The old rows stay in the box until the queued free takes effect; hiding them keeps them
        // from showing beside the new ones meanwhile.
        if (auto* c = dynamic_cast<ui::Control*>(box->child(i))) c->hide();
        box->child(i)->queue_free();
    }
    const auto online = static_cast<int>(
        std::count_if(list.friends.begin(), list.friends.end(), [](const FriendRow& f) { return f.online; }));
    if (ui::Button* b = friends_button_.get()) {
        // With 3 friends online and an incoming count of 2 the button reads "FRIENDS  3  (+2)".
        b->text = signed_in ? "FRIENDS  " + std::to_string(online) : "FRIENDS";
        if (list.incoming > 0) b->text += "  (+" + std::to_string(list.incoming) + ")";
    }
    // Being signed out takes precedence over the list, so names in it are not shown then.
    if (!signed_in) {
        auto panel = Kit::panel(Kit::PANEL, 12, 10);
        auto* col = panel->add<ui::VBox>(8);
        Kit::put(col, wrapped("Sign in to add friends, see who's online and join their parties.", 14, Kit::DIM));
        Kit::put(col, Kit::button("Sign in / Create account", [this] { open("account"); }, rgb_hex(0x7b4dff), true,
                                  {0, 38}))
            ->set_font_size(16);
        Kit::put(box, std::move(panel));
        return;
    }
    if (list.friends.empty()) {
        Kit::put(box, Kit::label("No friends yet - add some in FRIENDS.", 14, Kit::DIM));
        return;
    }
    std::vector<FriendRow> rows = list.friends;
    // Comparing the bools with > puts online friends first, and the stable sort keeps the given
    // order within each group: offline A, online B, offline C, online D become B, D, A, C.
    std::stable_sort(rows.begin(), rows.end(), [](const FriendRow& a, const FriendRow& b) { return a.online > b.online; });
    // The cut to five comes after the sort, so online friends get the places first.
    for (std::size_t i = 0; i < rows.size() && i < 5; ++i) {
        const FriendRow& f = rows[i];
        const Color dot = f.online ? Kit::GOOD : Color(0.45f, 0.48f, 0.55f, 1.0f);
        auto* row = Kit::put(box, Kit::hbox(8));
        auto* d = row->add<ui::Control>();
        d->set_min_size({12, 30});
        d->on_draw = [d, dot](ui::Canvas& c) { c.circle(d->size() * 0.5f, 5, dot); };
        auto* name = Kit::put(row, Kit::label(f.name, 15, f.online ? Color(1, 1, 1, 1) : Kit::DIM));
        name->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
        name->size_flags_v = ui::SIZE_SHRINK_CENTER;
        if (f.joinable()) {
            // f refers into rows, which ends with this call, while the button may be pressed much
            // later; the lambda therefore needs its own copy.
            const std::string room = f.room;
            Kit::put(row, Kit::button("Join", [this, room] { open("lobby", {{"join", room}}); }, Kit::ACCENT, true,
                                      {64, 30}))
                ->set_font_size(14);
        } else {
            Kit::put(row, Kit::label(f.online ? "online" : "offline", 13, dot))->size_flags_v = ui::SIZE_SHRINK_CENTER;
        }
    }
}

std::unique_ptr<ui::Control> MainMenu::build_quests_page() {
    auto margin = Kit::margin(Kit::vbox(12), 34);
    margin->set_margins(34, 16, 34, 16);
    // The box handed to Kit::margin is its first child. The unchecked cast holds only while that
    // box is a VBox.
    auto* col = static_cast<ui::VBox*>(margin->child(0));
    col->set_min_size({700, 0});
    col->size_flags_h = ui::SIZE_SHRINK_CENTER;
    Kit::put(col, Kit::label("DAILY QUESTS", 34, Kit::ACCENT));
    const long left = seconds_to_midnight();
    // Whole hours are taken off first and the rest is cut to minutes, so 5385 seconds read "1h
    // 29m". The text is made once, when the page is built, and does not count down.
    Kit::put(col, Kit::label("New quests in " + std::to_string(left / 3600) + "h " + std::to_string(left % 3600 / 60) +
                                 "m. Complete them in any mode; rewards include Battle Tokens and account XP.",
                             15, Kit::DIM));
    for (const Progress::QuestStatus& q : Progress::quests()) Kit::put(col, build_quest_row(q.id, false));
    Kit::put(col, Kit::spacer(8));
    Kit::put(col, Kit::label("EARNING TOKENS", 20, Kit::ACCENT2));
    // The plain sentences are wrapped in std::string because all elements of the braced list must
    // have one type for the loop to accept it.
    for (const std::string& line :
         {"+" + std::to_string(Economy::KILL_TOKENS) + " per elimination",
          "+" + std::to_string(Economy::WIN_TOKENS) + " for a victory", std::string("Bonus for top-10 / top-5 / top-3 finishes"),
          "+" + std::to_string(Economy::PER_MINUTE_TOKENS) + " per minute survived", std::string("Season rewards and quests")})
        Kit::put(col, Kit::label("•  " + line, 15, Kit::TEXT));
    return margin;
}

std::unique_ptr<ui::Control> MainMenu::build_season_page() {
    const Progress::LevelInfo info = level_now();
    auto margin = Kit::margin(Kit::vbox(12), 28);
    auto* col = static_cast<ui::VBox*>(margin->child(0));
    Kit::put(col, Kit::label("SEASON 2  -  LEVEL " + std::to_string(info.level), 34, Kit::ACCENT));
    Kit::put(col, Kit::label("Earn XP in every match. Each level unlocks a free reward. XP: " + std::to_string(info.into) +
                                 " / " + std::to_string(info.need) + " to next level.",
                             15, Kit::DIM));
    auto* claim_all = Kit::put(col, Kit::button("Claim all available", [this] { claim_all_tiers(); }, Kit::GOOD, true,
                                                {240, 42}));
    // Without fill or expand flags the button keeps its own width instead of stretching across the
    // page.
    claim_all->size_flags_h = 0;
    auto* scroll = col->add<ui::ScrollContainer>(true, false);
    scroll->set_min_size({0, 300});
    auto* row = scroll->add<ui::HBox>(10);
    // Every tier gets a card, locked ones included, in a row that scrolls sideways.
    for (int tier = 1; tier <= Progress::MAX_LEVEL; ++tier) Kit::put(row, build_tier_card(tier));
    return margin;
}

void MainMenu::claim_all_tiers() {
    const int level = Progress::level();
    int count = 0;
    // Tiers already claimed are skipped before claim is called, and a tier it refuses is not
    // counted, so the message gives the number really granted.
    for (int tier = 1; tier <= level; ++tier)
        if (!Progress::is_claimed(tier) && Progress::claim(tier)) ++count;
    if (count > 0) {
        Kit::play("purchase");
        toast("Claimed " + std::to_string(count) + " rewards!", Kit::GOOD);
    }
    // Runs even when nothing was claimed; the cards then come back in the state they had.
    show_page("season");
}

std::unique_ptr<ui::Control> MainMenu::build_tier_card(int tier) {
    const bool unlocked = tier <= Progress::level();
    const bool claimed = Progress::is_claimed(tier);
    const Progress::TierReward reward = Progress::reward_for_tier(tier);
    // An item id that the item table does not know is treated as no item, and the card falls back
    // to showing tokens alone.
    const bool has_item = !reward.item.empty() && Db::get().has_item(reward.item);
    // The bright border marks a tier that can be claimed now. At level 5 with tier 5 claimed and
    // tier 4 not, tier 4 has it and tiers 5 and 6 do not.
    auto panel = Kit::panel(unlocked ? rgb_hex(0x1c2f5c) : Kit::PANEL, 12, 12,
                            unlocked && !claimed ? Kit::GOOD : Color(1, 1, 1, 0.06f));
    panel->set_min_size({150, 280});
    panel->size_flags_v = 0;
    auto* col = panel->add<ui::VBox>(6);
    Kit::put(col, Kit::label("LEVEL " + std::to_string(tier), 15, unlocked ? Kit::ACCENT : Kit::DIM, ui::HAlign::Center));
    auto* icon = col->add<ui::Control>();
    icon->set_min_size({0, 110});
    // An empty id tells the draw lambda to paint the token disc. The lambda keeps its own copy,
    // since reward ends with this call.
    const std::string item_id = has_item ? reward.item : "";
    icon->on_draw = [icon, item_id](ui::Canvas& c) {
        const glm::vec2 m = icon->size() * 0.5f;
        if (!item_id.empty()) {
            ItemCard::draw_icon(c, Db::get().get_item(item_id), {m - glm::vec2(50, 50), {100, 100}});
        } else {
            c.circle(m, 30, Kit::ACCENT);
            c.circle(m, 20, Kit::ACCENT.darkened(0.25f));
        }
    };
    if (has_item) {
        Kit::put(col, Kit::label(rec_str(Db::get().get_item(reward.item), "name"), 14, Color(1, 1, 1, 1),
                                 ui::HAlign::Center));
        Kit::put(col, Kit::label("+ ◆ " + std::to_string(reward.tokens), 13, Kit::ACCENT, ui::HAlign::Center));
    } else {
        Kit::put(col, Kit::label("◆ " + std::to_string(reward.tokens) + " tokens", 15, Color(1, 1, 1, 1),
                                 ui::HAlign::Center));
        // Takes the place of the second text line that cards with an item have.
        Kit::put(col, Kit::spacer(16));
    }
    // The expanding spacer pushes the last line to the bottom, so the state or button lines up
    // across cards of equal height.
    Kit::put(col, std::make_unique<ui::Spacer>(glm::vec2(0, 0), true));
    if (claimed) {
        Kit::put(col, Kit::label("CLAIMED", 15, Kit::GOOD, ui::HAlign::Center));
    } else if (unlocked) {
        Kit::put(col, Kit::button("Claim", [this, tier] {
                     // A refused claim ends here, without the sound or the rebuild.
                     if (!Progress::claim(tier)) return;
                     Kit::play("purchase");
                     show_page("season");
                 }, Kit::GOOD, true, {0, 34}))
            ->set_font_size(16);
    } else {
        Kit::put(col, Kit::label("LOCKED", 15, Kit::DIM, ui::HAlign::Center));
    }
    return panel;
}

}  // namespace zd::game
