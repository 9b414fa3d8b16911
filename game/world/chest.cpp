/*
 * Builds a chest from boxes and cylinders, fills it from the loot generator when it is placed and
 * tosses the contents out when it is used. setup() has to run before the chest is opened: it
 * stores the Loot, rolls the bundle and only then builds the model. use() and open_visual() share
 * open_look() for the state change, the sound and the lid, but only use() emits the signal, counts
 * the chest for the fighter and spawns items. The search at the end looks for closed chests in the
 * interactable group.
 */
#include "game/world/chest.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/fighter.h"
#include "game/combat/weapon_models.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/loot.h"
#include "game/world/mesh_util.h"

namespace zd::game {

Chest::Chest() : Interactable("Chest") {
    prompt = "Open chest";
    hold_time = 0.9;
    radius = 2.6f;
}

// The highest rarity in the bundle, or 0 while it is empty. It colours the beam and the opening
// effects and decides on the rare sound.
int Chest::best_rarity() const {
    int best = 0;
    for (const auto& d : bundle) best = std::max(best, d.rarity);
    return best;
}

void Chest::setup(Loot& l, const glm::vec3& pos, float yaw) {
    loot = &l;
    set_transform(Transform3(basis_from_euler({0.0f, yaw, 0.0f}), pos));
    const double luck = Game::ptr() ? Game::get().rule(RuleKey::loot_luck) : 0.0;
    // Rolled before build_model(), which tints the beam by best_rarity(); the other way round
    // every beam would show the colour of rarity 0.
    bundle = l.rolls().chest_bundle(luck);
    build_model();
}

void Chest::build_model() {
    const auto wood = WeaponModels::mat(Color::from_hex("#b5773a"), 0.1f, 0.7f);
    const auto gold = WeaponModels::mat(Color::from_hex("#f2c14e"), 0.7f, 0.3f, 0.3f);
    add<MeshInstance3D>(MeshUtil::box_mesh({1.2f, 0.6f, 0.75f}), wood)->set_position({0, 0.3f, 0});
    for (float x : {-0.45f, 0.45f})
        add<MeshInstance3D>(MeshUtil::box_mesh({0.12f, 0.62f, 0.78f}), gold)->set_position({x, 0.3f, 0});
    lid = add<Node3D>("Lid");
    lid->set_position({0, 0.6f, 0.37f});
    // The lid's parts hang from the hinge toward -z.
    lid->add<MeshInstance3D>(MeshUtil::box_mesh({1.2f, 0.3f, 0.75f}), wood)->set_position({0, 0.15f, -0.375f});
    auto* top = lid->add<MeshInstance3D>(Mesh::cylinder(0.375f, 0.375f, 1.2f, 12), wood);
    // The columns turn the cylinder's y axis to -x, so it lies along the chest's width, and the
    // 0.8 squeezes its depth from a radius of 0.375 to 0.3.
    top->set_transform(Transform3(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 0.8f)),
                                  {0, 0.3f, -0.375f}));
    for (float x : {-0.45f, 0.45f})
        lid->add<MeshInstance3D>(MeshUtil::box_mesh({0.12f, 0.34f, 0.78f}), gold)->set_position({x, 0.15f, -0.375f});
    Color c = Db::rarity_color(best_rarity());
    c.a = 0.2f;
    glow = add<MeshInstance3D>(Mesh::cylinder(0.1f, 0.35f, 7.0f, 8), MeshUtil::glow_material(c));
    // A beam 7 m tall centred at 3.6 m reaches from 0.1 m to 7.1 m above the ground.
    glow->set_position({0, 3.6f, 0});
    glow->cast_shadow = false;
    glow->visibility_range.end = 200.0f;
}

// Leaving the group takes the chest out of nearest_unopened_chest(). The glow pointer is cleared
// once the beam is queued for freeing, so nothing reaches for it later.
void Chest::open_look() {
    opened = true;
    enabled = false;
    remove_from_group("interactable");
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("chest_open", at, 2.0);
    if (lid && is_inside_tree()) {
        Node3D* hinge = lid;
        Tween::create(this)->value([hinge](double a) { hinge->set_rotation({static_cast<float>(a), 0, 0}); }, 0.0,
                                   -1.9, 0.35, Trans::Back, Ease::Out);
    }
    if (glow) {
        glow->queue_free();
        glow = nullptr;
    }
}

void Chest::use(Fighter& f) {
    if (opened) return;
    open_look();
    // Listeners run before the extras are drawn, so they see the bundle as it was rolled at
    // placement.
    opened_sig.emit(*this);
    ++f.stat_chests;
    const glm::vec3 at = global_position();
    const Color c = Db::rarity_color(best_rarity());
    if (Fx* fx = Fx::ptr()) {
        const Color bright(c.r * 2, c.g * 2, c.b * 2, c.a);
        fx->burst(at + glm::vec3(0, 0.8f, 0), bright, 24, 5.0, 0.2, 0.6, -4.0);
        fx->ring(at + glm::vec3(0, 0.1f, 0), c, 3.5, 0.4);
        fx->light_flash(at + glm::vec3(0, 1, 0), c, 3.0, 8.0, 0.25);
        if (f.is_player) fx->shake(0.08);
    }
    if (best_rarity() >= 3)
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("pickup_rare", at);
    // Without a Loot the chest still opens and counts, but gives no items.
    Loot* l = loot.get();
    if (!l) return;
    // Only the host or an offline game opens chests, so these draws come from the loot
    // generator; clients learn of the items as spawns. "chest_loot" is read now, when the rules
    // of the match's tech phases can have raised it.
    LootRolls rolls = l->rolls();
    const double luck = Game::ptr() ? Game::get().rule(RuleKey::loot_luck) : 0.0;
    const double extra = Game::ptr() ? Game::get().rule(RuleKey::chest_loot) : 1.0;
    for (LootData& d : rolls.chest_extras(extra, luck)) bundle.push_back(std::move(d));
    // The generator is touched only for the lucky trait: 30% for one more heal item, which is a
    // medkit in 40% of those cases.
    if (f.pet_trait == "lucky" && l->rng.randf() < 0.3)
        bundle.push_back(LootRolls::heal_data(l->rng.randf() < 0.4 ? "medkit" : "shield_small"));
    Tween* t = Tween::create(this);
    for (std::size_t i = 0; i < bundle.size(); ++i) {
        if (i > 0) t->interval(LAUNCH_GAP);
        // Items are read by index when their turn comes, so the bundle must keep its order and
        // size until the last toss. Four items leave at 0, 0.1, 0.2 and 0.3 s.
        t->callback([this, i] {
            if (Loot* lm = loot.get()) lm->spawn(bundle[i], global_position() + glm::vec3(0, 0.9f, 0), true);
        });
    }
}

void Chest::open_visual() {
    if (opened) return;
    open_look();
    if (Fx* fx = Fx::ptr()) fx->burst(global_position() + glm::vec3(0, 0.8f, 0), Color(2.0f, 1.7f, 0.6f), 20, 5.0, 0.2, 0.6, -4.0);
}

Chest* nearest_unopened_chest(const SceneTree& tree, const glm::vec3& at, float radius,
                              const std::function<bool(const Chest&)>& accept) {
    Chest* best = nullptr;
    float best_d2 = radius * radius;
    for (Node* n : tree.group_members("interactable")) {
        auto* c = dynamic_cast<Chest*>(n);
        if (!c || c->opened || c->is_queued_for_deletion()) continue;
        const glm::vec3 d = c->global_position() - at;
        const float d2 = glm::dot(d, d);
        // Squared distances avoid a root. accept runs last, only for a chest nearer than the best
        // so far, so it must not count on seeing every chest.
        if (d2 >= best_d2 || (accept && !accept(*c))) continue;
        best = c;
        best_d2 = d2;
    }
    return best;
}

}  // namespace zd::game
