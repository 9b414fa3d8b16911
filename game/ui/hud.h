#pragma once
// The in-match overlay: one full-window element that the match adds on every peer that draws.
// Each frame it ages its notices, reads the match into its state (hud_gather.h), places the
// minimap and the big map, and draws the frame and the combat widgets in window pixels
// (hud_draw.h); above its own drawing lie the two maps, the low-health and storm vignettes and,
// once the player is out, the death panel, all in the one layer the match puts it in. Only the
// death panel takes the pointer.
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/control.h"
#include "game/ui/hud_notices.h"
#include "game/ui/hud_state.h"

namespace zd::game {

class Fighter;
class Match;
class MiniMap;
class HudVignette;

// How far the player's health is into the low range: 0 at 40 % and above, 1 at none.
double low_health(double hp, double max_hp);
// The red vignette's opacity: a pulse growing with low health, plus a jolt in a frame that lost
// more than 15 health; never above 1.
double red_vignette_opacity(double low, double pulse_phase, bool big_hit);

class Hud : public ui::Control {
public:
    static constexpr float MINIMAP_SIZE = 190.0f;  // × the HUD scale
    static constexpr float MINIMAP_SPAN = 520.0f;
    static constexpr float BIGMAP_SPAN = 1700.0f;
    // The tech rule classes' colours; any other class is white.
    static const std::array<std::pair<std::string_view, Color>, 8> CLASS_COLORS;
    static Color class_color(std::string_view cls);

    Hud();

    Match* mt = nullptr;  // set by the match before it adds the HUD
    // What the death panel's buttons do; the match sets them.
    std::function<void()> watch_killcam;
    std::function<void()> leave_match;

    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;
    void draw(ui::Canvas& canvas) override;

    // A tech rule drawn at a storm phase: its banner, its row in the list.
    void on_tech_added(const HudTech& tech);
    // The hotbar slot's box this frame, in window pixels (the touch layer hit-tests it).
    ui::Rect hotbar_rect(int slot) const;
    double flash_alpha() const { return notices_.flash_alpha(); }

    HudNotices& notices() { return notices_; }
    const HudState& state() const { return state_; }
    const std::vector<HudTech>& techs() const { return techs_; }
    MiniMap* minimap() const { return minimap_; }
    MiniMap* bigmap() const { return bigmap_; }
    bool map_open() const { return map_open_; }
    void set_map_open(bool open) { map_open_ = open; }
    HudVignette* red_vignette() const { return vig_red_; }
    HudVignette* purple_vignette() const { return vig_purple_; }
    ui::Control* death_panel() const { return death_panel_; }

    // One frame with the window `w` × `h` pixels (process() takes them from the interface).
    void update(double dt, float w, float h);

private:
    void connect_signals();
    void connect_player();
    void place_maps(float cs);
    void update_vignettes(double dt);
    void make_death_panel();

    HudNotices notices_;
    HudState state_;
    std::vector<HudTech> techs_;
    Fighter* player_ = nullptr;
    MiniMap* minimap_ = nullptr;
    MiniMap* bigmap_ = nullptr;
    HudVignette* vig_red_ = nullptr;
    HudVignette* vig_purple_ = nullptr;
    ui::Control* death_panel_ = nullptr;
    bool map_open_ = false;
    bool connected_player_ = false;
    double last_hp_ = 100.0;
    double low_hp_pulse_ = 0.0;
};

}  // namespace zd::game
