#pragma once
// The HUD's timed notices: the banner queue, the kill feed, the hurt direction marks, the hit
// marker, the screen flash, and the short highlights (a new tech rule, an evolution level, a
// hotbar slot's pop). Fed by the effect service's signals, aged once a frame; no drawing here.
#include <array>
#include <deque>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/core/color.h"

namespace zd::game {

struct HudBanner {
    std::string title, sub;
    Color color{1, 1, 1, 1};
    double t = 0.0;     // seconds on screen
    double life = 0.0;  // seconds it may stay, recomputed every frame while shown
};

struct HudFeedLine {
    std::string text;
    Color color{1, 1, 1, 1};
    double t = 0.0;
};

struct HudHurtMark {
    glm::vec3 dir{0.0f};  // from the player to the source when it was hit
    double t = 0.0;
};

class HudNotices {
public:
    static constexpr std::size_t MAX_WAITING_BANNERS = 5;
    static constexpr std::size_t MAX_FEED = 6;
    static constexpr std::size_t MAX_HURT_MARKS = 6;
    static constexpr double BANNER_LIFE = 3.6;
    static constexpr double BANNER_LIFE_QUEUED = 1.0;  // while another one waits
    static constexpr double FEED_LIFE = 7.0;
    static constexpr double FEED_FADE_START = 5.5;
    static constexpr double HURT_LIFE = 1.4;
    static constexpr double HIT_TIME = 0.28;
    static constexpr double TECH_HIGHLIGHT = 6.0;
    static constexpr double EVO_FLASH = 1.2;
    static constexpr double SLOT_POP_DECAY = 4.0;  // per second

    // The hit marker's kinds.
    static constexpr int HIT_BODY = 0, HIT_HEAD = 1, HIT_KILL = 2;

    void banner(const std::string& title, const std::string& sub, const Color& color);
    void feed(const std::string& text, const Color& color);
    void hit(bool killed, bool head);
    void hurt(const glm::vec3& dir);
    void flash(const Color& color, double alpha, double duration);
    void tech_added() { tech_new_t = TECH_HIGHLIGHT; }
    void pop_slot(int slot);
    // Remembers the evolution level shown; a change starts the level-up flash.
    void evo_level_seen(int level);

    // One frame: timers fall, marks and lines age out, the next banner comes on.
    void tick(double dt);

    // The flash's alpha now: it fades linearly over its duration.
    double flash_alpha() const;

    double time = 0.0;  // since the HUD started; drives the pulses
    std::deque<HudBanner> waiting;
    std::optional<HudBanner> shown;
    std::deque<HudFeedLine> lines;
    std::deque<HudHurtMark> marks;
    double hit_t = 0.0;
    int hit_kind = HIT_BODY;
    Color flash_color{1, 1, 1, 0};
    double flash_t = 0.0, flash_total = 0.3;
    double tech_new_t = 0.0;
    double evo_flash = 0.0;
    int evo_level = 1;
    std::array<double, 7> slot_pop{};
};

}  // namespace zd::game
