#pragma once
// A gun's tuning, read once from its own copy of the catalogue stats when it is set up, so a
// shot reads typed fields. Each key missing from the stats takes the default of the gun's class.
#include <string>

#include "engine/core/color.h"
#include "engine/core/record.h"

namespace zd::game {

enum class GunClass { plain, shotgun, arc, prism, launcher, bow };

struct GunTuning {
    double dmg = 10.0;  // per shot (per pellet for the shotgun); also the strength of the feedback
    double rate = 0.2;  // seconds between shots, before the rule fire_rate
    bool automatic = false;
    double range = 100.0;       // m
    double spread = 1.0;        // base scatter, degrees
    bool scope = false;         // aiming through the scope uses `scope_spread`
    double scope_spread = 0.1;  // the stats' spread, or 0.1 when the row has none
    bool has_hip_spread = false;
    double hip_spread = 0.0;
    double bloom = 0.35;  // degrees added per shot
    double reload = 1.5;  // a magazine, or one shell (default 0.5), before the rule reload_time
    bool shell_reload = false;
    int mag_size = 0;
    Color flash = Color::from_hex("#ffcf6a");
    std::string shoot_sfx = "shoot_pistol";
    // Shotgun.
    int pellets = 8;
    // Arc: extra targets, their search radius and share of the bolt's damage.
    int chain = 2;
    double chain_range = 9.0;
    double chain_mult = 0.65;
    // Arc and prism beam colour.
    Color color{1, 1, 1, 1};
    int bounces = 3;  // prism
    // Launcher rockets and bow arrows at full draw.
    double speed = 42.0;
    double splash = 6.0;
    // Bow: seconds to full draw, before the rule fire_rate, and damage at full draw.
    double charge = 0.9;
    double dmg_full = 78.0;
};

GunTuning read_gun_tuning(const Record& stats, GunClass cls);

// The shot sound of a model key.
std::string shot_sound(const std::string& model);

}  // namespace zd::game
