/*
 * Swaps one screen for another behind a fade and reacts to network signals and to test settings
 * from the environment. A switch starts in go_to, which sets busy_, darkens the overlay, has
 * finish_switch free the old screen and build the new one, and then lets run_pending replay one
 * held network request. busy_ is the shared gate: go_to drops a call made while it is set, whereas
 * the two network handlers queue themselves in pending_. enter_tree has to come before the first
 * switch, because it creates the overlay that the fades write to.
 */
#include "game/core/game.h"

#include <cassert>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/actions.h"
#include "engine/os/env.h"
#include "engine/render/image.h"
#include "engine/ui/control.h"
#include "game/core/automation.h"
#include "game/core/fx.h"
#include "game/core/input_setup.h"
#include "game/core/save.h"
#include "game/core/scenes.h"
#include "game/core/screen.h"
#include "game/core/tech_db.h"
#include "game/net/net.h"

namespace zd::game {

Game::Game() : Node("Game") { set_process_mode(ProcessMode::Always); }

Game::~Game() = default;

void Game::enter_tree() {
    // Entering the tree a second time would add another overlay and connect the network signals
    // twice.
    if (started_) return;
    started_ = true;
    register_default_bindings(input::Actions::get());
    // Saved keys go on top of the defaults, since rebinding exchanges keys with the bindings
    // already in place.
    if (Save* save = Save::ptr()) apply_saved_keys(input::Actions::get(), save->setting("keys"));
    reset_rules();

    auto* layer = add<ui::CanvasLayer>(ui::layers::FADE);
    layer->set_name("FadeLayer");
    overlay_ = layer->add<ui::ColorRect>();
    overlay_->set_name("Fade");
    overlay_->set_full_rect();
    overlay_->set_mouse_filter(ui::MouseFilter::Ignore);
    overlay_->color = FADE_COLOR.with_alpha(0.0f);

    start_devices();
    apply_quality();

    if (Net* net = Net::ptr()) {
        net->match_start.connect(this, [this](const Record& cfg) { on_match_start(cfg); });
        net->disconnected.connect(this, [this](const std::string& reason) { on_disconnected(reason); });
    }
    if (auto shot = os::env("ZD_SHOT")) shot_path_ = *shot;
    shot_frames_ = os::env_int("ZD_FRAMES", 60);
    // process counts the frame before it compares, so the first value tested is 1; a target of 0
    // or less would never match and the run would not end.
    if (!shot_path_.empty() && shot_frames_ < 1) {
        logf("ZD_FRAMES is {}; the screenshot is taken on frame 1.", shot_frames_);
        shot_frames_ = 1;
    }
    show_fps_ = os::env_set("ZD_FPS");
    if (auto m = os::env("ZD_MODE")) mode = *m;
}

float Game::fade_alpha() const { return overlay_ ? overlay_->color.a : 0.0f; }

void Game::start(ui::Control* container) {
    host = container;
    if (os::has_user_arg("--server")) return;
    const std::string first = os::env("ZD_GOTO").value_or("menu");
    // An instant switch calls the callback before go_to returns, so the script starts with the
    // first screen already in place.
    go_to(first, Record::object(), true, [this] {
        if (auto script = os::env("ZD_SCRIPT")) start_script(*script);
    });
}

void Game::start_script(const std::string& path) {
    auto* script = add<script::LuaScript>();
    expose_automation(*script, *this);
    std::string error;
    if (!script->load(path, error)) {
        logf("Automation script {} failed to load: {}", path, error);
        if (tree()) tree()->quit(1);
        return;
    }
    script->finished.connect(this, [this, path](bool ok, const std::string& err) {
        if (ok) return;
        logf("Automation script {} failed: {}", path, err);
        if (tree()) tree()->quit(1);
    });
    script->start();
}

void Game::fade_to(double alpha, double seconds, std::function<void()> done) {
    // busy_ is cleared when the fade-in begins, so a new switch can arrive while that tween still
    // runs, and two tweens would fight over the alpha. The new one starts from the present value:
    // a fade-in cut off at 0.4 goes from 0.4 to 1.0 without a jump.
    if (Tween* old = fade_tween_.get()) old->kill();
    Tween* tw = Tween::create(this);
    tw->ignore_time_scale();
    fade_tween_ = tw;
    tw->value([this](double a) { overlay_->color.a = static_cast<float>(a); }, overlay_->color.a, alpha, seconds,
              Trans::Linear, Ease::In);
    if (done) tw->callback(std::move(done));
}

void Game::go_to(const std::string& name, const Record& args, bool instant, std::function<void()> done) {
    if (busy_) return;
    busy_ = true;
    // The name and arguments are captured by value, because with a fade this runs long after the
    // caller's references may have ended.
    auto rest = [this, name, args, done = std::move(done)] {
        finish_switch(name, args);
        if (done) done();
        // busy_ is already clear when done runs, so done may start a fading switch itself; the
        // queue then waits for the end of that one.
        run_pending();
    };
    if (instant) rest();
    else fade_to(1.0, FADE_OUT, rest);
}

void Game::release_current() {
    if (current) current->queue_free();
    current = nullptr;
    match_ctx = nullptr;
    match_link = nullptr;
    if (Fx* fx = Fx::ptr()) fx->reset_time();
    else if (tree()) tree()->set_time_scale(1.0);
}

void Game::finish_switch(const std::string& requested, const Record& args) {
    release_current();
    // Released before the new screen is built, so that a screen which captures the pointer while
    // opening keeps it.
    if (App* app = App::current(); app && app->window()) app->window()->set_mouse_captured(false);

    std::string name = requested;
    const SceneEntry* entry = find_scene(name);
    // An unknown name, or an entry without a maker, opens the menu, and current_name then reads
    // "menu" instead of the requested name. The menu's own entry is used unchecked, so the scene
    // table must hold it with a maker.
    if (!entry || !entry->make) {
        logf("Scene not available yet: {}", requested);
        name = "menu";
        entry = find_scene(name);
    }
    std::unique_ptr<Node> screen = entry->make();
    // Set before the screen joins the tree, so that its enter_tree can already read them.
    if (auto* s = dynamic_cast<Screen*>(screen.get())) s->args = args.is_object() ? args : Record::object();
    current = screen.get();
    current_name = name;
    if (host) host->add_child(std::move(screen));
    else add_child(std::move(screen));
    // busy_ is still set here, so a go_to called from a listener during the signal is dropped.
    scene_changed.emit(name);
    fade_to(0.0, FADE_IN, nullptr);
    busy_ = false;
}

void Game::run_pending() {
    if (busy_ || pending_.empty()) return;
    // Taken off the queue before it is called, because the call may start a switch or queue more.
    // With a match start and a disconnection held, the first opens the match and the second runs
    // when that switch ends, leading back to the menu.
    auto next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    next();
}

void Game::goto_idle() {
    release_current();
    current_name.clear();
}

const RuleSet& Game::live_rules() {
    static const RuleSet neutral;
    const Game* game = Game::ptr();
    return game ? game->rules : neutral;
}

void Game::reset_rules() {
    rules = TechDb::default_rules();
}

namespace {

std::optional<RuleKey> known_rule(const std::string& key) {
    const auto k = rule_key(key);
    if (!k) {
        logf("Game: \"{}\" is no rule key", key);
        // A negated string literal is false, so the assertion fails and prints the text; with
        // NDEBUG it vanishes and the empty key goes back to the caller.
        assert(!"a rule was read by a name the rule table lacks");
    }
    return k;
}

}  // namespace

double Game::rule(const std::string& key) const {
    const auto k = known_rule(key);
    return k ? rule(*k) : 1.0;
}

bool Game::flag(const std::string& key) const {
    const auto k = known_rule(key);
    return k ? flag(*k) : false;
}

void Game::on_match_start(const Record& cfg) {
    if (busy_) {
        pending_.push_back([this, cfg] { on_match_start(cfg); });
        return;
    }
    mode = rec_str(cfg, "mode", mode);
    const std::string role = Net::ptr() ? Net::get().role : "offline";
    const std::string net = role == "dedicated" ? "dedicated" : (role == "host" ? "host" : "client");
    Record args = {{"mode", mode}, {"net", net}, {"cfg", cfg}};
    go_to("match", args);
}

void Game::on_disconnected(const std::string& reason) {
    if (busy_) {
        pending_.push_back([this, reason] { on_disconnected(reason); });
        return;
    }
    if (current_name != "match" && current_name != "results") return;
    // The fade-out of 0.25 s and the fade-in of 0.3 s end after about 0.55 s, so the banner at 0.6
    // s appears over a fully visible menu.
    go_to("menu");
    // On the real clock: a match that was loading held game time still.
    tree()->after(
        this, DISCONNECT_BANNER_DELAY,
        [reason] {
            if (Fx* fx = Fx::ptr()) fx->show_banner("DISCONNECTED", reason, Color(1.0f, 0.5f, 0.4f));
        },
        Clock::Real);
}

void Game::process(double) {
    SceneTree* t = tree();
    if (!t) return;
    dynamic_resolution_step(t->last_frame_dt());
    if (show_fps_) {
        fps_acc_ += t->last_frame_dt();
        if (fps_acc_ >= 2.0) {
            fps_acc_ = 0.0;
            const double fps = App::current() ? App::current()->fps() : 0.0;
            // Adding 0.5 before the cast rounds to the nearest whole number: 59.6 prints as 60.
            logf("FPS {} scene={}", static_cast<int>(fps + 0.5), current_name);
        }
    }
    if (!shot_path_.empty() && !shot_taken_) {
        ++frame_;
        if (frame_ == shot_frames_) take_shot();
    }
}

void Game::take_shot() {
    shot_taken_ = true;
    App* app = App::current();
    auto write = [this](const Image& img) {
        if (write_png(shot_path_, img)) {
            logf("SHOT saved {}", shot_path_);
            tree()->quit(0);
        } else {
            logf("SHOT failed {}", shot_path_);
            tree()->quit(1);
        }
    };
    if (app) app->request_screenshot(this, write);
    else write(Image{});
}

}  // namespace zd::game
