#pragma once
// The computer fighter of battle royale: it rides the bus, steers its skydive to a drop goal,
// loots floor items and chests, roams the safe zone, fights, heals, flees the storm, shelters
// from a lava floor and builds cover under fire. It writes the same intents a player's
// controller does and then runs the ordinary fighter step.
//
// Two levels: a decision a few times a second (state and goals, bot.cpp) and an action every
// step (steering, aiming, firing, bot_act.cpp). Every draw comes from the bot's own generator,
// seeded by the match from its seed and the bot's place in the roster, so a match replays alike.
// Everything remembered (target, chest, floor item) is a weak handle: one that is gone is gone.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"
#include "game/actors/fighter.h"

namespace zd::game {

class Chest;
class LootItem;
class Match;

enum class BotState : std::uint8_t { drop, loot, roam, engage, heal, flee_storm, shelter };
std::string_view bot_state_name(BotState s);

// What the bot's skill (0.25..0.85) makes of its aim.
struct BotAim {
    double reaction;   // s from seeing a new target to the first shot
    double aim_error;  // degrees of yaw deviation at 0 m (pitch 0.6 of it; grows 1/90 per metre)
    double turn_rate;  // rad/s on each axis
    double fire_cone;  // degrees of yaw still to turn within which it fires
    static BotAim of(double skill);
};

// Seconds between two decisions at a thinking level (0 near the player, 2 far away), before
// the random extra of up to 0.06 s.
double bot_decision_interval(int level);

// The thinking level at this distance from the local player: 2 beyond BOT_THINK_FAR (or at a
// distance that is no number), 1 beyond 0.45 of it, else 0. The table is fixed: the display
// preset spaces out only the bodies' detail, and what a bot decides is the same with or without
// a body, on every preset.
inline constexpr float BOT_THINK_FAR = 140.0f;  // m
int bot_think_level(float distance);

// How much the bot wants the weapon in hand at distance d (0: not at all).
double bot_weapon_score(const Fighter& f, const class Weapon& w, double d);
// The slot 0..6 whose weapon scores highest at distance d (the first on a tie), or -1.
int bot_best_slot(const Fighter& f, double d);

class Bot : public Fighter {
public:
    static const std::array<std::string_view, 30> NAMES;
    static constexpr double MIN_SKILL = 0.25, MAX_SKILL = 0.85;
    static constexpr double OPEN_STEP = 0.13;                     // chest progress per decision near it
    static constexpr float ARRIVE = 1.2f;                         // m: the steering stops this near its point
    static constexpr float PICK_REACH = 1.8f, OPEN_REACH = 2.2f;  // m to a floor item, a chest
    static constexpr double LOOT_BLACKLIST = 60.0, CHEST_BLACKLIST = 90.0;  // s
    static constexpr double LOOT_GIVE_UP = 4.0, CHEST_GIVE_UP = 3.0;        // s without getting nearer
    static constexpr double WANDER_GIVE_UP = 6.0;                           // s, then another goal
    // Below this share of health and half the shield the bot reaches for its shield bubble
    // and heal pulse; below it of health alone, a speed core gets it away from a fight.
    static constexpr double LOW_POWER = 0.4;
    static constexpr double NEAR_DODGE = 10.0, DODGE_CHANCE = 0.05;  // m, per decision
    static constexpr double STRENGTH_REACH = 14.0;                   // m to a target
    static constexpr double PRESS_TIME = 0.25;                       // s of fire that starts a core
    static constexpr double DECOY_PULL = 0.8;  // a decoy this share of the best distance wins
    static constexpr double UNDER_FIRE = 2.0;  // s after a hit in which the bot does not stop to heal
    // Steering that gets no nearer for this long against a wall follows the wall until the way
    // is clear (out of a room by its door, into a house, round a fence), for at most FOLLOW_TIME.
    static constexpr double FOLLOW_AFTER = 2.5, FOLLOW_TIME = 30.0;  // s
    static constexpr double STORM_FLEE = 15.0, STORM_SAFE = 60.0;    // m of storm margin
    static constexpr double SMALL_CIRCLE = 20.0;  // m of radius within which only the storm is fled

    // `seed` feeds every draw of this bot (the match mixes its seed with the bot's index).
    Bot(std::string name, double skill, std::uint64_t seed);
    // A skill drawn uniformly from 0.25..0.85.
    static double draw_skill(Pcg32& rng) { return rng.range(MIN_SKILL, MAX_SKILL); }
    // The seed of bot `index` in a match seeded with `match_seed`.
    static std::uint64_t seed_for(std::uint64_t match_seed, int index);

    double skill;
    BotState state = BotState::drop;
    Weak<Node3D> target;  // an enemy fighter or a decoy
    std::optional<glm::vec3> goal;
    glm::vec3 drop_goal{0.0f};  // where the skydive heads; the match sets it before the bus leaves
    Weak<Chest> chest;          // the chest being approached
    Weak<LootItem> loot_goal;   // the floor item being approached
    double open_hold = 0.0;     // progress of opening the chest, s
    int walls_built = 0;        // cover put up so far

    void tick(double dt) override;
    // The fighter's state and the brain's: its generator, its clock to the next decision and
    // its state.
    void hash_state(StateHash& h) const override;

    // One decision now (the step runs it on its own clock).
    void decide();
    // Whether the bot holds a gun with rounds in it or ammo for it, in slots 1 to 6.
    bool has_real_weapon() const;
    // Whether it carries a heal or shield item in slots 1 to 6 that would restore something now.
    bool has_consumable() const;
    double view_range() const;
    // Ignores the object with this id until `seconds` from now.
    void blacklist(ObjectId id, double seconds);
    bool blacklisted(ObjectId id) const;
    std::size_t blacklist_size() const { return blacklist_.size(); }
    double think_left() const { return think_; }
    // The thinking level now, by the distance to the local player (0 without one).
    int think_level() const;
    const BotAim& aim() const { return aim_; }
    // Every draw of the brain comes from here.
    Pcg32& rng() { return rng_; }
    glm::vec2 aim_error() const { return aim_err_; }
    double stuck_time() const { return stuck_t_; }
    double stalled_time() const { return stalled_t_; }
    // Whether it is finding its way round a wall.
    bool following_wall() const { return following_; }

private:
    struct Ban {
        ObjectId id;
        double until;
    };

    double now() const;
    double health() const { return hp + shield; }
    // Hit a moment ago: no time to stand and heal.
    bool under_fire() const { return last_damage_time > now() - UNDER_FIRE; }
    void prune_blacklist();

    // Decisions (bot.cpp).
    void decide_loot(Match& m);
    void decide_roam(Match& m);
    void decide_engage(Match& m);
    void decide_heal();
    void scan_enemies(Match& m);
    void choose_weapon(double d);
    // Uses every ready ability with one of these ids; how many were used (bot_powers.cpp).
    int use_abilities(std::initializer_list<std::string_view> ids);
    bool low_with_shield() const;
    // Selects a ready power core that fits the moment and holds fire to start it.
    void use_powers(Match& m);
    LootItem* find_loot(Match& m, float radius);
    Chest* find_chest(const Match& m, float radius);
    // The storm margin under which the bot flees (none in the last few metres of a circle), and
    // whether a point lies that near the storm or in it.
    static double storm_flee_margin(const Match& m);
    static bool by_the_storm(const Match& m, const glm::vec3& at);
    void take(Match& m, LootItem& item);
    Fighter* target_fighter() const;
    // The heal or shield item in slot i when it would restore something now (below its cap).
    const class ConsumableWeapon* useful_consumable(int i) const;

    // Actions (bot_act.cpp).
    void act(double dt);
    void act_skydive(double dt);
    void act_engage(double dt, Node3D& t);
    void steer_to(const glm::vec3& point, double dt, bool sprint);
    bool wall_ahead(const glm::vec3& from, const glm::vec3& dir, float length) const;
    // Keeps the progress toward the steering point; a long stall at a wall starts following it.
    void track_progress(const glm::vec3& pos, const glm::vec3& point, float dist, double dt);
    void follow_wall(const glm::vec3& pos, const glm::vec3& point, float dist, double dt, bool probe_now);
    void turn_toward(const glm::vec3& point, double rate, double dt);
    void build_cover(Match& m, const glm::vec3& toward);
    void reload_when_low();

    Pcg32 rng_;
    BotAim aim_;
    double think_ = 0.0;
    double react_ = 0.0;
    glm::vec2 aim_err_{0.0f};
    double err_t_ = 0.0;
    float strafe_ = 1.0f;
    double strafe_t_ = 0.0;
    double stuck_t_ = 0.0;
    // Seconds steering toward approach_point_ without getting 0.5 m nearer than approach_best_.
    double stalled_t_ = 0.0;
    glm::vec3 approach_point_{0.0f};
    float approach_best_ = 0.0f;
    double follow_after_ = FOLLOW_AFTER;  // stalled time at which it next tries following a wall
    bool following_ = false;
    double follow_t_ = 0.0;
    float follow_side_ = 1.0f;  // +1: the wall on its left
    glm::vec3 follow_dir_{0.0f};
    glm::vec3 follow_from_{0.0f};  // where it began, to know a whole lap
    float follow_dist_ = 0.0f;     // its distance to the point then
    float free_turn_ = 0.0f;       // rad turned toward a wall side that stays free
    glm::vec3 last_pos_{0.0f};
    double unstuck_t_ = 0.0;
    float unstuck_dir_ = 1.0f;
    double heal_t_ = 0.0;
    double press_fire_ = 0.0;  // s left of holding fire to start a power core
    double wander_t_ = 0.0;
    double jump_t_ = 0.0;
    double last_seen_ = 0.0;
    glm::vec3 target_seen_at_{0.0f};
    // The wall probes and the sight line of the fight, refreshed every PROBE_EVERY steps.
    static constexpr int PROBE_EVERY = 4;
    int probe_wait_ = 0, sight_wait_ = 0;
    float probe_turn_ = 0.0f;  // rad the probes turn the steering, positive to the left
    bool in_sight_ = false;
    double build_at_ = 0.0;  // clock time from which the bot may build cover again
    std::vector<Ban> blacklist_;
};

}  // namespace zd::game
