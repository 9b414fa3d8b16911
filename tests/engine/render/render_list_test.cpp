/*
 * Checks what would be drawn, without drawing it. Small scenes are built in a SceneTree and
 * build_render_list turns them into batches, lights and labels, which the tests count and read
 * back. The interpolation tests instead drive the tree with chosen frame times and compare drawn
 * positions with the fixed-step ones, and the last test shows that a headless Renderer still
 * gathers. Order matters in several tests, since gathers and frames build on the state left by
 * earlier ones.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/particles3d.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"

namespace zd {
namespace {

// A camera at (0, 2, 10) looking at the origin.
struct Scene {
    SceneTree tree;
    Camera3D* cam;
    Scene() {
        cam = tree.root()->add<Camera3D>();
        cam->set_position({0, 2, 10});
        cam->look_at({0, 0, 0});
    }
    // Builds a fresh list from the current tree, so a test can move nodes and gather again. The
    // default shadow distance of 0 yields no shadow casters.
    RenderList gather(float shadow_distance = 0.0f) {
        RenderInputs in;
        in.camera = cam;
        in.aspect = 4.0f / 3.0f;
        in.shadow_distance = shadow_distance;
        in.physics_step = tree.physics_step_count();
        return build_render_list(tree.root(), in);
    }
};

TEST(RenderList, BodiesWithMaterialsOfTheirOwnShareDrawsPerMesh) {
    Scene s;
    const MeshRef box = Mesh::box({1, 1, 1}), ball = Mesh::sphere(0.5f, 1.0f);
    // 24 bodies of 50 parts (boxes and balls), each body with two materials of its own colours;
    // one glowing unshaded material stands apart by its modes.
    auto visor = StandardMaterial::make();
    visor->shading = Shading::Unshaded;
    for (int body = 0; body < 24; ++body) {
        auto skin = StandardMaterial::make(), shirt = StandardMaterial::make();
        skin->albedo = Color{1, 0.8f, 0.6f};
        shirt->albedo = Color{0.1f * (body % 10), 0.2f, 0.9f};
        // Every shirt gets a red emission colour, but only body 3 switches it on, so the count
        // below also shows that disabled emission stays out of the instances.
        shirt->emission_enabled = body == 3;
        shirt->emission = Color{1, 0, 0};
        shirt->emission_energy = 2.0f;
        auto* root = s.tree.root()->add<Node3D>();
        root->set_position({static_cast<float>(body % 6) - 3.0f, 0, -static_cast<float>(body / 6)});
        // Odd parts are boxes and even ones balls, so part 0, the visor, is a ball. Of the 50
        // parts, 1 is visor, 25 are skin and 24 are shirt.
        for (int p = 0; p < 50; ++p)
            root->add<MeshInstance3D>(p % 2 ? box : ball, p == 0 ? visor : (p % 4 < 2 ? skin : shirt))
                ->set_scale(glm::vec3(0.1f));
    }
    const RenderList l = s.gather();
    // The 48 skin and shirt materials differ only in values, which travel with each instance; mesh
    // and render modes are what split the batches.
    EXPECT_EQ(l.opaque.size(), 3u);  // boxes, balls, unshaded balls
    EXPECT_EQ(l.instance_count(), 24u * 50u);
    // Each instance carries its own material's values.
    std::size_t glowing = 0, blue = 0;
    for (const auto& b : l.opaque)
        for (const auto& i : b.instances) {
            glowing += i.emission.r > 1.9f ? 1 : 0;
            blue += i.color.b > 0.7f && i.color.r < 0.8f ? 1 : 0;
        }
    // An emission of 1 times energy 2 gives 2.0, above the 1.9 threshold.
    EXPECT_EQ(glowing, 24u);  // body 3's shirt parts
    EXPECT_EQ(blue, 24u * 24u);
}

TEST(RenderList, ShaderMaterialsAndModesKeepTheirOwnBatches) {
    Scene s;
    const MeshRef box = Mesh::box({1, 1, 1});
    auto a = ShaderMaterial::from_source("void fragment(inout Surface s) {}\n");
    // Shares its shader with a but is a separate material, so it must not join a's batch.
    auto b = std::make_shared<ShaderMaterial>(a->shader());
    auto two_sided = StandardMaterial::make();
    two_sided->cull = CullMode::None;
    for (const std::shared_ptr<Material>& m : std::vector<std::shared_ptr<Material>>{a, b, a, two_sided, nullptr})
        s.tree.root()->add<MeshInstance3D>(box, m);
    const RenderList l = s.gather();
    // The five boxes make four batches: both uses of a together, then b, the two-sided one and the
    // one without a material.
    EXPECT_EQ(l.opaque.size(), 4u);
    EXPECT_EQ(l.opaque[0].instances.size(), 2u);
}

TEST(RenderList, MultiMeshInstancesJoinTheBatchAndCarryTheirColours) {
    Scene s;
    const MeshRef tree_mesh = Mesh::cylinder(0.0f, 1.0f, 3.0f);
    auto mat = StandardMaterial::make();
    mat->vertex_color_as_albedo = true;
    auto* mm = s.tree.root()->add<MultiMeshInstance3D>();
    mm->mesh = tree_mesh;
    mm->material = mat;
    mm->set_instance_count(3);
    // The x positions are -2, 0 and 2, so instance 1 sits at 0, which the last check reads back.
    for (int i = 0; i < 3; ++i) mm->set_instance_transform(i, {glm::mat3(1.0f), {i * 2.0f - 2.0f, 0, 0}});
    mm->set_instance_color(1, Color{0.5f, 1, 0.5f});
    mm->set_instance_transform(2, {glm::mat3(0.0f), {2, 0, 0}});  // felled: zero scale hides it
    s.tree.root()->add<MeshInstance3D>(tree_mesh, mat);
    const RenderList l = s.gather();
    ASSERT_EQ(l.opaque.size(), 1u);
    // Two visible instances of the multi-mesh plus the single MeshInstance3D, which has the same
    // mesh and material and so joins their batch.
    ASSERT_EQ(l.opaque[0].instances.size(), 3u);
    EXPECT_EQ(l.opaque[0].instances[1].color, (Color{0.5f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(l.opaque[0].instances[1].model[3].x, 0.0f);
}

TEST(RenderList, HiddenBehindAndOutOfRangeAreNotDrawn) {
    Scene s;
    const MeshRef box = Mesh::box({1, 1, 1});
    auto* hidden_parent = s.tree.root()->add<Node3D>();
    hidden_parent->add<MeshInstance3D>(box);
    // The box below stays visible itself; hiding the parent is what must keep it out.
    hidden_parent->set_visible(false);
    s.tree.root()->add<MeshInstance3D>(box)->set_position({0, 0, 30});  // behind the camera
    auto* far = s.tree.root()->add<MeshInstance3D>(box);
    far->set_position({0, 0, -100});
    // The box is about 110 away from the eye, well past this end, although it lies in the camera's
    // view.
    far->visibility_range.end = 50.0f;
    s.tree.root()->add<MeshInstance3D>(box);  // in view
    EXPECT_EQ(s.gather().instance_count(), 1u);
}

TEST(RenderList, VisibilityRangeIsMeasuredToTheBoundsWithHysteresis) {
    Scene s;
    auto* m = s.tree.root()->add<MeshInstance3D>(Mesh::box({20, 1, 1}));
    // Begin, end and margin: a shown mesh disappears past 30, and once hidden it returns only
    // below 30 - 5 = 25.
    m->visibility_range = {0.0f, 30.0f, 5.0f};
    struct Step {
        float z;
        bool shown;
    };
    // The eye is at z = 10; the box's near face is 0.5 m in front of its centre.
    const Step steps[] = {{-10.0f, true}, {-20.4f, true}, {-20.6f, false}, {-17.0f, false}, {-15.4f, true}, {-20.4f, true}};
    for (const Step& st : steps) {
        m->set_position({0, 0, st.z});
        EXPECT_EQ(s.gather().opaque.size(), st.shown ? 1u : 0u) << "at z " << st.z;
    }
}

TEST(RenderList, TransparentDrawsGoBackToFrontAfterPriority) {
    Scene s;
    const MeshRef q = Mesh::quad({1, 1});
    auto glass = StandardMaterial::make();
    glass->transparency = Transparency::Alpha;
    auto glow = StandardMaterial::make();
    // Additive blending alone moves a material to the transparent list; its transparency field is
    // left untouched.
    glow->blend = BlendMode::Add;
    glow->render_priority = 1;
    s.tree.root()->add<MeshInstance3D>(q, glass)->set_position({0, 0, 0});
    s.tree.root()->add<MeshInstance3D>(q, glass)->set_position({0, 0, -5});
    s.tree.root()->add<MeshInstance3D>(q, glow)->set_position({0, 0, -20});
    const RenderList l = s.gather();
    EXPECT_TRUE(l.opaque.empty());
    // Both glass quads share one batch, which keeps them sorted inside it. The glow is the
    // farthest at z = -20 and would come first by distance, but its priority of 1 puts it last.
    ASSERT_EQ(l.transparent.size(), 2u);
    EXPECT_EQ(l.transparent[0].material, glass);
    EXPECT_FLOAT_EQ(l.transparent[0].instances[0].model[3].z, -5.0f);  // farther first
    EXPECT_EQ(l.transparent[1].material, glow);                       // higher priority on top
}

TEST(RenderList, ShadowCastersNearTheEyeOnly) {
    Scene s;
    const MeshRef box = Mesh::box({1, 1, 1});
    s.tree.root()->add<MeshInstance3D>(box);
    s.tree.root()->add<MeshInstance3D>(box)->cast_shadow = false;
    s.tree.root()->add<MeshInstance3D>(box)->set_position({0, 0, -200});
    // Of the three boxes, one has shadows turned off and one is about 210 from the eye, beyond the
    // distance of 90.
    EXPECT_EQ(s.gather(90.0f).shadow_casters.at(0).instances.size(), 1u);
    EXPECT_TRUE(s.gather(0.0f).shadow_casters.empty());
}

TEST(RenderList, LightsEnvironmentAndLabels) {
    Scene s;
    auto* sun = s.tree.root()->add<DirectionalLight3D>();
    // A quarter turn about x takes the light's forward axis from -z to -y.
    sun->set_rotation({-1.5707963f, 0, 0});  // pointing straight down
    auto* omni = s.tree.root()->add<OmniLight3D>();
    omni->set_position({1, 2, 3});
    s.tree.root()->add<OmniLight3D>()->energy = 0.0f;  // dark: skipped
    auto* env = s.tree.root()->add<WorldEnvironment>();
    env->environment.fog_enabled = true;
    auto* near_label = s.tree.root()->add<Label3D>("12");
    auto* xray = s.tree.root()->add<Label3D>("34");
    xray->no_depth_test = true;
    xray->set_position({0, 0, 5});
    s.tree.root()->add<Label3D>("56")->set_position({0, 0, -30});
    const RenderList l = s.gather();
    ASSERT_EQ(l.suns.size(), 1u);
    EXPECT_NEAR(l.suns[0].direction.y, -1.0f, 1e-4f);
    ASSERT_EQ(l.points.size(), 1u);
    EXPECT_EQ(l.points[0].position, glm::vec3(1, 2, 3));
    EXPECT_TRUE(l.has_environment);
    EXPECT_TRUE(l.environment.fog_enabled);
    ASSERT_EQ(l.labels.size(), 3u);
    // Labels go from far to near, so index 0 is the one at z = -30 and the label at the origin
    // follows.
    EXPECT_EQ(l.labels[1].label, near_label);
    EXPECT_EQ(l.labels[2].label, xray);  // without depth test: last, over everything
}

TEST(RenderList, ParticlesDrawInIndexOrderAsOneBatchPerEmitter) {
    Scene s;
    auto* p = s.tree.root()->add<Particles3D>();
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->amount = 20;
    s.tree.step();
    const RenderList l = s.gather();
    // The burst comes out in a single step, so all 20 particles are alive and share the emitter's
    // one batch.
    ASSERT_EQ(l.transparent.size(), 1u);
    EXPECT_EQ(l.transparent[0].instances.size(), 20u);
}

// Moves its targets in the fixed step (x one metre a step) or in the frame, as asked.
struct Mover : Node {
    Node3D* stepped = nullptr;     // moved by the fixed step
    Node3D* framed = nullptr;      // moved by per-frame code
    Node3D* teleported = nullptr;  // moved by the fixed step without blending
    void physics_process(double) override {
        // Either target may be null, which lets a test use just the ones it needs.
        for (Node3D* n : {stepped, teleported}) {
            if (!n) continue;
            n->set_position(n->position() + glm::vec3(1, 0, 0));
            // Must follow the move: it makes the new place the starting point too, so there is
            // nothing left to blend from.
            if (n == teleported) n->reset_interpolation();
        }
    }
    void process(double) override {
        if (framed) framed->set_position(framed->position() + glm::vec3(0, 0, 1));
    }
};

// Passes the tree's step count and the owed part of the next step, which drawn_transform needs to
// blend; no camera is involved.
float drawn_x(const SceneTree& tree, const Node3D& n, bool interpolate = true) {
    RenderInputs in;
    in.physics_step = tree.physics_step_count();
    in.step_fraction = static_cast<float>(tree.physics_fraction());
    in.interpolate = interpolate;
    return drawn_transform(n, in).origin.x;
}

TEST(Interpolation, MovesOfTheFixedStepBlendBetweenTheLastTwoSteps) {
    SceneTree tree;
    auto* mover = tree.root()->add<Mover>();
    auto* m = tree.root()->add<MeshInstance3D>(Mesh::box({1, 1, 1}));
    auto* still = tree.root()->add<MeshInstance3D>(Mesh::box({1, 1, 1}));
    auto* jumper = tree.root()->add<MeshInstance3D>(Mesh::box({1, 1, 1}));
    still->set_interpolated(false);
    mover->stepped = m;
    mover->teleported = jumper;
    // The step moves m from 0 to 1, and half a step is left over, so it is drawn at 0.5.
    tree.frame(SceneTree::FIXED_DT * 1.5);  // one step, half of the next one owed
    EXPECT_FLOAT_EQ(drawn_x(tree, *m), 0.5f);
    EXPECT_FLOAT_EQ(drawn_x(tree, *jumper), 1.0f) << "a teleport shows where it lands";
    EXPECT_FLOAT_EQ(drawn_x(tree, *m, false), 1.0f) << "a one-off image shows where it is";
    // No new step is due; only the fraction grows, from 0.5 to 0.75.
    tree.frame(SceneTree::FIXED_DT * 0.25);
    EXPECT_FLOAT_EQ(drawn_x(tree, *m), 0.75f);
    // 0.75 + 2 steps are owed: two run, m reaches 3, and the remaining 0.75 blends from 2 to 3.
    // Blending from the place before the frame would give a different result.
    tree.frame(SceneTree::FIXED_DT * 2.0);  // two steps in one slow frame still blend
    EXPECT_FLOAT_EQ(drawn_x(tree, *m), 2.75f);

    mover->stepped = still;
    mover->teleported = nullptr;
    tree.frame(SceneTree::FIXED_DT * 1.25);  // two steps, with the three quarters owed
    // The fraction is now 0, so blending would show the previous step's 1; 2 proves that the node
    // is drawn at its real place.
    EXPECT_FLOAT_EQ(drawn_x(tree, *still), 2.0f) << "interpolation off: drawn where it is";
    // No longer a target, m did not move in these two steps, so both ends of its blend are 3.
    EXPECT_FLOAT_EQ(drawn_x(tree, *m), 3.0f) << "at rest since the last step";
}

TEST(Interpolation, PerFrameMovesAreDrawnWhereTheyLandOnTopOfTheBlendedParent) {
    SceneTree tree;
    auto* mover = tree.root()->add<Mover>();
    auto* fighter = tree.root()->add<Node3D>();
    auto* limb = fighter->add<MeshInstance3D>(Mesh::box({1, 1, 1}));
    mover->stepped = fighter;
    mover->framed = limb;
    // One fixed step moves the fighter to x = 1 with half a step owed, and one per-frame call
    // moves the limb to z = 1 in the fighter's space.
    tree.frame(SceneTree::FIXED_DT * 1.5);
    RenderInputs in;
    in.physics_step = tree.physics_step_count();
    in.step_fraction = static_cast<float>(tree.physics_fraction());
    const Transform3 t = drawn_transform(*limb, in);
    EXPECT_FLOAT_EQ(t.origin.x, 0.5f) << "follows the fighter's blended place";
    EXPECT_FLOAT_EQ(t.origin.z, 1.0f) << "and its own per-frame pose, unblended";

    // The render list places the limb the same way.
    auto* cam = tree.root()->add<Camera3D>();
    cam->set_position({0, 2, 10});
    cam->look_at({0, 0, 0});
    in.camera = cam;
    in.aspect = 4.0f / 3.0f;
    const RenderList l = build_render_list(tree.root(), in);
    ASSERT_EQ(l.opaque.size(), 1u);
    EXPECT_FLOAT_EQ(l.opaque[0].instances[0].model[3].x, 0.5f);
    EXPECT_FLOAT_EQ(l.opaque[0].instances[0].model[3].z, 1.0f);
}

TEST(Renderer, HeadlessKeepsTheTreeAndDrawsNothing) {
    Scene s;
    auto* r = s.tree.root()->add<Renderer>();
    s.tree.root()->add<MeshInstance3D>(Mesh::box({1, 1, 1}));
    s.tree.step();
    EXPECT_FALSE(r->drawing());
    // Scene never calls make_current(), so this also shows that the only camera in the tree is
    // used by default.
    EXPECT_EQ(r->active_camera(), s.cam);
    EXPECT_EQ(r->stats().draw_calls, 0);
    EXPECT_TRUE(r->render_to_image(s.tree.root(), s.cam, 64, 64).empty());
    // Gathering works on the tree alone, so the box is found even though nothing can be drawn.
    EXPECT_EQ(r->gather(s.tree.root(), r->active_camera(), 1.0f).opaque.size(), 1u);
    auto* other = s.tree.root()->add<Camera3D>();
    // An explicit choice replaces the camera in use so far, although that one is still in the
    // tree.
    other->make_current();
    EXPECT_EQ(r->active_camera(), other);
}

}  // namespace
}  // namespace zd
