/*
 * Checks that the flat and the positional player pass their fields on to the audio server and give
 * their voice back. The tests use the null output and read the server's record of plays, so they
 * need no sound device.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace zd {
namespace {

// The vector fills its n samples with zeros.
SampleRef silence(std::size_t n) {
    return std::make_shared<SampleBuffer>(std::vector<std::int16_t>(n));
}

TEST(AudioPlayer, FlatAndPositionalPlayersPlayTheirStream) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    SceneTree tree;
    auto* flat = tree.root()->add<AudioPlayer>();
    auto* pos = tree.root()->add<AudioPlayer3D>();
    // Each player already holds a voice once it is in the tree, before it plays anything.
    EXPECT_EQ(a.open_voice_count(), 2u);

    flat->stream = silence(50);
    flat->volume_db = -3.0;
    flat->pitch = 0.5;
    flat->play();
    const auto* p = a.last_play();
    EXPECT_EQ(p->voice, flat->voice());
    EXPECT_FALSE(p->settings.positional);
    EXPECT_DOUBLE_EQ(p->settings.volume_db, -3.0);
    EXPECT_DOUBLE_EQ(p->settings.pitch, 0.5);

    pos->stream = silence(50);
    pos->unit_size = 9.0;
    pos->max_distance = 90.0;
    pos->set_position({4, 5, 6});
    pos->play();
    p = a.last_play();
    EXPECT_EQ(p->voice, pos->voice());
    EXPECT_TRUE(p->settings.positional);
    EXPECT_EQ(p->settings.position, glm::vec3(4, 5, 6));
    EXPECT_DOUBLE_EQ(p->settings.unit_size, 9.0);
    EXPECT_DOUBLE_EQ(p->settings.max_distance, 90.0);
    EXPECT_TRUE(pos->playing());

    pos->queue_free();
    // queue_free only marks the player; the step removes it, and its voice closes with it.
    tree.step();
    EXPECT_EQ(a.open_voice_count(), 1u);
}

TEST(AudioPlayer, APlayerWithoutStreamPlaysNothing) {
    AudioServer& a = AudioServer::start(AudioServer::Output::Null);
    AudioPlayer p;
    p.play();
    // A count of zero relies on start giving a fresh record, even after other tests have played.
    EXPECT_EQ(a.play_count(), 0u);
    EXPECT_FALSE(p.playing());
}

TEST(AudioPlayer, LeavingTheTreeStops) {
    AudioServer::start(AudioServer::Output::Null);
    SceneTree tree;
    auto* p = tree.root()->add<AudioPlayer>();
    p->stream = silence(10);
    p->play();
    EXPECT_TRUE(p->playing());
    // The returned owner is kept so that the player is still alive for the check below.
    auto owned = tree.root()->remove_child(p);
    EXPECT_FALSE(p->playing());
}

}  // namespace
}  // namespace zd
