// A frame of the island as a player on the ground sees it at 1280x720, with its sea, lakes,
// trees and rocks and a sun with shadows, on the "medium" and "high" quality presets. Run it
// under a display: xvfb-run -a -s "-screen 0 1280x720x24" bench/island/bench_island_frame
// Beside the wall time, `cpu_ms` is the whole process's processor time per frame (the software
// renderer's threads included), which a busy machine disturbs less.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/app/app.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/core/display_quality.h"
#include "game/world/props.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

double process_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

void BM_IslandFrame(benchmark::State& state, const char* preset) {
    App app(AppConfig{.width = 1280, .height = 720});
    if (app.headless()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Node* root = app.tree().root();
    auto* renderer = root->add<Renderer>();
    const QualityPreset& q = *quality_preset(preset);
    renderer->settings.scale = q.scale;
    renderer->settings.msaa = q.msaa;
    renderer->settings.shadows = q.shadows;
    renderer->settings.shadow_distance = q.shadow_dist;
    auto* env = root->add<WorldEnvironment>();
    env->environment.fog_enabled = true;
    env->environment.fog_density = 0.00025f;
    env->environment.glow_enabled = q.glow;
    auto* sun = root->add<DirectionalLight3D>();
    sun->look_at({-0.45f, -1.0f, -0.35f});
    sun->shadow_enabled = true;
    auto* terrain = root->add<Terrain>();
    terrain->generate_now();
    root->add<Props>()->populate_now(*terrain);
    // On the ground in the forest, looking along the slope.
    auto* cam = root->add<Camera3D>();
    cam->set_position({-420, terrain->height_at(-420, -300) + 1.7f, -300});
    cam->look_at({-520, terrain->height_at(-520, -240) + 2.0f, -240});
    cam->make_current();
    for (int i = 0; i < 5; ++i) app.iterate();
    const double cpu0 = process_cpu_ms();
    for (auto _ : state) app.iterate();
    state.counters["cpu_ms"] = (process_cpu_ms() - cpu0) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer->stats().draw_calls;
}
BENCHMARK_CAPTURE(BM_IslandFrame, medium, "medium")->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_IslandFrame, high, "high")->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace zd::game

BENCHMARK_MAIN();
