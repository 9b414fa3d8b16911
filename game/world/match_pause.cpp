/*
 * Polls the pause action and leaves the toggling to the match, which calls back into `show` with
 * the new state. Showing builds the menu from nothing and hiding frees it, so no menu state
 * carries over from one pause to the next. Both buttons also go through the match, which hides the
 * menu on the same path.
 */
#include "game/world/match_pause.h"

#include "engine/input/actions.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "game/ui/kit.h"
#include "game/world/match.h"

namespace zd::game {

MatchPause::MatchPause(Match& match) : ui::CanvasLayer(LAYER), match_(match) {
    set_name("Pause");
    set_process(true);
    // Without this the node would stop with the paused tree, and the key press that should resume
    // the match would go unread.
    set_process_mode(ProcessMode::Always);
}

void MatchPause::process(double) {
    if (match_.state == MatchState::loading || match_.state == MatchState::over) return;
    if (input::Actions::get().just_pressed("pause")) match_.toggle_pause();
}

void MatchPause::show(bool on) {
    if (!on) {
        // The call can come from the menu's own Resume button, whose callback is still running, so
        // the removal is queued. The pointer is cleared at once, so a later show builds a fresh
        // menu.
        if (menu_) menu_->queue_free();
        menu_ = nullptr;
        return;
    }
    if (!menu_) build_menu();
}

void MatchPause::build_menu() {
    auto dim = std::make_unique<ui::ColorRect>();
    dim->color = Color(0, 0, 0, 0.6f);
    dim->set_full_rect();
    // The dimmer is the root of the whole menu: freeing it takes the panel and the buttons along.
    menu_ = Kit::put(this, std::move(dim));
    auto* panel = Kit::put(menu_, Kit::panel(Kit::PANEL, 14, 28));
    panel->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    panel->grow_h = panel->grow_v = ui::Grow::Both;
    auto* column = Kit::put(panel, Kit::vbox(12));
    Kit::put(column, Kit::label("PAUSED", 40, Kit::ACCENT, ui::HAlign::Center));
    Match* m = &match_;
    Kit::put(column, Kit::button("Resume", [m] { m->toggle_pause(); }, Kit::ACCENT, true, {260, 46}));
    Kit::put(column, Kit::button("Leave match", [m] { m->finish_and_leave(); }, Kit::BAD, false, {260, 46}));
    Kit::put(column,
             Kit::label("Leaving counts as your current placement.", 14, Kit::DIM, ui::HAlign::Center));
}

}  // namespace zd::game
