/*
 * Builds a body from the rig tables once, then turns the animator's pose into joint transforms on
 * each tick. `build` creates materials first, then joints, then the shapes that hang on them, and
 * dresses the result last, because each stage uses the one before. After that `process` calls
 * `tick`, which advances the clocks, updates the animator, copies its pose to the joints and moves
 * the accessories. Modes and clips come in through `set_mode`, `play` and `stop_clip`, while
 * `set_lod` decides how much is shown and whether `tick` works at all.
 */
#include "game/actors/character.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/actors/char_anim_layers.h"
#include "game/combat/model_build.h"
#include "game/core/db.h"

namespace zd::game {

Character::ClipHook Character::play_hook;

Character::Character() : Node3D("Character"), anim(*this) {}

Character::~Character() = default;

// Entering the tree again keeps the body that was already built.
void Character::enter_tree() {
    Node3D::enter_tree();
    if (!built_) build();
}

void Character::process(double dt) {
    if (updates && tree()->drawn()) tick(dt);
}

// `joints_` runs parallel to `rig_joints()`, so an index fits both. Looping over `joints_` also
// lets `build` search while the list is still growing.
Node3D* Character::joint(std::string_view name) const {
    const auto& rig = rig_joints();
    for (std::size_t i = 0; i < joints_.size(); ++i)
        if (rig[i].name == name) return joints_[i];
    return nullptr;
}

void Character::make_materials() {
    for (auto& m : mats_) {
        m = StandardMaterial::make();
        m->roughness = 0.75f;
    }
    mat(Slot::Eye)->albedo = Color(1, 1, 1, 1);
    mat(Slot::Pupil)->albedo = Color::from_hex("#15151c");
    mat(Slot::Sole)->albedo = Color::from_hex("#22232b");
    auto& metal = mat(Slot::Metal);
    metal->albedo = Color::from_hex("#aab4c4");
    metal->metallic = 0.7f;
    metal->roughness = 0.35f;
    auto& accent = mat(Slot::Accent);
    accent->albedo = Color::from_hex("#ff3ea5");
    accent->emission_enabled = true;
    accent->emission = accent->albedo;
    accent->emission_energy = 1.0f;
}

void Character::build() {
    built_ = true;
    make_materials();
    const auto& rig = rig_joints();
    joints_.clear();
    for (const RigJoint& j : rig) {
        // A parent must come before its children in the rig table, since `joint` finds only the
        // nodes made so far.
        Node* parent = j.parent.empty() ? static_cast<Node*>(this) : joint(j.parent);
        auto node = std::make_unique<Node3D>(std::string(j.name));
        node->set_transform(Transform3(basis_from_euler(j.rot), j.pos));
        auto* n = static_cast<Node3D*>(parent->add_child(std::move(node)));
        joints_.push_back(n);
        if (j.channel) channel_joint_[static_cast<int>(*j.channel)] = n;
    }
    for (const RigShape& s : rig_shapes()) {
        auto mesh = make_shape(s.shape, mat(s.slot), true);
        auto* m = static_cast<MeshInstance3D*>(joint(s.joint)->add_child(std::move(mesh)));
        if (s.role == ShapeRole::Torso) torso_mesh_ = m;
        if (s.role == ShapeRole::ForearmL) forearms_[0] = m;
        if (s.role == ShapeRole::ForearmR) forearms_[1] = m;
    }
    joint("glider")->set_visible(false);
    // Copied out first, so that clearing the stored overrides does not empty the ones passed on
    // below.
    const Record over = pending_over_;
    pending_over_ = Record::object();
    apply_look(look_data.is_object() && !look_data.empty() ? look_data : default_look(), over);
}

void Character::set_mode(const std::string& m) {
    if (m.rfind("emote_", 0) == 0) {
        const Db* db = Db::ptr();
        // With a database the item's category decides; without one, the animator's own table does.
        const bool known = db ? rec_str(db->get_item(m), "cat") == "emote" : anim::is_emote(m);
        if (!known) {
            logf("character: \"{}\" is not an emote of the catalogue; mode stays \"{}\"", m, mode());
            return;
        }
    }
    PoseInputs::set_mode(m);
}

void Character::play(const std::string& clip, double dur, const Record& params) {
    anim.play(clip, dur, params);
    if (play_hook) {
        // Relies on the animator keeping the clip just started at the end of its list.
        const ClipRec& r = anim.clips().back();
        play_hook(*this, ClipEvent{ClipEvent::Kind::Play, clip, r.dur, r.p});
    }
}

void Character::stop_clip(const std::string& clip) {
    anim.stop(clip);
    if (play_hook) {
        // The event only refers to its parameters, so this record has to live until the hook
        // returns.
        const Record none = Record::object();
        play_hook(*this, ClipEvent{ClipEvent::Kind::Stop, clip, 0.0, none});
    }
}

// The clocks move before the animator runs, so the pose belongs to the new time. A negative or
// non-finite step counts as zero.
void Character::tick(double dt) {
    if (!built_ || lod_ == 2) return;
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    clock_ += dt;
    mode_t = std::isfinite(mode_t) ? mode_t + dt : dt;  // a driver's clock that is no number restarts
    anim.update(dt);
    apply_pose();
    joint("glider")->set_visible(mode() == "glide");
    process_accessories(dt);
    if (dress_.rainbow) process_rainbow();
    switch_trail();
}

void Character::apply_pose() {
    const Pose& p = anim.cur();
    // Channels without a joint of their own are skipped, but the hips are used unchecked below, so
    // the rig must map that channel.
    for (int c = 0; c < CH_COUNT; ++c)
        if (Node3D* j = channel_joint_[c]) j->set_basis(basis_from_euler(p.ch[c]));
    channel_joint_[static_cast<int>(Ch::Hips)]->set_position(glm::vec3(0, HIP_H, 0) + p[Ch::Pos]);
}

void Character::apply_shadows(Node* n, bool on) const {
    if (auto* m = dynamic_cast<MeshInstance3D*>(n)) m->cast_shadow = on;
    for (const auto& c : n->children()) apply_shadows(c.get(), on);
}

// With `bot_lod` at 100, a distance of 40 gives 0, 60 gives 1 and 101 gives 2.
int Character::lod_for_distance(float distance, float bot_lod) {
    if (!(distance <= bot_lod)) return 2;  // also a distance that is no number
    return distance > 0.45f * bot_lod ? 1 : 0;
}

void Character::set_lod(int level) {
    if (!built_ || level == lod_ || level < 0 || level > 2) return;
    lod_ = level;
    joint(ACCESSORY_ROOT)->set_visible(level == 0);
    joint("back_mount")->set_visible(level == 0);
    Node3D* hips = joint("hips");
    apply_shadows(hips, level == 0);
    hips->set_visible(level < 2);
    // The capsule is made on first need and then kept. It hangs on the character itself, not on
    // the hips, so hiding the hips does not hide it.
    if (level == 2 && !proxy_) {
        auto cap = make_shape(capsule(0.28f, 1.75f, 6, 2).at({0, 0.9f, 0}), mat(Slot::Body));
        proxy_ = static_cast<MeshInstance3D*>(add_child(std::move(cap)));
    }
    if (proxy_) proxy_->set_visible(level == 2);
}

}  // namespace zd::game
