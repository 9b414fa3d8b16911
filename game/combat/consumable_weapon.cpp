/*
 * Turns held fire into one use of a stacked item. step adds up progress_, starts the clip and
 * particles on the first step of a use, and calls complete once the use time is reached. cancel is
 * the single way back to rest, shared by interruption and completion. When the stack runs out, the
 * item takes itself out of its holder's hotbar.
 */
#include "game/combat/consumable_weapon.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/render/particles3d.h"
#include "game/actors/fighter.h"
#include "game/combat/gun_cycle.h"
#include "game/core/fx.h"
#include "game/core/rules.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 4> MAX_STACK = {{
    {"bandage", 15},
    {"medkit", 3},
    {"shield_small", 6},
    {"shield_potion", 3},
}};
constexpr int OTHER_MAX_STACK = 5;

}  // namespace

// An id that is not in the table gets OTHER_MAX_STACK, so a new item works without an entry.
int ConsumableWeapon::max_stack_of(const std::string& id) {
    for (const auto& [key, n] : MAX_STACK)
        if (key == id) return n;
    return OTHER_MAX_STACK;
}

void ConsumableWeapon::on_setup() {
    pose = "core";
    stack = 1;
    // Read before the amount, whose default depends on it: 25 for a shield item, 15 for a heal.
    shield_ = rec_str(stats, "kind", "heal") == "shield";
    amount_ = rec_num(stats, "amount", shield_ ? 25.0 : 15.0);
    cap_ = rec_num(stats, "cap", 100.0);
    time_ = rec_num(stats, "time", 3.0);
    color_ = Color::from_hex(rec_str(stats, "color", "#6ddc6d"), Color::from_hex("#6ddc6d"));
}

double ConsumableWeapon::use_time() const {
    return time_ * rules().get(RuleKey::reload_time);
}

bool ConsumableWeapon::blocked() const {
    const RuleSet& r = rules();
    return r.flag(RuleKey::no_heal_items) || (shield_ && r.flag(RuleKey::no_shield_items));
}

// Health is limited by the lower of max_hp and the item's cap: with max_hp 100 and a cap of 75, a
// fighter at 80 cannot start a use.
bool ConsumableWeapon::usable() const {
    if (!owner_f) return false;
    return shield_ ? owner_f->shield < cap_ : owner_f->hp < std::min(owner_f->max_hp, cap_);
}

void ConsumableWeapon::step(double dt, const WeaponInput& in) {
    if (blocked()) {
        if (in.fire_pressed && for_local_player()) {
            if (Sfx* sfx = Sfx::ptr()) sfx->play("error", -6.0);
            if (Fx* fx = Fx::ptr())
                fx->show_banner("BLOCKED", "This item is disabled by a Tech rule", Color(1.0f, 0.4f, 0.4f));
        }
        return;
    }
    // Usability is tested on every step, so a use also ends when the holder reaches the cap by
    // other means.
    if (!in.fire_held || !usable()) {
        cancel();
        return;
    }
    // Zero progress marks a new use. Since complete resets it, holding fire on goes straight into
    // the next item of the stack.
    if (progress_ <= 0.0) begin_use();
    progress_ += dt;
    // The tolerance keeps rounding in the summed steps from costing one extra step.
    if (progress_ >= use_time() - TIME_EPS) complete();
}

void ConsumableWeapon::begin_use() {
    play_clip("cast", time_, {{"open", 0.15}});
    Fx* fx = Fx::ptr();
    if (!fx || !owner_f || !owner_f->is_inside_tree() || !owner_f->tree()->drawn()) return;
    std::unique_ptr<Particles3D> e = fx->make_emitter(color_.times(1.6f), 20.0, 0.6, 0.12, 0.4, 2.0);
    e->emission_sphere_radius = 0.5f;
    e->set_position({0.0f, 0.3f, 0.0f});
    emitter_ = static_cast<Particles3D*>(owner_f->add_child(std::move(e)));
}

void ConsumableWeapon::cancel() {
    // step calls this on every idle step; returning here keeps it from stopping the "cast" clip
    // each time.
    if (progress_ <= 0.0 && !emitter_.get()) return;
    progress_ = 0.0;
    if (Particles3D* e = emitter_.get()) e->queue_free();
    emitter_.reset();
    stop_clip("cast");
}

// Relies on owner_f being set, which usable has just checked in step.
void ConsumableWeapon::complete() {
    Fighter& f = *owner_f;
    // The surplus is lost: a shield of 90 plus a gain of 25 under a cap of 100 ends at 100.
    const double gain = amount_ * rules().get(RuleKey::heal_gain);
    if (shield_)
        f.shield = std::min(cap_, f.shield + gain);
    else
        f.hp = std::min({f.max_hp, cap_, f.hp + gain});
    sound_at_holder("heal", -2.0);
    if (Fx* fx = Fx::ptr()) fx->ring(f.global_position() + glm::vec3(0, 0.1f, 0), color_, 2.5, 0.5);
    f.item_used.emit(shield_ ? "shield" : "heal");
    cancel();
    --stack;
    if (stack <= 0)
        leave_hotbar();
    else
        f.hotbar_changed.emit();
}

void ConsumableWeapon::leave_hotbar() {
    Fighter& f = *owner_f;
    for (int i = 0; i < Fighter::HOTBAR; ++i) {
        if (f.slot(i) != this) continue;
        // Ownership moves out of the slot first, so the selection is then checked against a hotbar
        // without this item.
        std::unique_ptr<Weapon> self = f.drop_slot_item(i);
        f.ensure_selected_valid();
        // This runs inside the item's own step: it stays alive under its holder until the
        // frame ends.
        f.add_child(std::move(self));
        release();
        return;
    }
}

void ConsumableWeapon::on_owner_damaged(double amount, Node* /*source*/) {
    // Hits of 0.5 or less do not interrupt a use.
    if (amount > 0.5) cancel();
}

Record ConsumableWeapon::hud_info() const {
    const double t = use_time();
    return {{"name", display_name}, {"rarity", rarity}, {"ammo", -1},
            {"reserve", -1},        {"stack", stack},   {"use_progress", t > 0.0 ? progress_ / t : 0.0}};
}

void ConsumableWeapon::set_net_extra(const Record& x) {
    // A missing key means no use in progress. The upper bound is kept at 0 or more because
    // std::clamp requires it not to be below the lower one.
    progress_ = std::clamp(rec_num(x, "up", 0.0), 0.0, std::max(use_time(), 0.0));
}

}  // namespace zd::game
