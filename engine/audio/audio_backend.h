#pragma once
// What the audio server needs from a sound output: voices that play sample buffers, a listener
// and a master gain. Internal to engine/audio; the game talks to AudioServer and the players.
#include <glm/vec3.hpp>
#include <memory>

#include "engine/audio/sample_buffer.h"

namespace zd {

// How one play of a voice sounds. Values reach the back end already checked.
struct VoiceParams {
    float gain = 1.0f;   // linear
    float pitch = 1.0f;  // also the speed
    bool positional = false;
    glm::vec3 position{0.0f};
    float unit_size = 1.0f;       // distance at which inverse-distance attenuation starts
    float max_distance = 100.0f;  // the level stops falling there (the server silences the voice beyond)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // A back-end handle for a new voice.
    virtual unsigned open_voice() = 0;
    virtual void close_voice(unsigned voice) = 0;
    virtual void play(unsigned voice, const SampleBuffer& buffer, const VoiceParams& params) = 0;
    virtual void set_position(unsigned voice, const glm::vec3& pos) = 0;
    virtual void set_gain(unsigned voice, float gain) = 0;
    virtual void stop(unsigned voice) = 0;
    virtual bool playing(unsigned voice) const = 0;
    virtual void set_master_gain(float gain) = 0;
    virtual void set_listener(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& up) = 0;
    // The buffer is about to die; no voice holds it any more.
    virtual void forget(const SampleBuffer& buffer) = 0;
};

// OpenAL Soft on the default device, or null when no device opens.
std::unique_ptr<AudioBackend> open_openal_backend();
// Plays nothing; a voice counts as playing from play() until stop().
std::unique_ptr<AudioBackend> make_null_backend();

}  // namespace zd
