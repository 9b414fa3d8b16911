/*
 * Event calls append to capped queues or restart countdowns, and tick() ages them by the frame's
 * time. Countdowns such as flash_t fall and stop at zero, while banners, feed lines and hurt marks
 * count up from zero until their life runs out.
 */
#include "game/ui/hud_notices.h"

#include <algorithm>

namespace zd::game {

void HudNotices::banner(const std::string& title, const std::string& sub, const Color& color) {
    HudBanner b{title, sub, color, 0.0, BANNER_LIFE};
    // With the screen free it shows at once, so a burst of banners keeps its first one.
    if (!shown && waiting.empty()) {
        shown = std::move(b);
        return;
    }
    // At the limit the oldest waiting banner makes room: with five waiting, a sixth drops the
    // first of them. The one on screen is not touched.
    if (waiting.size() >= MAX_WAITING_BANNERS) waiting.pop_front();
    waiting.push_back(std::move(b));
}

void HudNotices::feed(const std::string& text, const Color& color) {
    lines.push_back({text, color, 0.0});
    while (lines.size() > MAX_FEED) lines.pop_front();
}

void HudNotices::hit(bool killed, bool head) {
    hit_t = HIT_TIME;
    hit_kind = killed ? HIT_KILL : (head ? HIT_HEAD : HIT_BODY);
}

void HudNotices::hurt(const glm::vec3& dir) {
    marks.push_back({dir, 0.0});
    while (marks.size() > MAX_HURT_MARKS) marks.pop_front();
}

void HudNotices::flash(const Color& color, double alpha, double duration) {
    flash_color = color.with_alpha(static_cast<float>(alpha));
    // The full length is kept as the divisor for flash_alpha(): alpha 0.6 over 0.5 s reads 0.3
    // once 0.25 s are left. A new flash replaces a running one.
    flash_t = flash_total = duration;
}

void HudNotices::pop_slot(int slot) {
    if (slot >= 0 && slot < static_cast<int>(slot_pop.size())) slot_pop[static_cast<std::size_t>(slot)] = 1.0;
}

void HudNotices::evo_level_seen(int level) {
    // Reporting the same level again must not restart the flash, so callers may repeat it freely.
    if (level == evo_level) return;
    evo_level = level;
    evo_flash = EVO_FLASH;
}

double HudNotices::flash_alpha() const {
    if (flash_t <= 0.0) return 0.0;
    return flash_color.a * flash_t / std::max(flash_total, 0.01);
}

void HudNotices::tick(double dt) {
    time += dt;
    auto fall = [dt](double& t) { t = std::max(0.0, t - dt); };
    fall(hit_t);
    fall(flash_t);
    fall(tech_new_t);
    fall(evo_flash);
    for (double& p : slot_pop) p = std::max(0.0, p - SLOT_POP_DECAY * dt);

    for (HudHurtMark& m : marks) m.t += dt;
    std::erase_if(marks, [](const HudHurtMark& m) { return m.t >= HURT_LIFE; });
    for (HudFeedLine& l : lines) l.t += dt;
    std::erase_if(lines, [](const HudFeedLine& l) { return l.t >= FEED_LIFE; });

    if (!shown && !waiting.empty()) {
        shown = std::move(waiting.front());
        waiting.pop_front();
    }
    if (shown) {
        shown->t += dt;
        // A banner queued now shortens the one on screen: at 2.0 s it outlives the 1.0 s limit and
        // goes this tick, and its successor comes on at the next.
        shown->life = waiting.empty() ? BANNER_LIFE : BANNER_LIFE_QUEUED;
        if (shown->t > shown->life) shown.reset();
    }
}

}  // namespace zd::game
