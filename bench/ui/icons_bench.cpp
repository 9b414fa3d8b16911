// Portraits filling a grid of every catalogue item while the frames go on, set up as the
// program sets itself up; prints the time each portrait costs and the longest frame while the
// grid fills. And a frame of the customize screen, whose stage renders its picture each frame.
// Run it under a display on one software-renderer thread for the slowest case:
//   LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" bench/ui/bench_icons
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/boot.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/ui/icons.h"
#include "game/ui/item_card.h"

namespace zd::game {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Program {
    explicit Program(const char* save_name) : save((std::filesystem::temp_directory_path() / save_name).string()) {
        std::filesystem::remove(save);
        ::setenv("ZD_SAVE", save.c_str(), 1);
        ::setenv("ZD_OFFLINE", "1", 1);
        app = std::make_unique<App>(AppConfig{.width = 1280, .height = 720});
        if (app->headless()) return;
        host = install_program(app->tree().root()).screens->add<ui::Control>();
        host->set_full_rect();
    }
    ~Program() {
        app.reset();
        std::filesystem::remove(save);
    }
    std::string save;
    std::unique_ptr<App> app;
    ui::Control* host = nullptr;
};

void BM_IconGridFills(benchmark::State& state) {
    for (auto _ : state) {
        Program p("zd_bench_icons_save.json");
        if (p.app->headless()) {
            state.SkipWithError("no display: run under xvfb-run");
            return;
        }
        auto* grid = p.host->add<ui::Control>();
        grid->set_full_rect();
        grid->on_draw = [](ui::Canvas& c) {
            const std::vector<std::string>& order = Db::get().order();
            for (std::size_t i = 0; i < order.size(); ++i) {
                const glm::vec2 at{(i % 17) * 75.0f + 4, (i / 17) * 72.0f + 4};
                ItemCard::draw_icon(c, Db::get().get_item(order[i]), {at, {65, 62}});
            }
        };
        Icons& icons = Icons::get();
        int portraits = 0;
        icons.finished.connect(&icons, [&portraits](const std::string&) { ++portraits; });
        p.app->iterate();  // the first frame asks for every portrait
        double longest = 0.0, total = 0.0;
        int frames = 0;
        while (icons.busy() && frames < 5000) {
            const Clock::time_point t = Clock::now();
            p.app->iterate();
            const double ms = ms_since(t);
            longest = std::max(longest, ms);
            total += ms;
            ++frames;
        }
        // Frames without portrait work, for comparison.
        double idle = 0.0;
        for (int i = 0; i < 30; ++i) {
            const Clock::time_point t = Clock::now();
            p.app->iterate();
            idle += ms_since(t);
        }
        idle /= 30.0;
        state.counters["portraits"] = portraits;
        state.counters["frames"] = frames;
        state.counters["ms_per_icon"] = portraits ? (total - idle * frames) / portraits : 0.0;
        state.counters["longest_frame_ms"] = longest;
        state.counters["idle_frame_ms"] = idle;
    }
}
BENCHMARK(BM_IconGridFills)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CustomizeFrame(benchmark::State& state) {
    Program p("zd_bench_customize_save.json");
    if (p.app->headless()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Game::get().start(p.host);
    Game::get().go_to("customize", Record::object(), true);
    for (int i = 0; i < 10; ++i) p.app->iterate();
    for (auto _ : state) p.app->iterate();
}
BENCHMARK(BM_CustomizeFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
