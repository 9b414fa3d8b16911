/*
 * Turns local input into the fighter's intents, its view angles and a camera. The fixed tick reads
 * actions, updates the angles, applies aim assist and scans, and only then runs the base tick, so
 * that sees this step's intents. Mouse motion takes another path: on_input turns the view as
 * events arrive, while process retries the mouse capture, turns at screen edges and updates the
 * camera. Repeated failed captures set a flag on Game that switches all of this to looking with a
 * free mouse.
 */
#include "game/actors/player.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/render/camera3d.h"
#include "engine/ui/gui.h"
#include "game/actors/char_anim_layers.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/world/builder.h"

namespace zd::game {
namespace {

Window* window() {
    App* app = App::current();
    return app ? app->window() : nullptr;
}

bool mouse_captured() {
    const Window* w = window();
    return w && w->mouse_captured();
}

void set_mouse_captured(bool on) {
    if (Window* w = window()) w->set_mouse_captured(on);
}

// Falls back to def when there is no save or the stored value is not a number, so callers never
// have to check.
double setting_num(const std::string& key, double def) {
    const Record v = Save::ptr() ? Save::get().setting(key) : Record();
    return v.is_number() ? v.get<double>() : def;
}

bool setting_flag(const std::string& key) {
    const Record v = Save::ptr() ? Save::get().setting(key) : Record();
    return v.is_boolean() && v.get<bool>();
}

bool touch_mode() {
    return Game::ptr() && Game::get().use_touch;
}

bool lock_blocked() {
    return Game::ptr() && Game::get().pointer_lock_blocked;
}

}  // namespace

Player::Player() : Fighter("Player") {
    is_player = true;
    display_name = "You";
}

Player::~Player() = default;

bool Player::fire_allowed() {
    const Game* g = Game::ptr();
    return fire_gate(mouse_captured(), g ? std::string_view(g->last_device) : "kb", lock_blocked());
}

Camera3D* Player::camera() const {
    return cam.get();
}

void Player::enter_tree() {
    Fighter::enter_tree();
    sens = 0.0022f * static_cast<float>(setting_num("sens", 1.0));
    base_fov = static_cast<float>(setting_num("fov", 75.0));
    yaw = intents.aim_yaw;
    // The camera lives beside the fighter, so the fighter's scale and turns never reach it; a
    // sibling cannot join while the tree is entering this node.
    if (!cam) tree()->call_deferred(this, [this] { make_camera(); });
    if (input::Input* in = input::Input::ptr())
        in->event.connect(this, [this](input::InputEvent& e) { on_input(e); });
    if (App* app = App::current())
        app->sdl_event.connect(this, [this](const SDL_Event& ev) {
            // The window getting the focus back makes the next capture attempt due at once.
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) cap_t_ = 0.0;
        });
    try_capture();
}

void Player::exit_tree() {
    // The camera is a child of the player's parent, so it would outlive the player if it weren't
    // freed here. Clearing the handle lets a later enter_tree make a new one.
    if (Camera3D* c = cam.get()) c->queue_free();
    cam.reset();
    if (input::Input* in = input::Input::ptr()) in->event.disconnect_all(this);
    if (App* app = App::current()) app->sdl_event.disconnect_all(this);
    Fighter::exit_tree();
}

void Player::make_camera() {
    Node* parent = this->parent();
    // This runs deferred, so by now the player may have left the tree or already have a camera.
    if (cam || !parent || !is_inside_tree()) return;
    auto c = std::make_unique<Camera3D>();
    c->fov = base_fov;
    c->near = NEAR;
    c->far = FAR;
    c->set_interpolated(false);
    Camera3D* made = static_cast<Camera3D*>(parent->add_child(std::move(c)));
    made->make_current();
    cam = made;
    update_camera(0.0);
}

bool Player::playing() const {
    return alive && controls_enabled && is_inside_tree() && !tree()->paused();
}

void Player::tick(double dt) {
    if (alive && controls_enabled) {
        read_input(dt);
    } else if (!alive) {
        // A dead player's input is no longer read, so buttons held at death would otherwise stay
        // pressed. When alive with controls disabled, neither branch runs and the intents keep
        // their values.
        intents.in_move = glm::vec2(0.0f);
        intents.in_fire = intents.in_aim = intents.in_jump = false;
        intents.fire_pressed = intents.aim_pressed = intents.jump_pressed = false;
    }
    update_camera_angles(dt);
    if (alive) {
        find_assist_target();
        apply_aim_magnet(dt);
        scan_aim();
        scan_interactions(dt);
    }
    Fighter::tick(dt);
}

void Player::clamp_pitch() {
    pitch = std::clamp(pitch, -PITCH_LIMIT, PITCH_LIMIT);
}

void Player::read_input(double dt) {
    const input::Actions& a = input::Actions::get();
    read_action_intents(intents, a);
    // The press that captured the mouse is no shot, however long it is held.
    if (!intents.in_fire) capture_click_ = false;
    // The capture flag is cleared above from the raw fire state. Suppressing fire before that test
    // would make the held button look released and let the next step shoot.
    if (capture_click_ || !fire_allowed()) intents.in_fire = intents.fire_pressed = false;
    if (Game::ptr() && Game::get().flag(RuleKey::no_aim)) intents.in_aim = intents.aim_pressed = false;

    // Reset each step, so an emote is requested only on the step of its press; with none equipped
    // the wave is used.
    intents.emote = -1;
    if (a.step_just_pressed("emote")) {
        const std::string equipped = Save::ptr() ? Save::get().equipped("emote") : "";
        intents.emote = anim::emote_index(equipped.empty() ? "emote_wave" : equipped);
    }

    const float setting_sens = static_cast<float>(setting_num("sens", 1.0));
    const bool invert = setting_flag("invert_y");
    const float slow = assist_slow();
    const glm::vec2 stick(a.step_strength("look_right") - a.step_strength("look_left"),
                          a.step_strength("look_down") - a.step_strength("look_up"));
    // The assist slowdown scales pad and touch turning only; mouse motion in on_input is not
    // slowed.
    const float pad_sens = static_cast<float>(setting_num("pad_sens", 1.0)) * setting_sens * slow;
    const glm::vec2 pad = pad_look_turn(stick, dt, pad_sens, invert);
    yaw += pad.x;
    pitch += pad.y;
    clamp_pitch();
    if (touch_look != glm::vec2(0.0f)) {
        const glm::vec2 t = touch_look_turn(touch_look, setting_sens * slow, invert);
        yaw += t.x;
        pitch += t.y;
        clamp_pitch();
        // The drag is used up here; left in place it would turn the view again on the next step.
        touch_look = glm::vec2(0.0f);
    }

    // Build mode takes fire, the slot keys and the item wheel for its pieces: the held weapon,
    // hidden while building, stays silent.
    const Builder* b = builder.get();
    // Must come after the actions are read, or they would overwrite the cleared values.
    if (b && b->active) {
        intents.in_fire = intents.fire_pressed = false;
        intents.select_slot = -1;
        intents.cycle = 0;
    }
}

void Player::on_input(const input::InputEvent& e) {
    using input::EventSource;
    if (!playing()) return;
    if (e.source == EventSource::MouseButton && e.pressed && !e.handled && !mouse_captured() &&
        !touch_mode()) {
        // With capture blocked the click is left alone, so it can still count as a shot.
        if (lock_blocked()) return;
        capture_click_ = true;
        try_capture();
        return;
    }
    if (e.source == EventSource::MouseMotion && (mouse_captured() || (lock_blocked() && !touch_mode()))) {
        const float s = sens * mouse_look_factor(scoped, intents.in_aim);
        // Yaw grows to the left, so motion to the right is subtracted, in line with the screen
        // edges in edge_turn.
        yaw -= e.dx * s;
        pitch -= e.dy * s;
        clamp_pitch();
    }
}

void Player::try_capture() {
    if (!window() || touch_mode() || lock_blocked() || mouse_captured()) return;
    set_mouse_captured(true);
    // A platform may refuse to hand over the mouse; see whether it did a few frames on.
    tree()->after_frames(this, 3, [this] { check_capture(); });
}

void Player::check_capture() {
    if (mouse_captured() || lock_blocked()) {
        lock_fail_ = 0;
        return;
    }
    // A successful capture resets the count, so only failures in a row reach the limit.
    if (++lock_fail_ < LOCK_FAILS || !Game::ptr()) return;
    // While this is set, try_capture and keep_mouse_captured return at once and on_input accepts
    // motion from an uncaptured mouse.
    Game::get().pointer_lock_blocked = true;
    if (Window* w = window()) w->use_cross_cursor();
    if (Fx* fx = Fx::ptr())
        fx->show_banner("MOUSE LOCK BLOCKED BY THIS PAGE",
                        "Move the mouse to look; hold it at a screen edge to keep turning. Open the game on "
                        "its own tab for full controls.",
                        Color::from_hex("#ffd24a"));
}

void Player::process(double dt) {
    keep_mouse_captured(dt);
    edge_turn(dt);
    update_camera(dt);
}

void Player::keep_mouse_captured(double dt) {
    if (!playing() || touch_mode() || lock_blocked() || mouse_captured()) return;
    cap_t_ -= dt;
    if (cap_t_ > 0.0) return;
    // The wait restarts even when the window lacks focus; the focus event zeroes it, so returning
    // to the game doesn't have to sit it out.
    cap_t_ = CAPTURE_EVERY;
    const Window* w = window();
    if (w && w->has_focus()) try_capture();
}

void Player::edge_turn(double dt) {
    if (!lock_blocked() || touch_mode() || !playing()) return;
    const ui::Gui* gui = ui::Gui::current();
    if (!gui) return;
    const glm::vec2 size = gui->viewport_size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const glm::vec2 at = gui->pointer_pos() / size;
    // At sensitivity 1 this is 2.2 per second for yaw, and half that for pitch. On a view 1000
    // wide, turning starts below x = 40 and above 960.
    const float turn = 2.2f * static_cast<float>(setting_num("sens", 1.0) * dt);
    if (at.x < 0.04f)
        yaw += turn;
    else if (at.x > 0.96f)
        yaw -= turn;
    if (at.y < 0.05f)
        pitch += turn * 0.5f;
    else if (at.y > 0.95f)
        pitch -= turn * 0.5f;
    clamp_pitch();
}

void Player::die(Fighter* killer) {
    Fighter::die(killer);
    // Only a living killer other than the player is watched; a suicide or a killer who is also
    // dead leaves no one to spectate.
    spectate = killer && killer->alive && killer != this ? killer : nullptr;
    set_mouse_captured(false);
}

}  // namespace zd::game
