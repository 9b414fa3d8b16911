/*
 * Plays sounds through an audio server with null output and reads back what the server recorded
 * for each play. The fixture puts Fx and Sfx on one scene tree; a test calls Sfx, then inspects
 * last(), the play count or the cache counters. Together the tests cover caching, the rotating
 * player pools, distance, forwarding to the mirror, loops and the limits on remote calls. The
 * volume tests stand apart and need no fixture.
 */
#include "game/core/sfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "game/core/fx.h"
#include "game/core/save.h"
#include "support/alloc_count.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

class SfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server is started before Sfx joins the tree, so it is there for whatever Sfx does on
        // entry.
        audio = &AudioServer::start(AudioServer::Output::Null);
        fx = tree.root()->add<Fx>();
        sfx = tree.root()->add<Sfx>();
    }

    // Dereferences the server's record directly, so something must have been played first.
    const AudioServer::Play& last() { return *audio->last_play(); }

    AudioServer* audio = nullptr;
    SceneTree tree;
    Fx* fx = nullptr;
    Sfx* sfx = nullptr;
};

TEST_F(SfxTest, TheFirstPlaySynthesisesAndLaterPlaysReuseTheBuffer) {
    EXPECT_EQ(sfx->synth_count(), 0);
    sfx->play("kill");
    // Kept as a bare pointer because the test compares identity: the later play must use this very
    // buffer, not an equal one.
    const SampleBuffer* first = last().buffer;
    EXPECT_EQ(sfx->synth_count(), 1);
    sfx->play("kill", -3.0, 1.2);
    EXPECT_EQ(last().buffer, first);
    EXPECT_EQ(sfx->synth_count(), 1);
    EXPECT_EQ(sfx->get_sound("kill").get(), first);
    EXPECT_DOUBLE_EQ(last().settings.volume_db, -3.0);
    EXPECT_DOUBLE_EQ(last().settings.pitch, 1.2);
    EXPECT_FALSE(last().settings.positional);
}

TEST_F(SfxTest, UnknownNamesShareTheOneFallbackBeep) {
    sfx->play("no_such_sound");
    for (int i = 0; i < 50; ++i) sfx->play_at("unknown_" + std::to_string(i), {0, 0, 0});
    // Fifty-one different unknown names leave a single cache entry, so unknown names cannot make
    // the cache grow.
    EXPECT_EQ(sfx->cached_count(), 1u);
    EXPECT_EQ(sfx->synth_count(), 1);
    const SampleRef beep = sfx->get_sound("whatever");
    EXPECT_EQ(beep, sfx->get_sound(""));
    EXPECT_EQ(beep->samples.size(), 2205u);
    EXPECT_NE(sfx->get_sound("kill"), beep);
}

TEST_F(SfxTest, PoolsRotateOldestFirst) {
    struct Case {
        bool positional;
        int size;
    };
    for (const Case c : {Case{false, Sfx::POOL_2D}, Case{true, Sfx::POOL_3D}}) {
        std::vector<VoiceId> voices;
        // Plays one sound more than the pool holds. With a pool of three, the voices would be a,
        // b, c, a.
        for (int i = 0; i <= c.size; ++i) {
            if (c.positional)
                sfx->play_at("pickup", {float(i), 0, 0});
            else
                sfx->play("pickup");
            voices.push_back(last().voice);
            EXPECT_EQ(last().settings.positional, c.positional);
        }
        for (int i = 0; i < c.size; ++i)
            EXPECT_EQ(voices[i], c.positional ? sfx->player_3d(i)->voice() : sfx->player_2d(i)->voice());
        // Leaves out the extra play, whose voice is meant to repeat. After sorting, std::unique
        // returns the end only if no two voices are equal.
        std::vector<VoiceId> distinct(voices.begin(), voices.end() - 1);
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(voices.back(), voices.front()) << "the extra sound cuts the oldest short";
    }
}

TEST_F(SfxTest, PositionalPlayersAttenuateAsSet) {
    sfx->play_at("land", {10, 2, -5}, 2.0, 0.9);
    EXPECT_TRUE(last().settings.positional);
    EXPECT_EQ(last().settings.position, glm::vec3(10, 2, -5));
    EXPECT_DOUBLE_EQ(last().settings.unit_size, 9.0);
    EXPECT_DOUBLE_EQ(last().settings.max_distance, 90.0);
    EXPECT_DOUBLE_EQ(last().settings.volume_db, 2.0);
    EXPECT_TRUE(audio->in_range(last().voice));
    // This point is 120 m from the origin, past the maximum distance of 90.
    sfx->play_at("land", {0, 0, -120});
    EXPECT_FALSE(audio->in_range(last().voice)) << "beyond 90 m a sound is not heard";
}

TEST_F(SfxTest, SoundsAreHeardFromTheCurrentCamera) {
    auto* cam = tree.root()->add<Camera3D>();
    cam->set_position({4, 5, 6});
    cam->make_current();
    // The listener position is read after a tree step; the second move and step show that it keeps
    // following the camera.
    tree.step();
    EXPECT_EQ(audio->listener_position(), glm::vec3(4, 5, 6));
    cam->set_position({-1, 0, 2});
    tree.step();
    EXPECT_EQ(audio->listener_position(), glm::vec3(-1, 0, 2));
}

TEST_F(SfxTest, ASoundAllocatesNothingAfterItsFirstUse) {
    // One flat and one positional play come before the counter is created, so synthesis and other
    // first-use work on both paths are not counted.
    sfx->play("shoot_ar");
    sfx->play_at("shoot_ar", {1, 1, 1});
    test::AllocCount allocs;
    for (int i = 0; i < 40; ++i) {
        sfx->play("shoot_ar");
        sfx->play_at("shoot_ar", {float(i), 0, 0}, -2.0, 1.1);
    }
    EXPECT_EQ(allocs.count(), 0u);
}

TEST_F(SfxTest, TheMirrorSeesPositionalSoundsOnceBeforeTheyPlay) {
    struct Seen {
        std::string sound;
        glm::vec3 pos;
        double db, pitch;
        std::uint64_t plays_before;
    };
    std::vector<Seen> seen;
    sfx->mirror = [&](const std::string& s, const glm::vec3& p, double db, double pitch) {
        // Storing the play count at the moment of the call is what proves the order: if it still
        // equals the count from before, the mirror ran ahead of the play.
        seen.push_back({s, p, db, pitch, audio->play_count()});
    };
    sfx->play("ui_click");  // flat sounds are never forwarded
    const std::uint64_t before = audio->play_count();
    sfx->play_at("punch", {1, 2, 3}, -4.0, 1.5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sound, "punch");
    EXPECT_EQ(seen[0].pos, glm::vec3(1, 2, 3));
    EXPECT_DOUBLE_EQ(seen[0].db, -4.0);
    EXPECT_DOUBLE_EQ(seen[0].pitch, 1.5);
    EXPECT_EQ(seen[0].plays_before, before);
    EXPECT_EQ(audio->play_count(), before + 1);
    {
        // Suppression lasts as long as this object. Once the block ends, the next positional sound
        // is forwarded again.
        Fx::Suppress quiet(*fx);
        sfx->play_at("punch", {0, 0, 0});
    }
    EXPECT_EQ(seen.size(), 1u) << "a suppressed sound plays but is not forwarded";
    EXPECT_EQ(audio->play_count(), before + 2);
    sfx->play_at("punch", {0, 0, 0});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SfxTest, ALoopIsACopyAndLeavesTheCachedSoundAlone) {
    std::unique_ptr<AudioPlayer> wind = sfx->loop("wind_loop", -14.0);
    ASSERT_TRUE(wind->stream);
    EXPECT_TRUE(wind->stream->loop);
    // The caller owns the returned player and receives it stopped.
    EXPECT_FALSE(wind->playing());
    EXPECT_DOUBLE_EQ(wind->volume_db, -14.0);
    const SampleRef cached = sfx->get_sound("wind_loop");
    EXPECT_FALSE(cached->loop);
    EXPECT_NE(wind->stream, cached);
    EXPECT_EQ(wind->stream->samples, cached->samples);
    // The recipe lasts 1.5 s, which is 33075 samples at 22050 a second.
    EXPECT_EQ(wind->stream->samples.size(), static_cast<std::size_t>(1.5 * Sfx::RATE));
    // Looping is a flag on the buffer, so setting it on the shared one would make this ordinary
    // play repeat without end.
    sfx->play("wind_loop");
    EXPECT_FALSE(last().buffer->loop);
    EXPECT_DOUBLE_EQ(sfx->loop("wind_loop")->volume_db, -10.0);
}

// Gain and pitch are repaired but positions are not. A gain or pitch that is NaN becomes 0 dB or
// 1.0, and one out of range moves to the nearest limit. A position that is not finite, or is as
// far out as 1e9, makes play_remote return false and play nothing.
TEST_F(SfxTest, RemoteSoundsAreCheckedBeforeTheyPlay) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        SfxCall call;
        bool played;
        double db, pitch;
    };
    const Case cases[] = {
        {{"kill", {1, 2, 3}, -5.0, 1.1}, true, -5.0, 1.1},
        {{"kill", {1, 2, 3}, nan, nan}, true, 0.0, 1.0},
        {{"kill", {1, 2, 3}, 500.0, 100.0}, true, Sfx::MAX_REMOTE_DB, Sfx::MAX_REMOTE_PITCH},
        {{"kill", {1, 2, 3}, -500.0, 0.0}, true, Sfx::MIN_REMOTE_DB, Sfx::MIN_REMOTE_PITCH},
        {{"no_such", {1, 2, 3}, 0.0, 1.0}, true, 0.0, 1.0},
        {{"kill", {fnan, 0, 0}, 0.0, 1.0}, false, 0, 0},
        {{"kill", {0, std::numeric_limits<float>::infinity(), 0}, 0.0, 1.0}, false, 0, 0},
        {{"kill", {0, 0, 1e9f}, 0.0, 1.0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = audio->play_count();
        EXPECT_EQ(sfx->play_remote(c.call), c.played) << c.call.sound << " " << c.call.pos.x;
        EXPECT_EQ(audio->play_count(), before + (c.played ? 1 : 0));
        // After a refused call, last() still describes the previous play, so there is nothing to
        // compare.
        if (!c.played) continue;
        EXPECT_DOUBLE_EQ(last().settings.volume_db, c.db);
        EXPECT_DOUBLE_EQ(last().settings.pitch, c.pitch);
        EXPECT_EQ(last().settings.position, c.call.pos);
    }
    // One entry is for kill and one is the fallback used by the unknown name.
    EXPECT_EQ(sfx->cached_count(), 2u);
}

TEST(SfxVolume, TheSettingMapsToDecibels) {
    struct Case {
        double setting, db;
    };
    // The setting is limited to 0 to 1 and converted as 20 × log10, with a floor of -80 dB. So 0.5
    // gives about -6.02, while 0.00001 would give -100 and is raised to -80. The floor also covers
    // 0, whose logarithm is minus infinity.
    const Case cases[] = {{0.0, -80.0},
                          {1.0, 0.0},
                          {0.5, 20.0 * std::log10(0.5)},
                          {0.8, 20.0 * std::log10(0.8)},
                          {0.00001, -80.0},
                          {2.0, 0.0},
                          {-1.0, -80.0}};
    for (const Case& c : cases) EXPECT_NEAR(Sfx::volume_to_db(c.setting), c.db, 1e-9) << c.setting;
    // NaN compares false with everything and could slip through a plain range check; it must end
    // up silent, not at full volume.
    EXPECT_DOUBLE_EQ(Sfx::volume_to_db(std::numeric_limits<double>::quiet_NaN()), -80.0);
}

TEST(SfxVolume, StartUpAndApplyVolumeReadTheProfile) {
    test::TempDir dir;
    AudioServer& audio = AudioServer::start(AudioServer::Output::Null);
    SceneTree tree;
    auto* save = tree.root()->add<Save>(dir.file("save.json"));
    // The profile is loaded before Sfx is added, because Sfx sets the master volume as it starts.
    // The temporary directory holds no save yet, so the default of 0.8 applies, about -1.94 dB.
    save->load_game();
    auto* sfx = tree.root()->add<Sfx>();
    EXPECT_NEAR(audio.master_db(), 20.0 * std::log10(0.8), 1e-9) << "the default setting";
    for (double v : {0.0, 1.0, 0.25}) {
        save->set_setting("volume", v);
        // Pushes the stored setting to the server, so 0.25 becomes about -12.04 dB.
        sfx->apply_volume();
        EXPECT_NEAR(audio.master_db(), Sfx::volume_to_db(v), 1e-9);
    }
}

}  // namespace
}  // namespace zd::game
