// Turns a model of accessory parts into nodes under its anchor.
#include "engine/render/mesh_instance.h"
#include "game/actors/accessory_model.h"
#include "game/combat/model_build.h"
#include "game/combat/weapon_models.h"

namespace zd::game {

namespace {

// Builds the nodes of an AccModel under an anchor in three passes whose order matters: materials,
// then pivots, then shapes, because shapes refer to both by index. own_material makes a fresh
// StandardMaterial for an entry; its glow colour counts if the alpha is above 0, otherwise the
// albedo glows. The nodes belong to their parents, and PlacedModel holds plain pointers to them.
std::shared_ptr<StandardMaterial> own_material(const OwnMat& o) {
    auto m = StandardMaterial::make();
    m->albedo = o.albedo;
    m->metallic = o.metallic;
    m->roughness = o.rough;
    if (o.emission > 0.0f) {
        m->emission_enabled = true;
        m->emission = o.glow.a > 0.0f ? o.glow : o.albedo;
        m->emission_energy = o.emission;
    }
    if (o.alpha) m->transparency = Transparency::Alpha;
    if (o.unshaded) m->shading = Shading::Unshaded;
    if (o.two_sided) m->cull = CullMode::None;
    return m;
}

}  // namespace

PlacedModel place_model(const AccModel& m, Node3D& anchor, const SlotMaterial& slot_mat, bool cast_shadow) {
    PlacedModel placed;
    std::vector<std::shared_ptr<StandardMaterial>> own;
    // Built once for each entry and in the same order, so parts with the same index share one
    // material.
    for (const OwnMat& o : m.own) own.push_back(own_material(o));
    for (const AccPivot& p : m.pivots) {
        // A parent must come earlier in the list, or the index would run past `placed.pivots`.
        // Indices returned by AccModel::pivot meet this, as they exist only after the insertion.
        Node3D* parent = p.parent < 0 ? &anchor : placed.pivots[static_cast<std::size_t>(p.parent)];
        auto* n = static_cast<Node3D*>(parent->add_child(std::make_unique<Node3D>("pivot")));
        n->set_position(p.pos);
        // Deeper pivots are left out of `top`, since they go with their parent.
        if (p.parent < 0) placed.top.push_back(n);
        placed.pivots.push_back(n);
    }
    for (const AccPart& part : m.parts) {
        std::shared_ptr<Material> material;
        if (const Slot* s = std::get_if<Slot>(&part.mat)) {
            material = slot_mat(*s);
        } else if (const MatSpec* c = std::get_if<MatSpec>(&part.mat)) {
            material = WeaponModels::mat(c->color, c->metallic, c->rough, c->emissive);
        } else {
            material = own[static_cast<std::size_t>(std::get<int>(part.mat))];
        }
        Node3D* parent = part.pivot < 0 ? &anchor : placed.pivots[static_cast<std::size_t>(part.pivot)];
        Node* n = parent->add_child(make_shape(part.shape, material, cast_shadow));
        if (part.pivot < 0) placed.top.push_back(n);
    }
    return placed;
}

}  // namespace zd::game
