#pragma once
// Short-lived visual effects and the feel of impacts: camera shake, field-of-view kick,
// hit-stop and gamepad rumble; and the in-match notices (banners, kill feed, flashes, hit
// confirmation, damage direction) as signals that the HUD draws. The service keeps running
// while the game is paused.
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "game/core/service.h"

namespace zd::game {

class Fx : public Node, public GlobalService<Fx> {
public:
    static constexpr double SHAKE_NOISE_FREQUENCY = 6.0;
    static constexpr double TRAUMA_DECAY = 1.6;  // per second
    static constexpr double FOV_KICK_RATE = 6.0;
    static constexpr double FOV_KICK_MIN = -20.0, FOV_KICK_MAX = 30.0;  // degrees

    Fx();

    Signal<bool, bool, double> hit_confirmed;                             // kill, head, amount
    Signal<const glm::vec3&, double> player_hurt;                         // from_pos, amount
    Signal<const std::string&, const std::string&, const Color&> banner;  // title, subtitle, colour
    Signal<const Color&, double, double> screen_flash;                    // colour, alpha, duration
    Signal<const std::string&, const Color&> kill_feed;                   // text, colour

    void show_banner(const std::string& title, const std::string& subtitle = "",
                     const Color& color = Color(1, 1, 1, 1));
    void flash(const Color& color, double alpha = 0.35, double duration = 0.25);

    // Camera feel: trauma 0 to 1 drives the shake; the kick is added to the field of view.
    void shake(double amount);
    glm::vec3 shake_offset() const;
    double shake_roll() const;
    void kick_fov(double degrees);
    double trauma() const { return trauma_; }
    double fov_kick() const { return fov_kick_; }
    double clock() const { return clock_; }

    // Slows the game to `scale` for duration × scale seconds of real time, then restores 1.
    void hitstop(double duration, double scale = 0.05);
    // Sets the global time scale back to 1 and cancels a running hit-stop.
    void reset_time();

    // Vibrates the first connected gamepad (motor magnitudes 0 to 1) for `duration` seconds.
    void rumble(double weak, double strong, double duration);
    struct Rumble {
        double weak = 0.0, strong = 0.0, duration = 0.0;
    };
    const Rumble& last_rumble() const { return last_rumble_; }

    // Suppression of forwarding: while raised, effects and positional sounds are not mirrored.
    int muted() const { return muted_; }
    class Suppress {
    public:
        explicit Suppress(Fx& fx) : fx_(fx) { ++fx_.muted_; }
        ~Suppress() { --fx_.muted_; }
        Suppress(const Suppress&) = delete;
        Suppress& operator=(const Suppress&) = delete;

    private:
        Fx& fx_;
    };

    void process(double dt) override;

private:
    double shake_noise(double x, double y) const;

    double trauma_ = 0.0;
    double fov_kick_ = 0.0;
    double clock_ = 0.0;
    int hitstop_serial_ = 0;
    int muted_ = 0;
    Rumble last_rumble_;
};

}  // namespace zd::game
