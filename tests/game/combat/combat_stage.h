#pragma once
// Fighters with real weapons on the headless stage of the fighter tests, with the catalogue and
// a match that lists them (what weapons and blasts search).
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "../actors/fighter_stage.h"
#include "game/combat/projectile.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/world/match.h"

namespace zd::game::test {

struct CombatStage : Stage {
    Db* db = tree.root()->add<Db>();
    Match* match = tree.root()->add<Match>();

    // A fighter of the match at `at`, facing -z. It is placed before it joins the scene, so it
    // never overlaps the others at the origin.
    Fighter& fighter(const glm::vec3& at, const std::string& name = "Fighter") {
        auto made = std::make_unique<Fighter>();
        made->set_position(at);
        Fighter& f = *static_cast<Fighter*>(tree.root()->add_child(std::move(made)));
        f.display_name = name;
        match->register_fighter(f);
        return f;
    }
    // Creates a catalogue weapon, puts it in slot `slot` and selects it.
    template <class W = Weapon>
    W& arm(Fighter& f, const std::string& id, int slot = 1) {
        std::unique_ptr<Weapon> w = WeaponFactory::create(id, f);
        W* typed = dynamic_cast<W*>(w.get());
        f.set_slot(slot, std::move(w));
        f.select_slot(slot);
        return *typed;
    }
    // Aims `f` at a point (yaw and pitch, and the aim target).
    static void aim_at(Fighter& f, const glm::vec3& point) {
        const glm::vec3 d = glm::normalize(point - f.eye_pos());
        f.intents.aim_yaw = std::atan2(-d.x, -d.z);
        f.intents.aim_pitch = std::asin(d.y);
        f.intents.aim_target = point;
        f.intents.has_aim_target = true;
    }
    // A static box of `size` centred at `at`, on the world layer. It joins the world already
    // in place, so it never sweeps through what stands near it.
    physics::StaticBody& wall(const glm::vec3& at, const glm::vec3& size) {
        auto made = std::make_unique<physics::StaticBody>("Wall");
        made->add_shape(physics::ShapeDesc::box(size));
        made->set_position(at);
        return *static_cast<physics::StaticBody*>(tree.root()->add_child(std::move(made)));
    }
    // The projectiles in flight, in launch order.
    std::vector<Projectile*> projectiles() const {
        std::vector<Projectile*> out;
        for (const auto& c : tree.root()->children())
            if (auto* p = dynamic_cast<Projectile*>(c.get())) out.push_back(p);
        return out;
    }
    // A fighter's chest, where the other aims.
    static glm::vec3 chest(const Fighter& f) { return f.global_position() + glm::vec3(0, 1.0f, 0); }
};

}  // namespace zd::game::test
