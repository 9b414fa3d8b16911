// The rig as data: joints, anchors, channels and rest heights.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/actors/character_rig.h"

namespace zd::game {
namespace {

// Checks the rig tables directly, with no body built: their sizes, their order, which channel
// turns which joint and where joints land at rest. This test walks rig_joints() once and remembers
// each name, so a parent has to be listed before its children and a shape has to hang on a listed
// joint. The later tests look joints up by name, so a renamed joint must be renamed here too.
TEST(Rig, TwentyJointsAndAnchorsAndTwentyThreeShapes) {
    EXPECT_EQ(rig_joints().size(), 20u);
    EXPECT_EQ(rig_shapes().size(), 23u);
    std::set<std::string> seen;
    for (const RigJoint& j : rig_joints()) {
        if (!j.parent.empty()) {
            EXPECT_TRUE(seen.count(std::string(j.parent))) << j.name << " before its parent";
        }
        seen.insert(std::string(j.name));
    }
    for (const RigShape& s : rig_shapes()) EXPECT_TRUE(seen.count(std::string(s.joint))) << s.joint;
}

TEST(Rig, EveryChannelDrivesOneJoint) {
    std::set<int> channels;
    for (const RigJoint& j : rig_joints())
        if (j.channel) {
            // insert().second is false when the channel is already in the set, so two joints
            // sharing one fail here.
            EXPECT_TRUE(channels.insert(static_cast<int>(*j.channel)).second) << j.name;
        }
    EXPECT_EQ(channels.size(), 13u);  // every rotation channel; pos moves the hips
    EXPECT_EQ(find_joint("ankle_l")->channel, Ch::AnL);
    EXPECT_EQ(find_joint("hips")->channel, Ch::Hips);
}

TEST(Rig, RestHeightsAndAnchors) {
    struct Row {
        const char* joint;
        glm::vec3 at;
    };
    const Row rows[] = {
        {"hips", {0, 0.84f, 0}},      {"head", {0, 1.44f, 0}},          {"head_top", {0, 1.8f, 0}},
        {"sh_l", {-0.3f, 1.34f, 0}},  {"sh_r", {0.3f, 1.34f, 0}},       {"hand_l", {-0.3f, 0.75f, 0}},
        {"hand_r", {0.3f, 0.75f, 0}}, {"ankle_l", {-0.11f, 0.02f, 0}},  {"ankle_r", {0.11f, 0.02f, 0}},
        {"back_mount", {0, 1.14f, 0.17f}}, {"glider", {0, 1.85f, 0}},
    };
    for (const Row& r : rows) {
        const glm::vec3 p = rest_position(r.joint);
        EXPECT_NEAR(p.x, r.at.x, 1e-5f) << r.joint;
        EXPECT_NEAR(p.y, r.at.y, 1e-5f) << r.joint;
        EXPECT_NEAR(p.z, r.at.z, 1e-5f) << r.joint;
    }
    // the top of the head sphere
    EXPECT_NEAR(rest_position("head").y + 0.19f + 0.2f, 1.83f, 1e-5f);
    // legs hang from the hips, not the torso
    EXPECT_EQ(find_joint("hip_l")->parent, "hips");
    // A quarter turn about x takes the hand's -z axis to -y, so a held model points down the arm.
    EXPECT_NEAR(find_joint("hand_r")->rot.x, -1.5707963f, 1e-6f);
}

}  // namespace
}  // namespace zd::game
