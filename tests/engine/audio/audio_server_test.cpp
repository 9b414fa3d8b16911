/*
 * Tests the audio server's voices, play records, mending of bad settings, range checks and decibel
 * conversion. Most tests start it with the null output, where plays are recorded without a device,
 * and close the voices they opened. The two device tests at the end start it with the automatic
 * output and set OpenAL Soft's driver list first. They share a flag, so whichever runs first in a
 * process does its work and the other skips.
 */
#include "engine/audio/audio_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace zd {
namespace {

// OpenAL Soft reads its driver list once per process, so only the first device test of a
// process can choose it.
bool g_driver_list_read = false;

// Makes a square wave with a period of 100 samples, 50 high and 50 low. A length that is a
// multiple of 100 therefore loops without a break in the wave.
SampleRef tone(std::size_t n, bool loop = false) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(i % 100 < 50 ? 8000 : -8000);
    return std::make_shared<SampleBuffer>(std::move(s), loop);
}

TEST(AudioServer, NullSinkRecordsEveryPlay) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    EXPECT_TRUE(a.is_null());
    EXPECT_STREQ(a.output_name(), "null");
    const VoiceId v = a.open_voice();
    SampleRef b = tone(2205);
    PlaySettings s;
    s.volume_db = -6.0;
    s.pitch = 1.5;
    s.positional = true;
    s.position = {1, 2, 3};
    a.play(v, b, s);
    EXPECT_TRUE(a.playing(v));
    // These two checks end the test on failure, because the lines below read through the pointer.
    ASSERT_EQ(a.play_count(), 1u);
    const AudioServer::Play* p = a.last_play();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->buffer, b.get());
    EXPECT_EQ(p->voice, v);
    EXPECT_DOUBLE_EQ(p->settings.volume_db, -6.0);
    EXPECT_DOUBLE_EQ(p->settings.pitch, 1.5);
    EXPECT_EQ(p->settings.position, glm::vec3(1, 2, 3));
    a.stop(v);
    EXPECT_FALSE(a.playing(v));
    a.close_voice(v);
    EXPECT_EQ(a.open_voice_count(), 0u);
}

TEST(AudioServer, RecentPlaysKeepTheNewestOldestFirst) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    const VoiceId v = a.open_voice();
    SampleRef b = tone(10);
    // Ten plays more than the record holds, so plays 0 to 9 must fall out. The oldest one left is
    // play 10, at -1 dB; its volume tells which play it was.
    const std::size_t total = AudioServer::RECENT_PLAYS + 10;
    for (std::size_t i = 0; i < total; ++i) {
        PlaySettings s;
        s.volume_db = -static_cast<double>(i) * 0.1;
        a.play(v, b, s);
    }
    const auto plays = a.recent_plays();
    ASSERT_EQ(plays.size(), AudioServer::RECENT_PLAYS);
    EXPECT_DOUBLE_EQ(plays.front().settings.volume_db, -10 * 0.1);
    EXPECT_DOUBLE_EQ(plays.back().settings.volume_db, -static_cast<double>(total - 1) * 0.1);
    a.close_voice(v);
}

TEST(AudioServer, BadSettingsAreMended) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    const VoiceId v = a.open_voice();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double db, pitch;
        float x;
        double want_db, want_pitch;
    };
    // A volume that is not a number becomes 0 dB, and one that is too low rises to MIN_DB. A pitch
    // that is not a number, zero or negative becomes 1, and one that is too high drops to 16. The
    // last row has an infinite position.
    const Case cases[] = {
        {nan, 1.0, 0.0f, 0.0, 1.0},
        {-500.0, 1.0, 0.0f, AudioServer::MIN_DB, 1.0},
        {0.0, nan, 0.0f, 0.0, 1.0},
        {0.0, -2.0, 0.0f, 0.0, 1.0},
        {0.0, 0.0, 0.0f, 0.0, 1.0},
        {0.0, 100.0, 0.0f, 0.0, 16.0},
        {0.0, 1.0, std::numeric_limits<float>::infinity(), 0.0, 1.0},
    };
    SampleRef b = tone(10);
    for (const Case& c : cases) {
        PlaySettings s;
        s.volume_db = c.db;
        s.pitch = c.pitch;
        s.positional = true;
        s.position = {c.x, 0, 0};
        a.play(v, b, s);
        const auto* p = a.last_play();
        EXPECT_DOUBLE_EQ(p->settings.volume_db, c.want_db);
        EXPECT_DOUBLE_EQ(p->settings.pitch, c.want_pitch);
        // Only a finite position is asked for, not a certain value.
        EXPECT_TRUE(std::isfinite(p->settings.position.x));
    }
    // A good position is set first, so that ignoring the bad one shows as the old value staying.
    a.set_listener({1, 2, 3});
    a.set_listener({static_cast<float>(nan), 0, 0});
    EXPECT_EQ(a.listener_position(), glm::vec3(1, 2, 3)) << "a listener that is not a number is ignored";
    a.close_voice(v);
}

TEST(AudioServer, PositionalVoicesBeyondTheirMaximumDistanceAreSilent) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    a.set_listener({0, 0, 0});
    const VoiceId near = a.open_voice();
    const VoiceId far = a.open_voice();
    const VoiceId flat = a.open_voice();
    PlaySettings s;
    s.positional = true;
    s.unit_size = 9.0;
    s.max_distance = 90.0;
    // 89 m and 91 m lie just either side of the 90 m limit.
    s.position = {0, 0, -89};
    a.play(near, tone(100, true), s);
    s.position = {0, 0, -91};
    a.play(far, tone(100, true), s);
    // Default settings are not positional, so this voice has to stay in range wherever the
    // listener goes.
    a.play(flat, tone(100, true), {});
    EXPECT_TRUE(a.in_range(near));
    EXPECT_FALSE(a.in_range(far));
    EXPECT_TRUE(a.playing(far)) << "it keeps playing, silently";
    struct Step {
        glm::vec3 listener;
        bool near, far;
    };
    // With the listener at z = -50 the voices are 39 m and 41 m away, both in range. At z = 60
    // they are 149 m and 151 m away, both out. Back at 0 only the near one is in range, so range
    // must be worked out again on each listener move.
    for (const Step st :
         {Step{{0, 0, -50}, true, true}, Step{{0, 0, 60}, false, false}, Step{{0, 0, 0}, true, false}}) {
        a.set_listener(st.listener);
        EXPECT_EQ(a.in_range(near), st.near) << st.listener.z;
        EXPECT_EQ(a.in_range(far), st.far) << st.listener.z;
        EXPECT_TRUE(a.in_range(flat));
    }
    a.set_position(far, {0, 0, -10});
    EXPECT_TRUE(a.in_range(far)) << "moving the voice brings it back in range";
    a.close_voice(near);
    a.close_voice(far);
    a.close_voice(flat);
}

// A closed voice's number is handed out again by the next open_voice, so a number kept after
// closing may come to mean someone else's voice.
TEST(AudioServer, ClosedVoicesAreReused) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    const VoiceId v1 = a.open_voice();
    const VoiceId v2 = a.open_voice();
    EXPECT_NE(v1, v2);
    a.close_voice(v1);
    EXPECT_EQ(a.open_voice(), v1);
    a.play(v2 + 100, tone(4), {});  // an unknown voice is ignored
    EXPECT_EQ(a.play_count(), 0u);
    a.close_voice(v1);
    a.close_voice(v2);
}

// A play record points to its buffer without owning it. The voice is the sole owner of this
// temporary tone, so closing the voice destroys it, and the record has to be cleared or it would
// point to freed memory. The record itself stays.
TEST(AudioServer, ADyingBufferLeavesNoDanglingRecord) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    const VoiceId v = a.open_voice();
    a.play(v, tone(10), {});
    EXPECT_NE(a.last_play()->buffer, nullptr);
    a.close_voice(v);  // the voice let go of the buffer, which died
    EXPECT_EQ(a.last_play()->buffer, nullptr);
}

// Gain is 10^(dB/20), so -20 dB is 0.1 and -80 dB is 0.0001. Each pair is checked in both
// directions.
TEST(AudioServer, DecibelsMapToGain) {
    struct Case {
        double db, gain;
    };
    for (const Case& c : {Case{0.0, 1.0}, Case{-20.0, 0.1}, Case{-80.0, 0.0001}, Case{20.0, 10.0}}) {
        EXPECT_NEAR(db_to_gain(c.db), c.gain, 1e-9) << c.db;
        EXPECT_NEAR(gain_to_db(c.gain), c.db, 1e-9) << c.gain;
    }
    // The logarithm of zero is minus infinity; the conversion gives the lowest volume instead.
    EXPECT_DOUBLE_EQ(gain_to_db(0.0), AudioServer::MIN_DB);
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    a.set_master_db(-200.0);
    EXPECT_DOUBLE_EQ(a.master_db(), AudioServer::MIN_DB);
    // The master volume follows the rule for plays: too low stops at MIN_DB, and not a number
    // becomes 0 dB.
    a.set_master_db(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(a.master_db(), 0.0);
}

TEST(AudioServer, NoDeviceFallsBackToTheNullSink) {
    if (g_driver_list_read) GTEST_SKIP() << "the device driver list was read earlier in this process";
    g_driver_list_read = true;
    // This has to be set before start, which is what makes OpenAL read the list. With no driver of
    // that name no device opens, and the server must still work and record plays.
    setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
    AudioServer& a = AudioServer::start(AudioServer::Output::Auto);
    EXPECT_TRUE(a.is_null());
    const VoiceId v = a.open_voice();
    a.play(v, tone(100), {});
    EXPECT_EQ(a.play_count(), 1u);
    a.close_voice(v);
}

TEST(AudioServer, ADevicePlaysThroughOpenAl) {
    if (g_driver_list_read) GTEST_SKIP() << "the device driver list was read earlier in this process";
    g_driver_list_read = true;
    // OpenAL Soft's own null driver is a device that plays in real time into nothing.
    setenv("ALSOFT_DRIVERS", "null", 1);
    AudioServer& a = AudioServer::start(AudioServer::Output::Auto);
    // This null driver counts as a real device, so the output is called "openal" and not "null".
    // The test stops here if no device opened, since the rest would prove nothing about one.
    ASSERT_STREQ(a.output_name(), "openal");
    a.set_master_db(-6.0);
    const VoiceId once = a.open_voice();
    const VoiceId looped = a.open_voice();
    // The device plays in real time, so the tone that does not loop must be long enough to be
    // still sounding at the checks below.
    a.play(once, tone(SampleBuffer::RATE), {});
    PlaySettings s;
    s.positional = true;
    // This is 5 m from the origin, well within the 90 m limit; with the listener at z = 200 it is
    // about 204 m away.
    s.position = {3, 0, -4};
    s.unit_size = 9.0;
    s.max_distance = 90.0;
    a.play(looped, tone(100, true), s);
    EXPECT_TRUE(a.playing(once));
    EXPECT_TRUE(a.playing(looped));
    a.set_listener({0, 0, 200});
    EXPECT_FALSE(a.in_range(looped));
    EXPECT_TRUE(a.playing(looped)) << "silenced, not stopped";
    a.set_listener({0, 0, 0});
    EXPECT_TRUE(a.in_range(looped));
    // Stopping one voice must leave the other playing, and neither stopping nor moving the
    // listener adds to the play count.
    a.stop(once);
    EXPECT_FALSE(a.playing(once));
    EXPECT_TRUE(a.playing(looped));
    EXPECT_EQ(a.play_count(), 2u);
    a.close_voice(once);
    a.close_voice(looped);
}

}  // namespace
}  // namespace zd
