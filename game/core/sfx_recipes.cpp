/*
 * Defines each sound as data: a name, a length in seconds and the layers that synthesise() adds
 * together. Rows are built from noise() and tone(), and the chained calls (lowpass, at, attack,
 * vibrato) each return a changed copy of the layer. Sfx finds rows by name, so their order is
 * free, but names must be unique: of two equal ones only the first is reachable. The row count
 * must match SFX_RECIPE_COUNT, since a missing row would leave a nameless, silent recipe. The
 * layer lists are vectors filled during start-up, so no other file's static initialiser may rely
 * on them.
 */
#include "game/core/sfx_recipes.h"

namespace zd::game {
namespace {

constexpr SfxLayer noise(double vol, double dec, double lp) {
    // Fields not named here keep the defaults of SfxLayer: the layer starts at once and rises in
    // 0.002 s. The frequencies also stay at their defaults, but they have no effect, because a
    // noise sample is drawn at random whatever the phase is.
    return {.t = Wave::Noise, .vol = vol, .dec = dec, .lp = lp};
}
// Makes a pitched layer that sweeps from f0 to f1 by equal ratios, not equal steps. In
// "shoot_pistol" the tone goes from 320 to 80 Hz in 0.22 s, so halfway, at 0.11 s, it is at 160
// Hz, with its level down to exp(-2.64), about 0.07. The sweep is spread over the recipe's whole
// length but counted from the layer's own start, so a layer delayed with at() is cut off before
// f1: the last one of "pickup_rare" starts 0.16 s into 0.5 s and ends near 1844 Hz, not 2100.
// Equal frequencies give a steady note.
constexpr SfxLayer tone(Wave w, double f0, double f1, double vol, double dec) {
    // `lp` stays at 1, so a tone is unfiltered until lowpass() is chained to it. A negative f1
    // would mean "same as f0", so steady notes may pass the frequency twice, as the table does, or
    // -1.
    return {.t = w, .f0 = f0, .f1 = f1, .vol = vol, .dec = dec};
}
// Noise has no short name because noise() sets it itself. The shapes all span -1 to 1 but differ
// in tone: sine is the purest, while the jumps in square and saw add strong overtones, which many
// rows soften with lowpass(). Volumes are not balanced between layers: the mix is clipped at full
// scale, so loud layers that peak together, such as the two of volume 1 in "smash", can distort.
constexpr Wave SINE = Wave::Sine, SQUARE = Wave::Square, SAW = Wave::Saw, TRI = Wave::Tri;

}  // namespace

// clang-format off
const std::array<SfxRecipe, SFX_RECIPE_COUNT> SFX_RECIPES = {{
    {"shoot_pistol", 0.22, {noise(0.7, 26, 0.35), tone(SQUARE, 320, 80, 0.35, 24).lowpass(0.4)}},
    {"shoot_smg", 0.14, {noise(0.55, 40, 0.45), tone(SQUARE, 420, 140, 0.25, 38).lowpass(0.5)}},
    {"shoot_ar", 0.2, {noise(0.65, 30, 0.3), tone(SAW, 240, 70, 0.32, 26).lowpass(0.4)}},
    {"shoot_shotgun", 0.42, {noise(0.9, 12, 0.22), tone(SAW, 150, 45, 0.5, 10).lowpass(0.3)}},
    {"shoot_sniper", 0.7, {noise(0.95, 9, 0.2), tone(SAW, 120, 35, 0.6, 7).lowpass(0.3),
                           noise(0.25, 4, 0.06).at(0.05)}},
    {"shoot_launcher", 0.6, {noise(0.6, 7, 0.18), tone(SAW, 90, 40, 0.5, 6).lowpass(0.3),
                             noise(0.3, 5, 0.3).at(0.02)}},
    {"explosion", 1.0, {noise(1, 4.5, 0.12), tone(SINE, 90, 28, 0.9, 4), noise(0.4, 3, 0.5).at(0.03)}},
    {"bow_draw", 0.5, {tone(TRI, 180, 320, 0.15, 3).lowpass(0.5).attack(0.15), noise(0.1, 3, 0.08)}},
    {"bow_release", 0.3, {noise(0.4, 20, 0.2), tone(SINE, 500, 120, 0.4, 18)}},
    {"arc_zap", 0.3, {tone(SAW, 1200, 200, 0.3, 14).lowpass(0.6), noise(0.3, 14, 0.9),
                      tone(SQUARE, 900, 300, 0.15, 12).vibrato(40)}},
    {"prism_shot", 0.4, {tone(SINE, 1400, 500, 0.4, 8), tone(SINE, 2100, 750, 0.2, 9), noise(0.15, 14, 0.7)}},
    {"dart", 0.3, {tone(TRI, 1000, 300, 0.3, 12).lowpass(0.7), noise(0.2, 18, 0.7)}},
    {"reload", 0.35, {noise(0.5, 30, 0.25), tone(SQUARE, 220, 140, 0.2, 30).lowpass(0.4),
                      noise(0.5, 30, 0.35).at(0.18)}},
    {"reload_shell", 0.15, {noise(0.5, 40, 0.3), tone(SQUARE, 300, 180, 0.2, 40).lowpass(0.5)}},
    {"pump", 0.3, {noise(0.5, 22, 0.3), tone(SQUARE, 160, 90, 0.3, 20).lowpass(0.4),
                   noise(0.45, 26, 0.35).at(0.14)}},
    {"equip", 0.22, {noise(0.4, 24, 0.3), tone(SQUARE, 260, 380, 0.15, 24).lowpass(0.5)}},
    {"empty_click", 0.08, {noise(0.3, 60, 0.5), tone(SQUARE, 400, 300, 0.1, 60)}},
    {"hit_marker", 0.1, {tone(SINE, 1400, 1100, 0.35, 45), tone(SINE, 2800, 2200, 0.15, 60)}},
    {"headshot", 0.22, {tone(SINE, 1800, 1500, 0.4, 20), tone(SINE, 2700, 2400, 0.2, 26), noise(0.2, 40, 0.8)}},
    {"kill", 0.5, {tone(SINE, 700, 1400, 0.35, 8), tone(SINE, 1050, 2100, 0.25, 9).at(0.06)}},
    {"hurt", 0.2, {tone(SAW, 190, 90, 0.4, 16).lowpass(0.3), noise(0.3, 22, 0.25)}},
    {"die", 0.7, {tone(SAW, 300, 50, 0.45, 5).lowpass(0.35), noise(0.3, 8, 0.2)}},
    {"shield_hit", 0.2, {tone(SINE, 900, 600, 0.3, 20), noise(0.2, 30, 0.8)}},
    {"pickup", 0.15, {tone(SINE, 700, 1100, 0.3, 14), tone(SINE, 1400, 2000, 0.15, 16)}},
    {"pickup_rare", 0.5, {tone(SINE, 600, 900, 0.3, 6), tone(SINE, 900, 1400, 0.25, 6).at(0.08),
                          tone(SINE, 1400, 2100, 0.25, 6).at(0.16)}},
    {"chest_open", 0.6, {noise(0.35, 8, 0.15), tone(SAW, 100, 300, 0.2, 5).lowpass(0.3).attack(0.05),
                         tone(SINE, 1200, 1800, 0.2, 8).at(0.2)}},
    {"heal", 0.7, {tone(SINE, 500, 900, 0.25, 4).attack(0.1), tone(SINE, 750, 1350, 0.15, 4).at(0.05).attack(0.1)}},
    {"storm_warn", 1.2, {tone(SAW, 180, 150, 0.3, 1.5).lowpass(0.3).attack(0.05),
                         tone(SAW, 240, 200, 0.2, 1.5).lowpass(0.3).at(0.3).attack(0.05),
                         tone(SAW, 180, 150, 0.3, 1.5).lowpass(0.3).at(0.6).attack(0.05)}},
    {"tech_new", 0.9, {tone(SAW, 200, 800, 0.25, 4).lowpass(0.35).attack(0.04), tone(SINE, 400, 1600, 0.2, 4),
                       tone(SINE, 1600, 1900, 0.18, 5).at(0.25), noise(0.15, 6, 0.6).at(0.2)}},
    {"level_up", 0.9, {tone(SINE, 500, 500, 0.25, 4), tone(SINE, 630, 630, 0.25, 4).at(0.1),
                       tone(SINE, 750, 750, 0.25, 4).at(0.2), tone(SINE, 1000, 1000, 0.3, 3.5).at(0.3),
                       noise(0.12, 5, 0.8).at(0.3)}},
    {"lock_beep", 0.1, {tone(SQUARE, 1200, 1200, 0.15, 30).lowpass(0.5)}},
    {"lock_on", 0.3, {tone(SQUARE, 900, 900, 0.16, 14).lowpass(0.5),
                      tone(SQUARE, 1500, 1500, 0.18, 12).lowpass(0.5).at(0.1)}},
    {"lock_lost", 0.35, {tone(SQUARE, 700, 300, 0.16, 8).lowpass(0.5)}},
    {"deploy", 0.5, {noise(0.4, 10, 0.3), tone(SQUARE, 140, 300, 0.18, 8).lowpass(0.4),
                     noise(0.5, 20, 0.4).at(0.3)}},
    {"scope", 0.4, {tone(TRI, 300, 1200, 0.15, 5).lowpass(0.6).attack(0.05)}},
    {"whoosh", 0.5, {noise(0.4, 5, 0.12)}},
    {"wind_loop", 1.5, {noise(0.28, 0, 0.06).attack(0.01)}},
    {"charge_up", 1.0, {tone(SAW, 80, 700, 0.3, 0.5).lowpass(0.3).attack(0.3), tone(SINE, 200, 1800, 0.2, 0.8),
                        noise(0.2, 1.2, 0.3)}},
    {"launch", 0.8, {noise(0.8, 4, 0.2), tone(SINE, 120, 40, 0.6, 4), tone(SAW, 200, 900, 0.2, 5).lowpass(0.4)}},
    {"land_heavy", 0.7, {tone(SINE, 80, 30, 0.9, 6), noise(0.7, 8, 0.12)}},
    {"land", 0.2, {tone(SINE, 90, 50, 0.4, 20), noise(0.3, 30, 0.15)}},
    {"smash", 1.0, {tone(SINE, 70, 24, 1, 4), noise(1, 5, 0.1), noise(0.3, 4, 0.4).at(0.05)}},
    {"punch", 0.35, {tone(SINE, 130, 45, 0.8, 12), noise(0.5, 16, 0.2)}},
    {"footstep", 0.1, {noise(0.25, 40, 0.12)}},
    {"speed_burst", 0.6, {noise(0.5, 6, 0.4), tone(SAW, 150, 1200, 0.2, 5).lowpass(0.35).attack(0.02),
                          tone(SINE, 60, 40, 0.5, 8)}},
    {"skid", 0.5, {noise(0.35, 4, 0.5), tone(SAW, 900, 400, 0.08, 4).lowpass(0.7)}},
    {"dash", 0.3, {noise(0.5, 9, 0.25), tone(SINE, 300, 700, 0.15, 10)}},
    {"freeze", 0.9, {tone(SINE, 2400, 600, 0.25, 3).attack(0.1), tone(TRI, 1200, 300, 0.18, 4).at(0.05),
                     noise(0.12, 4, 0.9)}},
    {"power_shot", 0.8, {tone(SINE, 90, 30, 1, 5), noise(0.8, 6, 0.25), tone(SAW, 300, 1500, 0.2, 6).lowpass(0.4)}},
    {"wall_up", 0.6, {tone(SAW, 80, 240, 0.35, 4).lowpass(0.4).attack(0.05), tone(SINE, 400, 800, 0.2, 5)}},
    {"blink", 0.4, {tone(SINE, 1600, 300, 0.3, 8), tone(SINE, 800, 2400, 0.2, 10).at(0.05), noise(0.15, 12, 0.8)}},
    {"grapple_fire", 0.3, {noise(0.4, 14, 0.4), tone(SQUARE, 500, 900, 0.15, 16).lowpass(0.5)}},
    {"grapple_hit", 0.2, {tone(SINE, 200, 100, 0.5, 16), noise(0.4, 24, 0.3)}},
    {"bubble", 0.6, {tone(SINE, 300, 900, 0.3, 5).attack(0.05), tone(SINE, 450, 1350, 0.15, 5)}},
    {"scan", 0.9, {tone(SINE, 400, 1800, 0.25, 3).attack(0.1), tone(SINE, 800, 3600, 0.1, 3)}},
    {"decoy", 0.4, {tone(TRI, 900, 300, 0.2, 8).lowpass(0.6), tone(TRI, 450, 150, 0.15, 8).lowpass(0.6).at(0.08)}},
    {"build", 0.3, {tone(SQUARE, 200, 350, 0.2, 14).lowpass(0.4), noise(0.4, 16, 0.25)}},
    {"build_break", 0.5, {noise(0.7, 8, 0.2), tone(SAW, 160, 60, 0.3, 8).lowpass(0.3)}},
    {"tree_hit", 0.15, {tone(SINE, 180, 90, 0.4, 26), noise(0.4, 36, 0.15)}},
    {"wood_break", 0.5, {noise(0.6, 9, 0.2), tone(SAW, 200, 70, 0.3, 10).lowpass(0.3)}},
    {"crate_break", 0.45, {noise(0.6, 10, 0.25), tone(SQUARE, 250, 90, 0.2, 14).lowpass(0.4)}},
    {"launchpad", 0.5, {tone(SINE, 200, 900, 0.4, 5).attack(0.02), noise(0.3, 8, 0.4)}},
    {"purchase", 0.6, {tone(SINE, 900, 900, 0.25, 6), tone(SINE, 1200, 1200, 0.25, 6).at(0.09),
                       tone(SINE, 1800, 1800, 0.3, 5).at(0.18), noise(0.1, 12, 0.9).at(0.18)}},
    {"ui_error", 0.2, {tone(SQUARE, 220, 160, 0.14, 14).lowpass(0.5)}},
    {"ui_click", 0.07, {tone(SINE, 800, 600, 0.25, 50), noise(0.12, 80, 0.7)}},
    {"ui_hover", 0.05, {tone(SINE, 1200, 1200, 0.08, 70)}},
    {"error", 0.25, {tone(SQUARE, 200, 150, 0.2, 10).lowpass(0.4), tone(SQUARE, 150, 110, 0.2, 10).lowpass(0.4).at(0.1)}},
    {"win", 1.6, {tone(SINE, 523, 523, 0.25, 2.5), tone(SINE, 659, 659, 0.25, 2.5).at(0.15),
                  tone(SINE, 784, 784, 0.25, 2.5).at(0.3), tone(SINE, 1047, 1047, 0.3, 2).at(0.45)}},
    {"lose", 1.2, {tone(SINE, 400, 400, 0.25, 3), tone(SINE, 335, 335, 0.25, 3).at(0.2),
                   tone(SINE, 280, 280, 0.25, 3).at(0.4), tone(SAW, 100, 60, 0.2, 3).lowpass(0.3).at(0.5)}},
    {"countdown", 0.2, {tone(SINE, 880, 880, 0.3, 14)}},
    {"jump", 0.15, {noise(0.2, 24, 0.2), tone(SINE, 200, 350, 0.1, 22)}},
    {"glide_open", 0.5, {noise(0.5, 6, 0.3), tone(TRI, 200, 100, 0.15, 6)}},
    {"emote", 0.3, {tone(SINE, 600, 900, 0.15, 8), tone(SINE, 900, 1200, 0.12, 8).at(0.1)}},
    {"bounty", 0.6, {tone(SAW, 300, 300, 0.2, 5).lowpass(0.3), tone(SAW, 400, 400, 0.2, 5).lowpass(0.3).at(0.15)}},
}};
// clang-format on

const SfxRecipe SFX_FALLBACK = {"", 0.1, {tone(SINE, 440, 440, 0.2, 30)}};

}  // namespace zd::game
