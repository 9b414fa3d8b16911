#pragma once
// The program's own set-up in a real window (3D renderer, interface, services, a screen host)
// for screenshots of screens and widgets.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/render/renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "support/temp_dir.h"

namespace zd::game::test {

class ScreenShot {
public:
    explicit ScreenShot(int w = 1280, int h = 720) {
        ::setenv("ZD_SAVE", dir_.file("save.json").c_str(), 1);
        app_ = std::make_unique<App>(AppConfig{.width = w, .height = h});
        Node* root = app_->tree().root();
        renderer = root->add<Renderer>();
        gui = root->add<ui::Gui>();
        root->add<ui::UiRenderer>();
        install_services(root);
        host = root->add<ui::CanvasLayer>(ui::layers::SCREENS)->add<ui::Control>();
        host->set_full_rect();
    }
    ~ScreenShot() {
        app_.reset();
        ::unsetenv("ZD_SAVE");
    }

    bool drawing() const { return !app_->headless() && renderer->drawing(); }
    App& app() { return *app_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->iterate();
    }
    // The first frame drawn once the shell has finished switching and faded in (waiting at most
    // a few seconds), also written to <ZD_TEST_TMP>/screens/<name>.png.
    Image shot(const std::string& name) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (fading() && std::chrono::steady_clock::now() < give_up) app_->iterate();
        Image out;
        bool done = false;
        app_->request_screenshot(app_->tree().root(), [&](const Image& img) {
            out = img;
            done = true;
        });
        for (int i = 0; i < 5 && !done; ++i) app_->iterate();
        const char* tmp = std::getenv("ZD_TEST_TMP");
        const std::string dir = std::string(tmp ? tmp : "/tmp") + "/screens";
        std::filesystem::create_directories(dir);
        write_png(dir + "/" + name + ".png", out);
        return out;
    }

    Renderer* renderer = nullptr;
    ui::Gui* gui = nullptr;
    ui::Control* host = nullptr;

private:
    static bool fading() {
        const Game* game = Game::ptr();
        return game && (game->switching() || game->fade_alpha() > 0.0f);
    }

    zd::test::TempDir dir_;
    std::unique_ptr<App> app_;
};

}  // namespace zd::game::test
