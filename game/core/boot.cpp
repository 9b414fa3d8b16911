#include "game/core/boot.h"

#include "engine/core/node.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_renderer.h"
#include "game/actors/pet.h"
#include "game/core/db.h"
#include "game/core/economy.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/core/sfx.h"
#include "game/core/tech_db.h"
#include "game/net/account.h"
#include "game/net/net.h"
#include "game/ui/icons.h"
#include "game/ui/kit.h"

namespace zd::game {

void install_services(Node* root) {
    root->add<input::Input>();
    // The catalogue first: the profile's repair at load asks it which items are free.
    root->add<Db>();
    root->add<Save>()->load_game();
    root->add<Economy>();
    root->add<TechDb>();
    root->add<Fx>();
    // After the profile: it reads the volume setting.
    root->add<Sfx>();
    Kit::set_sound_hook([](std::string_view name, float db) {
        if (Sfx* sfx = Sfx::ptr()) sfx->play(std::string(name), db);
    });
    // Portraits and the menu's stage show display pets: no owner, idle in place.
    root->add<Icons>()->pet_maker = [](const Record& item) -> std::unique_ptr<Node3D> {
        return Pet::make(item);
    };
    root->add<Net>();
    root->add<Account>();
    root->add<Game>();
}

ProgramNodes install_program(Node* root) {
    ProgramNodes n;
    n.renderer = root->add<Renderer>();
    n.gui = root->add<ui::Gui>();
    n.ui_renderer = root->add<ui::UiRenderer>();
    install_services(root);
    n.screens = root->add<ui::CanvasLayer>(ui::layers::SCREENS);
    n.screens->set_name("Screens");
    return n;
}

}  // namespace zd::game
