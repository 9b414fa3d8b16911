// Twenty-four bodies, as in a full match, posed and stepped headless for 600 fixed steps (10 s):
// the per-step cost of the bodies' animation, accessory motion and trails.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "game/actors/character.h"
#include "game/core/fx.h"

namespace {

using zd::Record;
using zd::game::Character;

// Each pass builds a fresh tree of dressed bodies with the clock paused, then times 600 steps that
// change every body's inputs before the tree steps, so the animation never settles into one state.
void BM_TwentyFourBodies600Steps(benchmark::State& state) {
    const char* modes[] = {"", "", "", "speed", "glide", "drop", "fly", "emote_dance", "strength", "dead"};
    const char* backs[] = {"back_cape", "back_wings", "back_dino_tail", "back_jetpack", "", "back_pack"};
    const char* styles[] = {"run_default", "run_sprinter", "run_ninja", "run_robot", "run_floaty", "run_zombie"};
    zd::game::Fx fx;  // the trails' emitters
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zd::SceneTree tree;
        std::vector<Character*> bodies;
        for (int i = 0; i < 24; ++i) {
            auto c = std::make_unique<Character>();
            Record look = zd::game::default_look();
            look["back"] = backs[i % 6];
            look["hat"] = i % 2 ? "hat_cap" : "hat_crown";
            look["trail"] = "trail_flame";
            c->apply_look(look);
            // The tree takes ownership here; the raw pointers in `bodies` stay good because the
            // tree lives until the end of the pass.
            bodies.push_back(static_cast<Character*>(tree.root()->add_child(std::move(c))));
        }
        state.ResumeTiming();
        for (int s = 0; s < 600; ++s) {
            for (int i = 0; i < 24; ++i) {
                Character& b = *bodies[i];
                // Sweeps 0 to 10.9 in steps of 0.1, offset per body: body 1 starts at 3.7 and
                // wraps to 0 at step 73.
                b.speed = static_cast<float>((i * 37 + s) % 110) * 0.1f;
                b.run_style = styles[i % 6];
                b.pose = i % 3 ? "rifle" : "";
                b.aiming = (s / 30 + i) % 2 == 0;
                // The mode changes every 120 steps, so a body passes through five neighbouring
                // entries: body 3 goes from "speed" to "emote_dance".
                b.set_mode(modes[(i + s / 120) % 10]);
                // Staggers the shots to at most one body per step: body 3 fires at steps 3, 48,
                // 93.
                if (s % 45 == i) b.play("shoot", 0.15, Record{{"power", 1.2}});
            }
            tree.step();
            ++steps;
        }
    }
    // seconds of one fixed step of all 24 bodies
    state.counters["s_per_step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwentyFourBodies600Steps)->Unit(benchmark::kMillisecond);

}  // namespace
