/*
 * Assembles a weapon's node tree from a recipe of anchors and parts, and shares materials between
 * models through one cache. build() asks mat() for a part's material, and mat() makes a new one
 * only when its key has not been seen.
 */
#include "game/combat/weapon_models.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "game/combat/model_build.h"
#include "game/combat/weapon_recipes.h"

namespace zd::game {

namespace {

std::map<std::string, std::shared_ptr<StandardMaterial>>& cache() {
    static std::map<std::string, std::shared_ptr<StandardMaterial>> c;
    return c;
}

// NaN and infinity give 0, since lround has no defined result for them. Other values are clamped
// first: 0.5 becomes 128, and 1.5 becomes 255.
int byte_of(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string WeaponModels::mat_key(const Color& c, float metallic, float rough, float emissive) {
    return fmt::format("{:02x}{:02x}{:02x}{:02x}_{}_{}_{}", byte_of(c.r), byte_of(c.g), byte_of(c.b), byte_of(c.a),
                       metallic, rough, emissive);
}

// The returned material is shared by everyone who asked for the same key, so changing it changes
// them all. Colours that round to the same bytes get the one made first.
std::shared_ptr<StandardMaterial> WeaponModels::mat(const Color& color, float metallic, float rough, float emissive) {
    const std::string key = mat_key(color, metallic, rough, emissive);
    auto& c = cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    auto m = StandardMaterial::make();
    m->albedo = color;
    m->metallic = metallic;
    m->roughness = rough;
    if (emissive > 0.0f) {
        m->emission_enabled = true;
        m->emission = color;
        m->emission_energy = emissive;
    }
    c.emplace(key, m);
    return m;
}

std::size_t WeaponModels::cache_size() { return cache().size(); }

std::unique_ptr<Node3D> WeaponModels::build(const std::string& key, const Color& accent, int rarity) {
    auto root = std::make_unique<Node3D>("Model_" + key);
    const ModelRecipe r = weapon_recipe(key, accent, rarity);
    auto parent_of = [&](const std::string& name) -> Node* {
        return name.empty() ? root.get() : root->find_child(name, true);
    };
    // Anchors come before parts because parents are found by name in the tree built so far. A
    // parent must therefore be listed before whatever hangs on it; an empty name means the root.
    for (const ModelAnchor& a : r.anchors) {
        Node* parent = parent_of(a.parent);
        auto* n = static_cast<Node3D*>(parent->add_child(std::make_unique<Node3D>(a.name)));
        n->set_position(a.pos);
    }
    for (const ModelPart& p : r.parts) {
        auto mesh = make_shape(p.shape, mat(p.mat.color, p.mat.metallic, p.mat.rough, p.mat.emissive));
        if (!p.name.empty()) mesh->set_name(p.name);
        parent_of(p.parent)->add_child(std::move(mesh));
    }
    return root;
}

}  // namespace zd::game
