// The program: one executable, with a window, or headless as a dedicated server (--server).
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/os/env.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/command_line.h"
#include "game/core/game.h"

namespace {

// The entry element: the root of the interface, handed to the shell as the host of screens.
class Main : public zd::ui::Control {
public:
    Main() { set_name("Main"); }
    void enter_tree() override {
        set_full_rect();
        set_mouse_filter(zd::ui::MouseFilter::Ignore);
        zd::game::Game::get().start(this);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const zd::game::ArgsVerdict verdict = zd::game::check_user_args(args);
    if (!verdict.run) {
        zd::log_line(verdict.text);
        return verdict.status;
    }
    zd::os::set_user_args(args);
    const bool server = zd::os::has_user_arg("--server");
    // A dedicated server hears nothing; its sounds only go to the null sink's record.
    if (server) zd::AudioServer::start(zd::AudioServer::Output::Null);

    zd::AppConfig config;
    config.headless = server;
    config.realtime = server;
    zd::App app(config);
    if (!server && app.headless()) {
        zd::log_line(zd::game::NO_DISPLAY_TEXT);
        return 1;
    }

    zd::game::install_program(app.tree().root()).screens->add<Main>();
    return app.run();
}
