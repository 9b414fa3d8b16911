#pragma once
// Every sound of the game, synthesised from its recipe on first use and cached for the rest of
// the program, played on pools of flat and positional players reused oldest first. Positional
// sounds can be forwarded through the mirror (to network clients, into replays); a sound played
// while Fx suppresses forwarding (inside a forwarded or replayed effect) is not.
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_player.h"
#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "game/core/service.h"
#include "game/core/sfx_recipes.h"

namespace zd::game {

// A forwarded positional sound, as it travels to clients and into replays.
struct SfxCall {
    std::string sound;
    glm::vec3 pos{0.0f};
    double volume_db = 0.0;
    double pitch = 1.0;
};

class Sfx : public Node, public GlobalService<Sfx> {
public:
    static constexpr int RATE = SampleBuffer::RATE;
    static constexpr int POOL_2D = 12;
    static constexpr int POOL_3D = 24;
    static constexpr double MAX_DISTANCE = 90.0;
    static constexpr double UNIT_SIZE = 9.0;
    // Limits for sounds that arrive from the network or a replay.
    static constexpr double MIN_REMOTE_DB = -80.0, MAX_REMOTE_DB = 12.0;
    static constexpr double MIN_REMOTE_PITCH = 0.25, MAX_REMOTE_PITCH = 4.0;
    static constexpr double MAX_REMOTE_COORD = 100000.0;

    Sfx();

    // Takes the sound, its position, the volume in dB and the pitch.
    using Mirror = std::function<void(const std::string&, const glm::vec3&, double, double)>;
    Mirror mirror;

    void play(const std::string& sound, double volume_db = 0.0, double pitch = 1.0);
    void play_at(const std::string& sound, const glm::vec3& pos, double volume_db = 0.0, double pitch = 1.0);
    // Plays a sound that came from the network or a replay, after checking its values; false
    // (with a warning) when it cannot be placed.
    bool play_remote(const SfxCall& call);
    // A new, unpooled flat player whose stream is a looping copy of the sound; the caller adds
    // it to the scene, starts, stops and frees it.
    std::unique_ptr<AudioPlayer> loop(const std::string& sound, double volume_db = -10.0);
    // The cached buffer of the sound (a name without a recipe gives the fallback beep).
    SampleRef get_sound(const std::string& sound);
    // Sets the master volume from the profile's `volume` setting.
    void apply_volume();
    // Master volume in dB for a setting of `v` (0 to 1).
    static double volume_to_db(double v);

    // Recipes synthesised so far (each at most once), and buffers in the cache.
    int synth_count() const { return synth_count_; }
    std::size_t cached_count() const;

    // Positional sounds are heard from the current camera.
    void process(double dt) override;

    AudioPlayer* player_2d(int i) const { return pool_2d_[i]; }
    AudioPlayer3D* player_3d(int i) const { return pool_3d_[i]; }

private:
    static std::size_t recipe_index(std::string_view sound);

    std::array<AudioPlayer*, POOL_2D> pool_2d_{};
    std::array<AudioPlayer3D*, POOL_3D> pool_3d_{};
    int cursor_2d_ = 0;
    int cursor_3d_ = 0;
    // One slot per recipe, the fallback last: unknown names never add entries.
    std::array<SampleRef, SFX_RECIPE_COUNT + 1> cache_{};
    int synth_count_ = 0;
    Pcg32 noise_rng_;
};

}  // namespace zd::game
