#pragma once
// The visible body of every humanoid: a rig of primitive shapes built once when it first joins
// the scene, dressed from a look and its overrides, posed every drawn frame by its animator from
// the pose inputs its driver writes in the fixed step, with three detail levels, accessories
// with moving parts, a glider shown while gliding and a particle trail.
//
// Per drawn frame (process, game time): the body clock and `mode_t` advance, the animator poses
// the joints, the glider shows in "glide", capes, wings, tails and jetpack flames move, the
// rainbow recolours, the trail switches. Nothing runs at detail level 2, nor where nothing
// draws the tree (a dedicated server, headless runs): the body is for the eye only, and what
// gameplay reads of a fighter lives on the fighter.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/record.h"
#include "engine/render/material.h"
#include "game/actors/accessory_model.h"
#include "game/actors/char_anim.h"
#include "game/actors/character_look.h"
#include "game/actors/character_rig.h"

namespace zd {
class MeshInstance3D;
class Particles3D;
}  // namespace zd

namespace zd::game {

// What the clip hook hears: a clip started through `play`, or stopped through `stop_clip`.
struct ClipEvent {
    enum class Kind { Play, Stop } kind = Kind::Play;
    std::string name;
    double dur = 0.5;  // as the animator took it (a duration that was no number reads 0.5)
    const Record& params;
};

class Character : public Node3D, public PoseInputs {
public:
    using ClipHook = std::function<void(Character&, const ClipEvent&)>;
    // One slot for the whole class (the replay recorder's); empty by default.
    static ClipHook play_hook;

    Character();
    ~Character() override;

    CharAnim anim;
    // The last look given to `apply_look`, without overrides. May be set before the build.
    Record look_data;
    // Off for portraits: the body then keeps the rest pose.
    bool updates = true;

    bool built() const { return built_; }
    int lod() const { return lod_; }
    float bulk() const { return dress_.bulk; }
    bool rainbow() const { return dress_.rainbow; }
    double body_clock() const { return clock_; }
    const Dress& dress() const { return dress_; }

    // Dresses the body; before the build the look and the overrides are kept for it.
    void apply_look(const Record& look, const Record& overrides = Record::object());
    // A different mode restarts `mode_t`. Emote modes must name a catalogue emote.
    void set_mode(const std::string& mode);
    void play(const std::string& clip, double dur = 0.5, const Record& params = Record::object());
    void stop_clip(const std::string& clip);
    void tick(double dt);
    // 0 full, 1 without accessories and shadows, 2 a capsule without per-step updates.
    void set_lod(int level);
    // The level a body at `distance` from the local player gets: 2 beyond the quality preset's
    // `bot_lod` distance, 1 beyond 0.45 of it, else 0.
    static int lod_for_distance(float distance, float bot_lod);

    // A joint or anchor of the rig by name ("hand_r", "back_mount", ...); null before the build.
    Node3D* joint(std::string_view name) const;
    const std::shared_ptr<StandardMaterial>& mat(Slot s) const { return mats_[static_cast<int>(s)]; }
    MeshInstance3D* proxy() const { return proxy_; }
    Particles3D* trail_emitter() const { return trail_emitter_; }
    const std::string& trail_id() const { return trail_id_; }
    // Nodes the last dressing made (for tests and the decoy's recolouring).
    const std::vector<Node*>& accessory_nodes() const { return acc_nodes_; }
    const std::vector<Particles3D*>& flames() const { return flames_; }

    void enter_tree() override;
    void process(double dt) override;

private:
    struct Wing {
        Node3D* pivot;
        float side;
    };

    void build();
    void make_materials();
    void rebuild_accessories();
    void clear_accessories();
    // Places a model's pivots and shapes under its anchor; returns the pivot nodes.
    std::vector<Node3D*> place(const AccModel& m);
    void set_trail(const std::string& id);
    void set_glider(const std::string& id, const Color& body);
    Particles3D* make_flame(Node3D* parent, const glm::vec3& at);
    void apply_pose();
    void process_accessories(double dt);
    void process_rainbow();
    void switch_trail();
    void apply_shadows(Node* n, bool on) const;

    bool built_ = false;
    int lod_ = 0;
    double clock_ = 0.0;
    Dress dress_;
    Record pending_over_ = Record::object();
    std::array<std::shared_ptr<StandardMaterial>, SLOT_COUNT> mats_{};
    std::vector<Node3D*> joints_;  // in rig order
    std::array<Node3D*, CH_COUNT> channel_joint_{};
    MeshInstance3D* torso_mesh_ = nullptr;
    std::array<MeshInstance3D*, 2> forearms_{};
    MeshInstance3D* proxy_ = nullptr;
    std::vector<Node*> acc_nodes_;
    Node3D* cape_top_ = nullptr;
    Node3D* cape_bottom_ = nullptr;
    // The cape's x rotations, kept as values: read back from a matrix they could not pass -pi/2.
    float cape_top_x_ = 0.0f, cape_bottom_x_ = 0.0f;
    std::vector<Wing> wings_;
    std::vector<Node3D*> tail_;
    std::vector<Particles3D*> flames_;
    Particles3D* trail_emitter_ = nullptr;
    std::string trail_id_;
};

}  // namespace zd::game
