#pragma once
// The application shell: starts the first screen, switches screens behind a full-screen fade,
// remembers the mode, the running match and the last result, offers the live rules, answers
// the network's match start and disconnection, and serves test automation. It keeps running
// while the game is paused.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "game/core/display_quality.h"
#include "game/core/match_result.h"
#include "game/core/rules.h"
#include "game/core/service.h"

namespace zd::input {
struct InputEvent;
}

namespace zd::ui {
class Control;
class ColorRect;
}

namespace zd::game {

class Fighter;
class Match;
class MatchLink;

class Game : public Node, public GlobalService<Game> {
public:
    static constexpr double FADE_OUT = 0.25;
    static constexpr double FADE_IN = 0.3;
    static constexpr double DISCONNECT_BANNER_DELAY = 0.6;
    static constexpr Color FADE_COLOR{0.02f, 0.03f, 0.06f, 1.0f};

    Game();
    ~Game() override;
    void enter_tree() override;
    void process(double dt) override;

    // The root element hands itself over here; every screen becomes its child.
    void start(ui::Control* container);
    // Switches screens (fade out, swap, fade in). `done` runs once the new screen is in place
    // (the fade-in still running). Dropped while another switch runs.
    void go_to(const std::string& name, const Record& args = Record::object(), bool instant = false,
               std::function<void()> done = nullptr);
    // Frees the current screen without opening another (a dedicated server between matches).
    void goto_idle();
    bool switching() const { return busy_; }

    // The live rules back to neutral (at start-up, and when a match starts and ends).
    void reset_rules();
    double rule(RuleKey key) const { return rules.get(key); }
    bool flag(RuleKey key) const { return rules.flag(key); }
    // The running shell's rules, or neutral ones where there is no shell (bare tests, tools).
    static const RuleSet& live_rules();
    // By name, for callers that hold a text key. A name the rule table lacks is a programming
    // error: it logs, fails an assertion in debug builds, and reads 1.0 or false.
    double rule(const std::string& key) const;
    bool flag(const std::string& key) const;

    // The platform's notice that a gamepad was connected or disconnected.
    void on_pad_connection(int device, bool connected, const std::string& pad_name);

    // Input devices and display (devices.cpp, display_quality.cpp).
    static constexpr double TOUCH_GUARD_MS = 700.0;  // keys and mice keep touch mode this long
    static constexpr float MIN_MOUSE_MOTION = 2.0f;  // px; smaller moves are no mouse use
    static constexpr float PAD_AXIS_SWITCH = 0.4f;   // stick travel that counts as pad use
    void set_touch(bool on);
    // The label of the action's button for the device in use.
    std::string hint(const std::string& action) const;
    // "xbox", "ps" or "switch", from the first connected pad's name.
    std::string pad_family() const;
    void toggle_fullscreen();
    bool is_fullscreen() const;
    // Applies the preset named by the setting `quality`, or by ZD_QUALITY when set.
    void apply_quality();
    // The 3D view's render scale in force.
    float render_scale() const { return render_scale_of(quality.scale, dyn_scale); }

    ui::Control* host = nullptr;
    Node* current = nullptr;
    std::string current_name;
    Match* match_ctx = nullptr;
    // The running match as its fighters see it; set and cleared with `match_ctx`.
    MatchLink* match_link = nullptr;
    RuleSet rules;
    std::string mode = "br";
    // Empty until a match has been played.
    std::optional<MatchResult> last_result;
    std::vector<Fighter*> demo_fighters;
    bool use_touch = false;
    std::string last_device = "kb";  // "kb" (keyboard and mouse), "pad" or "touch"
    bool pointer_lock_blocked = false;
    std::string quality_name = "medium";
    QualityPreset quality = *quality_preset("medium");
    double dyn_scale = 1.0;  // the dynamic resolution factor, 0.55 to 1.0
    // The measured frames per second for the dynamic resolution; the App's when empty.
    std::function<int()> fps_source;

    Signal<const std::string&> scene_changed;
    Signal<bool> touch_mode_changed;

    float fade_alpha() const;

private:
    void on_match_start(const Record& cfg);
    void on_disconnected(const std::string& reason);
    // Frees the current screen (at the frame's end), forgets the match, resets the time scale.
    void release_current();
    void finish_switch(const std::string& name, const Record& args);
    void run_pending();
    void fade_to(double alpha, double seconds, std::function<void()> done);
    void take_shot();
    void start_script(const std::string& path);
    void start_devices();
    void on_input(input::InputEvent& e);
    void focus_first_button();
    void push_render_scale();
    void dynamic_resolution_step(double dt);
    std::string text_setting(const std::string& key) const;

    ui::ColorRect* overlay_ = nullptr;
    Weak<Tween> fade_tween_;
    bool busy_ = false;
    bool started_ = false;
    std::vector<std::function<void()>> pending_;  // network requests held during a switch
    std::string shot_path_;
    long shot_frames_ = 60;
    long frame_ = 0;
    double fps_acc_ = 0.0;
    bool show_fps_ = false;
    bool shot_taken_ = false;
    double last_touch_ms_ = -100000.0;
    DynamicResolution dyn_res_;
};

}  // namespace zd::game
