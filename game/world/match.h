#pragma once
// The running match, the screen "match". It registers itself with the shell while it is in the
// scene, so every part can reach it through `match_ctx` (and its fighters through `match_link`).
//
// A match made as a screen (`Setup::world`) builds its world over several frames behind the
// loading screen (match_build.cpp): sky and light, the terrain on the worker pool, trees and
// rocks, the places, the objects and floor loot, the storm, the bus line and the fighters
// (match_roster.cpp). Then its fixed step flies the bus, runs the storm and ends the match
// (match_flow.cpp); leaving settles the rewards once (match_settle.h). A bare match
// (`Setup::bare`, tests) builds nothing: its callers put in what they need.
//
// Lifetime: the match owns everything it makes; nothing it starts outlives it. The build and
// every timer belong to the match (a freed match never continues), and the terrain waits for its
// worker batch before it goes, so leaving during loading is safe. Leaving frees the match at the
// end of the frame, never inside the call that asked for it.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/rng.h"
#include "game/actors/match_link.h"
#include "game/core/screen.h"
#include "game/world/built_piece.h"
#include "game/world/match_args.h"

namespace zd {
class DirectionalLight3D;
struct Environment;
class WorldEnvironment;
}  // namespace zd

namespace zd::game {

struct QualityPreset;

// The island's daylight: the sun's direction and strength, and the sky, fog, tone mapping and
// glow around it, with the preset's shadows and glow.
void light_the_island(DirectionalLight3D& sun, Environment& e, const QualityPreset& q);

class Builder;
class Fighter;
class Hud;
class Interactable;
class Loot;
class MatchLoading;
class MatchPause;
class Player;
class Pois;
class Props;
class Storm;
class Terrain;

enum class MatchState { loading, waiting, bus, play, over };
const char* match_state_name(MatchState s);

class Match : public Node3D, public Screen {
public:
    static constexpr int BOT_COUNT = 23;
    static constexpr int MAX_FIGHTERS = 24;
    static constexpr float BUS_ALT = 330.0f;           // m
    static constexpr float BUS_SPEED = 62.0f;          // m/s
    static constexpr float BUS_LEN = 1900.0f;          // m of line
    static constexpr float BUS_HANG = 4.5f;            // riders hang this far below the bus, m
    static constexpr float BUS_MIN_JUMP = 40.0f;       // m flown before the player may jump
    static constexpr float BOT_JUMP_DEFAULT = 100.0f;  // m, for a bot without a jump point
    static constexpr int BOUNTY_REWARD = 50;           // tokens
    static constexpr double STORM_TICK = 0.5;          // s between storm damage passes
    static constexpr double STORM_TICK_SLACK = 1e-6;
    static constexpr double MIN_END_TIME = 5.0;        // s of clock before a match can end
    static constexpr double END_DELAY = 3.5;           // s from the last elimination to the settlement
    static constexpr int PLAYER_WOOD = 100, BOT_WOOD = 50;

    enum class Setup { bare, world };
    explicit Match(Setup setup = Setup::bare);
    ~Match() override;

    void enter_tree() override;
    void exit_tree() override;
    void physics_process(double dt) override;
    void process(double dt) override;

    // The match registered with the shell, or null.
    static Match* running();

    // Clears what the last match left in the world's class-wide state: the breakable props'
    // ids and every break hook (props, built pieces, trees).
    static void reset_world_hooks();

    MatchArgs config;  // read from `args` when the match starts
    std::string mode;
    // The seed every peer shares (offline, a fresh one); weapons draw their scatter from
    // generators seeded by it.
    std::uint64_t seed = 0;
    // The match generator: its draws run in one fixed order on the server (or offline).
    Pcg32 rng;
    MatchState state = MatchState::loading;
    double time = 0.0;  // match clock, s

    // Every fighter of the match, living or dead, in the order they joined it.
    std::vector<Fighter*> fighters;
    Player* player = nullptr;  // the local fighter
    Terrain* terrain = nullptr;
    Props* props = nullptr;
    Pois* pois = nullptr;
    Loot* loot = nullptr;
    Storm* storm = nullptr;
    Builder* builder = nullptr;       // the player's build tool (none on a dedicated server)
    Node3D* objects = nullptr;        // "Objects": the usable objects and fixtures
    Node3D* fighters_root = nullptr;  // "Fighters"
    // Usable objects in registration order; an object's network id is its index here.
    std::vector<Interactable*> interactables;
    BuildCells build_cells;
    // The HUD, on an interface layer of its own above the 3D view (none on a dedicated server).
    Node* hud_layer = nullptr;
    Hud* hud = nullptr;

    Weak<Fighter> winner;
    Weak<Fighter> bounty_target;
    Weak<Fighter> killer_for_cam;  // who eliminated the player
    double player_time_alive = 0.0;
    int techs_drawn = 0;  // tech rules drawn so far
    bool paused = false;

    DirectionalLight3D* sun = nullptr;
    WorldEnvironment* env = nullptr;
    Node3D* bus_node = nullptr;
    glm::vec3 bus_pos{0.0f}, bus_dir{1.0f, 0.0f, 0.0f}, bus_start{0.0f};
    float bus_s = 0.0f;  // m flown
    float bus_len = BUS_LEN;

    // Loading: the fraction done and the line the loading screen shows.
    double load_fraction() const { return load_fraction_; }
    const std::string& load_status() const { return load_status_; }

    // Joins a fighter to the match: it is listed in `fighters` and its death reaches the match.
    void register_fighter(Fighter& f);
    // A roster fighter: registered, with no ammo, its starting wood, parked above the island.
    void enlist(Fighter& f);
    // Arms a fighter from a loadout (pickaxe, up to three weapons, back gadgets, up to two
    // abilities); without one, the profile's active loadout. Untrusted ids must be owned.
    void spawn_pet();
    void equip_loadout(Fighter& f, const Record* loadout = nullptr, bool trusted = false);

    int alive_count() const;
    // The fighter's final placing, 0 while it has none.
    int place_of(const Fighter& f) const;
    // The player's placing, else the living count.
    int player_place() const;
    // Where fighter i of `fighters` leaves the bus (m along the line).
    float jump_distance(std::size_t i) const;
    void set_jump_distance(std::size_t i, float s);

    // One fresh floor item tossed from 0.2 m above pos (a broken crate's).
    void spawn_loot_at(const glm::vec3& pos);
    // Pulls floor items within radius of pos to the target; how many.
    int loot_magnet(const glm::vec3& pos, float radius, Fighter& target);
    // The fighter leaves the bus and starts its skydive.
    void jump_from_bus(Fighter& f);
    // A bounty board was read: the living fighter (not the reader) with the most eliminations
    // is posted as wanted.
    void post_bounty(Fighter& reader);
    // Settles the match once (tokens, XP, statistics, quests, one write of the profile, the
    // result for the results screen) and leaves for "results". Later calls do nothing.
    void finish_and_leave();
    void toggle_pause();

    // Where bots go (match_queries.cpp). The next circle is the one the storm heads for (during
    // the calm, the current one).
    // Metres inside the safe circle, negative outside; 999 without a storm or in capture the flag.
    double storm_margin(const glm::vec3& p) const;
    // The next circle's centre, or the point 0.4 of its radius from the centre toward p when p
    // lies beyond 0.6 of the radius; on the ground. Without a storm, p on the ground.
    glm::vec3 storm_safe_point(const glm::vec3& p) const;
    // A uniform point within 0.8 of the next radius, kept within 0.9 of the play radius, on the
    // ground; without a storm, the origin.
    glm::vec3 random_point_in_safe_zone();
    // A place's centre plus up to 30 m in x and z, at the centre's height; without places, a
    // point of the safe zone.
    glm::vec3 random_loot_spot();

    // Spills a dead fighter's carried items as loot.
    void drop_items_of(Fighter& f);

private:
    // What the match's fighters see of it (through `match_link` of the shell).
    struct Link : MatchLink {
        explicit Link(Match& m) : match(m) {}
        Match& match;
        const Terrain* terrain() const override { return match.terrain; }
        const Fighter* local_player() const override;
        void drop_items_of(Fighter& f) override { match.drop_items_of(f); }
        int net_id_of(const Fighter&) const override { return -1; }
    };

    enum class Build { sky, terrain, props, pois, objects, fighters, finish, done };

    // match_build.cpp
    void start_build();
    void advance_build();
    void set_progress(double fraction, const std::string& text);
    void make_environment();
    void place_world();
    void spawn_bus();
    void make_interface();
    void finish_build();
    void open_first_state();

    // match_roster.cpp
    void spawn_fighters();
    void spawn_bots();
    // A skin's look from the match generator, custom skins with drawn colours.
    Record random_look();
    // Where a bot steers its skydive: mostly near a place, weighted by tier.
    glm::vec3 pick_drop_goal();
    void start_practice();

    // match_flow.cpp
    void bus_step(double dt);
    void storm_damage_step(double dt);
    void end_check();
    void on_fighter_died(Fighter& victim, Fighter* killer);
    void on_calm_over();
    void on_phase_started(int phase);
    void claim_bounty();
    void settle();

    Setup setup_;
    Link link_{*this};
    Build build_ = Build::sky;
    bool build_waits_frame_ = false;
    double load_fraction_ = 0.0;
    std::string load_status_;
    MatchLoading* loading_ = nullptr;
    MatchPause* pause_ = nullptr;
    std::vector<int> places_;     // by index in `fighters`; 0: none yet
    std::vector<float> jump_at_;  // by index in `fighters`
    double storm_countdown_ = 0.0;
    double end_countdown_ = 0.0;
    bool settled_ = false;
    bool entered_ = false;
};

}  // namespace zd::game
