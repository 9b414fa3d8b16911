#pragma once
// The character rig as data: the joint and anchor tree with rest positions, which pose channel
// drives each joint, the rig's shapes and the body material slot each one wears.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "game/actors/char_pose.h"
#include "game/combat/model_shapes.h"

namespace zd::game {

// The eleven materials every body owns.
enum class Slot { Head, Body, Pants, Shoes, Hair, Trim, Eye, Pupil, Sole, Metal, Accent, Count };
inline constexpr int SLOT_COUNT = static_cast<int>(Slot::Count);
inline constexpr std::array<std::string_view, SLOT_COUNT> SLOT_NAMES = {
    "head", "body", "pants", "shoes", "hair", "trim", "eye", "pupil", "sole", "metal", "accent"};

struct RigJoint {
    std::string_view name;
    std::string_view parent;  // "" for the body root
    glm::vec3 pos;
    glm::vec3 rot;             // fixed rest rotation (only the right-hand mount has one)
    std::optional<Ch> channel;  // the pose channel written each step
};

// Shapes the body remembers to restyle when dressing.
enum class ShapeRole { Plain, Torso, ForearmL, ForearmR };

struct RigShape {
    std::string_view joint;
    ShapeSpec shape;
    Slot slot;
    ShapeRole role = ShapeRole::Plain;
};

// Joints and anchors in build order (a parent always precedes its children).
const std::vector<RigJoint>& rig_joints();
// The 23 shapes in build order.
const std::vector<RigShape>& rig_shapes();
const RigJoint* find_joint(std::string_view name);
// Where a joint stands above and around the body root in the rest pose.
glm::vec3 rest_position(std::string_view joint);

// The name of the node that holds hair, hats and face items.
inline constexpr std::string_view ACCESSORY_ROOT = "accessories";

}  // namespace zd::game
