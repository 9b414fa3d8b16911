#pragma once
// The sound output of the program: voices that play sample buffers, the listener, and the
// master bus in decibels. It starts on first use with OpenAL Soft when a device opens, else with
// a null sink that plays nothing; either way without an error. Every play is also kept in a
// short record of recent plays, so that headless runs and tests can see what was heard.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/audio/sample_buffer.h"

namespace zd {

class AudioBackend;

// How a voice is told to play. Values out of range are mended (with a warning) before use.
struct PlaySettings {
    double volume_db = 0.0;
    double pitch = 1.0;  // speed and pitch factor, > 0
    bool positional = false;
    glm::vec3 position{0.0f};
    double unit_size = 1.0;       // metres at which inverse-distance attenuation starts
    double max_distance = 100.0;  // metres from the listener beyond which the voice is silent
};

using VoiceId = int;

class AudioServer {
public:
    enum class Output { Auto, Null };
    static constexpr std::size_t RECENT_PLAYS = 256;
    static constexpr double MIN_DB = -80.0;

    // The running server, started with Output::Auto on first use.
    static AudioServer& get();
    // (Re)starts the server; only while no voice is open (tests use it to pick the sink).
    static AudioServer& start(Output output);
    // True once a server runs (buffers dying before then need not tell anyone).
    static bool running();

    ~AudioServer();

    // "openal" or "null".
    const char* output_name() const;
    bool is_null() const;

    void set_master_db(double db);
    double master_db() const { return master_db_; }

    VoiceId open_voice();
    void close_voice(VoiceId voice);
    void play(VoiceId voice, SampleRef buffer, const PlaySettings& settings);
    void set_position(VoiceId voice, const glm::vec3& pos);
    void stop(VoiceId voice);
    bool playing(VoiceId voice) const;
    // False while a positional voice is farther from the listener than its maximum distance
    // (it goes on playing, silently); true for flat voices.
    bool in_range(VoiceId voice) const;
    std::size_t open_voice_count() const;

    // Where positional voices are heard from (at the origin, looking down -z, until set).
    void set_listener(const glm::vec3& pos, const glm::vec3& forward = {0, 0, -1},
                      const glm::vec3& up = {0, 1, 0});
    const glm::vec3& listener_position() const { return listener_; }

    struct Play {
        const SampleBuffer* buffer = nullptr;
        VoiceId voice = -1;
        PlaySettings settings;
    };
    // Plays since start, and the most recent ones, oldest first (at most RECENT_PLAYS).
    std::uint64_t play_count() const { return play_count_; }
    std::vector<Play> recent_plays() const;
    const Play* last_play() const;

    // Called by a dying buffer.
    void forget(const SampleBuffer& buffer);

private:
    explicit AudioServer(std::unique_ptr<AudioBackend> backend);

    struct Voice {
        unsigned handle = 0;
        bool open = false;
        SampleRef buffer;  // keeps the buffer alive while the voice may sound it
        PlaySettings settings;
        bool in_range = true;
    };
    bool valid(VoiceId voice) const;
    // Silences or restores a voice after it or the listener moved.
    void update_range(Voice& v);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    double master_db_ = 0.0;
    glm::vec3 listener_{0.0f};
    std::array<Play, RECENT_PLAYS> recent_{};
    std::uint64_t play_count_ = 0;
};

// Decibels to a linear gain, and back (0 gives MIN_DB).
double db_to_gain(double db);
double gain_to_db(double gain);

}  // namespace zd
