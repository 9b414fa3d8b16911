/*
 * Stands in for a sound device by keeping one flag per voice, so that callers see plays start and
 * stop although nothing sounds. The handle is the index of the flag, and flags are not removed, so
 * handles stay valid after close_voice(). No time passes here: a buffer that does not loop never
 * ends by itself.
 */
#include <vector>

#include "engine/audio/audio_backend.h"

namespace zd {
namespace {

class NullBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    unsigned open_voice() override {
        playing_.push_back(false);
        return static_cast<unsigned>(playing_.size() - 1);
    }
    void close_voice(unsigned voice) override { playing_[voice] = false; }
    void play(unsigned voice, const SampleBuffer&, const VoiceParams&) override { playing_[voice] = true; }
    void set_position(unsigned, const glm::vec3&) override {}
    void set_gain(unsigned, float) override {}
    void stop(unsigned voice) override { playing_[voice] = false; }
    bool playing(unsigned voice) const override { return playing_[voice]; }
    void set_master_gain(float) override {}
    void set_listener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void forget(const SampleBuffer&) override {}

private:
    std::vector<bool> playing_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_null_backend() {
    return std::make_unique<NullBackend>();
}

}  // namespace zd
