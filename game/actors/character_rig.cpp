/*
 * Holds the body's skeleton and its visible shapes as two constant tables, each built on first use
 * and then shared by every caller. Names are the link: a shape names the joint it hangs on and a
 * joint names its parent, so renaming a joint means changing every row that mentions it.
 * find_joint resolves a name, and rest_position uses it to climb to the root. Dressing later
 * replaces some of these rest values, namely the torso's scale, the shoulder offsets and the
 * forearm material.
 */
#include "game/actors/character_rig.h"

#include <vector>

namespace zd::game {

namespace {
constexpr float PI = 3.14159265358979f;
using V = glm::vec3;
}  // namespace

// The vector is const and does not grow, so pointers from find_joint stay valid for the program's
// run. Positions are relative to the parent. The right hand has two nodes, so that the quarter
// turn sits on the leaf hand_r and does not reach the hand's own sphere on hand_r_node.
const std::vector<RigJoint>& rig_joints() {
    static const std::vector<RigJoint> joints = {
        {"hips", "", {0, HIP_H, 0}, {}, Ch::Hips},
        {"torso", "hips", {0, 0, 0}, {}, Ch::Torso},
        {"head", "torso", {0, 0.6f, 0}, {}, Ch::Head},
        {"head_top", "head", {0, 0.36f, 0}, {}, std::nullopt},
        {ACCESSORY_ROOT, "head", {0, 0, 0}, {}, std::nullopt},
        {"sh_l", "torso", {-0.3f, 0.5f, 0}, {}, Ch::ShL},
        {"el_l", "sh_l", {0, -0.3f, 0}, {}, Ch::ElL},
        {"hand_l", "el_l", {0, -0.29f, 0}, {}, std::nullopt},
        {"sh_r", "torso", {0.3f, 0.5f, 0}, {}, Ch::ShR},
        {"el_r", "sh_r", {0, -0.3f, 0}, {}, Ch::ElR},
        {"hand_r_node", "el_r", {0, -0.29f, 0}, {}, std::nullopt},
        {"hand_r", "hand_r_node", {0, 0, 0}, {-PI / 2, 0, 0}, std::nullopt},
        {"hip_l", "hips", {-0.11f, -0.02f, 0}, {}, Ch::HipL},
        {"kn_l", "hip_l", {0, -0.4f, 0}, {}, Ch::KnL},
        {"ankle_l", "kn_l", {0, -0.4f, 0}, {}, Ch::AnL},
        {"hip_r", "hips", {0.11f, -0.02f, 0}, {}, Ch::HipR},
        {"kn_r", "hip_r", {0, -0.4f, 0}, {}, Ch::KnR},
        {"ankle_r", "kn_r", {0, -0.4f, 0}, {}, Ch::AnR},
        {"back_mount", "torso", {0, 0.3f, 0.17f}, {}, std::nullopt},
        {"glider", "", {0, 1.85f, 0}, {}, std::nullopt},
    };
    return joints;
}

const std::vector<RigShape>& rig_shapes() {
    static const std::vector<RigShape> shapes = [] {
        std::vector<RigShape> s;
        // This scale is the torso at width 1.0; apply_look overwrites it with the same figures
        // times the build's factor.
        s.push_back({"torso", capsule(0.2f, 0.66f).at({0, 0.3f, 0}).scaled({1.2f, 1, 0.8f}), Slot::Body,
                     ShapeRole::Torso});
        s.push_back({"torso", box({0.46f, 0.06f, 0.27f}).at({0, 0.02f, 0}), Slot::Trim});
        s.push_back({"head", sphere(0.2f).at({0, 0.19f, 0}), Slot::Head});
        // The face looks along -z. The pupil sits 0.018 further out than the eye so that it shows
        // in front of the white.
        for (float side : {-1.0f, 1.0f}) {
            s.push_back({"head", sphere(0.038f).at({0.075f * side, 0.21f, -0.187f}).scaled({1, 1.2f, 0.6f}),
                         Slot::Eye});
            s.push_back({"head", sphere(0.02f).at({0.075f * side, 0.21f, -0.205f}), Slot::Pupil});
        }
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            s.push_back({left ? "sh_l" : "sh_r", sphere(0.085f), Slot::Body});
            s.push_back({left ? "sh_l" : "sh_r", capsule(0.065f, 0.32f).at({0, -0.15f, 0}), Slot::Body});
            // Forearms start in the head's material, as bare skin, and carry a role so that
            // dressing can find them again and swap in the sleeve.
            s.push_back({left ? "el_l" : "el_r", capsule(0.058f, 0.3f).at({0, -0.14f, 0}), Slot::Head,
                         left ? ShapeRole::ForearmL : ShapeRole::ForearmR});
            s.push_back({left ? "hand_l" : "hand_r_node", sphere(0.07f), Slot::Head});
        }
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            s.push_back({left ? "hip_l" : "hip_r", capsule(0.09f, 0.42f).at({0, -0.2f, 0}), Slot::Pants});
            s.push_back({left ? "kn_l" : "kn_r", capsule(0.075f, 0.42f).at({0, -0.2f, 0}), Slot::Pants});
            s.push_back(
                {left ? "ankle_l" : "ankle_r", box({0.13f, 0.08f, 0.28f}).at({0, 0, -0.05f}), Slot::Shoes});
            // The sole is slightly wider and longer than the shoe, so its rim shows around the
            // edge.
            s.push_back({left ? "ankle_l" : "ankle_r", box({0.135f, 0.02f, 0.29f}).at({0, -0.045f, -0.05f}),
                         Slot::Sole});
        }
        return s;
    }();
    return shapes;
}

// A plain scan over twenty rows that returns null for an unknown name; callers must check.
const RigJoint* find_joint(std::string_view name) {
    for (const RigJoint& j : rig_joints())
        if (j.name == name) return &j;
    return nullptr;
}

// Sums offsets from the joint up to the row whose parent is empty. For hand_l, y is -0.29 - 0.3 +
// 0.5 + 0 + HIP_H = HIP_H - 0.09. An unknown name gives the zero vector, the same as the body
// root.
glm::vec3 rest_position(std::string_view joint) {
    glm::vec3 p(0.0f);
    for (const RigJoint* j = find_joint(joint); j; j = j->parent.empty() ? nullptr : find_joint(j->parent))
        p += j->pos;  // no joint above a rotated one, so offsets add up at rest
    return p;
}

}  // namespace zd::game
