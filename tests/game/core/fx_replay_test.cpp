/*
 * Covers the receiving side of forwarding: a call recorded by one Fx, with a name and a Record of
 * arguments, is played on another through replay() or replay_batch(). Arguments may come from
 * elsewhere, so calls of the wrong shape are refused whole, while numbers of the right type are
 * pulled into limits. A replay must not reach the mirrors, or effects would be sent back and
 * forth. The fixture therefore records both mirrors, and tests expect them to stay empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

class FxReplayTest : public ::testing::Test {
protected:
    // Both mirrors are recorded because an explosion goes through Fx and Sfx, and either one could
    // send it on again.
    void SetUp() override {
        audio = &AudioServer::start(AudioServer::Output::Null);
        fx = tree.root()->add<Fx>();
        sfx = tree.root()->add<Sfx>();
        fx->mirror = [this](const FxCall& c) { forwarded.push_back(c); };
        sfx->mirror = [this](const std::string& s, const glm::vec3&, double, double) { sounds.push_back(s); };
    }

    AudioServer* audio = nullptr;
    SceneTree tree;
    Fx* fx = nullptr;
    Sfx* sfx = nullptr;
    std::vector<FxCall> forwarded;
    std::vector<std::string> sounds;
};

TEST_F(FxReplayTest, AReplayedExplosionPlaysEverythingAndForwardsNothing) {
    // Whole numbers such as 1, 2, 3 are accepted where the forwarding side writes 1.0, 2.0, 3.0.
    EXPECT_TRUE(fx->replay("explosion", Record::parse("[[1, 2, 3], 6.0, [1, 0.6, 0.2, 1]]")));
    EXPECT_TRUE(forwarded.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(fx->muted(), 0);
    EXPECT_EQ(fx->flash_sphere_count(), 1u);
    EXPECT_EQ(fx->particle_emitter(0)->amount, 30);
    EXPECT_TRUE(fx->ring_node(0)->visible());
    EXPECT_EQ(audio->last_play()->buffer, sfx->get_sound("explosion").get());
}

TEST_F(FxReplayTest, ForwardedCallsReplayAsTheSameEffects) {
    // The second tree plays the sender. Its Fx writes to the same forwarded list as the fixture's,
    // so the list has to be emptied before the replay.
    SceneTree other;
    Fx* local = other.root()->add<Fx>();
    local->mirror = [this](const FxCall& c) { forwarded.push_back(c); };
    local->burst({1, 2, 3}, Color(1, 0, 0), 20, 7.0, 0.3, 0.6, -5.0, 90.0, {1, 0, 0});
    local->tracer({0, 0, 0}, {0, 0, -8}, Color(0, 1, 0), 0.05, 0.1);
    local->ring({0, 0, 0}, Color(0, 0, 1), 4.0, 0.5, false, 2.0);
    local->light_flash({0, 3, 0}, Color(1, 1, 1), 5.0, 20.0, 0.2);
    // A copy is taken so that the batch survives the clear() and anything found in forwarded
    // afterwards comes from the replay.
    const std::vector<FxCall> batch = forwarded;
    forwarded.clear();
    EXPECT_EQ(fx->replay_batch(batch), 4);
    EXPECT_TRUE(forwarded.empty());
    const Particles3D* p = fx->particle_emitter(0);
    EXPECT_EQ(p->amount, 20);
    EXPECT_FLOAT_EQ(p->speed_max, 7.0f);
    EXPECT_FLOAT_EQ(p->spread, 90.0f);
    EXPECT_EQ(p->direction, glm::vec3(1, 0, 0));
    EXPECT_EQ(p->position(), glm::vec3(1, 2, 3));
    // Compared exactly, without tolerance: both sides compute the transform from the same
    // arguments, and a float passes through a double unchanged.
    EXPECT_EQ(fx->tracer_node(0)->transform().origin, local->tracer_node(0)->transform().origin);
    EXPECT_EQ(fx->ring_node(0)->transform().basis, local->ring_node(0)->transform().basis);
    EXPECT_FLOAT_EQ(fx->light_node(0)->range, 20.0f);
}

TEST_F(FxReplayTest, OverBrightColoursReplayAsSent) {
    SceneTree other;
    Fx* local = other.root()->add<Fx>();
    local->mirror = [this](const FxCall& c) { forwarded.push_back(c); };
    local->sparks({0, 0, 0}, {0, 1, 0});                                    // the colour x 1.6
    local->tracer({0, 0, 0}, {0, 0, -8}, Color(0.72f, 1.44f, 1.8f, 1.8f));  // a chain link, x 1.8
    const std::vector<FxCall> batch = forwarded;
    forwarded.clear();
    EXPECT_EQ(fx->replay_batch(batch), 2);
    const Color sent = local->particle_emitter(0)->color;
    // Alpha is scaled along with the colour and may exceed 1. Cutting it to 1 on receipt would
    // make the replayed effect dimmer than the sender's.
    EXPECT_FLOAT_EQ(sent.a, 1.6f);
    EXPECT_EQ(fx->particle_emitter(0)->color, sent);
    // Both trees take one step, so the two tracers are equally old and their faded alphas can be
    // compared.
    tree.step();
    other.step();
    const auto alpha = [](MeshInstance3D* m) {
        return static_cast<StandardMaterial*>(m->material.get())->albedo.a;
    };
    EXPECT_FLOAT_EQ(alpha(fx->tracer_node(0)), alpha(local->tracer_node(0)));
    EXPECT_GT(alpha(fx->tracer_node(0)), 1.0f);
}

// The names that do replay are burst, tracer, ring, flash_sphere, light_flash and explosion.
// debris and sparks are refused as names because they travel as burst.
TEST_F(FxReplayTest, OnlyTheSixForwardedEffectsReplay) {
    for (const char* name : {"damage_number", "text_popup", "shake", "hitstop", "show_banner", "debris",
                             "sparks", "flash", "rumble", "replay", ""}) {
        // The arguments are a valid point and colour, so a refusal here is due to the name.
        EXPECT_FALSE(fx->replay(name, Record::parse("[[0, 0, 0], [1, 1, 1, 1]]"))) << name;
    }
    EXPECT_EQ(fx->trauma(), 0.0);
    EXPECT_EQ(tree.time_scale(), 1.0);
    EXPECT_EQ(fx->particle_emitter(0)->alive_count(), 0u);
    EXPECT_FALSE(fx->particle_emitter(0)->emitting);
}

TEST_F(FxReplayTest, ArgumentsThatDoNotFitAreIgnored) {
    // JSON text has no way to write NaN or infinity, so those cases are built as Record values
    // below.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Record args;
    };
    // Each case breaks one rule: a required argument, the length of a point or colour, the number
    // of arguments, a type, or a finite position within the world. Nothing is converted, so "12"
    // isn't a count and 1 isn't a boolean.
    const Case cases[] = {
        {"burst", Record::object()},
        {"burst", Record::parse("[[0, 0, 0]]")},                   // a colour is required
        {"burst", Record::parse("[[0, 0], [1, 1, 1, 1]]")},        // a point of two
        {"burst", Record::parse("[[0, 0, 0], [1, 1, 1, 1, 1]]")},  // a colour of five
        {"burst",
         Record::parse("[[0, 0, 0], [1, 1, 1], 12, 6, 0.2, 0.5, -9, 180, [0, 1, 0], 1]")},  // too many
        {"burst", Record::parse("[[0, 0, 0], [1, 1, 1], \"12\"]")},                         // a count as text
        {"burst", Record::array({Record::array({nan, 0.0, 0.0}), Record::array({1, 1, 1})})},
        {"burst", Record::array({Record::array({0, 0, 0}), Record::array({1, 1, 1}), inf})},
        {"tracer", Record::parse("[[0, 0, 0], [1e9, 0, 0]]")},  // out of the world
        {"tracer", Record::parse("[[0, 0, 0], null]")},
        {"ring", Record::parse("[[0, 0, 0], [1, 1, 1], 5, 0.4, 1]")},  // flat must be a boolean
        {"flash_sphere", Record::parse("[[0, 0, 0], \"#ffffff\"]")},
        {"light_flash", Record::parse("[[\"a\", 0, 0], [1, 1, 1]]")},
        {"explosion", Record::parse("[]")},
        {"explosion", Record::parse("[[0, 0, 0], true]")},
    };
    for (const Case& c : cases) EXPECT_FALSE(fx->replay(c.name, c.args)) << c.name << " " << c.args.dump();
    // Nothing may have started in part: arguments have to be checked before a pool entry is taken
    // or a node is made.
    EXPECT_EQ(fx->flash_sphere_count(), 0u);
    EXPECT_FALSE(fx->tracer_node(0)->visible());
    EXPECT_FALSE(fx->ring_node(0)->visible());
    EXPECT_FALSE(fx->light_node(0)->visible());
    EXPECT_FALSE(fx->particle_emitter(0)->emitting);
    // A refused call must also leave the suppression count at 0, or the next local effect would
    // not be forwarded.
    EXPECT_EQ(fx->muted(), 0);
    EXPECT_TRUE(forwarded.empty());
}

// Here the types fit and the values are extreme, so the calls are accepted and the values limited.
// A position out of the world, by contrast, is refused.
TEST_F(FxReplayTest, NumbersAreClampedToSaneLimits) {
    EXPECT_TRUE(fx->replay(
        "burst", Record::parse("[[0, 0, 0], [9, -1, 1, 3], 1000000, 1e9, 1e9, 1e9, -1e9, 999, [0, 0, 0]]")));
    const Particles3D* p = fx->particle_emitter(0);
    EXPECT_EQ(p->amount, Fx::MAX_BURST);
    EXPECT_LE(p->speed_max, 100.0f);
    EXPECT_LE(p->size_max, 5.0f);
    EXPECT_LE(p->lifetime, 5.0f);
    EXPECT_GE(p->gravity.y, -100.0f);
    EXPECT_LE(p->spread, 180.0f);
    EXPECT_EQ(p->direction, glm::vec3(0, 1, 0)) << "a zero direction points up";
    EXPECT_LE(p->color.r, 4.0f);
    EXPECT_GE(p->color.g, 0.0f);
    EXPECT_LE(p->color.a, 4.0f);

    EXPECT_TRUE(fx->replay("burst", Record::parse("[[0, 0, 0], [1, 1, 1], -5]")));
    // A negative count becomes 1, the same lower limit a local burst has.
    EXPECT_EQ(fx->particle_emitter(1)->amount, 1);

    EXPECT_TRUE(fx->replay("ring", Record::parse("[[0, 0, 0], [1, 1, 1], 1e12, 1e12, true, 1e12]")));
    // Six seconds outlast the longest ring allowed. Without a limit on the duration, a sent ring
    // would hold its pool entry almost forever.
    tree.advance(6.0);
    EXPECT_FALSE(fx->ring_node(0)->visible()) << "a clamped duration ends";
    EXPECT_TRUE(fx->replay("light_flash", Record::parse("[[0, 0, 0], [1, 1, 1], 1e9, 1e9, 0]")));
    EXPECT_LE(fx->light_node(0)->energy, 32.0f);
    EXPECT_LE(fx->light_node(0)->range, 200.0f);
    EXPECT_TRUE(fx->replay("explosion", Record::parse("[[0, 0, 0], 1e9]")));
    // The radius is limited to 50 before the light's range of three times the radius is worked
    // out. The light flash above took entry 0, so this one is entry 1.
    EXPECT_LE(fx->light_node(1)->range, 50.0f * 3.0f);
    // Negative radius and duration are accepted, but the sphere must still end and be freed, since
    // it isn't pooled.
    EXPECT_TRUE(fx->replay("flash_sphere", Record::parse("[[0, 0, 0], [1, 1, 1], -4, -1]")));
    tree.advance(6.0);
    EXPECT_EQ(fx->flash_sphere_count(), 0u);
}

TEST_F(FxReplayTest, ABatchRunsAtMostItsCap) {
    std::vector<FxCall> batch(200, FxCall{"burst", Record::parse("[[0, 0, 0], [1, 1, 1]]")});
    batch[3] = FxCall{"bogus", Record::array()};
    // The bad call at index 3 uses up a place under the cap but isn't in the result, which counts
    // the calls that played. If it were skipped for free, the 200 entries would be enough to reach
    // the full cap.
    EXPECT_EQ(fx->replay_batch(batch), Fx::MAX_REPLAY_BATCH - 1);
    EXPECT_TRUE(forwarded.empty());
}

}  // namespace
}  // namespace zd::game
