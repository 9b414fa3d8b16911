/*
 * Builds the loading screen's widgets once, in the constructor, and keeps plain pointers to the
 * two that change, the status label and the bar. `show` then only writes to those two, so it can
 * be called as often as the world build reports progress.
 */
#include "game/world/match_loading.h"

#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "game/ui/kit.h"

namespace zd::game {

MatchLoading::MatchLoading(const std::string& mode) : ui::CanvasLayer(LAYER) {
    set_name("Loading");
    auto* root = add<ui::Control>();
    root->set_full_rect();
    Kit::put(root, Kit::backdrop());
    auto* column = Kit::put(root, Kit::vbox(14));
    column->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    // With all four anchors at the middle, growing both ways keeps the column centred whatever the
    // width of its texts.
    column->grow_h = column->grow_v = ui::Grow::Both;
    Kit::put(column, Kit::label("ZANDREL", 72, Kit::ACCENT, ui::HAlign::Center));
    Kit::put(column, Kit::label(subtitle(mode), 22, Kit::DIM, ui::HAlign::Center));
    Kit::put(column, Kit::spacer(18));
    status = Kit::put(column, Kit::label("Preparing...", 18, Kit::TEXT, ui::HAlign::Center));
    bar = column->add<ui::ProgressBar>(0.0, 100.0, 0.0);
    bar->set_min_size({420.0f, 14.0f});
}

void MatchLoading::show(double fraction, const std::string& text) {
    // The bar runs from 0 to 100, so a fraction of 0.25 sets it to 25; nothing is clamped here.
    bar->value = fraction * 100.0;
    status->text = text;
}

std::string MatchLoading::subtitle(const std::string& mode) {
    if (mode == "br") return "Battle Royale";
    if (mode == "practice") return "Practice Range";
    // Any other mode, an unknown one included, gets this title.
    return "Tech Battle";
}

}  // namespace zd::game
