// Frame cost of a crowded scene: 2,000 vertex-coloured meshes sharing one mesh and material
// (drawn as one instanced batch), 200 particles, a sun with shadows, sky, fog and glow.
// The GL benchmark needs a display (run it under xvfb-run); without one it reports the
// gathering cost only.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/app.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"

namespace zd {
namespace {

// Merges both parts into one mesh, so a whole tree is a single instance with one material.
MeshRef tree_mesh() {
    // A trunk and a crown in one mesh, their colours in the vertices.
    MeshData d;
    auto add = [&d](const MeshRef& part, const glm::vec3& at, const Color& c) {
        // Taken before the part's vertices are appended. Each part's indices count from 0, so they
        // must be shifted by the vertices already there, or the crown's triangles would point into
        // the trunk.
        const auto base = static_cast<std::uint32_t>(d.positions.size());
        for (std::size_t i = 0; i < part->vertex_count(); ++i) {
            d.positions.push_back(part->data().positions[i] + at);
            d.normals.push_back(part->data().normals[i]);
            d.colors.push_back(c);
        }
        for (auto idx : part->data().indices) d.indices.push_back(base + idx);
    };
    add(Mesh::cylinder(0.15f, 0.2f, 1.2f, 8, 1), {0, 0.6f, 0}, Color{0.45f, 0.3f, 0.15f});
    add(Mesh::cylinder(0.0f, 0.9f, 2.0f, 8, 1), {0, 2.0f, 0}, Color{0.2f, 0.55f, 0.25f});
    return Mesh::from_data(std::move(d));
}

// Fills the tree for both benchmarks, so they measure the same scene. It also makes its camera
// current, which the gathering benchmark relies on to find it.
void build_scene(Node* root) {
    auto* env = root->add<WorldEnvironment>();
    env->environment.fog_enabled = true;
    env->environment.glow_enabled = true;
    auto* sun = root->add<DirectionalLight3D>();
    sun->look_at({-0.4f, -1.0f, -0.3f});
    sun->shadow_enabled = true;
    auto* cam = root->add<Camera3D>();
    cam->set_position({0, 25, 45});
    cam->look_at({0, 0, 0});
    cam->make_current();
    // Mesh and material are made once, outside the loop, because instances can share a batch only
    // if they share both.
    const MeshRef mesh = tree_mesh();
    auto mat = StandardMaterial::make();
    mat->vertex_color_as_albedo = true;
    mat->roughness = 0.9f;
    for (int i = 0; i < 2000; ++i) {
        auto* m = root->add<MeshInstance3D>(mesh, mat);
        // A grid of 50 columns by 40 rows, 1.6 apart: x runs from -40 to 38.4 and z from -40 to
        // 22.4. Mesh 51 is in column 1, row 1, at (-38.4, 0, -38.4).
        m->set_position({static_cast<float>(i % 50) * 1.6f - 40.0f, 0, static_cast<float>(i / 50) * 1.6f - 40.0f});
    }
    auto* p = root->add<Particles3D>();
    p->amount = 200;
    p->lifetime = 1.0f;
    p->spread = 180.0f;
    p->speed_min = 1.0f;
    p->speed_max = 4.0f;
    p->size_min = 0.1f;
    p->size_max = 0.3f;
    p->set_position({0, 3, 0});
    // A material of its own, since changing the shared one would turn the trees unshaded and
    // additive too.
    auto pm = StandardMaterial::make();
    pm->shading = Shading::Unshaded;
    pm->billboard = Billboard::On;
    pm->blend = BlendMode::Add;
    p->material = pm;
}

void BM_DrawFrame(benchmark::State& state) {
    AppConfig c;
    c.width = 640;
    c.height = 360;
    App app(c);
    if (app.headless()) {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return.
        state.SkipWithError("no display");
        return;
    }
    auto* r = app.tree().root()->add<Renderer>();
    r->settings.shadow_distance = 90.0f;
    build_scene(app.tree().root());
    // 70 steps at 60 a second are about 1.17 s, just past the particles' one-second lifetime.
    for (int i = 0; i < 70; ++i) app.tree().step();  // particles up to their full count
    for (auto _ : state) app.iterate();
    state.counters["draw_calls"] = r->stats().draw_calls;
    state.counters["instances"] = r->stats().instances;
    state.counters["batches"] = r->stats().batches;
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Times build_render_list alone, with neither an App nor a Renderer, so it needs no display.
void BM_GatherRenderList(benchmark::State& state) {
    SceneTree tree;
    build_scene(tree.root());
    tree.advance(1.2);
    const Camera3D* cam = Camera3D::current();
    RenderInputs in;
    in.camera = cam;
    // The same shape as the 640 by 360 frame of the drawing benchmark, and the shadow distance
    // matches it too, so both use the same view.
    in.aspect = 16.0f / 9.0f;
    in.shadow_distance = 90.0f;
    std::size_t instances = 0;
    for (auto _ : state) {
        const RenderList l = build_render_list(tree.root(), in);
        // Overwritten on each pass, so the counter reports one list's instances and not a sum over
        // the passes.
        instances = l.instance_count();
        benchmark::DoNotOptimize(instances);
    }
    state.counters["instances"] = static_cast<double>(instances);
}
BENCHMARK(BM_GatherRenderList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd

BENCHMARK_MAIN();
