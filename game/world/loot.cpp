/*
 * Keeps the match's floor items in three views: all of them, by network id, and those in flight or
 * not yet takeable. spawn() enters an item in the lists and remove() takes it out through
 * forget(), each followed by its signal. The fixed step moves the flying list and the frame step
 * bobs a slice of all items. Positions are compared in this node's own space while chests pass
 * world positions, so the node has to stay at the origin.
 */
#include "game/world/loot.h"

#include <algorithm>

#include "game/world/terrain.h"

namespace zd::game {

Loot::Loot() : Node3D("Loot") {}

LootItem* Loot::spawn(const LootData& d, const glm::vec3& pos, bool launch, int forced_id) {
    const int id = forced_id >= 0 ? forced_id : next_id_++;
    if (forced_id >= 0)
        if (LootItem* old = find(id)) {
            // The old item goes first, so listeners hear its removal before the spawn that reuses
            // the id.
            old->picked = true;
            remove(old);
        }
    auto* item = add<LootItem>();
    item->setup(d);
    item->net_id = id;
    item->set_position(pos);
    by_id_[id] = Weak<LootItem>(item);
    items_.emplace_back(item);
    if (launch) {
        item->pickup_delay = 0.6;
        // Two statements fix the order of the draws; as arguments of one call their order would be
        // up to the compiler, and equal seeds could land items differently.
        const double dx = rng.range(-1.6, 1.6);
        const double dz = rng.range(-1.6, 1.6);
        glm::vec3 land(pos.x + static_cast<float>(dx), pos.y, pos.z + static_cast<float>(dz));
        // An item lands on the ground but at most 1 m below its start: from height 10 over ground
        // at 7 it lands at 9, then gets 0.05 m of clearance.
        if (terrain) land.y = std::max(terrain->height_at(land.x, land.z), pos.y - 1.0f);
        land.y += 0.05f;
        item->flight = {pos, land, 0.0, true, true};
        flying_.emplace_back(item);
    }
    spawned.emit(item, launch);
    return item;
}

void Loot::forget(LootItem* item) {
    auto it = by_id_.find(item->net_id);
    // Erased only while the entry still names this item, so another item under the same id keeps
    // its place.
    if (it != by_id_.end() && it->second.id() == item->id()) by_id_.erase(it);
    const auto same = [item](const Weak<LootItem>& w) { return w.id() == item->id(); };
    items_.erase(std::remove_if(items_.begin(), items_.end(), same), items_.end());
    flying_.erase(std::remove_if(flying_.begin(), flying_.end(), same), flying_.end());
}

void Loot::remove(LootItem* item) {
    if (!item) return;
    const int id = item->net_id;
    forget(item);
    // Sent after forget(), so a listener that looks the id up no longer finds this item.
    removed.emit(id);
    if (!item->is_queued_for_deletion()) item->queue_free();
}

LootItem* Loot::find(int net_id) const {
    auto it = by_id_.find(net_id);
    return it == by_id_.end() ? nullptr : it->second.get();
}

LootItem* Loot::nearest(const glm::vec3& pos, float radius) const {
    LootItem* best = nullptr;
    float best_d = radius * radius;
    for (const auto& w : items_) {
        LootItem* item = w.get();
        if (!item || item->picked) continue;
        const glm::vec3 d = item->position() - pos;
        const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
        if (dd < best_d) {
            best_d = dd;
            best = item;
        }
    }
    return best;
}

int Loot::magnet(const glm::vec3& pos, float radius, const glm::vec3& to) {
    int n = 0;
    for (const auto& w : items_) {
        LootItem* item = w.get();
        if (!item) continue;
        const glm::vec3 d = item->position() - pos;
        if (d.x * d.x + d.y * d.y + d.z * d.z > radius * radius) continue;
        // Read before the flight is overwritten. An item already in flying_ must not be added
        // again, or it would be stepped twice per tick.
        const bool was_flying = item->flight.active || item->pickup_delay > 0.0;
        item->flight = {item->position(), to + glm::vec3(0.0f, 0.3f, 0.0f), 0.0, true, false};
        if (!was_flying) flying_.emplace_back(item);
        ++n;
    }
    return n;
}

void Loot::physics_process(double dt) {
    // Only tossed, pulled or still untouchable items: the list is empty most of the time.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < flying_.size(); ++i) {
        LootItem* item = flying_[i].get();
        if (!item) continue;
        item->pickup_delay = std::max(0.0, item->pickup_delay - dt);
        const bool moving = item->step_flight(dt);
        // Survivors are packed to the front in order; keep never passes i, so no unread entry is
        // overwritten.
        if (moving || item->pickup_delay > 0.0) flying_[keep++] = flying_[i];
    }
    flying_.resize(keep);
}

void Loot::process(double dt) {
    const std::size_t n = items_.size();
    if (n == 0) return;
    const std::size_t slice = std::min<std::size_t>(ANIMATE_SLICE, n);
    // Each item's turn comes once every n / slice frames, so its step is stretched to match. With
    // 240 items, 60 are visited per frame and each gets 4 * dt; up to 60 items get plain dt.
    const double step = dt * static_cast<double>(n) / static_cast<double>(slice);
    for (std::size_t k = 0; k < slice; ++k) {
        cursor_ = (cursor_ + 1) % n;
        LootItem* item = items_[cursor_].get();
        if (!item) continue;
        const glm::vec3 d = item->position() - focus_pos;
        if (d.x * d.x + d.y * d.y + d.z * d.z <= ANIMATE_RANGE_SQ) item->animate(step);
    }
}

}  // namespace zd::game
