#include "game/ui/main_menu.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/ui/text_entry.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

MainMenu::MainMenu() {
    set_name("MainMenu");
}

void MainMenu::enter_tree() {
    ui::Control::enter_tree();
    if (built_) return;
    built_ = true;
    set_full_rect();
    Kit::put(this, Kit::backdrop());

    auto* panel = Kit::put(this, Kit::panel());
    panel->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    panel->grow_h = panel->grow_v = ui::Grow::Both;
    auto* column = Kit::put(panel, Kit::vbox());
    Kit::put(column, Kit::label("Player name", 17));
    auto* name = column->add<ui::TextEntry>("Player name");
    name->max_length = 14;
    name->set_min_size({240, 38});
    const Record stored = Save::get().setting("player_name");
    name->set_text(stored.is_string() ? stored.get<std::string>() : "Player");
    name->text_changed.connect(name, [](const std::string& text) {
        const std::string t = trimmed(text);
        Save::get().set_setting("player_name", t.empty() ? "Player" : t);
    });
    Kit::put(column, Kit::spacer());
    auto* play = Kit::put(column, Kit::button("PLAY", [] {
                              Game& game = Game::get();
                              game.go_to("match", {{"mode", game.mode}});
                          }));
    play->set_min_size({240, 60});
}

}  // namespace zd::game
