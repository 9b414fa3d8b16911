// A catalogue-like screen of 300 elements: layout and canvas building alone, and whole frames
// drawn through GL (under a display). Counters give the draw calls and vertices per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/app.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/ui_renderer.h"

namespace zd::ui {
namespace {

constexpr float PI = 3.14159265f;

// A backdrop, a column with a title, a scroll area and a grid, and 59 cards of 5 elements
// (panel, column, label, bar, button): 300 in all.
int build_screen(Node* parent) {
    int count = 0;
    auto* screen = parent->add<ColorRect>();
    screen->set_full_rect();
    screen->color = {0.04f, 0.06f, 0.12f, 1};
    auto* page = screen->add<VBox>(8.0f);
    page->set_full_rect();
    page->add<Label>("SHOP")->set_font_size(28);
    auto* scroll = page->add<ScrollContainer>();
    scroll->size_flags_v = SIZE_FILL | SIZE_EXPAND;
    auto* grid = scroll->add<GridContainer>(6, 10.0f, 10.0f);
    count += 5;
    for (int i = 0; count + 5 <= 300; ++i) {
        auto* card = grid->add<PanelContainer>();
        card->set_min_size({190, 150});
        card->on_draw = [](Canvas& c) {
            c.circle({95, 60}, 34, {1, 0.69f, 0.18f, 0.15f});
            c.arc({95, 60}, 40, -PI / 2, PI, {1, 0.69f, 0.18f, 1}, 3);
        };
        auto* col = card->add<VBox>(4.0f);
        col->add<Label>("Item " + std::to_string(i) + " ◆ 1,200");
        auto* bar = col->add<ProgressBar>(0.0, 1.0, (i % 10) / 10.0);
        bar->set_min_size({0, 10});
        col->add<Button>("Buy");
        count += 5;
    }
    return count;
}

void BM_LayoutAndPaint300(benchmark::State& state) {
    SceneTree tree;
    auto* gui = tree.root()->add<Gui>();
    gui->set_viewport_size({1280, 720});
    auto* layer = tree.root()->add<CanvasLayer>(0);
    const int elements = build_screen(layer);
    Canvas canvas;
    for (auto _ : state) {
        gui->update_layout();
        canvas.clear();
        paint_layer(layer, canvas);
        benchmark::DoNotOptimize(canvas.vertices().data());
    }
    state.counters["elements"] = elements;
    state.counters["draw_calls"] = static_cast<double>(canvas.batches().size());
    state.counters["vertices"] = static_cast<double>(canvas.vertices().size());
}
BENCHMARK(BM_LayoutAndPaint300)->Unit(benchmark::kMicrosecond);

void BM_Frame300(benchmark::State& state) {
    AppConfig cfg;
    App app(cfg);
    if (app.headless()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    app.tree().root()->add<Gui>();
    auto* renderer = app.tree().root()->add<UiRenderer>();
    const int elements = build_screen(app.tree().root()->add<CanvasLayer>(0));
    for (int i = 0; i < 3; ++i) app.iterate();
    for (auto _ : state) app.iterate();
    state.counters["elements"] = elements;
    state.counters["draw_calls"] = renderer->draw_calls();
    state.counters["vertices"] = static_cast<double>(renderer->vertex_count());
}
BENCHMARK(BM_Frame300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same window with nothing on it: what a frame costs without the interface.
void BM_FrameEmpty(benchmark::State& state) {
    AppConfig cfg;
    App app(cfg);
    if (app.headless()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    for (int i = 0; i < 3; ++i) app.iterate();
    for (auto _ : state) app.iterate();
}
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace zd::ui

BENCHMARK_MAIN();
