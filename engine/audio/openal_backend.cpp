/*
 * Plays voices through OpenAL, with one source per voice and one AL buffer per sample buffer. A
 * voice handle is an index into sources_; sources are kept until the back end dies, so a closed
 * handle can play again. play() uploads a buffer when it first meets it and finds it by address
 * afterwards, which is why forget() must run before that address is used for another buffer.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace zd {
namespace {

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // With the rolloff of 1 set in play(), the level is unit size over distance: a unit size
        // of 2 heard from 8 away gives 0.25. The clamp holds it at full level nearer than the unit
        // size.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    // The order matters: a buffer cannot be deleted while a source holds it, and the AL calls need
    // the context, which in turn must go before its device is closed.
    ~OpenAlBackend() override {
        for (ALuint s : sources_) alSourceStop(s);
        if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (auto& [buffer, id] : uploads_) alDeleteBuffers(1, &id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    unsigned open_voice() override {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) logf("[audio] warning: out of OpenAL sources");
        // Levels above the buffer's own (positive decibels) are allowed.
        alSourcef(s, AL_MAX_GAIN, 4.0f);
        sources_.push_back(s);
        return static_cast<unsigned>(sources_.size() - 1);
    }

    void close_voice(unsigned voice) override {
        alSourceStop(sources_[voice]);
        // Detaching the buffer lets a later forget() delete it; the source itself stays for reuse.
        alSourcei(sources_[voice], AL_BUFFER, 0);
    }

    void play(unsigned voice, const SampleBuffer& buffer, const VoiceParams& p) override {
        const ALuint s = sources_[voice];
        // OpenAL refuses a new buffer on a source that is still playing, so it is stopped first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(upload(buffer)));
        alSourcei(s, AL_LOOPING, buffer.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        // Both branches set the relative flag, position and rolloff, because the source may have
        // last played in the other mode.
        if (p.positional) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, p.position.z);
            alSourcef(s, AL_REFERENCE_DISTANCE, p.unit_size);
            alSourcef(s, AL_MAX_DISTANCE, p.max_distance);
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // A flat voice rides on the listener.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        }
        alSourcePlay(s);
    }

    void set_position(unsigned voice, const glm::vec3& pos) override {
        alSource3f(sources_[voice], AL_POSITION, pos.x, pos.y, pos.z);
    }

    void set_gain(unsigned voice, float gain) override { alSourcef(sources_[voice], AL_GAIN, gain); }

    void stop(unsigned voice) override { alSourceStop(sources_[voice]); }

    bool playing(unsigned voice) const override {
        // The starting value makes a failed query read as not playing.
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void set_master_gain(float gain) override { alListenerf(AL_GAIN, gain); }

    void set_listener(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& up) override {
        alListener3f(AL_POSITION, pos.x, pos.y, pos.z);
        // OpenAL expects the forward vector first, then up.
        const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void forget(const SampleBuffer& buffer) override {
        auto it = uploads_.find(&buffer);
        // A buffer that was never played has no upload.
        if (it == uploads_.end()) return;
        alDeleteBuffers(1, &it->second);
        uploads_.erase(it);
    }

private:
    ALuint upload(const SampleBuffer& buffer) {
        auto it = uploads_.find(&buffer);
        if (it != uploads_.end()) return it->second;
        ALuint id = 0;
        alGenBuffers(1, &id);
        // OpenAL copies the samples and takes the size in bytes: one second is 22050 samples, or
        // 44100 bytes. Mono matters, as OpenAL places only mono buffers in space.
        alBufferData(id, AL_FORMAT_MONO16, buffer.samples.data(),
                     static_cast<ALsizei>(buffer.samples.size() * sizeof(std::int16_t)), SampleBuffer::RATE);
        uploads_.emplace(&buffer, id);
        return id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    std::unordered_map<const SampleBuffer*, ALuint> uploads_;
};

}  // namespace

std::unique_ptr<AudioBackend> open_openal_backend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context must be current before the back end is built, since its constructor already
    // makes an AL call.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace zd
