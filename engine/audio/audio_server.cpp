/*
 * Checks what callers pass in, turns decibels into linear gains and drives one back end behind a
 * single server that starts on first use. A voice id is an index into voices_; calls with an id
 * out of bounds or closed do nothing or answer false. Each slot keeps the settings of its last
 * play, so a later move of the voice or the listener can mute or restore it. A dying buffer
 * reports back through forget(), so that neither the play record nor the back end keeps its
 * address.
 */
#include "engine/audio/audio_server.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace zd {
namespace {

std::unique_ptr<AudioServer>& instance() {
    static std::unique_ptr<AudioServer> server;
    return server;
}

double finite_or(double v, double def, const char* what) {
    if (std::isfinite(v)) return v;
    logf("[audio] warning: {} is not a number, using {}", what, def);
    return def;
}

}  // namespace

SampleBuffer::~SampleBuffer() {
    // Asking running() first matters: get() alone would start a whole server just because a buffer
    // died.
    if (AudioServer::running()) AudioServer::get().forget(*this);
}

double db_to_gain(double db) {
    // Twenty decibels are a factor of ten: 0 gives 1, -20 gives 0.1 and MIN_DB (-80) gives 0.0001.
    return std::pow(10.0, db / 20.0);
}
double gain_to_db(double gain) {
    return gain <= 0.0 ? AudioServer::MIN_DB : 20.0 * std::log10(gain);
}

AudioServer& AudioServer::get() {
    if (!instance()) start(Output::Auto);
    return *instance();
}

bool AudioServer::running() {
    return instance() != nullptr;
}

AudioServer& AudioServer::start(Output output) {
    auto& server = instance();
    if (server && server->open_voice_count() > 0)
        logf("[audio] warning: restarting the sound output with {} voices open", server->open_voice_count());
    // The old server closes its output before a new back end is opened, so the two never overlap.
    server.reset();
    std::unique_ptr<AudioBackend> backend;
    if (output == Output::Auto) backend = open_openal_backend();
    if (!backend) backend = make_null_backend();
    server.reset(new AudioServer(std::move(backend)));
    logf("[audio] sound output: {}", server->output_name());
    return *server;
}

AudioServer::AudioServer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioServer::~AudioServer() {
    for (Voice& v : voices_) backend_->close_voice(v.handle);
    // Drop the buffers before the back end, which still knows their uploads.
    voices_.clear();
}

const char* AudioServer::output_name() const {
    return backend_->name();
}
bool AudioServer::is_null() const {
    return std::string_view(backend_->name()) == "null";
}

void AudioServer::set_master_db(double db) {
    master_db_ = std::max(MIN_DB, finite_or(db, 0.0, "master volume"));
    backend_->set_master_gain(static_cast<float>(db_to_gain(master_db_)));
}

VoiceId AudioServer::open_voice() {
    // Closed slots are reused before the list grows. The slot still has its back-end handle, so no
    // new one is requested, and a closed id can be handed out again.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].open) {
            voices_[i].open = true;
            return static_cast<VoiceId>(i);
        }
    }
    voices_.push_back({backend_->open_voice(), true, nullptr, {}, true});
    return static_cast<VoiceId>(voices_.size() - 1);
}

void AudioServer::close_voice(VoiceId voice) {
    if (!valid(voice)) return;
    Voice& v = voices_[voice];
    // The back end lets go first: dropping the last reference to the buffer runs forget(), which
    // deletes an upload that no voice may still hold.
    backend_->close_voice(v.handle);
    v.open = false;
    v.buffer.reset();
    v.settings = {};
    v.in_range = true;
}

void AudioServer::play(VoiceId voice, SampleRef buffer, const PlaySettings& s) {
    if (!valid(voice) || !buffer) return;
    PlaySettings checked = s;
    checked.volume_db = std::max(MIN_DB, finite_or(s.volume_db, 0.0, "volume"));
    checked.pitch = finite_or(s.pitch, 1.0, "pitch");
    if (checked.pitch <= 0.0) checked.pitch = 1.0;
    checked.pitch = std::min(checked.pitch, 16.0);
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z)) {
        logf("[audio] warning: sound position is not a number, playing at the origin");
        checked.position = glm::vec3(0.0f);
    }
    // The unit size is settled first because it is the floor for the maximum distance: 5 with a
    // maximum of 2 gives 5 for both.
    checked.unit_size = std::max(0.01, finite_or(s.unit_size, 1.0, "unit size"));
    checked.max_distance = std::max(checked.unit_size, finite_or(s.max_distance, 100.0, "max distance"));

    VoiceParams p;
    p.gain = static_cast<float>(db_to_gain(checked.volume_db));
    p.pitch = static_cast<float>(checked.pitch);
    p.positional = checked.positional;
    p.position = checked.position;
    p.unit_size = static_cast<float>(checked.unit_size);
    p.max_distance = static_cast<float>(checked.max_distance);

    Voice& v = voices_[voice];
    v.settings = checked;
    // A voice out of range is started at gain 0 rather than refused, so it keeps its place in the
    // sound and can be heard once the distance shrinks. The settings keep the real volume for
    // update_range() to restore.
    v.in_range = !checked.positional ||
                 glm::distance(checked.position, listener_) <= static_cast<float>(checked.max_distance);
    if (!v.in_range) p.gain = 0.0f;
    backend_->play(v.handle, *buffer, p);
    // Hand over after the back end switched the voice, so the old buffer may die now.
    v.buffer = std::move(buffer);
    // The record is a ring: the 257th play overwrites slot 0. It holds the mended settings, not
    // those passed in.
    recent_[play_count_ % RECENT_PLAYS] = {v.buffer.get(), voice, checked};
    ++play_count_;
}

void AudioServer::set_position(VoiceId voice, const glm::vec3& pos) {
    if (!valid(voice)) return;
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) return;
    Voice& v = voices_[voice];
    backend_->set_position(v.handle, pos);
    v.settings.position = pos;
    update_range(v);
}

void AudioServer::update_range(Voice& v) {
    if (!v.settings.positional) return;
    const bool in = glm::distance(v.settings.position, listener_) <= static_cast<float>(v.settings.max_distance);
    // The gain is sent only when the voice crosses its maximum distance. With a maximum of 100,
    // moving from 90 to 120 sends 0 once, and going on to 150 sends nothing.
    if (in == v.in_range) return;
    v.in_range = in;
    backend_->set_gain(v.handle, in ? static_cast<float>(db_to_gain(v.settings.volume_db)) : 0.0f);
}

bool AudioServer::in_range(VoiceId voice) const {
    return valid(voice) && voices_[voice].in_range;
}

void AudioServer::stop(VoiceId voice) {
    if (valid(voice)) backend_->stop(voices_[voice].handle);
}

bool AudioServer::playing(VoiceId voice) const {
    // The buffer test makes a voice that has not been played since it was opened count as silent.
    return valid(voice) && voices_[voice].buffer && backend_->playing(voices_[voice].handle);
}

std::size_t AudioServer::open_voice_count() const {
    std::size_t n = 0;
    for (const Voice& v : voices_) n += v.open ? 1 : 0;
    return n;
}

void AudioServer::set_listener(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& up) {
    const auto finite = [](const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    // One bad component rejects the whole update, so the listener keeps its last good position and
    // orientation.
    if (!finite(pos) || !finite(forward) || !finite(up)) return;
    listener_ = pos;
    backend_->set_listener(pos, forward, up);
    for (Voice& v : voices_)
        if (v.open) update_range(v);
}

std::vector<AudioServer::Play> AudioServer::recent_plays() const {
    std::vector<Play> out;
    // After 300 plays n is 256 and i runs from 44 to 299, which reads slots 44 to 255 and then 0
    // to 43, oldest first.
    const std::uint64_t n = std::min<std::uint64_t>(play_count_, RECENT_PLAYS);
    for (std::uint64_t i = play_count_ - n; i < play_count_; ++i) out.push_back(recent_[i % RECENT_PLAYS]);
    return out;
}

const AudioServer::Play* AudioServer::last_play() const {
    // Points into the ring, so later plays can overwrite what it shows.
    return play_count_ ? &recent_[(play_count_ - 1) % RECENT_PLAYS] : nullptr;
}

void AudioServer::forget(const SampleBuffer& buffer) {
    // A recorded play must not point at a dead buffer's address, which a new one may reuse.
    for (Play& p : recent_)
        if (p.buffer == &buffer) p.buffer = nullptr;
    backend_->forget(buffer);
}

bool AudioServer::valid(VoiceId voice) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return voice >= 0 && static_cast<std::size_t>(voice) < voices_.size() && voices_[voice].open;
}

}  // namespace zd
