#pragma once
// Everything the HUD draws in one frame, read from the live match once per frame
// (hud_gather.cpp) and then only drawn from: the widgets never reach into the match, the
// fighters or the weapons themselves. Texts that came from peers (names) are already plain
// and cut to their room here.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/ui/texture.h"
#include "game/world/storm.h"

namespace zd::game {

struct PoiRecord;

// One rule of tech battle as the HUD lists it.
struct HudTech {
    std::string name, cls, desc;
    int rarity = 0;
};

// What the held item reports (its HudInfo record), read with a default for every key.
struct HudWeapon {
    enum class Kind { gun, power, evo, consumable, gadget, pickaxe };
    Kind kind = Kind::gun;
    std::string name;
    int rarity = 0;
    int ammo = -1, reserve = -1;
    int mag_size = 0;
    double bloom = 0.0;
    double reloading = -1.0;
    std::optional<double> charge;  // bows only
    // Tracker weapons: the lock target is the fighter the record names by object id.
    bool tracker = false;
    bool has_lock_target = false;
    std::string lock_name;
    double lock_progress = 0.0;
    bool locked = false;
    // Evolution weapons; the level is always 1 to 6.
    int evo_level = 1;
    std::string evo_name;
    double evo_progress = 0.0;
    bool evo_max = false;
    long long evo_damage = 0, evo_next = 0;
    double alt = -1.0;
    // Consumables.
    int stack = 1;
    double use_progress = 0.0;
    // Power cores.
    Color color{1, 1, 1, 1};
    std::string state = "ready";
    std::string core;  // "flight", "speed", "strength" or ""
    double energy = 1.0, cooldown = 0.0, remaining = 0.0, cooldown_left = 0.0;
    // The pickaxe.
    int wood = 0;
};

struct HudSlot {
    enum class Icon { none, portrait, glyph, pickaxe, power };
    Icon icon = Icon::none;
    int rarity = 0;
    std::string glyph;                     // the glyph kind of glyph, pickaxe and power icons
    ui::TexturePtr portrait;               // portrait icons
    Color color{1, 1, 1, 1};               // a power core's colour
    std::string count;                     // "x3", "24" or ""
    bool cooling = false, active = false;  // power cores
};

struct HudGadget {
    int rarity = 0;
    double cooldown = 0.0;
    bool ready = false;
    std::string state;  // "IDLE", "DEPLOY" ...
};

struct HudAbility {
    std::string kind = "dash", name;
    Color color{1, 1, 1, 1};
    double cooldown_left = 0.0, cooldown_frac = 0.0;
    bool active = false;
};

// A fighter marked over its head (revealed, or the bounty target).
struct HudMarker {
    glm::vec2 at{0.0f};  // window pixels of the anchor
    std::string label;
    bool bounty = false;
};

struct HudScoreRow {
    std::string name;
    int kills = 0;
    bool alive = true, is_player = false;
};

struct HudPlayer {
    bool alive = true;
    double hp = 100.0, max_hp = 100.0, shield = 0.0, max_shield = 100.0;
    int wood = 0, kills = 0;
    double damage = 0.0;
    double power_scale = 1.0, resist_extra = 0.0;
    bool dropping = false, gliding = false, on_ground = true, on_bus = false;
    double speed = 0.0;
    float altitude = 0.0f;
    bool build_mode = false, scoped = false;
    std::string interact_prompt;
    double interact_progress = 0.0;
    glm::vec3 pos{0.0f};
    float aim_yaw = 0.0f;  // the body's aim
    float cam_yaw = 0.0f;  // the view's heading, which turns the hurt marks
    int selected = 0;
    std::array<HudSlot, 7> slots;
    std::vector<HudGadget> gadgets;
    std::vector<HudAbility> abilities;  // at most two
    std::optional<HudWeapon> weapon;
    // The tracker's target over its chest, in window pixels, when it is in front of the view.
    std::optional<glm::vec2> lock_anchor;
};

struct HudStorm {
    StormStage stage = StormStage::calm;
    std::string caption;
    double timer = 0.0, shrink_time = 0.0, damage_per_sec = 0.0;
    int phase_index = -1, total_phases = 0;
    glm::vec2 center{0.0f}, to_center{0.0f};
    float radius = 0.0f, to_radius = 0.0f;
};

struct HudReplay {
    std::string label;
    double speed = 1.0, t = 0.0, duration = 0.0;
    std::string focus_name;
};

// The ball arena (the referee and the player's soccer skills).
struct HudArena {
    std::array<int, 2> scores{0, 0};
    double time_left = 0.0;
    bool overtime = false, golden = false, stamina_rule = false, abilities_rule = false;
    std::string playlist_name, rank_name;  // rank_name set in a ranked playlist
    Color playlist_color{1, 1, 1, 1};
    std::string state, restart_kind;
    int restart_team = 0;
    bool player_takes_restart = false, client = false;
    double timer = 0.0;
    struct Mark {
        glm::vec2 at{0.0f};
        std::string name;
        int team = 0;
    };
    std::vector<Mark> team_marks;
    // The player's skills; absent without them.
    bool has_skills = false;
    double kick_charge = 0.0, stamina = 100.0, boost = 100.0;
    bool exhausted = false, boosting = false, car = false, in_air = false, ball_near = false;
    std::string shot_kind = "shot";
    std::vector<std::optional<glm::vec2>> shot_path;  // projected points; null behind the view
    // The two soccer abilities; one the table lacks keeps this look: no name, 1 s, white.
    struct Ability {
        std::string name;
        double cd = 1.0;
        Color color{1, 1, 1, 1};
        double cooldown = 0.0;  // seconds left
    };
    std::array<Ability, 2> abilities;
    std::optional<glm::vec2> carrier_ring;  // projected feet of the ball carrier
    int carrier_team = 0;
    bool player_carries = false;
    bool camera = false;
    std::optional<glm::vec2> ball_screen;  // projected ball, when in front of the view
    float ball_angle = 0.0f;               // the ball's direction against the view's heading
    // The pitch diagram.
    struct Dot {
        glm::vec2 pos{0.0f};
        int team = 0;
        bool player = false;
    };
    std::vector<Dot> dots;
    glm::vec2 ball{0.0f};
};

// Capture the flag.
struct HudCtf {
    std::array<int, 2> caps{0, 0};
    double time_left = 0.0;
    struct Flag {
        std::string state = "home";  // "home", "carried", "dropped"
        double drop_t = 0.0;
        glm::vec2 map_pos{0.0f};
        bool carried_by_player = false;
        // Its marker: in front of the view at a window point, or behind it at an angle.
        std::optional<glm::vec2> screen;
        float angle = 0.0f;
        int distance = 0;
    };
    std::array<Flag, 2> flags;
    std::array<glm::vec2, 2> bases{};
    std::vector<glm::vec2> teammates;
    int team = 0;
    bool carrying = false, camera = false;
    double respawn_left = 0.0;
};

// What the two maps show besides the island image.
struct HudMap {
    glm::vec2 player{0.0f};    // the player's ground point
    glm::vec2 followed{0.0f};  // the player's, or its killer's while spectating
    float aim_yaw = 0.0f;
    std::optional<glm::vec2> bus;
    std::optional<glm::vec2> chest;  // the unopened chest the player's Loot Drone marks
    struct Other {
        glm::vec2 pos{0.0f};
        bool revealed = false, bounty = false;
    };
    std::vector<Other> others;
    const std::vector<PoiRecord>* pois = nullptr;
    const Image* island = nullptr;  // the terrain's top view, once it is built
};

struct HudState {
    float w = 1280.0f, h = 720.0f, s = 1.0f;
    std::string mode = "br";
    std::string mode_title = "BATTLE ROYALE";
    bool loading = false;       // the match builds its world: the HUD shows nothing
    bool on_bus_stage = false;  // the match's bus is flying
    double bus_progress = 0.0;  // of the bus's line, 0..1
    double now = 0.0;  // seconds of the monotonic clock
    bool touch = false;
    bool has_player = false;
    HudPlayer player;
    int alive_count = 0;
    int place = 0;  // the player's placing once out, else the living count
    std::optional<HudStorm> storm;
    bool in_storm = false;
    std::optional<int> build_kind;  // the builder's piece while building
    std::vector<HudMarker> markers;
    std::vector<HudScoreRow> scoreboard;
    bool scoreboard_open = false;
    // The replay overlay and the recording mark, drawn while set. Only a match's replay player
    // and recorder may set them; a match without them leaves both empty.
    std::optional<HudReplay> replay;
    std::optional<double> recording;  // seconds of a manual recording
    std::optional<HudArena> arena;
    std::optional<HudCtf> ctf;
    HudMap map;
    const std::vector<HudTech>* techs = nullptr;
    // Labels of the input actions on the device in use.
    std::string hint_jump = "Space", hint_fire = "LMB", hint_aim = "RMB", hint_reload = "R",
                hint_interact = "E", hint_ability1 = "Q", hint_ability2 = "F", hint_sprint = "Shift",
                hint_build = "B";
};

}  // namespace zd::game
