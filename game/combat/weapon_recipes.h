#pragma once
// The recipes of every held-item model as data: shapes with their cache materials, the empty
// anchor nodes other code looks up by name, and which node each shape hangs on.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "game/combat/model_shapes.h"

namespace zd::game {

// A plain opaque surface of the shared material cache.
struct MatSpec {
    Color color{1, 1, 1, 1};
    float metallic = 0.3f;
    float rough = 0.5f;
    float emissive = 0.0f;
};

struct ModelAnchor {
    std::string name;
    std::string parent;  // "" for the model root
    glm::vec3 pos{0.0f};
};

struct ModelPart {
    ShapeSpec shape;
    MatSpec mat;
    std::string name;    // "" for an unnamed mesh
    std::string parent;  // "" for the model root, else an anchor of the recipe
};

struct ModelRecipe {
    std::vector<ModelAnchor> anchors;  // in creation order; a parent precedes its children
    std::vector<ModelPart> parts;
};

// Emission strength of a model's trim at a rarity (clamped into 0..5).
float trim_emission(int rarity);

// The recipe of `key` with the item's accent colour and rarity; the fallback block for a key
// without a recipe (the empty key included).
ModelRecipe weapon_recipe(const std::string& key, const Color& accent, int rarity);

}  // namespace zd::game
