/*
 * Picks a quality preset, turns it into renderer settings and adjusts the render scale during a
 * match. apply_quality starts over with a dynamic factor of 1.0; dynamic_resolution_step then
 * feeds the frame rate to DynamicResolution, and a step sends only the new scale to the renderer.
 * The fullscreen switch also lives here and stores its state in the settings.
 */
#include "game/core/display_quality.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/app/window.h"
#include "engine/os/env.h"
#include "engine/os/platform.h"
#include "engine/render/renderer.h"
#include "game/core/game.h"
#include "game/core/save.h"

namespace zd::game {

const QualityPreset* quality_preset(std::string_view name) {
    for (const NamedPreset& q : QUALITY)
        if (q.name == name) return &q.preset;
    return nullptr;
}

std::string choose_quality(const std::string& setting, const std::optional<std::string>& env_value,
                           bool mobile) {
    // A set environment value replaces the setting even if it names no preset: "ultra" over "high"
    // gives "medium" on a desktop.
    const std::string q = env_value.value_or(setting);
    if (quality_preset(q)) return q;
    return mobile ? "low" : "medium";
}

float render_scale_of(float preset_scale, double dyn_scale) {
    // At the lowest factor the low preset would come to 0.6 * 0.55 = 0.33, so the floor of 0.4
    // holds.
    return std::clamp(static_cast<float>(preset_scale * dyn_scale), 0.4f, 1.0f);
}

RenderSettings render_settings_of(const QualityPreset& q, double dyn_scale) {
    RenderSettings s;
    s.scale = render_scale_of(q.scale, dyn_scale);
    s.msaa = q.msaa == 2 ? 2 : 0;
    s.shadows = q.shadows;
    s.shadow_distance = q.shadow_dist;
    return s;
}

bool DynamicResolution::step(int fps, double dt, double& dyn_scale) {
    // A rate of 0 counts as no reading: like 42 to 58, it falls through to the reset, so both
    // holds need an unbroken run.
    if (fps > 0 && fps < LOW_FPS) {
        low_ += dt;
        high_ = 0.0;
        if (low_ <= LOW_HOLD) return false;
        low_ = 0.0;
        dyn_scale = std::max(MIN_SCALE, dyn_scale - STEP_DOWN);
        return true;
    }
    if (fps > HIGH_FPS) {
        high_ += dt;
        low_ = 0.0;
        if (high_ <= HIGH_HOLD) return false;
        high_ = 0.0;
        dyn_scale = std::min(1.0, dyn_scale + STEP_UP);
        return true;
    }
    reset();
    return false;
}

void Game::apply_quality() {
    const os::PlatformInfo& p = os::platform();
    const bool mobile = p.android || p.ios || p.browser || use_touch;
    quality_name = choose_quality(text_setting("quality"), os::env("ZD_QUALITY"), mobile);
    // Never null, since choose_quality returns only names found in QUALITY.
    quality = *quality_preset(quality_name);
    dyn_scale = 1.0;
    if (Renderer* r = Renderer::current()) r->settings = render_settings_of(quality, dyn_scale);
}

void Game::push_render_scale() {
    if (Renderer* r = Renderer::current()) r->settings.scale = render_scale();
}

void Game::dynamic_resolution_step(double dt) {
    if (current_name != "match") return;
    if (text_setting("quality") != "auto") return;
    int fps = 0;
    if (fps_source)
        fps = fps_source();
    else if (App* app = App::current())
        fps = static_cast<int>(app->fps());
    if (dyn_res_.step(fps, dt, dyn_scale)) push_render_scale();
}

bool Game::is_fullscreen() const {
    App* app = App::current();
    return app && app->window() && app->window()->fullscreen();
}

void Game::toggle_fullscreen() {
    App* app = App::current();
    if (!app || !app->window()) return;
    app->window()->set_fullscreen(!app->window()->fullscreen());
    // Reads the window again, so what is stored is the state it reached, not the one asked for.
    if (Save* save = Save::ptr()) save->set_setting("fullscreen", is_fullscreen());
}

}  // namespace zd::game
