/*
 * Turns impacts into short-lived camera, time and rumble feedback. Calls such as shake and
 * kick_fov add to a few decaying numbers, process wears these down as time passes, and the shake
 * getters read them with clock_ as the noise position, changing nothing. hitstop and reset_time
 * share one serial number, so that a late timer cannot undo a newer request.
 */
#include "game/core/fx.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "game/core/save.h"

namespace zd::game {

Fx::Fx() : Node("Fx"), noise_(std::random_device{}()), rng_(std::random_device{}()) {
    set_process_mode(ProcessMode::Always);
    build_pools();
}

Fx::~Fx() = default;

void Fx::show_banner(const std::string& title, const std::string& subtitle, const Color& color) {
    banner.emit(title, subtitle, color);
}

void Fx::flash(const Color& color, double alpha, double duration) {
    screen_flash.emit(color, alpha, duration);
}

void Fx::process(double dt) {
    animate(dt);
    clock_ += dt;
    trauma_ = std::max(0.0, trauma_ - TRAUMA_DECAY * dt);
    // The exponential step makes the decay independent of the frame rate: at a rate of 6, a total
    // of 0.1 s removes about 45 percent of the kick, in one step or in ten.
    fov_kick_ += (0.0 - fov_kick_) * (1.0 - std::exp(-FOV_KICK_RATE * dt));
}

void Fx::shake(double amount) {
    if (!std::isfinite(amount)) return;
    trauma_ = std::clamp(trauma_ + amount, 0.0, 1.0);
}

glm::vec3 Fx::shake_offset() const {
    if (trauma_ <= 0.001) return glm::vec3(0.0f);
    // Squaring keeps light hits subtle: trauma 1 gives a factor of 0.5, trauma 0.5 only 0.125.
    const double k = trauma_ * trauma_ * 0.5;
    const double x = clock_ * 60.0;
    return {static_cast<float>(shake_noise(x, 0.0) * k), static_cast<float>(shake_noise(x, 100.0) * k), 0.0f};
}

double Fx::shake_roll() const {
    if (trauma_ <= 0.001) return 0.0;
    return shake_noise(clock_ * 60.0, 200.0) * trauma_ * trauma_ * 0.05;
}

double Fx::shake_noise(double x, double y) const {
    return std::clamp(noise_.at(x * SHAKE_NOISE_FREQUENCY, y * SHAKE_NOISE_FREQUENCY), -1.0, 1.0);
}

void Fx::kick_fov(double degrees) {
    // A NaN would pass through the clamp and stay in fov_kick_ for good.
    if (!std::isfinite(degrees)) return;
    fov_kick_ = std::clamp(fov_kick_ + degrees, FOV_KICK_MIN, FOV_KICK_MAX);
}

void Fx::hitstop(double duration, double scale) {
    if (!std::isfinite(duration) || !std::isfinite(scale)) return;
    duration = std::clamp(duration, 0.0, 2.0);
    scale = std::clamp(scale, 0.0, 1.0);
    // An older timer that fires during a newer hit-stop finds a different serial and leaves the
    // time scale alone.
    const int serial = ++hitstop_serial_;
    if (!tree()) return;
    tree()->set_time_scale(scale);
    tree()->after(
        this, duration * scale,
        [this, serial] {
            if (serial == hitstop_serial_) tree()->set_time_scale(1.0);
        },
        Clock::Real, true);
}

void Fx::reset_time() {
    ++hitstop_serial_;
    if (tree()) tree()->set_time_scale(1.0);
}

void Fx::rumble(double weak, double strong, double duration) {
    if (!std::isfinite(weak) || !std::isfinite(strong) || !std::isfinite(duration)) return;
    // The player may turn vibration off in the settings.
    if (const Save* save = Save::ptr(); save && save->setting("vibration") == Record(false)) return;
    last_rumble_ = {std::clamp(weak, 0.0, 1.0), std::clamp(strong, 0.0, 1.0), std::clamp(duration, 0.0, 5.0)};
    if (input::Input* in = input::Input::ptr())
        in->pads().rumble(static_cast<float>(last_rumble_.weak), static_cast<float>(last_rumble_.strong),
                          last_rumble_.duration);
}

}  // namespace zd::game
