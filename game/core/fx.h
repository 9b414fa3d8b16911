#pragma once
// Short-lived visual effects and the feel of impacts: particle bursts, tracers, rings, flash
// spheres, light flashes, explosions, damage numbers and text pop-ups from fixed pools reused
// oldest first (nothing but the flash sphere is made during play); camera shake,
// field-of-view kick, hit-stop and gamepad rumble; and the in-match notices (banners, kill
// feed, flashes, hit confirmation, damage direction) as signals that the HUD draws. The service
// keeps running while the game is paused; its animations follow the time scale.
//
// The six world effects (burst, tracer, ring, flash_sphere, light_flash, explosion) are
// forwarded through `mirror` unless forwarding is suppressed; an effect suppresses it while it
// runs, so the parts of an explosion, and its sound, are not forwarded on their own. `replay`
// runs a forwarded call from the network or a replay after checking it.
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/node3d.h"
#include "engine/core/noise.h"
#include "engine/core/record.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "game/core/service.h"

namespace zd {
class Label3D;
class MeshInstance3D;
class OmniLight3D;
class Particles3D;
class StandardMaterial;
}  // namespace zd

namespace zd::game {

// A forwarded effect: its name and its arguments in parameter order, defaults filled in
// (points [x, y, z], colours [r, g, b, a], numbers, booleans).
struct FxCall {
    std::string name;
    Record args;
};

class Fx : public Node, public GlobalService<Fx> {
public:
    static constexpr double SHAKE_NOISE_FREQUENCY = 6.0;
    static constexpr double TRAUMA_DECAY = 1.6;  // per second
    static constexpr double FOV_KICK_RATE = 6.0;
    static constexpr double FOV_KICK_MIN = -20.0, FOV_KICK_MAX = 30.0;  // degrees

    static constexpr int PARTICLE_POOL = 72;
    static constexpr int TRACER_POOL = 28;
    static constexpr int RING_POOL = 16;
    static constexpr int NUMBER_POOL = 28;
    static constexpr int LIGHT_POOL = 8;
    // Particles one burst may release; each pooled emitter holds room for this many.
    static constexpr int MAX_BURST = 64;
    // Forwarded calls one replayed batch may run; the rest are dropped.
    static constexpr int MAX_REPLAY_BATCH = 64;

    Fx();
    ~Fx() override;

    std::function<void(const FxCall&)> mirror;

    Signal<bool, bool, double> hit_confirmed;                             // kill, head, amount
    Signal<const glm::vec3&, double> player_hurt;                         // from_pos, amount
    Signal<const std::string&, const std::string&, const Color&> banner;  // title, subtitle, colour
    Signal<const Color&, double, double> screen_flash;                    // colour, alpha, duration
    Signal<const std::string&, const Color&> kill_feed;                   // text, colour

    // World effects (positions in metres, colours as fractions, times in seconds).
    void burst(const glm::vec3& pos, const Color& color, int count = 12, double speed = 6.0,
               double size = 0.18, double life = 0.5, double gravity = -9.0, double spread = 180.0,
               const glm::vec3& dir = {0, 1, 0});
    void debris(const glm::vec3& pos, const Color& color, int count = 14, double speed = 8.0);
    void sparks(const glm::vec3& pos, const glm::vec3& normal, const Color& color = Color(1.0f, 0.85f, 0.4f));
    // A new continuous emitter, neither pooled nor forwarded: the caller places and frees it.
    std::unique_ptr<Particles3D> make_emitter(const Color& color, double rate = 40.0, double life = 0.5,
                                              double size = 0.2, double velocity = 0.5, double gravity = 0.0);
    void tracer(const glm::vec3& from, const glm::vec3& to, const Color& color = Color(1.0f, 0.9f, 0.5f),
                double width = 0.04, double life = 0.08);
    void ring(const glm::vec3& pos, const Color& color, double radius = 5.0, double duration = 0.45,
              bool flat = true, double thickness = 1.0);
    void flash_sphere(const glm::vec3& pos, const Color& color, double radius = 3.0, double duration = 0.25);
    void light_flash(const glm::vec3& pos, const Color& color, double energy = 3.0, double radius = 10.0,
                     double duration = 0.15);
    void explosion(const glm::vec3& pos, double radius = 6.0, const Color& color = Color(1.0f, 0.6f, 0.2f));
    void damage_number(const glm::vec3& pos, double amount, const Color& color = Color(1, 1, 1, 1),
                       bool head = false);
    void text_popup(const glm::vec3& pos, const std::string& text, const Color& color = Color(1, 1, 1, 1),
                    int size = 44);

    // Runs a forwarded call that came from the network or a replay, never forwarding it again.
    // False (with a warning) when the name is not a forwarded effect or the arguments do not
    // fit its parameters; numbers are clamped to sane limits.
    bool replay(const std::string& name, const Record& args);
    // Replays at most MAX_REPLAY_BATCH calls of a batch; gives how many ran.
    int replay_batch(const std::vector<FxCall>& calls);

    // Holds every pooled element and flash sphere, in world coordinates. Other parts may move
    // a node under it to let it outlive its owner.
    Node3D* root() const { return root_; }
    Particles3D* particle_emitter(int i) const { return particles_[i]; }
    MeshInstance3D* tracer_node(int i) const;
    MeshInstance3D* ring_node(int i) const;
    Label3D* label_node(int i) const;
    OmniLight3D* light_node(int i) const;
    // Flash spheres still fading.
    std::size_t flash_sphere_count() const { return spheres_.size(); }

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

    // Vibrates the first connected gamepad (motor magnitudes 0 to 1) for `duration` seconds;
    // nothing without a pad, or while the profile's `vibration` setting is off. The last
    // request handed to the pads is kept (whether or not a pad is there).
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
    // A fading element of a pool, or a flash sphere.
    struct Fade {
        double age = 0.0;
        double duration = 0.0;
        bool active = false;
        Color color;
    };
    struct TracerSlot {
        MeshInstance3D* node = nullptr;
        std::shared_ptr<StandardMaterial> material;
        Fade fade;
    };
    struct RingSlot {
        MeshInstance3D* node = nullptr;
        std::shared_ptr<StandardMaterial> material;
        Fade fade;
        double radius = 1.0, thickness = 1.0;
        bool flat = true;
    };
    struct LabelSlot {
        Label3D* node = nullptr;
        Fade fade;
        glm::vec3 start{0.0f};
        double rise = 0.0, rise_time = 1.0, fade_delay = 0.0, fade_time = 1.0;
    };
    struct LightSlot {
        OmniLight3D* node = nullptr;
        Fade fade;
        double energy = 0.0;
    };
    struct SphereFade {
        Weak<MeshInstance3D> node;
        std::shared_ptr<StandardMaterial> material;
        Fade fade;
        double radius = 1.0;
    };

    template <class... A>
    void forward(const char* name, const A&... args);
    void build_pools();
    void animate(double dt);
    void animate_ring(RingSlot& r);
    LabelSlot& next_label(const glm::vec3& pos, const Color& color, int font_size);
    double shake_noise(double x, double y) const;

    Node3D* root_ = nullptr;
    std::array<Particles3D*, PARTICLE_POOL> particles_{};
    std::array<TracerSlot, TRACER_POOL> tracers_{};
    std::array<RingSlot, RING_POOL> rings_{};
    std::array<LabelSlot, NUMBER_POOL> labels_{};
    std::array<LightSlot, LIGHT_POOL> lights_{};
    std::vector<SphereFade> spheres_;
    int particle_cursor_ = 0, tracer_cursor_ = 0, ring_cursor_ = 0, label_cursor_ = 0, light_cursor_ = 0;
    Simplex2 noise_;
    Pcg32 rng_;

    double trauma_ = 0.0;
    double fov_kick_ = 0.0;
    double clock_ = 0.0;
    int hitstop_serial_ = 0;
    int muted_ = 0;
    Rumble last_rumble_;
};

}  // namespace zd::game
