#pragma once
// The application shell: starts the first screen, switches screens behind a full-screen fade,
// remembers the mode, the running match and the last result, offers the live rules, answers
// the network's match start and disconnection, and serves test automation. It keeps running
// while the game is paused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "game/core/service.h"

namespace zd::ui {
class Control;
class ColorRect;
}

namespace zd::game {

class Fighter;
class Match;

class Game : public Node, public GlobalService<Game> {
public:
    static constexpr double FADE_OUT = 0.25;
    static constexpr double FADE_IN = 0.3;
    static constexpr int FADE_LAYER = 100;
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

    void reset_rules();
    double rule(const std::string& key) const;
    bool flag(const std::string& key) const;

    // The platform's notice that a gamepad was connected or disconnected.
    void on_pad_connection(int device, bool connected, const std::string& pad_name);

    ui::Control* host = nullptr;
    Node* current = nullptr;
    std::string current_name;
    Match* match_ctx = nullptr;
    Record rules = Record::object();
    std::string mode = "br";
    Record last_result = Record::object();
    std::vector<Fighter*> demo_fighters;
    std::string last_device = "kbm";

    Signal<const std::string&> scene_changed;

    float fade_alpha() const;

private:
    void on_match_start(const Record& cfg);
    void on_disconnected(const std::string& reason);
    void finish_switch(const std::string& name, const Record& args);
    void run_pending();
    void fade_to(double alpha, double seconds, std::function<void()> done);
    void take_shot();
    void start_script(const std::string& path);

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
};

}  // namespace zd::game
