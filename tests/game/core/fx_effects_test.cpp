/*
 * Runs Fx effects in a bare SceneTree and reads back the nodes they drive. A test calls an effect,
 * moves time on with tree.step() or tree.advance(), then checks the pooled emitter, mesh, label or
 * light by index. Pools hand out entries in order from 0, so the index follows from the earlier
 * calls in the same test. The fixture's mirror records what Fx forwards in calls, which shows
 * whether an effect is sent on and in what form. Audio goes to the Null output, so sounds can be
 * checked through last_play().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/render/label3d.h"
#include "engine/render/lights.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "engine/render/render_list.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "support/alloc_count.h"

namespace zd::game {
namespace {

class FxEffectsTest : public ::testing::Test {
protected:
    // The tree holds the Fx and Sfx nodes; fx and sfx are plain pointers into it that the fixture
    // never deletes. The mirror is set last and captures this, so a test that doesn't want calls
    // recorded has to replace it.
    void SetUp() override {
        audio = &AudioServer::start(AudioServer::Output::Null);
        fx = tree.root()->add<Fx>();
        sfx = tree.root()->add<Sfx>();
        fx->mirror = [this](const FxCall& c) { calls.push_back(c); };
    }
    // One step is 1/60 s of tree time, so a duration d is over after more than 60 * d steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }
    // The cast is unchecked: it holds for the tracer and ring meshes passed here, whose material
    // is a StandardMaterial. Don't use it on a mesh with another material type.
    static float alpha(MeshInstance3D* m) {
        return static_cast<StandardMaterial*>(m->material.get())->albedo.a;
    }
    // One NaN or infinity in the nine basis values or the origin fails the check, as normalising a
    // zero-length cross product would give.
    static bool finite(const Transform3& t) {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                if (!std::isfinite(t.basis[c][r])) return false;
        return std::isfinite(t.origin.x) && std::isfinite(t.origin.y) && std::isfinite(t.origin.z);
    }

    AudioServer* audio = nullptr;
    SceneTree tree;
    Fx* fx = nullptr;
    Sfx* sfx = nullptr;
    std::vector<FxCall> calls;
};

// Each loop makes one call more than its pool holds, so the last call must land on entry 0 while
// entry 1 keeps call 1. The loop counter is written into the position or text to tell which call
// an entry shows.
TEST_F(FxEffectsTest, PoolsRotateOldestFirst) {
    for (int i = 0; i <= Fx::PARTICLE_POOL; ++i) fx->burst({float(i), 0, 0}, Color(1, 0, 0));
    for (int i = 1; i < Fx::PARTICLE_POOL; ++i) EXPECT_EQ(fx->particle_emitter(i)->position().x, float(i));
    EXPECT_EQ(fx->particle_emitter(0)->position().x, float(Fx::PARTICLE_POOL))
        << "the 73rd burst restarts the first";
    EXPECT_EQ(fx->particle_emitter(1)->position().x, 1.0f);

    // A tracer sits at the middle of its line. Call i ends at x = i + 1, so call 1 is centred at
    // 1.0 and the last, with i = TRACER_POOL, at (TRACER_POOL + 1) / 2.
    for (int i = 0; i <= Fx::TRACER_POOL; ++i) fx->tracer({0, 0, 0}, {float(i + 1), 0, 0});
    EXPECT_NEAR(fx->tracer_node(0)->position().x, (Fx::TRACER_POOL + 1) * 0.5f, 1e-4);
    EXPECT_NEAR(fx->tracer_node(1)->position().x, 1.0f, 1e-4);

    for (int i = 0; i <= Fx::RING_POOL; ++i) fx->ring({float(i), 0, 0}, Color(0, 1, 0));
    EXPECT_EQ(fx->ring_node(0)->position().x, float(Fx::RING_POOL));
    EXPECT_EQ(fx->ring_node(1)->position().x, 1.0f);

    // Numbers are told apart by text because their x and z positions are shifted at random by up
    // to 0.3.
    for (int i = 0; i <= Fx::NUMBER_POOL; ++i) fx->damage_number({0, 0, 0}, i);
    EXPECT_EQ(fx->label_node(0)->text, std::to_string(Fx::NUMBER_POOL));
    EXPECT_EQ(fx->label_node(1)->text, "1");

    for (int i = 0; i <= Fx::LIGHT_POOL; ++i) fx->light_flash({float(i), 0, 0}, Color(1, 1, 1));
    EXPECT_EQ(fx->light_node(0)->position().x, float(Fx::LIGHT_POOL));
    EXPECT_EQ(fx->light_node(1)->position().x, 1.0f);
}

TEST_F(FxEffectsTest, PooledEffectsNeverAllocateDuringPlay) {
    // The fixture's mirror pushes into a vector, which would itself allocate and spoil the count.
    fx->mirror = nullptr;
    const std::size_t nodes = fx->root()->child_count();
    // Warm up once: the first use of a path may set up static tables.
    fx->burst({0, 0, 0}, Color(1, 1, 1));
    fx->damage_number({0, 0, 0}, 5);
    {
        // The counter lives in its own block, so the stepping that follows is outside the
        // measurement.
        test::AllocCount allocs;
        // Three rounds of the pool make each emitter restart with a different count, from 5 to 44
        // particles, so reuse has to cope with growing amounts too.
        for (int i = 0; i < 3 * Fx::PARTICLE_POOL; ++i)
            fx->burst({float(i), 0, 0}, Color(1, 0.5f, 0), 5 + i % 40);
        for (int i = 0; i < 100; ++i) {
            fx->debris({0, 0, 0}, Color(0.5f, 0.3f, 0.1f));
            fx->sparks({0, 0, 0}, {0, 0, 1});
            fx->tracer({0, 0, 0}, {float(i + 1), 2, 3});
            fx->ring({0, 0, 0}, Color(0, 1, 1), 3.0, 0.4, i % 2 == 0);
            fx->light_flash({0, 1, 0}, Color(1, 1, 1));
            fx->damage_number({0, 1, 0}, i * 3.7, Color(1, 1, 0), i % 3 == 0);
            fx->text_popup({0, 1, 0}, "+25 SHIELD");
        }
        EXPECT_EQ(allocs.count(), 0u);
    }
    steps(10);
    // Large bursts on top of running ones, then 2 s of stepping: expiry must hide pooled nodes and
    // not remove them, or the child count would drop.
    for (int i = 0; i < 50; ++i) fx->burst({0, 0, 0}, Color(1, 1, 1), 64);
    steps(120);
    EXPECT_EQ(fx->root()->child_count(), nodes) << "the pools neither grow nor shrink";
}

TEST_F(FxEffectsTest, ABurstReleasesItsParticlesAtOnceAndTheyFade) {
    // The arguments after the colour are count, speed, size, lifetime, gravity and spread.
    fx->burst({1, 2, 3}, Color(1, 0, 0), 20, 6.0, 0.18, 0.5, -9.0, 180.0);
    // Particles come out when the tree steps, not inside burst(), so alive_count() is read after
    // one step.
    tree.step();
    Particles3D* p = fx->particle_emitter(0);
    EXPECT_EQ(p->alive_count(), 20u);
    for (const auto& q : p->particles()) {
        if (!q.alive) continue;
        // Sizes are drawn between half the given size and all of it: 0.09 to 0.18.
        EXPECT_GE(q.size, 0.09f - 1e-6f);
        EXPECT_LE(q.size, 0.18f + 1e-6f);
        const float v = glm::length(q.velocity);
        // Speeds start between 0.4 and 1 times the given 6.0, so 2.4 to 6.0. The slack of 0.2
        // covers the step already taken, in which gravity changes the velocity by 9 / 60 = 0.15.
        EXPECT_GE(v, 0.4f * 6.0f - 0.2f);
        EXPECT_LE(v, 6.0f + 0.2f);
    }
    EXPECT_EQ(p->gravity, glm::vec3(0, -9.0f, 0));
    // With the first step this makes 32 steps, or 0.533 s, just past the lifetime of 0.5 s.
    steps(31);
    EXPECT_EQ(p->alive_count(), 0u);
    // A burst of no particles still releases one.
    fx->burst({0, 0, 0}, Color(1, 1, 1), 0);
    tree.step();
    // This was the test's second burst, so it took emitter 1.
    EXPECT_EQ(fx->particle_emitter(1)->alive_count(), 1u);
}

TEST_F(FxEffectsTest, TracersSpanTheirLineAndFade) {
    fx->tracer({0, 1, 0}, {0, 1, -10}, Color(1, 0.9f, 0.5f, 1), 0.04, 0.08);
    MeshInstance3D* t = fx->tracer_node(0);
    const Transform3 xf = t->transform();
    EXPECT_TRUE(t->visible());
    // The mesh is stretched to fit: the origin is the midpoint (z = -5), the length of basis[2] is
    // the line's length (10), and the other two axes carry the width of 0.04.
    EXPECT_NEAR(xf.origin.z, -5.0f, 1e-5);
    EXPECT_NEAR(glm::length(xf.basis[2]), 10.0f, 1e-4);
    EXPECT_NEAR(glm::length(xf.basis[0]), 0.04f, 1e-6);
    EXPECT_NEAR(glm::length(xf.basis[1]), 0.04f, 1e-6);
    EXPECT_NEAR(alpha(t), 1.0f, 1e-6);
    tree.step();  // 1/60 s of 0.08 s
    // The fade is linear in time: 1 - 0.01667 / 0.08 = 0.792 after one step.
    EXPECT_NEAR(alpha(t), 1.0f - (1.0f / 60.0f) / 0.08f, 1e-4);
    // Five steps in all are 0.083 s, past the 0.08 s duration, so the mesh must be hidden.
    steps(4);
    EXPECT_FALSE(t->visible());
}

// A line parallel to the up vector is the hard case for building a basis: their cross product is
// zero. Both directions are tried, up and down.
TEST_F(FxEffectsTest, AVerticalTracerHasAValidOrientation) {
    for (const glm::vec3 to : {glm::vec3(0, 50, 0), glm::vec3(0, -50, 0)}) {
        const int before = static_cast<int>(calls.size());
        fx->tracer({0, 0, 0}, to);
        // Each tracer here is both drawn and forwarded, so the number of calls so far is also the
        // index of the next pool entry: 0, then 1.
        MeshInstance3D* t = fx->tracer_node(before);
        const Transform3 xf = t->transform();
        ASSERT_TRUE(finite(xf));
        EXPECT_NEAR(glm::length(xf.basis[2]), 50.0f, 1e-3);
        // The long axis runs along the line, the cross-section is square.
        EXPECT_NEAR(std::abs(glm::normalize(xf.basis[2]).y), 1.0f, 1e-5);
        EXPECT_NEAR(glm::dot(glm::normalize(xf.basis[0]), glm::normalize(xf.basis[1])), 0.0f, 1e-5);
        EXPECT_NEAR(glm::length(xf.basis[0]), 0.04f, 1e-6);
        EXPECT_NEAR(glm::length(xf.basis[1]), 0.04f, 1e-6);
    }
}

// The two lines have length 0 and 0.05. Both are too short to draw, yet each is still passed to
// the mirror.
TEST_F(FxEffectsTest, AShortTracerDrawsNothingButForwardsOnce) {
    fx->tracer({1, 1, 1}, {1, 1, 1});
    fx->tracer({1, 1, 1}, {1.05f, 1, 1});
    EXPECT_FALSE(fx->tracer_node(0)->visible());
    ASSERT_EQ(calls.size(), 2u);
    // A ring afterwards must add exactly one call, which shows that the early return of a short
    // tracer leaves forwarding switched on.
    fx->ring({0, 0, 0}, Color(1, 1, 1));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].name, "ring");
    fx->tracer({0, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(fx->tracer_node(0)->visible()) << "skipped tracers take no pool entry";
}

TEST_F(FxEffectsTest, RingsGrowEasingOutAndFade) {
    // After the colour come radius, duration, the flat flag and a height factor.
    fx->ring({0, 0, 0}, Color(0, 1, 0, 1), 5.0, 0.5, true, 2.0);
    MeshInstance3D* r = fx->ring_node(0);
    EXPECT_NEAR(r->scale().x, 0.2f, 1e-5);
    EXPECT_NEAR(r->scale().y, 0.4f, 1e-5);
    tree.advance(0.25);
    const double e = 1.0 - std::pow(0.5, 3);  // cubic ease-out at half time
    // At half time e = 1 - 0.125 = 0.875, so the width is 0.2 + 4.8 * 0.875 = 4.4. The height goes
    // from 0.4 towards 5 * 0.08 * 2 = 0.8 and stands at 0.75. Alpha falls linearly, not along the
    // ease, hence 0.5.
    EXPECT_NEAR(r->scale().x, 0.2 + 4.8 * e, 1e-3);
    EXPECT_NEAR(r->scale().y, 0.4 + (5.0 * 0.08 * 2.0 - 0.4) * e, 1e-3);
    EXPECT_NEAR(alpha(r), 0.5f, 1e-3);
    tree.advance(0.3);
    EXPECT_FALSE(r->visible());

    fx->ring({0, 0, 0}, Color(1, 1, 1), 2.0, 0.4, false);
    const glm::mat3 b = fx->ring_node(1)->transform().basis;
    EXPECT_NEAR(std::abs(glm::normalize(b[1]).z), 1.0f, 1e-5) << "an upright ring's axis lies flat";
}

TEST_F(FxEffectsTest, DamageNumbersRiseAndFade) {
    // The last argument asks for the emphasised look: font size 64 and scale 1.3, against 44 and
    // 1.0 for the plain number further down. The amount is rounded, so 41.6 reads "42".
    fx->damage_number({0, 0, 0}, 41.6, Color(1, 1, 0), true);
    Label3D* l = fx->label_node(0);
    EXPECT_EQ(l->text, "42");
    EXPECT_EQ(l->font_size, 64);
    EXPECT_FLOAT_EQ(l->scale().x, 1.3f);
    EXPECT_TRUE(l->no_depth_test);
    EXPECT_FLOAT_EQ(l->pixel_size, 0.012f);
    EXPECT_EQ(l->outline_size, 12);
    EXPECT_FLOAT_EQ(l->outline_modulate.a, 0.85f);
    // The start is random in x and z, so the rise below is measured from the position read here.
    const glm::vec3 start = l->position();
    EXPECT_FLOAT_EQ(start.y, 0.2f);
    EXPECT_LE(std::abs(start.x), 0.3f);
    EXPECT_LE(std::abs(start.z), 0.3f);
    tree.advance(0.2);
    // The label rises 1.6 units in 0.8 s at constant speed: 0.4 after 0.2 s. It stays opaque at
    // first, since the fade starts later than the rise.
    EXPECT_NEAR(l->position().y - start.y, 1.6 * 0.2 / 0.8, 1e-4);
    EXPECT_FLOAT_EQ(l->modulate.a, 1.0f);
    tree.advance(0.45);  // 0.65 s: 0.4 s into the fade
    EXPECT_NEAR(l->modulate.a, 0.5f, 1e-3);
    EXPECT_NEAR(l->position().y - start.y, 1.6 * 0.65 / 0.8, 1e-4);
    tree.advance(0.45);
    EXPECT_FALSE(l->visible());

    // Numbers and popups draw from the same label pool, so the next two calls take entries 1 and
    // 2.
    fx->damage_number({0, 0, 0}, 7, Color(1, 1, 1), false);
    EXPECT_EQ(fx->label_node(1)->font_size, 44);
    EXPECT_FLOAT_EQ(fx->label_node(1)->scale().x, 1.0f);
    fx->text_popup({0, 0, 0}, "BOUNTY CLAIMED", Color(1, 0.8f, 0), 52);
    EXPECT_EQ(fx->label_node(2)->text, "BOUNTY CLAIMED");
    EXPECT_EQ(fx->label_node(2)->font_size, 52);
    EXPECT_TRUE(calls.empty()) << "labels are never forwarded";
}

TEST_F(FxEffectsTest, LightFlashesFadeTheirEnergy) {
    fx->light_flash({0, 1, 0}, Color(1, 0.5f, 0), 6.0, 12.0, 0.3);
    OmniLight3D* l = fx->light_node(0);
    EXPECT_FLOAT_EQ(l->energy, 6.0f);
    EXPECT_FLOAT_EQ(l->range, 12.0f);
    tree.advance(0.15);
    // Half of the 0.3 s has passed, so half of the energy of 6 is left. At 0.35 s the light is
    // hidden, as its pool entry stays in the tree.
    EXPECT_NEAR(l->energy, 3.0f, 1e-3);
    tree.advance(0.2);
    EXPECT_FALSE(l->visible());
}

// Unlike the pooled effects, a flash sphere adds a node of its own under the root and must take it
// away when its 0.25 s are over, or nodes would pile up during play.
TEST_F(FxEffectsTest, AFlashSphereIsMadeAndFreed) {
    const std::size_t nodes = fx->root()->child_count();
    fx->flash_sphere({0, 0, 0}, Color(1, 1, 1), 3.0, 0.25);
    EXPECT_EQ(fx->flash_sphere_count(), 1u);
    EXPECT_EQ(fx->root()->child_count(), nodes + 1);
    tree.advance(0.3);
    EXPECT_EQ(fx->flash_sphere_count(), 0u);
    EXPECT_EQ(fx->root()->child_count(), nodes);
}

TEST_F(FxEffectsTest, AnExplosionForwardsItselfOnly) {
    std::vector<std::string> sounds;
    // Sfx has its own mirror. The explosion's sound must play here but not be forwarded, because
    // replaying the explosion elsewhere plays the sound again.
    sfx->mirror = [&](const std::string& s, const glm::vec3&, double, double) { sounds.push_back(s); };
    fx->explosion({5, 0, 5}, 6.0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "explosion");
    // Position, radius and colour. The long decimals are the floats 0.6 and 0.2 widened to double,
    // so the comparison is exact.
    EXPECT_EQ(calls[0].args,
              Record::parse("[[5.0,0.0,5.0],6.0,[1.0,0.6000000238418579,0.20000000298023224,1.0]]"));
    EXPECT_TRUE(sounds.empty());
    // The count of nested suppressions must be back at 0, or later effects would no longer be
    // forwarded.
    EXPECT_EQ(fx->muted(), 0);
    // Its parts: two bursts, a sphere, a ring, a light, the shake and the sound.
    EXPECT_EQ(fx->particle_emitter(0)->amount, 30);
    EXPECT_EQ(fx->particle_emitter(1)->amount, 16);
    EXPECT_FLOAT_EQ(fx->particle_emitter(1)->gravity.y, 1.0f);
    EXPECT_EQ(fx->flash_sphere_count(), 1u);
    EXPECT_TRUE(fx->ring_node(0)->visible());
    EXPECT_FLOAT_EQ(fx->ring_node(0)->position().y, 0.2f);
    EXPECT_TRUE(fx->light_node(0)->visible());
    // The light reaches three times the radius: 6 * 3 = 18.
    EXPECT_FLOAT_EQ(fx->light_node(0)->range, 18.0f);
    EXPECT_DOUBLE_EQ(fx->trauma(), 0.5);
    ASSERT_NE(audio->last_play(), nullptr);
    EXPECT_EQ(audio->last_play()->buffer, sfx->get_sound("explosion").get());
    EXPECT_DOUBLE_EQ(audio->last_play()->settings.volume_db, 2.0);
    // The next effect is forwarded as usual.
    fx->burst({0, 0, 0}, Color(1, 1, 1));
    EXPECT_EQ(calls.size(), 2u);
}

// debris() and sparks() have no forwarded form of their own: they arrive as burst with their
// values filled in. Defaults are written out too, so a receiver gets the full argument list.
TEST_F(FxEffectsTest, TheMirrorSeesEveryForwardedCallWithItsDefaults) {
    fx->burst({1, 2, 3}, Color(1, 0, 0));
    fx->debris({0, 0, 0}, Color(1, 1, 1, 1));
    fx->sparks({0, 0, 0}, {0, 0, 1});
    fx->tracer({0, 0, 0}, {0, 0, 5});
    fx->ring({0, 0, 0}, Color(1, 1, 1));
    fx->flash_sphere({0, 0, 0}, Color(1, 1, 1));
    fx->light_flash({0, 0, 0}, Color(1, 1, 1));
    fx->explosion({0, 0, 0});
    struct Want {
        const char* name;
        std::size_t args;
    };
    const Want want[] = {{"burst", 9}, {"burst", 9},        {"burst", 9},       {"tracer", 5},
                         {"ring", 6},  {"flash_sphere", 4}, {"light_flash", 5}, {"explosion", 3}};
    // Stops the test on a wrong count, since the loop and the checks below index calls without a
    // bounds check.
    ASSERT_EQ(calls.size(), std::size(want));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, want[i].name) << i;
        EXPECT_EQ(calls[i].args.size(), want[i].args) << i;
    }
    // The order in a burst is position, colour, count, speed, size, lifetime, gravity, spread,
    // direction, so index 2 is the count, 6 the gravity and 8 the direction.
    EXPECT_EQ(calls[0].args[2], 12);
    EXPECT_EQ(calls[0].args[8], Record::parse("[0.0,1.0,0.0]"));
    EXPECT_EQ(calls[1].args[2], 14);                              // debris keeps its count
    EXPECT_NEAR(calls[1].args[1][0].get<double>(), 0.9, 1e-6);    // colour x 0.9
    EXPECT_NEAR(calls[1].args[6].get<double>(), -22.0, 1e-9);     // its gravity
    EXPECT_EQ(calls[2].args[2], 7);                               // sparks
    EXPECT_NEAR(calls[2].args[1][0].get<double>(), 1.6, 1e-6);    // colour x 1.6
    EXPECT_EQ(calls[2].args[8], Record::parse("[0.0,0.0,1.0]"));  // along the normal
    EXPECT_EQ(calls[4].args[4], true);
}

TEST_F(FxEffectsTest, AnimationsFollowTheTimeScaleAndRunWhilePaused) {
    tree.set_paused(true);
    // The tree is paused, yet 0.1 s of the 0.2 s still halves the energy from 4 to 2.
    fx->light_flash({0, 0, 0}, Color(1, 1, 1), 4.0, 10.0, 0.2);
    tree.advance(0.1);
    EXPECT_NEAR(fx->light_node(0)->energy, 2.0f, 1e-3);
    tree.set_paused(false);
    tree.set_time_scale(0.5);
    fx->light_flash({0, 0, 0}, Color(1, 1, 1), 4.0, 10.0, 0.2);
    // At half speed 0.2 s of real time counts as 0.1 s, so the flash is again at half energy. If
    // the scale were ignored it would already be over.
    tree.advance(0.2);
    EXPECT_NEAR(fx->light_node(1)->energy, 2.0f, 1e-3);
    EXPECT_TRUE(fx->light_node(1)->visible());
}

// make_emitter() hands ownership to the caller through the unique_ptr and forwards nothing; it
// isn't a one-shot burst and emits from the start.
TEST_F(FxEffectsTest, AContinuousEmitterIsNotPooled) {
    std::unique_ptr<Particles3D> e = fx->make_emitter(Color(0.2f, 0.6f, 1), 40.0, 0.5, 0.2, 0.5, 0.0);
    // The amount is rate times lifetime: 40 * 0.5 = 20. A rate of 1 would give 0.5, and the last
    // case shows the lower limit of 2.
    EXPECT_EQ(e->amount, 20);
    EXPECT_FALSE(e->one_shot);
    EXPECT_TRUE(e->emitting);
    EXPECT_FLOAT_EQ(e->spread, 180.0f);
    EXPECT_FLOAT_EQ(e->speed_min, 0.15f);
    EXPECT_FLOAT_EQ(e->size_min, 0.12f);
    EXPECT_EQ(fx->make_emitter(Color(1, 1, 1), 1.0, 0.5)->amount, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FxEffectsTest, AnExplosionShowsInTheDrawnFrame) {
    fx->explosion({0, 0, -10}, 6.0);
    fx->tracer({-3, 1, -8}, {3, 1, -12});
    fx->damage_number({0, 2, -10}, 99);
    // Without this step the bursts would not have released their particles, and the list would
    // hold none to count.
    tree.step();
    RenderInputs in;
    const RenderList l = build_render_list(tree.root(), in);
    std::size_t particles = 0, glow = 0;
    for (const DrawBatch& b : l.transparent) {
        auto* m = dynamic_cast<StandardMaterial*>(b.material.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->blend, BlendMode::Add);
        // All these batches blend additively, so the billboard flag is what separates particles
        // from the glowing meshes.
        if (m->billboard == Billboard::On)
            particles += b.instances.size();
        else
            glow += b.instances.size();
    }
    EXPECT_EQ(particles, 30u + 16u);
    EXPECT_EQ(glow, 3u) << "the sphere, the ring and the tracer";
    // The one point light is the explosion's; the tracer and the number add none.
    EXPECT_EQ(l.points.size(), 1u);
    ASSERT_EQ(l.labels.size(), 1u);
    EXPECT_EQ(l.labels[0].label->text, "99");
}

}  // namespace
}  // namespace zd::game
