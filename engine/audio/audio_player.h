#pragma once
// Nodes that play a sample buffer: AudioPlayer is flat (the same level wherever the listener
// is), AudioPlayer3D sits in the world and fades with distance. Each holds one voice of the
// audio server for its whole life, and stops when it leaves the tree.
#include "engine/audio/audio_server.h"
#include "engine/core/node.h"
#include "engine/core/node3d.h"

namespace zd {

// One voice of the audio server, held for the owner's life.
class AudioVoice {
public:
    AudioVoice() : id_(AudioServer::get().open_voice()) {}
    ~AudioVoice() {
        if (AudioServer::running()) AudioServer::get().close_voice(id_);
    }
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    VoiceId id() const { return id_; }

private:
    VoiceId id_;
};

// What both players share: the stream, its level and pitch, and the voice that sounds it.
class AudioPlayback {
public:
    SampleRef stream;
    double volume_db = 0.0;
    double pitch = 1.0;

    void stop() { AudioServer::get().stop(voice_.id()); }
    bool playing() const { return AudioServer::get().playing(voice_.id()); }
    VoiceId voice() const { return voice_.id(); }

protected:
    void start(PlaySettings s) {
        s.volume_db = volume_db;
        s.pitch = pitch;
        AudioServer::get().play(voice_.id(), stream, s);
    }

private:
    AudioVoice voice_;
};

class AudioPlayer : public Node, public AudioPlayback {
public:
    AudioPlayer() : Node("AudioPlayer") {}

    void play() { start({}); }
    void exit_tree() override { stop(); }
};

class AudioPlayer3D : public Node3D, public AudioPlayback {
public:
    AudioPlayer3D() : Node3D("AudioPlayer3D") {}

    double unit_size = 1.0;
    double max_distance = 100.0;

    void play();
    // Follows the node while it sounds.
    void process(double dt) override;
    void exit_tree() override { stop(); }

private:
    unsigned long long sent_version_ = 0;
};

}  // namespace zd
