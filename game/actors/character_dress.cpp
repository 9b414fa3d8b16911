// Dressing a body: material colours, sleeves, build width, and the accessory rebuild (trail,
// glider, hair, shirt extras, hat, face item, back item).
#include <cmath>

#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/actors/character.h"
#include "game/core/db.h"

namespace zd::game {

namespace {

// The catalogue row of an accessory id: empty when the catalogue lacks it. A body that stands
// alone, with no catalogue at all, still wears its pieces in their default colours.
bool item_colour(const std::string& id, const char* fallback, Color& out) {
    // The fallback is written first, so `out` holds a usable colour on every path, including those
    // that return false.
    out = Color::from_hex(fallback);
    if (id.empty()) return false;
    const Db* db = Db::ptr();
    if (!db) return true;
    const Record& row = db->get_item(id);
    if (!row.is_object() || row.empty()) return false;
    // The fallback goes in twice: as the text for a row without a "color" field, and as the colour
    // from_hex has at hand for text it cannot use.
    out = Color::from_hex(rec_str(row, "color", fallback), Color::from_hex(fallback));
    return true;
}

}  // namespace

// Before the body is built there are no materials or meshes to dress, so the call only stores the
// look and its overrides. On a built body it writes colours into the slots' shared materials,
// reshapes the torso and shoulders, and ends by rebuilding the accessories, which read the freshly
// set dress_.
void Character::apply_look(const Record& look, const Record& overrides) {
    if (!built_) {
        look_data = look;
        pending_over_ = overrides.is_object() ? overrides : Record::object();
        return;
    }
    look_data = look;
    dress_ = resolve_dress(look, overrides);
    mat(Slot::Head)->albedo = dress_.head;
    mat(Slot::Body)->albedo = dress_.body;
    mat(Slot::Pants)->albedo = dress_.pants;
    mat(Slot::Shoes)->albedo = dress_.shoes;
    mat(Slot::Hair)->albedo = dress_.hair;
    auto& trim = mat(Slot::Trim);
    trim->albedo = dress_.trim;
    trim->emission_enabled = dress_.glow_on;
    trim->emission = dress_.trim;
    trim->emission_energy = 1.6f;
    // Sleeves are a choice of material, not of mesh: the forearm wears the body's colour when long
    // and the head's when bare. It holds the slot's own material, so a later write to that albedo,
    // as in process_rainbow, shows on the sleeve too.
    for (MeshInstance3D* f : forearms_)
        f->material = dress_.long_sleeves() ? mat(Slot::Body) : mat(Slot::Head);
    // Depth takes half of the change in width. A bulky build of 1.22 gives x = 1.2 * 1.22 = 1.464
    // and z = 0.8 * 1.11 = 0.888, with shoulders at 0.366 instead of 0.3. The constants 1.2, 0.8,
    // 0.3 and 0.5 repeat the rest values in character_rig.cpp and must change with them.
    const float bx = dress_.width;
    torso_mesh_->set_scale({1.2f * bx, 1.0f, 0.8f * (1.0f + (bx - 1.0f) * 0.5f)});
    joint("sh_l")->set_position({-0.3f * bx, 0.5f, 0});
    joint("sh_r")->set_position({0.3f * bx, 0.5f, 0});
    rebuild_accessories();
}

// Nodes are only queued for deletion, so the raw pointers into them are dropped here too;
// otherwise process_accessories would go on turning pivots that are about to go. The trail emitter
// is itself in acc_nodes_, and nulling it stops set_trail from queueing it again.
void Character::clear_accessories() {
    for (Node* n : acc_nodes_) n->queue_free();
    acc_nodes_.clear();
    cape_top_ = cape_bottom_ = nullptr;
    cape_top_x_ = cape_bottom_x_ = 0.0f;
    wings_.clear();
    tail_.clear();
    flames_.clear();
    trail_emitter_ = nullptr;
}

// Builds a model under the joint it names and records its top nodes for clear_accessories. The
// returned pivots keep the order that the model's indices refer to; an empty model places nothing
// and returns none.
std::vector<Node3D*> Character::place(const AccModel& m) {
    if (m.empty()) return {};
    PlacedModel placed = place_model(m, *joint(m.anchor), [this](Slot s) { return mat(s); }, lod_ == 0);
    acc_nodes_.insert(acc_nodes_.end(), placed.top.begin(), placed.top.end());
    return std::move(placed.pivots);
}

void Character::rebuild_accessories() {
    clear_accessories();
    set_trail(dress_.trail);
    set_glider(dress_.glider, dress_.body);
    place(hair_model(dress_.hair_style));
    place(shirt_model(dress_.shirt_style, dress_.bulk));
    Color c;
    if (item_colour(dress_.hat, "#ffffff", c)) place(hat_model(dress_.hat, c));
    if (item_colour(dress_.face, "#111111", c)) place(face_model(dress_.face, c));
    if (item_colour(dress_.back, "#888888", c)) {
        const AccModel back = back_model(dress_.back, c);
        const std::vector<Node3D*> pivots = place(back);
        // A negative index means the model has no such cape part, and the pointer stays null as
        // clear_accessories left it.
        if (back.cape_top >= 0) cape_top_ = pivots[static_cast<std::size_t>(back.cape_top)];
        if (back.cape_bottom >= 0) cape_bottom_ = pivots[static_cast<std::size_t>(back.cape_bottom)];
        for (const auto& [p, side] : back.wings)
            wings_.push_back({pivots[static_cast<std::size_t>(p)], side});
        for (int p : back.tail) tail_.push_back(pivots[static_cast<std::size_t>(p)]);
        for (const glm::vec3& at : back.flames) {
            // Flames hang on the joint directly and not through place, so they are added to
            // acc_nodes_ by hand to be cleared with the rest.
            Particles3D* f = make_flame(joint("back_mount"), at);
            if (!f) continue;
            acc_nodes_.push_back(f);
            flames_.push_back(f);
        }
    }
}

// An empty or unknown id still gets a canopy: the dome, in the body colour lightened by 0.15. The
// default glider keeps that colour too but may set its own style; other known gliders take their
// catalogue colour.
void Character::set_glider(const std::string& id, const Color& body) {
    Node3D* anchor = joint("glider");
    for (const auto& c : anchor->children()) c->queue_free();
    const Db* db = Db::ptr();
    // A named local, because `d` is a reference and needs something that lives to the end of the
    // function.
    const Record none = Record::object();
    const Record& d = id.empty() || !db ? none : db->get_item(id);
    const bool known = d.is_object() && !d.empty();
    const std::string style = known ? rec_str(d, "style", "dome") : "dome";
    Color canopy = body.lightened(0.15f);
    if (known && id != "glider_default")
        canopy = Color::from_hex(rec_str(d, "color", "#ff5d8f"), Color::from_hex("#ff5d8f"));
    place(glider_model(style, canopy));
}

// Hue runs once round in 4 seconds: at clock_ = 6, fmod(1.5, 1) gives h = 0.5. It overwrites the
// dress colours in the materials until apply_look sets them again, and leaves emission_enabled
// alone, so the trim shines only if the look has a glow.
void Character::process_rainbow() {
    const float h = static_cast<float>(std::fmod(clock_ * 0.25, 1.0));
    mat(Slot::Body)->albedo = Color::from_hsv({h, 0.65f, 1.0f});
    mat(Slot::Pants)->albedo = Color::from_hsv({h + 0.35f, 0.7f, 0.9f});
    auto& trim = mat(Slot::Trim);
    trim->albedo = Color::from_hsv({h + 0.6f, 0.6f, 1.0f});
    trim->emission = trim->albedo;
}

}  // namespace zd::game
