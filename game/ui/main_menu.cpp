#include "game/ui/main_menu.h"

#include "engine/core/scene_tree.h"
#include "game/core/game.h"

namespace zd::game {

MainMenu::MainMenu() { set_name("MainMenu"); }

void MainMenu::enter_tree() {
    if (built_) return;
    built_ = true;
    set_full_rect();
    auto* bg = add<ui::ColorRect>();
    bg->set_full_rect();
    bg->color = Color(0.06f, 0.08f, 0.14f);
    bg->set_mouse_filter(ui::MouseFilter::Ignore);

    auto* play = add<ui::Button>();
    play->text = "PLAY";
    play->color = Color::from_hex("#ffb02e");
    play->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    play->set_offsets(-120, -30, 120, 30);
    play->pressed.connect(this, [] {
        Game& game = Game::get();
        game.go_to("match", {{"mode", game.mode}});
    });
}

}  // namespace zd::game
