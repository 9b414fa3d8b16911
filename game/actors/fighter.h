#pragma once
// The base of every combatant: a kinematic capsule with its `Character` body, driven only by
// its per-step `Intents`. Each fixed step (`tick`): the dead step; else the hotbar, item-wheel
// and emote pulses of the intents, then the bus hold, or timers, rule effects, edge detection,
// movement by phase, move-and-slide, the after-move checks, weapons, abilities and the body's
// pose inputs. Damage enters only through `take_damage`.
//
// Drivers (the player's controller, bots, the network) write `intents` before the fighter steps;
// subclasses override `tick`, write their intents and call `Fighter::tick`.
//
// Files: fighter.cpp (life, vitals, aim), fighter_damage.cpp (intake, credit, death, respawn),
// fighter_hotbar.cpp (slots, gadgets, abilities, weapon and ability steps), fighter_movement.cpp
// (rules per step, ground, jumps), fighter_air.cpp (skydive, glider, landings),
// fighter_after_move.cpp (swimming, edges, rescue, footsteps, lava), fighter_body.cpp (facing,
// emotes, pose inputs).
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/record.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/physics/character_body.h"
#include "game/actors/intents.h"
#include "game/core/rules.h"

namespace zd {
class StateHash;
}

namespace zd::game {

class Ability;
class Character;
class MatchLink;
class MovementOverride;
class Terrain;
class Weapon;
struct WeaponInput;

enum class Phase : std::uint8_t {
    DROP,    // skydiving from the bus
    GLIDE,   // glider open
    GROUND,  // everything else: walking, swimming, powers
};

enum class Ammo : std::uint8_t { light, shells, heavy, rockets, arrows, energy };
inline constexpr std::size_t AMMO_COUNT = 6;
inline constexpr std::array<std::string_view, AMMO_COUNT> AMMO_NAMES = {"light",   "shells", "heavy",
                                                                        "rockets", "arrows", "energy"};
// The type named in a catalogue entry, or none for a name that is no ammo type.
std::optional<Ammo> ammo_type(std::string_view name);

// Rounds carried, by type.
struct AmmoPool {
    std::array<int, AMMO_COUNT> counts{60, 12, 10, 3, 20, 40};

    int& operator[](Ammo a) { return counts[static_cast<std::size_t>(a)]; }
    int operator[](Ammo a) const { return counts[static_cast<std::size_t>(a)]; }
    static AmmoPool empty() { return AmmoPool{{0, 0, 0, 0, 0, 0}}; }
};

// How a hit is to be taken; every field is optional.
struct DamageOptions {
    bool tech = false;           // rule-driven damage: passes through invulnerability
    bool storm = false;          // storm damage: × the rule storm_dmg
    bool head = false;           // a head hit; echoed in the result and the credit
    bool ignore_shield = false;  // the whole amount goes to health
    double knock = 0.0;          // knockback speed, m/s, before the rule knockback
    glm::vec3 dir{0.0f};         // direction of the push (only its horizontal part counts)
    double stun = 0.0;           // seconds; the longer of the current and the new stun stays
    bool silent = false;         // no flinch, sound, particles, shake or "hurt" event
    bool thorns = false;         // reflected damage, never reflected again
    bool nonlethal = false;      // leaves at least 1 health (a skydive landing)
    // Tags for callers and listeners; the fighter does not read them.
    bool explosion = false, fall = false, lava = false, melee = false;
};

struct DamageResult {
    double dealt = 0.0;  // after every multiplier: shield part plus health part, overkill included
    bool killed = false;
    bool head = false;
};

class Fighter : public physics::CharacterBody {
public:
    static constexpr int HOTBAR = 7;
    static constexpr float WALK = 5.6f;      // m/s
    static constexpr float SPRINT = 8.8f;    // m/s
    static constexpr float JUMP_V = 8.6f;    // m/s
    static constexpr float GRAVITY = 24.0f;  // m/s²
    static constexpr float RADIUS = 0.36f;   // m
    static constexpr float HEIGHT = 1.78f;   // m, capsule and body
    // A hit higher than this share of the body height above the feet is a headshot.
    static constexpr float HEAD_LINE = 0.83f;
    static constexpr std::uint32_t LAYER = 2;  // fighters
    static constexpr std::uint32_t MASK = 3;   // world and fighters
    static constexpr int MAX_WOOD = 999;
    // Under the rule explosive_kills a death blasts where the fighter fell.
    static constexpr double EXPLOSIVE_KILL_RADIUS = 5.0;
    static constexpr double EXPLOSIVE_KILL_DAMAGE = 45.0;
    static constexpr float COYOTE_TIME = 0.12f;  // s
    static constexpr float JUMP_BUFFER = 0.12f;  // s
    static constexpr float FALL_SAFE = 22.0f;    // m/s of impact that does no harm
    // A drop from the bus opens the glider by itself below this altitude, unless the fighter
    // opened it earlier.
    static constexpr float BUS_DROP_GLIDE_ALT = 60.0f;
    static constexpr float RESCUE_DEPTH = -40.0f;  // below this height a fighter is rescued
    static constexpr float RESCUE_MIN_HEIGHT = 30.0f;
    static constexpr float RESCUE_CLEARANCE = 2.0f;  // m above the ground at the rescue point

    Fighter();
    explicit Fighter(std::string name);
    ~Fighter() override;

    // Signals.
    Signal<Fighter&, Fighter*> died;                  // victim, killer (null: none)
    Signal<double, Node*, const glm::vec3&> damaged;  // dealt, source (may be null), point
    Signal<> hotbar_changed;
    Signal<const std::string&> item_used;  // "heal" or "shield"

    // Identity and appearance.
    std::string display_name = "Fighter";
    bool is_player = false;
    Record look = Record::object();
    Record look_over = Record::object();
    std::string run_style = "run_default";
    Character* character = nullptr;  // the body, a child; made when the fighter joins the scene
    int ctf_team = -1;               // 0 blue, 1 red; -1 no teams
    int net_owner = 0;               // on a server, the peer that drives this fighter (counts above 1)
    Record net_levels = Record::object();
    Weak<Node> pet;
    std::string pet_trait;
    bool pet_revive_ready = false;
    Weak<Node> soccer;
    bool remote_grounded = true;

    // Controls of this step, written by the driver before the fighter steps.
    Intents intents;

    // Vitals and score.
    double max_hp = 100.0, hp = 100.0, max_shield = 100.0, shield = 0.0;
    bool alive = true;
    int kills = 0;
    double damage_dealt = 0.0;
    int wood = 100;
    AmmoPool ammo;
    double invuln_t = 0.0;             // s; invulnerable while above 0
    double stun_t = 0.0;               // s; out of control while above 0
    double last_damage_time = -100.0;  // simulated seconds of the last accepted hit
    Weak<Fighter> last_source;         // the last living fighter that hurt this one
    double revealed_until = 0.0;       // simulated seconds; pets, scans and trackers only lengthen it
    int stat_chests = 0, stat_powers = 0, stat_wood = 0, stat_goals = 0;

    // Hotbar: slot 0 the pickaxe, 1..3 the loadout, 4..6 pick-ups. Weapons are children.
    std::array<Weapon*, HOTBAR> slots{};
    int selected = 0;
    std::vector<Weapon*> gadgets;     // passive weapons on the back, always ticked
    std::vector<Ability*> abilities;  // the first two answer want_ability[0] and [1]
    double swap_lock = 0.0;           // s; bots do not switch weapons while above 0

    // Movement and power state.
    Phase phase = Phase::GROUND;
    bool on_bus = false;
    std::string power_mode;  // "" or the active power or soccer mode
    double speed_mult_extra = 1.0;
    float face_yaw = 0.0f;
    double fov_extra = 0.0;  // degrees
    float size_scale = 1.0f, power_scale = 1.0f;
    bool fall_immune = false;
    float auto_glide_alt = 0.0f;  // m; above 0 the glider opens by itself below it
    double face_override_t = 0.0;
    float face_override_yaw = 0.0f;
    bool build_mode = false;
    bool on_terrain = false;
    bool swimming = false;

    // Damage modifiers.
    double shield_bubble_reduction = 0.0;
    double resist_extra = 0.0;

    // Recoil accumulated for the local player's camera (pitch, yaw), which consumes it.
    glm::vec2 bot_recoil{0.0f};

    // The fixed step; subclasses write their intents, then call this.
    virtual void tick(double dt);
    void physics_process(double dt) final { tick(dt); }
    void enter_tree() override;

    // Appearance.
    void set_look(const Record& look, const Record& overrides = Record::object(),
                  const std::string& run_style = "run_default");

    // The running match's view, or null.
    static MatchLink* match();
    int net_id_value() const;

    float body_height() const { return HEIGHT * size_scale * power_scale; }
    glm::vec3 eye_pos() const;
    // Whether a hit at `point` strikes the head: above HEAD_LINE of the body height.
    bool is_head_point(const glm::vec3& point) const;
    void apply_size();
    // The maximum health the live rules give: 100 × the rule max_hp.
    virtual double rules_max_hp() const;

    int ammo_of(Ammo type) const { return ammo[type]; }
    void use_ammo(Ammo type, int n);
    void add_ammo(Ammo type, int n);
    void add_wood(int n);
    void add_recoil(float pitch, float yaw) { bot_recoil += glm::vec2(pitch, yaw); }
    void heal(double amount);
    void add_shield(double amount);

    // Hotbar (fighter_hotbar.cpp). Slot indices outside 0..6 are ignored.
    Weapon* current_weapon() const { return slots[static_cast<std::size_t>(selected)]; }
    Weapon* slot(int i) const { return valid_slot(i) ? slots[static_cast<std::size_t>(i)] : nullptr; }
    static bool valid_slot(int i) { return i >= 0 && i < HOTBAR; }
    Node3D* mount_point() const;
    void set_slot(int i, std::unique_ptr<Weapon> w);
    // Takes `w` (true), or leaves it with the caller when every slot from `first` to 6 is full.
    bool give_weapon(std::unique_ptr<Weapon>& w, int first = 4);
    // Takes the weapon out of slot i and hands it over; null for an empty or invalid slot.
    std::unique_ptr<Weapon> drop_slot_item(int i);
    void set_slot_visual(int i, std::unique_ptr<Weapon> w);
    virtual void select_slot(int i);
    void cycle_slot(int dir);
    int first_free_loot_slot() const;
    void ensure_selected_valid();
    bool weapons_blocked() const;
    void add_ability(std::unique_ptr<Ability> a);

    // Aim.
    virtual glm::vec3 aim_dir() const;
    glm::vec3 aim_dir_from(const glm::vec3& origin) const;
    physics::RayHit ray(const glm::vec3& from, const glm::vec3& to, std::uint32_t mask = 3,
                        std::span<physics::Body* const> exclude = {}) const;

    // Damage (fighter_damage.cpp).
    DamageResult take_damage(double amount, Node* source, const glm::vec3& point,
                             const DamageOptions& opt = {});
    bool is_hostile_to(const Fighter& other) const;
    void respawn(const glm::vec3& position, float yaw = 0.0f);
    void take_storm_damage(double amount);

    // The one object at a time that takes over ground movement; `owner` is what it lives in
    // (an ability, a power core), so the override ends when that is gone.
    // Seeds the fighter's own generators (its cosmetic draws and the checks of the body's detail
    // level); a match gives each fighter a seed of its own, so that one seed plays one match, to
    // the generators' states, in any process.
    void seed_streams(std::uint64_t seed);
    void set_movement_override(Object& owner, MovementOverride& mover);
    void clear_movement_override();
    // The override in force, or null; one whose owner is gone is cleared (and power_mode reset).
    MovementOverride* movement_override();
    bool has_movement_override() const { return override_owner_.id() != 0; }

    // Movement (fighter_movement.cpp, fighter_air.cpp).
    double speed_mult() const;
    glm::vec3 wish_dir() const;
    void start_drop(const glm::vec3& position, const glm::vec3& direction);
    float altitude() const;
    void apply_knockback(const glm::vec3& v);

    // Body (fighter_body.cpp).
    // Plays a clip on the body where someone can see it (or a replay records it); the body's
    // mode stays.
    void play_clip(const std::string& clip, double dur, const Record& params);
    void play_clip(const std::string& clip, double dur);
    virtual void play_emote(const std::string& id, double duration = 3.5);
    void cancel_emote();
    void update_character(double dt);

    // Read-outs of the movement state.
    double coyote() const { return coyote_; }
    double jump_buffer() const { return jump_buffer_; }
    int air_jumps_left() const { return air_jumps_left_; }
    double fall_speed() const { return fall_speed_; }
    double emote_time() const { return emote_t_; }
    double recent_fire() const { return recent_fire_; }
    float flinch_side() const { return flinch_side_; }
    float turn_rate() const { return turn_rate_; }
    // The body's mode as the fighter set it ("", "dead", "drop", "glide", a power, an emote).
    const std::string& body_mode() const { return mode_; }

    // Everything a replay or a peer must agree on, for determinism checks; a driver with state
    // of its own (a bot's brain) adds it.
    virtual void hash_state(StateHash& h) const;

protected:
    virtual void die(Fighter* killer);
    virtual void on_dealt_damage(double amount, Fighter& victim, bool killed, bool head,
                                 const DamageOptions& opt);
    void update_dead(double dt);

    // Sets the body's mode, when there is a body.
    void set_body_mode(const std::string& mode);

private:
    static double rule(RuleKey k);
    static bool flag(RuleKey k);
    const Terrain* terrain() const;

    void tick_rules(double dt);
    bool corpse_at_rest() const;
    void move_ground(double dt, bool jump_pressed, bool in_control);
    void move_drop(double dt, bool jump_pressed);
    void land_from_drop();
    void start_glide_state();
    void move_glide(double dt, bool jump_pressed);
    void after_move(double dt);
    void swim(double dt);
    void on_landed(double fall_speed);
    void rescue_from_below();
    void footsteps(double dt, float speed);
    void lava_floor(double dt);
    void update_lod(double dt);
    // The slot, item-wheel and emote pulses of the intents, taken and cleared.
    void take_item_intents();
    void tick_weapons(double dt, bool real, const WeaponInput& in);
    void tick_abilities(double dt, bool in_control, const std::array<bool, 2>& pressed);
    void damage_feedback(double dealt, double shield_part, double hp_part, const glm::vec3& point,
                         Fighter* attacker);
    void revive_by_pet();
    void resize_collider(float s);
    bool water_at_feet() const;

    // Previous-step copies of the held buttons, for edge detection.
    bool prev_fire_ = false, prev_aim_ = false, prev_jump_ = false;
    std::array<bool, 2> ability_prev_{};

    Weak<Object> override_owner_;
    MovementOverride* override_ = nullptr;

    double recent_fire_ = 0.0;  // s; the body keeps its aiming pose while above 0
    double emote_t_ = 0.0;
    float flinch_side_ = 1.0f;
    float turn_rate_ = 0.0f;
    float last_yaw_ = 0.0f;
    double coyote_ = 0.0;
    double jump_buffer_ = 0.0;
    int air_jumps_left_ = 0;
    bool was_on_floor_ = true;
    double fall_speed_ = 0.0;
    // Where a corpse came to rest: the world's layout then and its own transform after the move.
    std::uint64_t rest_layout_ = ~0ull;
    unsigned long long rest_transform_ = ~0ull;
    double footstep_ = 0.0;
    double burn_t_ = 0.0;
    double lod_t_ = 0.0;
    double swim_fx_ = 0.0;
    double drop_vy_ = 0.0;
    double drop_age_ = 0.0;
    std::string mode_;
    bool bus_glide_pending_ = false;  // the drop came from the bus and the glider never opened
    // Only for what the eye and ear get (footstep pitch), never for gameplay.
    Pcg32 looks_rng_;
    // When the body's detail level is looked at again; it draws nothing else.
    Pcg32 detail_rng_;
};

}  // namespace zd::game
