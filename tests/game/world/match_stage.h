#pragma once
// The game's services on a headless tree with a fresh profile, and a match opened through the
// shell as the menu opens it, stepped a fixed step and a frame at a time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/os/files.h"
#include "engine/ui/control.h"
#include "game/core/boot.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/progress.h"
#include "game/world/match.h"
#include "support/temp_dir.h"

namespace zd::game::test {

// Everything a match needs to run; one at a time, since the services are single instances.
struct MatchHost {
    MatchHost() {
        const std::string path = dir.file("save.json");
        ::setenv("ZD_SAVE", path.c_str(), 1);
        ::setenv("ZD_OFFLINE", "1", 1);
        Progress::fake_today("2026-03-14");
        input::Actions::get().clear();
        install_services(tree.root());
        game = &Game::get();
        Fx::get().banner.connect(game, [this](const std::string& t, const std::string& s, const Color&) {
            banners.push_back(t + "|" + s);
        });
        Fx::get().kill_feed.connect(game, [this](const std::string& t, const Color&) { feed.push_back(t); });
        host = tree.root()->add<ui::Control>();
        game->host = host;
    }
    ~MatchHost() {
        ::unsetenv("ZD_SAVE");
        Progress::fake_today("");
        input::Actions::get().clear();
    }

    // Opens the screen "match" at once with these arguments and steps its first frame.
    Match& open(const Record& args) {
        game->go_to("match", args, true);
        tree.step();
        return *dynamic_cast<Match*>(game->current);
    }
    // Steps until the match has left its loading state; the steps. Frames run far faster than
    // the terrain's workers, so the limit is generous.
    int load(Match& m, int limit = 5'000'000) {
        int n = 0;
        while (m.state == MatchState::loading && n < limit) {
            tree.step();
            ++n;
        }
        return n;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }
    bool steps_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tree.step();
        }
        return done();
    }
    bool has_banner(const std::string& title) const {
        for (const std::string& b : banners)
            if (b.rfind(title + "|", 0) == 0) return true;
        return false;
    }

    zd::test::TempDir dir;
    SceneTree tree;
    Game* game = nullptr;
    ui::Control* host = nullptr;
    std::vector<std::string> banners;
    std::vector<std::string> feed;
};

class MatchStage : public ::testing::Test, public MatchHost {};

}  // namespace zd::game::test
