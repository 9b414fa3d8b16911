#pragma once
// The fighter of the person at this device. Each fixed step it turns the action map's per-step
// view into its intents (`read_input`), copies the camera's angles into the aim, lets aim assist
// find a target and pull the view toward it (gamepad and touch only), casts the aim ray and
// scans for what the player can use or pick up; then the fighter steps. Between steps, mouse
// motion turns the view, and every drawn frame places the third-person camera (`update_camera`)
// and keeps the mouse captured.
//
// Files: player.cpp (life, input, mouse), player_camera.cpp (angles, camera, aim point),
// player_assist.cpp (assist target and magnet), player_interact.cpp (prompt, hold, pick-ups),
// player_view.cpp (the numbers of the view).
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/object.h"
#include "game/actors/fighter.h"
#include "game/actors/player_view.h"

namespace zd {
class Camera3D;
}
namespace zd::input {
struct InputEvent;
}

namespace zd::game {

class Builder;
class Interactable;
class LootItem;

class Player : public Fighter {
public:
    static constexpr float FAR = 3000.0f;              // m
    static constexpr float NEAR = 0.08f;               // m
    static constexpr double AIM_RAY = 400.0;           // m
    static constexpr double PICKUP_REACH = 2.7;        // m to a floor item the prompt offers
    static constexpr double AUTO_PICKUP_SQ = 2.6;      // m² to ammo and wood walked over
    static constexpr double AUTO_PICKUP_EVERY = 0.12;  // s
    static constexpr double CAPTURE_EVERY = 0.25;      // s between capture attempts
    static constexpr int LOCK_FAILS = 2;               // refused captures before giving up

    Player();
    ~Player() override;

    Weak<Camera3D> cam;      // made when the player joins the scene, beside it
    float yaw = 0.0f;        // camera angles, radians; 0 faces -z
    float pitch = -0.15f;    // positive looks up, within ±PITCH_LIMIT
    float cam_dist = 4.4f;   // m behind the pivot at present
    float sens = 0.0022f;    // mouse radians per pixel
    float base_fov = 75.0f;  // degrees
    bool scoped = false;     // aiming through a scope (the HUD draws its overlay)
    Weak<Fighter> assist_target;
    float assist_angle = ASSIST_NONE;  // radians between the camera's forward and the target
    glm::vec2 touch_look{0.0f};        // pixels dragged on the touch layer since the last step
    Weak<Interactable> interact_target;
    Weak<LootItem> interact_loot;
    std::string interact_prompt;  // "" when nothing is offered
    float interact_progress = 0.0f;
    Weak<Fighter> spectate;  // after death, the killer the camera follows while it lives
    bool controls_enabled = true;
    Weak<Builder> builder;

    Camera3D* camera() const;
    float aim_blend() const { return aim_blend_; }
    // Whether "fire" reaches the weapon and the builder now (see fire_gate).
    static bool fire_allowed();

    void tick(double dt) override;
    void process(double dt) override;
    void enter_tree() override;
    void exit_tree() override;
    glm::vec3 aim_dir() const override;

    // The steps of the tick, in order; a network client's player reuses them. `read_input` is
    // the driver: it fills the intents from the action map (and turns the view by the stick and
    // touch); a player driven from elsewhere (a replay, the network) fills them its own way.
    virtual void read_input(double dt);
    void update_camera_angles(double dt);
    void find_assist_target();
    void apply_aim_magnet(double dt);
    void scan_aim();
    void scan_interactions(double dt);
    virtual void use_interactable(Interactable& object);
    virtual void pickup_item(LootItem& item);

    // Every drawn frame: the camera's place, rotation and field of view.
    void update_camera(double dt);
    // The pointer's own input: mouse look and the click that captures the mouse.
    void on_input(const input::InputEvent& e);
    // Assist strength and the look slow-down it gives now.
    float assist_now() const;
    float assist_slow() const;

protected:
    void die(Fighter* killer) override;

private:
    void make_camera();
    bool playing() const;  // alive, controls on, not paused
    void keep_mouse_captured(double dt);
    void edge_turn(double dt);
    void try_capture();
    void check_capture();
    void apply_recoil(double dt);
    void clamp_pitch();
    // The chest point aim assist steers at.
    static glm::vec3 chest_of(const Fighter& f);
    float assist_reach() const;
    void clear_interaction();

    float aim_blend_ = 0.0f;
    glm::vec2 recoil_{0.0f};  // pitch, yaw still to apply
    double interact_hold_ = 0.0;
    double auto_pick_t_ = 0.0;
    double cap_t_ = 0.0;
    int lock_fail_ = 0;
    bool capture_click_ = false;  // the held fire press captured the mouse: it does not fire
};

}  // namespace zd::game
