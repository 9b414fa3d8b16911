/*
 * Fills a GunTuning from a gun's stats record. read_gun_tuning picks the defaults of the class
 * first and then reads the keys one by one, so a row needs to name only what differs. Damage,
 * spread, range, speed and beam colour fall back by class, the shot sound follows the model key,
 * and the reload time falls back by the kind of reload.
 */
#include "game/combat/gun_tuning.h"

#include <array>
#include <string_view>
#include <utility>

namespace zd::game {
namespace {

struct ClassDefaults {
    double dmg, spread, range, speed;
    const char* color;
};

constexpr ClassDefaults defaults_of(GunClass cls) {
    switch (cls) {
        case GunClass::shotgun:
            return {9.0, 5.0, 45.0, 42.0, "#ffffff"};
        case GunClass::arc:
            return {12.0, 1.0, 60.0, 42.0, "#4affe8"};
        case GunClass::prism:
            return {22.0, 1.0, 90.0, 42.0, "#ffd24a"};
        case GunClass::launcher:
            return {90.0, 1.0, 100.0, 42.0, "#ffffff"};
        case GunClass::bow:
            return {34.0, 1.0, 100.0, 70.0, "#ffffff"};
        case GunClass::plain:
            break;
    }
    // Reached by plain and by a value outside the enum.
    return {10.0, 1.0, 100.0, 42.0, "#ffffff"};
}

// The count in the type has to match the rows: an extra row does not compile, and a missing one
// leaves a blank pair at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> SHOT_SOUNDS = {{
    {"smg", "shoot_smg"},
    {"rifle", "shoot_ar"},
    {"shotgun", "shoot_shotgun"},
    {"sniper", "shoot_sniper"},
    {"launcher", "shoot_launcher"},
    {"arc", "arc_zap"},
    {"prism", "prism_shot"},
}};

int whole(const Record& stats, const char* key, int def) {
    return static_cast<int>(rec_int(stats, key, def));
}

}  // namespace

std::string shot_sound(const std::string& model) {
    for (const auto& [key, sound] : SHOT_SOUNDS)
        if (key == model) return std::string(sound);
    return "shoot_pistol";
}

GunTuning read_gun_tuning(const Record& stats, GunClass cls) {
    const ClassDefaults d = defaults_of(cls);
    GunTuning t;
    t.dmg = rec_num(stats, "dmg", d.dmg);
    t.rate = rec_num(stats, "rate", 0.2);
    t.automatic = rec_bool(stats, "auto", false);
    t.range = rec_num(stats, "range", d.range);
    t.spread = rec_num(stats, "spread", d.spread);
    // Only the key's presence counts, not its value.
    t.scope = rec_find(stats, "scope") != nullptr;
    // Same key as the base spread but another fallback: without it a plain gun gets a base of 1.0
    // and 0.1 through the scope.
    t.scope_spread = rec_num(stats, "spread", 0.1);
    t.has_hip_spread = rec_find(stats, "hip_spread") != nullptr;
    t.hip_spread = rec_num(stats, "hip_spread", 0.0);
    t.bloom = rec_num(stats, "bloom", 0.35);
    t.shell_reload = rec_bool(stats, "shell_reload", false);
    // Needs shell_reload read first: the fallback is one shell's time or a whole magazine's.
    t.reload = rec_num(stats, "reload", t.shell_reload ? 0.5 : 1.5);
    // With 0 the magazine counts as both empty and full, so GunCycle neither shoots nor reloads
    // unless infinite_ammo is on.
    t.mag_size = whole(stats, "mag", 0);
    t.flash = Color::from_hex(rec_str(stats, "flash", "#ffcf6a"), Color::from_hex("#ffcf6a"));
    t.shoot_sfx = shot_sound(rec_str(stats, "model"));
    t.pellets = whole(stats, "pellets", 8);
    t.chain = whole(stats, "chain", 2);
    t.chain_range = rec_num(stats, "chain_range", 9.0);
    t.chain_mult = rec_num(stats, "chain_mult", 0.65);
    t.color = Color::from_hex(rec_str(stats, "color", d.color), Color::from_hex(d.color));
    t.bounces = whole(stats, "bounces", 3);
    t.speed = rec_num(stats, "speed", d.speed);
    t.splash = rec_num(stats, "splash", 6.0);
    t.charge = rec_num(stats, "charge", 0.9);
    t.dmg_full = rec_num(stats, "dmg_full", 78.0);
    return t;
}

}  // namespace zd::game
