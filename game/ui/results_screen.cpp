/*
 * Builds the end-of-match page once, from the last result held by Game, as a centred column of
 * labels, a table and buttons. results_view turns the result into finished texts and colours, and
 * build_result only places them in order from top to bottom. Without a result, build_empty gives a
 * short notice and a single way back. The buttons leave the page through Game::go_to.
 */
#include "game/ui/results_screen.h"

#include "engine/ui/containers.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/ui/kit.h"
#include "game/ui/results_view.h"

namespace zd::game {
namespace {

constexpr Color REPLAYS_BLUE = rgb_hex(0x7ad7ff);

}  // namespace

ResultsScreen::ResultsScreen() { set_name("ResultsScreen"); }

// built_ keeps a second entry into the tree from adding the whole page again. The result is read
// by reference only while building; no button action captures it, so a later match may replace it.
void ResultsScreen::enter_tree() {
    ui::Control::enter_tree();
    if (built_) return;
    built_ = true;
    set_full_rect();
    Kit::put(this, Kit::backdrop());
    auto* column = Kit::put(this, Kit::vbox(10));
    column->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    column->grow_h = column->grow_v = ui::Grow::Both;
    const std::optional<MatchResult>& result = Game::get().last_result;
    if (result) build_result(column, *result);
    else build_empty(column);
}

void ResultsScreen::build_result(ui::Control* column, const MatchResult& r) {
    const ResultsView v = results_view(r);
    Kit::put(column, Kit::label(v.title, 64, v.title_color, ui::HAlign::Center));
    if (!v.subtitle.empty()) Kit::put(column, Kit::label(v.subtitle, 22, v.subtitle_color, ui::HAlign::Center));

    auto* panel = Kit::put(column, Kit::panel(Kit::PANEL, 12, 20));
    auto* grid = panel->add<ui::GridContainer>(2, 60, 6);
    // The grid has two columns, so each row must add exactly two children, label then value. A gap
    // row adds two empty labels for the same reason; skipping one would shift all later rows by a
    // cell.
    for (const ResultRow& row : v.rows) {
        auto* label = Kit::put(grid, Kit::label(row.label, 18, Kit::DIM));
        label->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
        Kit::put(grid, Kit::label(row.value, 18, row.color, ui::HAlign::Right));
    }

    Kit::put(column, Kit::label(v.tokens_line, 30, Kit::ACCENT, ui::HAlign::Center));
    // A result that carries its own balance shows that one, even if the profile has changed since;
    // otherwise the profile's present tokens are shown.
    Kit::put(column, Kit::label("Balance: " + Kit::token_text(v.balance.value_or(Save::get().tokens())), 16,
                                Kit::DIM, ui::HAlign::Center));
    Kit::put(column, Kit::spacer(6));

    auto* buttons = Kit::put(column, Kit::hbox(10));
    auto add = [buttons](const std::string& text, std::function<void()> action, Color accent, bool filled) {
        auto* b = Kit::put(buttons, Kit::button(text, std::move(action), accent, filled, {190, 46}));
        b->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    };
    // The opener's "next" argument picks the first button: "lobby" leads back there, and any other
    // value offers another match. That action reads Game's mode when the button is pressed, not
    // when the page is built.
    const bool to_lobby = rec_str(args, "next") == "lobby";
    if (to_lobby) add("Back to lobby", [] { Game::get().go_to("lobby"); }, Kit::ACCENT, true);
    else add("Play again", [] { Game::get().go_to("match", {{"mode", Game::get().mode}}); }, Kit::ACCENT, true);
    if (v.arena) add("Soccer modes", [] { Game::get().go_to("soccer"); }, Kit::ACCENT, false);
    else add("Item Shop", [] { Game::get().go_to("shop"); }, Kit::ACCENT, false);
    add("Replays", [] { Game::get().go_to("replays"); }, REPLAYS_BLUE, false);
    add("Main menu", [] { Game::get().go_to("menu"); }, Kit::ACCENT, false);

    Kit::play(v.win ? "win" : "purchase", -4.0f);
}

void ResultsScreen::build_empty(ui::Control* column) {
    Kit::put(column, Kit::label("NO RESULTS", 64, Kit::TEXT, ui::HAlign::Center));
    Kit::put(column, Kit::label("No match has been played yet.", 22, Kit::DIM, ui::HAlign::Center));
    Kit::put(column, Kit::spacer(10));
    Kit::put(column, Kit::button("Main menu", [] { Game::get().go_to("menu"); }, Kit::ACCENT, true, {240, 50}));
}

}  // namespace zd::game
