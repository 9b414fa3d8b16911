// What the player can use or pick up: the nearest usable object in its reach or the nearest
// floor item, the prompt the HUD shows, the hold bar of objects that want interact held, and
// ammo and wood taken by walking over them.
#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "game/actors/player.h"
#include "game/world/interactable.h"
#include "game/world/loot.h"
#include "game/world/match.h"

namespace zd::game {

// The hold time goes too, so a half-filled hold does not survive losing the offer.
void Player::clear_interaction() {
    interact_target.reset();
    interact_loot.reset();
    interact_prompt.clear();
    interact_progress = 0.0f;
    interact_hold_ = 0.0;
}

// Finds the nearest usable object and the nearest floor item, then offers just one of them. Only
// that one can react to the interact button in this step.
void Player::scan_interactions(double dt) {
    Match* m = Match::running();
    if (!m || phase != Phase::GROUND || on_bus || !is_inside_tree()) {
        clear_interaction();
        return;
    }
    const glm::vec3 me = global_position();
    // With controls off the scan still runs and the prompt still shows, but presses and holds
    // count for nothing.
    const bool pressed = controls_enabled && intents.interact_pressed;
    const bool held = controls_enabled && intents.interact;

    Interactable* best = nullptr;
    float best_d = 0.0f;
    for (Node* n : tree()->group_members("interactable")) {
        auto* obj = dynamic_cast<Interactable*>(n);
        if (!obj || n->is_queued_for_deletion() || !obj->enabled) continue;
        const float d = glm::length(obj->global_position() - me);
        // `can_use` is asked last, only of objects that are in their own radius and nearer than
        // the best so far. At equal distance the first one found stays.
        if (d > obj->radius || (best && d >= best_d) || !obj->can_use(*this)) continue;
        best = obj;
        best_d = d;
    }

    LootItem* item = nullptr;
    if (Loot* loot = m->loot) {
        item = loot->nearest(me, static_cast<float>(PICKUP_REACH));
        // Ammo and wood are taken by walking over them, so they get no prompt.
        if (item && item->auto_pickup()) item = nullptr;
        auto_pick_t_ -= dt;
        if (auto_pick_t_ <= 0.0) {
            auto_pick_t_ = AUTO_PICKUP_EVERY;
            for (const Weak<LootItem>& h : loot->items()) {
                LootItem* it = h.get();
                if (!it || it->picked || !it->auto_pickup()) continue;
                const glm::vec3 d = it->global_position() - me;
                // Both sides are squared, which spares a root: 2.6 m² is a reach of about 1.61 m.
                if (glm::dot(d, d) >= AUTO_PICKUP_SQ) continue;
                loot->try_pickup(*this, it);
                // One attempt per pass. Leaving the loop here also means it does not go on over a
                // list that a pickup may have changed.
                break;
            }
        }
    }

    // The item must be strictly nearer; on a tie the object wins.
    if (item && (!best || glm::length(item->global_position() - me) < best_d)) {
        interact_target.reset();
        // The text is built only when the offer changes. Object offers reset `interact_loot`, so
        // coming back to the same item rebuilds it over the object's prompt.
        if (interact_loot.get() != item || interact_prompt.empty())
            interact_prompt = fmt::format("Pick up  {}", item->title());
        interact_loot = item;
        interact_progress = 0.0f;
        interact_hold_ = 0.0;
        if (pressed) pickup_item(*item);
        return;
    }
    interact_loot.reset();
    if (!best) {
        clear_interaction();
        return;
    }
    // A hold counts toward one object: another one starts from empty.
    if (interact_target.get() != best) interact_hold_ = 0.0;
    interact_target = best;
    interact_prompt = best->prompt_for(*this);
    if (best->hold_time <= 0.0) {
        interact_progress = 0.0f;
        interact_hold_ = 0.0;
        if (pressed) use_interactable(*best);
        return;
    }
    // Letting go empties the bar at once; holds do not add up across presses.
    if (!held) {
        interact_hold_ = 0.0;
        interact_progress = 0.0f;
        return;
    }
    interact_hold_ += dt;
    // With a hold time of 1.5 s, 0.6 s of holding shows 0.4.
    interact_progress = static_cast<float>(std::clamp(interact_hold_ / best->hold_time, 0.0, 1.0));
    if (interact_hold_ >= best->hold_time) {
        // The hold is cleared before the use, so a button kept down starts again from empty
        // instead of firing every step.
        interact_hold_ = 0.0;
        interact_progress = 0.0f;
        use_interactable(*best);
    }
}

void Player::use_interactable(Interactable& object) {
    object.use(*this);
}

void Player::pickup_item(LootItem& item) {
    if (Match* m = Match::running(); m && m->loot) m->loot->try_pickup(*this, &item);
}

}  // namespace zd::game
