/*
 * Builds a profile, the services and a host control inside one fixture object, so each test gets
 * its own set. A test calls boot() first, because the pointers are null until then, sends events
 * through feed(), and reads what the connected signals pushed into banners and touch_signals. The
 * destructor undoes the process-wide changes.
 */
#pragma once
// The game's services on a headless scene tree, booted with chosen settings, with helpers
// that inject platform input events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/os/files.h"
#include "engine/os/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "game/core/boot.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "support/temp_dir.h"

namespace zd::game::test {

class ServicesTest : public ::testing::Test {
protected:
    ~ServicesTest() override {
        // Environment variables, platform and actions outlive the fixture, so a value left here
        // would reach the next test in the same process.
        for (const char* v : {"ZD_SAVE", "ZD_TOUCH", "ZD_QUALITY"}) ::unsetenv(v);
        os::fake_platform({});
        input::Actions::get().clear();
    }

    // Starts the services with these profile settings; the first screen opens at once.
    void boot(const Record& settings = Record::object(), bool open_screen = true) {
        const std::string path = dir.file("save.json");
        ::setenv("ZD_SAVE", path.c_str(), 1);
        // Written before install_services, with ZD_SAVE already pointing at it, so the profile is
        // in place when the services start.
        os::write_file_atomic(path, Record{{"settings", settings}}.dump());
        input::Actions::get().clear();
        renderer = tree.root()->add<Renderer>();
        gui = tree.root()->add<ui::Gui>();
        install_services(tree.root());
        game = &Game::get();
        Fx::get().banner.connect(game, [this](const std::string& t, const std::string& s, const Color&) {
            banners.push_back(t + "|" + s);
        });
        game->touch_mode_changed.connect(game, [this](bool on) { touch_signals.push_back(on); });
        host = tree.root()->add<ui::Control>();
        if (open_screen) {
            // With open_screen false the host exists, but start() and the first step are left to
            // the test.
            game->start(host);
            tree.step();
        }
    }

    void feed(const SDL_Event& ev) { input::Input::ptr()->feed(ev); }
    bool has_mouse_binding(const std::string& action) const {
        for (const input::Binding& b : input::Actions::get().bindings(action))
            if (b.kind == input::InputKind::MouseButton || b.kind == input::InputKind::Wheel) return true;
        return false;
    }

    // Declared before the tree, so it is destroyed after it.
    zd::test::TempDir dir;
    SceneTree tree;
    Renderer* renderer = nullptr;
    ui::Gui* gui = nullptr;
    Game* game = nullptr;
    ui::Control* host = nullptr;
    std::vector<std::string> banners;
    std::vector<bool> touch_signals;
};

}  // namespace zd::game::test
