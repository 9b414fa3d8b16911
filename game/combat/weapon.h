#pragma once
// What a fighter carries: hotbar weapons, heal and shield items and back gadgets. A weapon is a
// child of its holder while carried; its model hangs under a mount of the holder's body (the
// right hand, the back). Each class reads its tuning once, at set-up, from its own copy of the
// catalogue stats (upgraded by its level first), and is stepped by the holder with the step's
// buttons. Models, clips, kicks and sounds follow the weapon's state; no gameplay number
// depends on them.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/node3d.h"
#include "engine/core/record.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"

namespace zd::game {

class Fighter;
class RuleSet;
enum class Ammo : std::uint8_t;

// The buttons of one fixed step as a held weapon sees them. Every field is false while its
// holder is out of control or not on foot.
struct WeaponInput {
    bool fire_held = false;
    bool fire_pressed = false;
    bool fire_released = false;
    bool aim_held = false;
    bool aim_pressed = false;
    bool aim_released = false;
};

class Weapon : public Node3D {
public:
    // Damage multiplier by loot rarity 0..4.
    static constexpr std::array<double, 5> RARITY_DMG = {1.0, 1.1, 1.2, 1.3, 1.4};
    static constexpr double SHOT_HEIGHT = 1.4;  // m above the holder's feet where shots start

    explicit Weapon(std::string name = "Weapon");
    ~Weapon() override;

    // Fills the weapon from its holder and catalogue entry: its own stats, upgraded to `level`
    // by the entry's sub-category, then the base keys, the model and the class's own set-up.
    void setup(Fighter& f, const Record& def, int rarity = 0, double mult = 1.0, int level = 1);

    Fighter* owner_f = nullptr;
    std::string item_id;  // catalogue id
    Record stats = Record::object();
    int rarity = 0;
    double dmg_mult = 1.0;
    std::string display_name;
    std::string pose = "rifle";  // the holder's arm pose while held ("" none)
    std::optional<Ammo> ammo_type;
    double cooldown = 0.0;  // s until the weapon may act again
    int stack = 1;          // uses a stacking item holds
    bool passive = false;   // carried on the back and always ticked (a gadget)
    bool locks_switching = false;
    bool works_in_power_mode = false;  // keeps working while a power blocks weapons
    Signal<> fired;

    bool uses_ammo() const { return ammo_type.has_value(); }
    bool is_selected() const { return selected_; }
    Node3D* model() const { return model_.get(); }

    // The holder made it its current weapon, or put it away.
    virtual void on_select();
    virtual void on_deselect();
    // Whether the holder may switch to another slot now (a charging power core says no).
    virtual bool can_switch_away() const { return !locks_switching; }

    // Every fixed step while it is the current weapon (or a gadget).
    virtual void tick(double dt, const WeaponInput& in);
    // Every fixed step while it is carried but not in hand.
    virtual void background_tick(double /*dt*/) {}
    virtual void reload_pressed() {}

    // Hooks of the holder's life.
    virtual void on_owner_damaged(double /*amount*/, Node* /*source*/) {}
    virtual void on_owner_died() {}
    virtual void on_damage_dealt(double /*amount*/, Fighter& /*victim*/, bool /*killed*/, bool /*head*/) {}

    // Hangs the model under an anchor of the holder's body, hidden; null leaves it unmounted.
    void mount(Node3D* anchor);
    void set_model_visible(bool on);

    // Base damage × the multiplier fixed at creation.
    double dmg(double base) const { return base * dmg_mult; }
    // Where shots start: a fixed height above the holder's feet, never the posed model.
    glm::vec3 shot_origin() const;
    // Where shot effects start: the model's muzzle when it hangs in the scene, else the origin.
    glm::vec3 muzzle_pos() const;
    // A recoil impulse on the held model.
    void kick(const glm::vec3& pos, const glm::vec3& rot);
    void step_kick(double dt);

    virtual Record hud_info() const;
    Record net_get() const;
    // Values from the network or a replay; each is clamped into its range.
    void net_set(const Record& d);
    // Rounds in the magazine (weapons without one have none).
    virtual int magazine() const { return 0; }
    virtual void set_magazine(std::int64_t /*m*/) {}
    // The most uses one slot holds.
    virtual int max_stack() const { return 1; }

    // Frees the weapon and its model at the end of the frame.
    void release();

protected:
    virtual std::unique_ptr<Node3D> build_model();
    virtual void on_setup() {}
    virtual void on_selected() {}
    virtual void on_deselected() {}
    virtual void step(double /*dt*/, const WeaponInput& /*in*/) {}
    virtual Record net_extra() const { return Record::object(); }
    virtual void set_net_extra(const Record& /*x*/) {}

    // The live rules of the match (neutral without a shell).
    static const RuleSet& rules();
    // Plays a clip on the holder's body, when it has one.
    void play_clip(const std::string& clip, double dur, const Record& params = Record::object()) const;
    void stop_clip(const std::string& clip) const;
    void sound_at_holder(const std::string& sound, double db, double pitch = 1.0) const;
    bool for_local_player() const;

    // Scatter and other moment-to-moment chance: seeded from the item and the holder, so every
    // peer and replay draws alike.
    Pcg32 rng;

private:
    void apply_kick_pose();

    bool selected_ = false;
    std::unique_ptr<Node3D> unmounted_model_;  // owned here until mounted
    Weak<Node3D> model_;
    Weak<Node3D> muzzle_;
    glm::vec3 rest_{0.0f};
    glm::vec3 kick_pos_{0.0f}, kick_vel_{0.0f}, kick_rot_{0.0f}, kick_ang_{0.0f};
};

}  // namespace zd::game
