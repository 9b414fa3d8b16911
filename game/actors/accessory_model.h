#pragma once
// Accessory models as data: shapes with the material each wears (a body slot, a shared cache
// colour or a material the accessory owns), pivot nodes for moving parts, and which of them move.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "game/actors/character_rig.h"
#include "game/combat/weapon_recipes.h"

namespace zd::game {

// A material made for one accessory and owned by it.
struct OwnMat {
    Color albedo{1, 1, 1, 1};
    float metallic = 0.0f;
    float rough = 0.6f;
    float emission = 0.0f;  // energy; 0 for none (the albedo colour unless `glow` is set)
    Color glow{0, 0, 0, 0};
    bool alpha = false;
    bool unshaded = false;
    bool two_sided = false;
};

// A body slot, a cache colour, or the index of one of the model's own materials.
using AccMat = std::variant<Slot, MatSpec, int>;

struct AccPart {
    ShapeSpec shape;
    AccMat mat;
    int pivot = -1;  // index into `pivots`, or -1 for the anchor itself
};

struct AccPivot {
    glm::vec3 pos{0.0f};
    int parent = -1;
};

struct AccModel {
    std::string_view anchor = ACCESSORY_ROOT;  // the rig node it hangs on
    std::vector<OwnMat> own;
    std::vector<AccPivot> pivots;
    std::vector<AccPart> parts;
    // Moving parts, as pivot indices.
    int cape_top = -1, cape_bottom = -1;
    std::vector<std::pair<int, float>> wings;  // pivot, side
    std::vector<int> tail;                     // root first
    std::vector<glm::vec3> flames;             // jetpack flame emitter positions

    bool empty() const { return parts.empty(); }
    AccPart& add(ShapeSpec s, AccMat m, int pivot = -1) {
        parts.push_back(AccPart{s, m, pivot});
        return parts.back();
    }
    int pivot(glm::vec3 pos, int parent = -1) {
        pivots.push_back(AccPivot{pos, parent});
        return static_cast<int>(pivots.size()) - 1;
    }
};

// The nodes a model made: its pivots in model order, and what hangs on the anchor itself.
struct PlacedModel {
    std::vector<Node3D*> pivots;
    std::vector<Node*> top;
};
using SlotMaterial = std::function<std::shared_ptr<Material>(Slot)>;
// Builds the model's own materials, its pivots and its shapes under `anchor`; parts that wear a
// body slot take `slot_mat` of it (none is asked when the model has no such part).
PlacedModel place_model(const AccModel& m, Node3D& anchor, const SlotMaterial& slot_mat, bool cast_shadow);

inline MatSpec cache_colour(const char* hex, float metallic = 0.3f, float rough = 0.5f, float emissive = 0.0f) {
    return MatSpec{Color::from_hex(hex), metallic, rough, emissive};
}

// Head and shirt pieces. Styles outside 1..4 and ids without a row give an empty model.
AccModel hair_model(int style);
AccModel shirt_model(int style, float bulk);
AccModel hat_model(const std::string& id, const Color& item_colour);
AccModel face_model(const std::string& id, const Color& item_colour);

// Back items, with their moving parts.
AccModel back_model(const std::string& id, const Color& item_colour);
// The glider of a style ("dome" for any style not known) in its canopy colour.
AccModel glider_model(const std::string& style, const Color& canopy);

}  // namespace zd::game
