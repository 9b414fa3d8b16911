#pragma once
// The display-quality presets and the rules that pick one.
#include <optional>
#include <string>
#include <string_view>

namespace zd {
struct RenderSettings;
}

namespace zd::game {

struct QualityPreset {
    float scale;        // 3D render scale
    int msaa;           // 0 off, 2 two samples
    bool shadows;       // sun shadows
    float shadow_dist;  // m
    float tree_range;   // m, visibility range of trees and rocks
    float prop_range;   // m, visibility range of bushes
    bool glow;
    float bot_lod;       // m, distance of the fighters' reduced detail
    float terrain_cell;  // m, terrain mesh cell (offline; online games use 5.0)
    float grid;          // m, vegetation grid spacing (offline; online games use 11.0)
};

struct NamedPreset {
    std::string_view name;
    QualityPreset preset;
};

inline constexpr NamedPreset QUALITY[] = {
    {"low",
     {.scale = 0.6f,
      .msaa = 0,
      .shadows = false,
      .shadow_dist = 60.0f,
      .tree_range = 240.0f,
      .prop_range = 120.0f,
      .glow = false,
      .bot_lod = 90.0f,
      .terrain_cell = 8.0f,
      .grid = 15.0f}},
    {"medium",
     {.scale = 0.8f,
      .msaa = 0,
      .shadows = true,
      .shadow_dist = 90.0f,
      .tree_range = 380.0f,
      .prop_range = 180.0f,
      .glow = true,
      .bot_lod = 140.0f,
      .terrain_cell = 5.0f,
      .grid = 11.0f}},
    {"high",
     {.scale = 1.0f,
      .msaa = 2,
      .shadows = true,
      .shadow_dist = 150.0f,
      .tree_range = 520.0f,
      .prop_range = 240.0f,
      .glow = true,
      .bot_lod = 200.0f,
      .terrain_cell = 5.0f,
      .grid = 11.0f}},
};

// The preset of that name, or null.
const QualityPreset* quality_preset(std::string_view name);

// The preset's name from the setting, overridden by `ZD_QUALITY` when set; "auto" and names
// of no preset pick "low" on a mobile device, else "medium".
std::string choose_quality(const std::string& setting, const std::optional<std::string>& env_value,
                           bool mobile);

// The 3D view's render scale: the preset's scale times the dynamic factor, from 0.4 to 1.0.
float render_scale_of(float preset_scale, double dyn_scale);

// The renderer's settings under the preset, drawn at the dynamic factor `dyn_scale`.
RenderSettings render_settings_of(const QualityPreset& q, double dyn_scale = 1.0);

// Dynamic resolution: lowers the factor while the frame rate stays low and raises it while
// it stays high.
class DynamicResolution {
public:
    static constexpr int LOW_FPS = 42;
    static constexpr int HIGH_FPS = 58;
    static constexpr double LOW_HOLD = 1.5;   // s below LOW_FPS before a step down
    static constexpr double HIGH_HOLD = 6.0;  // s above HIGH_FPS before a step up
    static constexpr double STEP_DOWN = 0.1;
    static constexpr double STEP_UP = 0.05;
    static constexpr double MIN_SCALE = 0.55;

    // One frame of `dt` seconds at `fps`; true when it stepped `dyn_scale` (even against its
    // limit), so the render scale is pushed again.
    bool step(int fps, double dt, double& dyn_scale);
    void reset() { low_ = high_ = 0.0; }

private:
    double low_ = 0.0;
    double high_ = 0.0;
};

}  // namespace zd::game
