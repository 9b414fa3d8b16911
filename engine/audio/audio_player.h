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

class AudioPlayer : public Node {
public:
    AudioPlayer() : Node("AudioPlayer") {}

    SampleRef stream;
    double volume_db = 0.0;
    double pitch = 1.0;

    void play();
    void stop() { AudioServer::get().stop(voice_.id()); }
    bool playing() const { return AudioServer::get().playing(voice_.id()); }
    VoiceId voice() const { return voice_.id(); }

    void exit_tree() override { stop(); }

private:
    AudioVoice voice_;
};

class AudioPlayer3D : public Node3D {
public:
    AudioPlayer3D() : Node3D("AudioPlayer3D") {}

    SampleRef stream;
    double volume_db = 0.0;
    double pitch = 1.0;
    double unit_size = 1.0;
    double max_distance = 100.0;

    void play();
    void stop() { AudioServer::get().stop(voice_.id()); }
    bool playing() const { return AudioServer::get().playing(voice_.id()); }
    VoiceId voice() const { return voice_.id(); }

    // Follows the node while it sounds.
    void process(double dt) override;
    void exit_tree() override { stop(); }

private:
    AudioVoice voice_;
    unsigned long long sent_version_ = 0;
};

}  // namespace zd
