/*
 * Plays sounds by name: a name becomes a cache slot, the slot is synthesised if empty, and the
 * next player in a ring gets the shared buffer. Received sounds are checked first and then take
 * the same path as local positional ones. The listener follows the camera on each process() call,
 * while the master volume changes only when apply_volume() runs.
 */
#include "game/core/sfx.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "game/core/fx.h"
#include "game/core/save.h"
#include "game/core/sfx_synth.h"

namespace zd::game {
namespace {

bool finite3(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Without an Fx service nothing is muted, so play_at() forwards.
int forwarding_muted() {
    return Fx::ptr() ? Fx::ptr()->muted() : 0;
}

}  // namespace

Sfx::Sfx() : Node("Sfx"), noise_rng_(std::random_device{}()) {
    set_process_mode(ProcessMode::Always);
    for (auto& p : pool_2d_) p = add<AudioPlayer>();
    for (auto& p : pool_3d_) {
        p = add<AudioPlayer3D>();
        p->max_distance = MAX_DISTANCE;
        p->unit_size = UNIT_SIZE;
        p->set_interpolated(false);
    }
    apply_volume();
}

// An unknown name gives SFX_RECIPE_COUNT, one past the last recipe, which is the fallback's slot
// in `cache_`.
std::size_t Sfx::recipe_index(std::string_view sound) {
    static const std::unordered_map<std::string_view, std::size_t> index = [] {
        std::unordered_map<std::string_view, std::size_t> m;
        for (std::size_t i = 0; i < SFX_RECIPES.size(); ++i) m.emplace(SFX_RECIPES[i].name, i);
        return m;
    }();
    auto it = index.find(sound);
    return it == index.end() ? SFX_RECIPE_COUNT : it->second;
}

SampleRef Sfx::get_sound(const std::string& sound) {
    const std::size_t i = recipe_index(sound);
    if (!cache_[i]) {
        const SfxRecipe& recipe = i < SFX_RECIPE_COUNT ? SFX_RECIPES[i] : SFX_FALLBACK;
        // Noise is drawn once here, so every later play of the sound repeats the same samples.
        cache_[i] = std::make_shared<SampleBuffer>(synthesise(recipe, noise_rng_));
        ++synth_count_;
    }
    return cache_[i];
}

std::size_t Sfx::cached_count() const {
    return static_cast<std::size_t>(
        std::count_if(cache_.begin(), cache_.end(), [](const SampleRef& b) { return b != nullptr; }));
}

void Sfx::play(const std::string& sound, double volume_db, double pitch) {
    AudioPlayer* p = pool_2d_[cursor_2d_];
    // With 12 players, the 13th call takes the first one again, even if it is still sounding.
    cursor_2d_ = (cursor_2d_ + 1) % POOL_2D;
    p->stream = get_sound(sound);
    p->volume_db = volume_db;
    p->pitch = pitch;
    p->play();
}

void Sfx::play_at(const std::string& sound, const glm::vec3& pos, double volume_db, double pitch) {
    // play_remote() passes through here too, so only a non-zero Fx count keeps a received sound
    // from being forwarded again.
    if (mirror && forwarding_muted() == 0) mirror(sound, pos, volume_db, pitch);
    AudioPlayer3D* p = pool_3d_[cursor_3d_];
    cursor_3d_ = (cursor_3d_ + 1) % POOL_3D;
    p->stream = get_sound(sound);
    p->volume_db = volume_db;
    p->pitch = pitch;
    p->set_position(pos);
    p->play();
}

bool Sfx::play_remote(const SfxCall& call) {
    // The finite test is needed as well as the limits: a NaN coordinate compares false with any
    // limit and would pass.
    if (!finite3(call.pos) || std::abs(call.pos.x) > MAX_REMOTE_COORD ||
        std::abs(call.pos.y) > MAX_REMOTE_COORD || std::abs(call.pos.z) > MAX_REMOTE_COORD) {
        logf("[sfx] warning: dropped remote sound \"{}\": position out of the world", call.sound);
        return false;
    }
    double db = call.volume_db, pitch = call.pitch;
    // Must come before the clamp below, which would let NaN through.
    if (!std::isfinite(db)) {
        logf("[sfx] warning: remote sound \"{}\" has no valid volume, using 0 dB", call.sound);
        db = 0.0;
    }
    if (!std::isfinite(pitch)) {
        logf("[sfx] warning: remote sound \"{}\" has no valid pitch, using 1", call.sound);
        pitch = 1.0;
    }
    play_at(call.sound, call.pos, std::clamp(db, MIN_REMOTE_DB, MAX_REMOTE_DB),
            std::clamp(pitch, MIN_REMOTE_PITCH, MAX_REMOTE_PITCH));
    return true;
}

std::unique_ptr<AudioPlayer> Sfx::loop(const std::string& sound, double volume_db) {
    auto player = std::make_unique<AudioPlayer>();
    // A copy, because setting `loop` on the cached buffer would make the pooled players loop as
    // well.
    auto looped = std::make_shared<SampleBuffer>(*get_sound(sound));
    looped->loop = true;
    player->stream = std::move(looped);
    player->volume_db = volume_db;
    return player;
}

void Sfx::process(double) {
    const Camera3D* cam = Camera3D::current();
    if (!cam || !cam->is_inside_tree()) return;
    const Transform3 t = cam->global_transform();
    AudioServer::get().set_listener(t.origin, -t.basis[2], t.basis[1]);
}

double Sfx::volume_to_db(double v) {
    if (!std::isfinite(v)) v = 0.0;
    v = std::clamp(v, 0.0, 1.0);
    // The floor of 0.0001 keeps log10 away from zero: a setting of 0 gives -80 dB, 0.5 about -6 dB
    // and 1 gives 0 dB.
    return 20.0 * std::log10(std::max(v, 0.0001));
}

void Sfx::apply_volume() {
    // Used when there is no Save or the setting is not a number; about -1.9 dB.
    double v = 0.8;
    if (Save* save = Save::ptr()) {
        const Record r = save->setting("volume");
        if (r.is_number()) v = r.get<double>();
    }
    AudioServer::get().set_master_db(volume_to_db(v));
}

}  // namespace zd::game
