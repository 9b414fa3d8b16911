// A frame of the main menu at 1280x720, set up as the program sets itself up: the 3D renderer,
// the interface and the game's services. Run it under a display on one software-renderer
// thread for the slowest case that must hold 60 frames a second (under 16 ms):
//   LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" bench/ui/bench_menu
// window_redrawn is the share of the window a frame draws again; keeps_frame says whether the
// window kept its frames over a swap (else every frame is drawn whole).
// BM_MenuStart is the time from the start (window, services) to the first drawn menu frame;
// the goal is under 0.5 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/boot.h"
#include "game/core/game.h"

namespace zd::game {
namespace {

// `changes_only`: as the program draws, only what changed where the window keeps its frame;
// otherwise every frame is drawn whole, for comparison.
void BM_MenuFrame(benchmark::State& state, bool changes_only) {
    const std::string save = (std::filesystem::temp_directory_path() / "zd_bench_menu_save.json").string();
    ::setenv("ZD_SAVE", save.c_str(), 1);
    ::setenv("ZD_OFFLINE", "1", 1);
    {
        App app(AppConfig{.width = 1280, .height = 720});
        if (app.headless()) {
            state.SkipWithError("no display: run under xvfb-run");
            return;
        }
        const ProgramNodes program = install_program(app.tree().root());
        Renderer* renderer = program.renderer;
        ui::UiRenderer* ui_renderer = program.ui_renderer;
        auto* host = program.screens->add<ui::Control>();
        host->set_full_rect();
        Game::get().start(host);
        ui_renderer->set_partial_redraw(changes_only);
        for (int i = 0; i < 30; ++i) app.iterate();  // the fade-in, and the still parts settle
        int redrawn = 0;
        double share = 0.0;
        for (auto _ : state) {
            app.iterate();
            redrawn += ui_renderer->bands_drawn();
            share += ui_renderer->redrawn_share();
        }
        state.counters["3d_draw_calls"] = renderer->stats().draw_calls;
        state.counters["ui_draw_calls"] = ui_renderer->draw_calls();
        state.counters["kept_bands"] = ui_renderer->band_count();
        state.counters["bands_redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
        state.counters["window_redrawn"] = benchmark::Counter(share, benchmark::Counter::kAvgIterations);
        state.counters["keeps_frame"] = app.window()->keeps_frame();
    }
    std::filesystem::remove(save);
}
// The process's CPU time counts the software renderer's own threads too, and holds steady
// when other programs load the machine.
BENCHMARK_CAPTURE(BM_MenuFrame, changes_only, true)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MenuFrame, every_frame_whole, false)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

void BM_MenuStart(benchmark::State& state) {
    const std::string save = (std::filesystem::temp_directory_path() / "zd_bench_menu_start.json").string();
    ::setenv("ZD_SAVE", save.c_str(), 1);
    ::setenv("ZD_OFFLINE", "1", 1);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        App app(AppConfig{.width = 1280, .height = 720});
        if (app.headless()) {
            state.SkipWithError("no display: run under xvfb-run");
            return;
        }
        auto* host = install_program(app.tree().root()).screens->add<ui::Control>();
        host->set_full_rect();
        const auto services = std::chrono::steady_clock::now();
        Game::get().start(host);
        const auto built = std::chrono::steady_clock::now();
        app.iterate();  // lays out and draws the menu's first frame
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("  window and services %.3f s, menu built %.3f s, first frame %.3f s\n",
                    std::chrono::duration<double>(services - start).count(),
                    std::chrono::duration<double>(built - services).count(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count());
        state.SetIterationTime(took.count());
        std::printf("start to first drawn menu frame: %.3f s\n", took.count());
    }
    std::filesystem::remove(save);
}
BENCHMARK(BM_MenuStart)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
