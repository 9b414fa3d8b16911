// The character body standing alone in a headless tree: rig, dressing, overrides, detail
// levels, modes, the clip hook, accessories and their motion.
#include "game/actors/character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/core/fx.h"

namespace zd::game {
namespace {

// Runs one Character in a SceneTree stepped by hand and reads back its joints, materials, meshes
// and clocks. A test dresses the body, writes inputs such as speed, mode or grounded, calls
// steps(), and then looks at the result. The order matters: a new look or detail level is read
// straight after the call, while poses, trails and flames follow the inputs only once a step has
// run. The counting helpers skip nodes queued for deletion, which can still hang in the tree until
// the next step.
struct Stage {
    // Declared before the tree because members are destroyed in reverse order: the tree and its
    // body go first, while the owner of their emitters still exists.
    Fx fx;  // trails and jetpack flames are its emitters
    SceneTree tree;
    // Not owned here: the tree's root holds the body, and this pointer is only a shortcut to it.
    Character* body = nullptr;
    explicit Stage(const Record& look = Record(), const Record& over = Record::object()) {
        tree.set_drawn(true);  // as under a window: bodies pose only where something draws them
        auto c = std::make_unique<Character>();
        // The look goes on before the body joins the tree, so the build has to pick it up. With a
        // null look nothing is applied, and overrides passed along with it are dropped.
        if (!look.is_null()) c->apply_look(look, over);
        body = static_cast<Character*>(tree.root()->add_child(std::move(c)));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }
};

// Starts from the default look and replaces just the given keys, so a test names only what it
// varies. An empty value still replaces: {"back", ""} clears the back item.
Record skin(std::initializer_list<std::pair<const std::string, Record>> keys) {
    Record l = default_look();
    for (const auto& [k, v] : keys) l[k] = v;
    return l;
}

// Counts n itself and everything below it. A child queued for deletion is skipped with its whole
// subtree, so parts on their way out after a redress do not count.
int count_meshes(const Node* n, const std::function<bool(const MeshInstance3D&)>& pred) {
    int k = 0;
    if (auto* m = dynamic_cast<const MeshInstance3D*>(n))
        if (!m->is_queued_for_deletion() && pred(*m)) ++k;
    for (const auto& c : n->children())
        if (!c->is_queued_for_deletion()) k += count_meshes(c.get(), pred);
    return k;
}

int live_children(const Node* n) {
    int k = 0;
    for (const auto& c : n->children()) k += !c->is_queued_for_deletion();
    return k;
}

// Uses global transforms, so a bad number in a joint shows in everything hanging from it as well.
// A failed ASSERT leaves only the current call, and the walk goes on with the next sibling.
void expect_finite(const Node* n) {
    if (auto* n3 = dynamic_cast<const Node3D*>(n)) {
        const Transform3 t = n3->global_transform();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) ASSERT_TRUE(std::isfinite(t.basis[c][r])) << n->name();
        // One check covers three numbers: NaN or infinity in any of them keeps the sum from being
        // finite, and opposite infinities add up to NaN.
        ASSERT_TRUE(std::isfinite(t.origin.x + t.origin.y + t.origin.z)) << n->name();
    }
    for (const auto& c : n->children()) expect_finite(c.get());
}

TEST(Character, BuildsOnceOnJoiningWithAnchorsAtRest) {
    Stage s;
    Character& b = *s.body;
    ASSERT_TRUE(b.built());
    EXPECT_NEAR(b.joint("head")->global_position().y, 1.44f, 1e-5f);
    EXPECT_NEAR(b.joint("sh_r")->global_position().y, 1.34f, 1e-5f);
    EXPECT_NEAR(b.joint("ankle_l")->global_position().y, 0.02f, 1e-5f);
    EXPECT_NEAR(b.joint("back_mount")->global_position().z, 0.17f, 1e-5f);
    EXPECT_FALSE(b.joint("glider")->visible());
    for (const char* a : {"hand_r", "hand_l", "ankle_l", "ankle_r", "back_mount", "head_top"})
        EXPECT_TRUE(b.joint(a)) << a;
    // a model facing -z on the right hand points along the forearm, away from the elbow
    const glm::vec3 fwd = b.joint("hand_r")->global_transform().xform_dir({0, 0, -1});
    EXPECT_NEAR(fwd.y, -1.0f, 1e-5f);
    EXPECT_EQ(count_meshes(b.joint("hips"), [](const MeshInstance3D& m) { return m.cast_shadow; }),
              23 + 1);  // + hair
    // leaving and joining again does not build a second rig
    auto owned = s.tree.root()->remove_child(&b);
    // remove_child handed the ownership back, so the body was never destroyed and b still refers
    // to it after joining again.
    s.tree.root()->add_child(std::move(owned));
    EXPECT_EQ(b.joint("hips")->parent(), &b);
    int hips = 0;
    for (const auto& c : b.children()) hips += c->name() == "hips";
    EXPECT_EQ(hips, 1);
}

TEST(Character, DressesASkin) {
    struct Row {
        const char* build;
        int shirt;
        glm::vec3 torso_scale;
        float shoulder_x;
        float bulk;
        bool long_sleeves;
    };
    // A build scales the torso's x and the shoulders by one factor and the torso's z by another.
    // For bulky, 1.2 * 1.22 = 1.464, 0.3 * 1.22 = 0.366 and 0.8 * 1.11 = 0.888. The name giant
    // gets the normal sizes, and shirt styles 1, 3 and 4 have long sleeves.
    const Row rows[] = {
        {"normal", 0, {1.2f, 1, 0.8f}, 0.3f, 1.0f, false},
        {"bulky", 3, {1.464f, 1, 0.888f}, 0.366f, 1.15f, true},
        {"slim", 4, {1.032f, 1, 0.744f}, 0.258f, 0.92f, true},
        {"giant", 2, {1.2f, 1, 0.8f}, 0.3f, 1.0f, false},
        {"normal", 1, {1.2f, 1, 0.8f}, 0.3f, 1.0f, true},
    };
    for (const Row& r : rows) {
        Stage s(skin({{"build", r.build}, {"shirt_style", r.shirt}, {"body", "#5b8f4a"}}));
        Character& b = *s.body;
        EXPECT_EQ(b.mat(Slot::Body)->albedo, Color::from_hex("#5b8f4a"));
        EXPECT_EQ(b.mat(Slot::Head)->albedo, Color::from_hex("#f2c9a0"));
        const auto* torso = b.joint("torso")->find_child_of_type<MeshInstance3D>(false);
        ASSERT_TRUE(torso);
        const glm::vec3 sc = torso->scale();
        EXPECT_NEAR(sc.x, r.torso_scale.x, 1e-4f) << r.build;
        EXPECT_NEAR(sc.z, r.torso_scale.z, 1e-4f) << r.build;
        EXPECT_NEAR(b.joint("sh_l")->position().x, -r.shoulder_x, 1e-5f);
        EXPECT_NEAR(b.joint("sh_r")->position().x, r.shoulder_x, 1e-5f);
        EXPECT_FLOAT_EQ(b.bulk(), r.bulk);
        auto* forearm = b.joint("el_l")->find_child_of_type<MeshInstance3D>(false);
        // Compares material pointers, not colours: a long sleeve shares the shirt's material and a
        // bare forearm the head's, so recolouring a slot reaches the arm too.
        EXPECT_EQ(forearm->material, r.long_sleeves ? b.mat(Slot::Body) : b.mat(Slot::Head)) << r.shirt;
    }
}

TEST(Character, GlowOrDarkenedTrim) {
    Stage glow(skin({{"glow", "#20e6c8"}}));
    EXPECT_EQ(glow.body->mat(Slot::Trim)->albedo, Color::from_hex("#20e6c8"));
    EXPECT_TRUE(glow.body->mat(Slot::Trim)->emission_enabled);
    EXPECT_FLOAT_EQ(glow.body->mat(Slot::Trim)->emission_energy, 1.6f);
    Stage none(skin({}));
    // Without a glow the trim follows the shirt: the default body colour darkened by 0.35.
    EXPECT_EQ(none.body->mat(Slot::Trim)->albedo, Color::from_hex("#3d8bff").darkened(0.35f));
    EXPECT_FALSE(none.body->mat(Slot::Trim)->emission_enabled);
    Stage clear(skin({{"glow", "#20e6c800"}}));
    // The last two hex digits are the alpha. At 00 the glow is fully transparent and counts as no
    // glow at all.
    EXPECT_FALSE(clear.body->mat(Slot::Trim)->emission_enabled);
}

TEST(Character, OverridesReplaceOnlyTheirNonEmptyKeys) {
    Stage s(skin({{"hat", "hat_cap"}, {"back", ""}}));
    Character& b = *s.body;
    // An empty override counts as not given, so the hat stays hat_cap, while back, empty in the
    // look, is filled by the cape.
    b.apply_look(b.look_data, Record{{"hat", ""}, {"back", "back_cape"}});
    EXPECT_EQ(b.dress().hat, "hat_cap");
    EXPECT_EQ(b.dress().back, "back_cape");
    EXPECT_EQ(rec_str(b.look_data, "back"), "");  // the remembered look never holds overrides
    for (const char* slot : {"hat", "face", "trail", "glider"}) {
        b.apply_look(b.look_data, Record{{slot, "x_item"}});
        EXPECT_EQ(rec_str(merged_look(b.look_data, Record{{slot, "x_item"}}), slot), "x_item");
    }
    // Only the last pass of the loop still holds. Each call starts again from the look it is
    // given, so the x_item hat of the first pass is gone and hat_cap is back.
    EXPECT_EQ(b.dress().glider, "x_item");
    EXPECT_EQ(b.dress().hat, "hat_cap");
}

// Stage dresses the body before adding it to the tree, so the build must use the merged look while
// look_data keeps the plain one.
TEST(Character, OverridesGivenBeforeTheBuildAreKept) {
    Stage s(skin({{"hat", "hat_cap"}}), Record{{"back", "back_cape"}, {"hat", "hat_top"}});
    EXPECT_EQ(s.body->dress().back, "back_cape");
    EXPECT_EQ(s.body->dress().hat, "hat_top");
    EXPECT_EQ(rec_str(s.body->look_data, "hat"), "hat_cap");
}

TEST(Character, LooksFromOutsideNeverBreakTheBody) {
    // Each entry is wrong in its own way: a word or a number for a colour, five hex digits, text
    // or a list for a style number, a number for a build name, text for a flag. Each must fall
    // back by itself without spoiling the others.
    Stage s(Record{{"head", "pink"},
                   {"body", 12},
                   {"pants", "#12345"},
                   {"hair_style", "spiky"},
                   {"shirt_style", Record::array()},
                   {"build", 3},
                   {"glow", "nope"},
                   {"rainbow", "yes"}});
    const Dress& d = s.body->dress();
    EXPECT_EQ(d.head, Color::from_hex("#f2c9a0"));
    EXPECT_EQ(d.body, Color::from_hex("#3d8bff"));
    EXPECT_EQ(d.pants, Color::from_hex("#2b3a55"));
    EXPECT_EQ(d.shoes, Color::from_hex("#e8e8ee"));  // missing key: the default skin's
    EXPECT_EQ(d.hair_style, 1);
    EXPECT_EQ(d.shirt_style, 0);
    EXPECT_FLOAT_EQ(d.width, 1.0f);
    EXPECT_FALSE(d.glow_on);
    EXPECT_FALSE(d.rainbow);
    Stage junk(Record("not a record"));
    EXPECT_EQ(junk.body->dress().body, Color::from_hex("#3d8bff"));
    Stage real(Record{{"hair_style", 2.7}, {"shirt_style", NAN}});
    // A fraction is cut, not rounded, so 2.7 gives 2. NaN has to be caught before the conversion,
    // because turning it into an int is undefined in C++; it ends up as 0.
    EXPECT_EQ(real.body->dress().hair_style, 2);
    EXPECT_EQ(real.body->dress().shirt_style, 0);
}

TEST(Character, RainbowCyclesAndStopsOnRedress) {
    Stage s(skin({{"rainbow", true}, {"glow", "#ff4fa3"}}));
    Character& b = *s.body;
    s.steps(30);
    const Color c1 = b.mat(Slot::Body)->albedo;
    // Steps are 1/60 s, so 240 of them make 4 s. The same colour again means that 4 s holds a
    // whole number of turns of the hue.
    s.steps(240);  // 4 s later: the same hue
    const Color c2 = b.mat(Slot::Body)->albedo;
    EXPECT_NEAR(c1.r, c2.r, 1e-3f);
    EXPECT_NEAR(c1.g, c2.g, 1e-3f);
    EXPECT_NEAR(c1.b, c2.b, 1e-3f);
    b.apply_look(skin({}));
    EXPECT_EQ(b.mat(Slot::Body)->albedo, Color::from_hex("#3d8bff"));
}

TEST(Character, DetailLevels) {
    EXPECT_EQ(Character::lod_for_distance(10, 140), 0);
    EXPECT_EQ(Character::lod_for_distance(63, 140), 0);
    EXPECT_EQ(Character::lod_for_distance(64, 140), 1);
    EXPECT_EQ(Character::lod_for_distance(141, 140), 2);
    // NaN compares false with everything, so the order of the comparisons decides its level. It
    // has to end at the coarsest one, not at full detail.
    EXPECT_EQ(Character::lod_for_distance(NAN, 140), 2);

    Stage s(skin({{"hat", "hat_halo"}, {"back", "back_pack"}, {"trail", "trail_flame"}}));
    Character& b = *s.body;
    auto shadows = [&] {
        return count_meshes(b.joint("hips"), [](const MeshInstance3D& m) { return m.cast_shadow; });
    };
    // Kept to compare with after the return to level 0: exactly the meshes that cast a shadow
    // before must cast one again.
    const int all = shadows();
    b.set_lod(1);
    EXPECT_FALSE(b.joint(ACCESSORY_ROOT)->visible());
    EXPECT_FALSE(b.joint("back_mount")->visible());
    EXPECT_TRUE(b.joint("head_top")->is_visible_in_tree());  // the halo stays
    EXPECT_EQ(live_children(b.joint("head_top")), 1);
    EXPECT_EQ(shadows(), 0);
    // Set and stepped at level 1, so that the glider is out and the trail is running before level
    // 2 stops the updates.
    b.set_mode("glide");
    b.speed = 9.0f;
    s.steps(2);
    b.set_lod(2);
    EXPECT_FALSE(b.joint("hips")->visible());
    ASSERT_TRUE(b.proxy());
    EXPECT_TRUE(b.proxy()->visible());
    // The proxy shares the body slot's material, so it shows the shirt colour without being
    // dressed separately.
    EXPECT_EQ(b.proxy()->material, b.mat(Slot::Body));
    const double clock = b.body_clock(), mt = b.mode_t;
    b.set_mode("");
    s.steps(10);
    EXPECT_EQ(b.body_clock(), clock);  // no per-step update at level 2
    // set_mode resets the mode clock itself, so this holds although no update runs at this level.
    EXPECT_EQ(b.mode_t, 0.0);
    // The mode is already cleared, but the glider and the trail keep their last state until an
    // update runs again. The single step after set_lod(0) is what puts the glider away.
    EXPECT_TRUE(b.joint("glider")->visible());
    EXPECT_TRUE(b.trail_emitter()->emitting);
    (void)mt;
    b.set_lod(0);
    EXPECT_FALSE(b.proxy()->visible());
    EXPECT_TRUE(b.joint(ACCESSORY_ROOT)->visible());
    EXPECT_EQ(shadows(), all);
    s.steps(1);
    EXPECT_FALSE(b.joint("glider")->visible());
}

TEST(Character, ModeClockAndCatalogueEmotes) {
    Stage s;
    Character& b = *s.body;
    b.set_mode("drop");
    s.steps(6);
    // Setting the mode that already runs must not restart its clock: the 6 steps before it still
    // count as 6/60 = 0.1 s.
    b.set_mode("drop");
    EXPECT_NEAR(b.mode_t, 0.1, 1e-9);
    b.set_mode("emote_wave");
    EXPECT_EQ(b.mode(), "emote_wave");
    EXPECT_EQ(b.mode_t, 0.0);
    b.set_mode("emote_made_up");
    // An emote outside the catalogue is ignored and the running one goes on, whereas an empty mode
    // does end it.
    EXPECT_EQ(b.mode(), "emote_wave");
    b.set_mode("");
    EXPECT_EQ(b.mode(), "");
}

TEST(Character, ClipHookHearsPlaysAndStopsOnly) {
    std::vector<std::string> heard;
    // The hook is static, so it hears every Character, and it captures heard by reference. It has
    // to be cleared before this test returns, or a later play() would write to a dead vector.
    Character::play_hook = [&](Character&, const ClipEvent& e) {
        heard.push_back((e.kind == ClipEvent::Kind::Play ? "play " : "stop ") + e.name);
        if (e.kind == ClipEvent::Kind::Play) {
            // A play without a duration and one with NaN both report 0.5, while -1 is passed on
            // unchanged.
            EXPECT_EQ(e.dur, e.name == "smash_raise" ? -1.0 : 0.5);
        }
    };
    {
        Stage s;
        Character& b = *s.body;
        b.play("shoot");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FALSE(b.anim.clips().empty());
        b.play("smash_raise", -1.0);
        b.play("dash", NAN);
        b.stop_clip("smash_raise");
        // the animator's own landing clip is not reported
        b.grounded = false;
        // Landing is a change from one step to the next, so the body needs a step in the air
        // before the step on the ground.
        s.steps(1);
        b.grounded = true;
        s.steps(1);
        EXPECT_EQ(b.anim.clips().back().name, "land");
    }
    Character::play_hook = nullptr;
    EXPECT_EQ(heard,
              (std::vector<std::string>{"play shoot", "play smash_raise", "play dash", "stop smash_raise"}));
}

TEST(Character, RedressingReplacesAccessories) {
    Stage s(skin({{"hat", "hat_cap"}}));
    Character& b = *s.body;
    const int with_cap = live_children(b.joint(ACCESSORY_ROOT));
    EXPECT_EQ(with_cap, 1 + 2);  // hair dome + cap and brim
    b.apply_look(skin({{"hat", "hat_top"}}));
    // The step lets the nodes queued by the redress be freed, so the plain child_count() below
    // sees only the new hair and hat.
    s.steps(1);
    EXPECT_EQ(static_cast<int>(b.joint(ACCESSORY_ROOT)->child_count()), 1 + 3);
    b.apply_look(skin({{"hat", ""}, {"hair_style", 0}}));
    s.steps(1);
    EXPECT_EQ(b.joint(ACCESSORY_ROOT)->child_count(), 0u);
}

TEST(Character, PortraitsAndUndrawnTreesKeepTheRestPose) {
    // A portrait never poses; in a tree that nothing draws (a dedicated server, a headless run)
    // no body poses, and the clocks stay put until something draws it.
    for (const bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "undrawn tree");
        auto c = std::make_unique<Character>();
        c->updates = !portrait;
        c->speed = 7.0f;
        SceneTree tree;
        // Each case has just one reason to stay still: the portrait sits in a drawn tree with its
        // updates off, the other body has its updates on in a tree that is not drawn.
        tree.set_drawn(portrait);
        auto* b = static_cast<Character*>(tree.root()->add_child(std::move(c)));
        for (int i = 0; i < 20; ++i) tree.step();
        EXPECT_EQ(b->joint("hip_l")->rotation(), glm::vec3(0));
        EXPECT_NEAR(b->joint("hips")->position().y, HIP_H, 1e-6f);
        EXPECT_EQ(b->body_clock(), 0.0);
    }
}

TEST(Character, PosesInTheFrameFromInputsWrittenInTheFixedStep) {
    // The driver writes the inputs in the fixed step; the body eases toward them every drawn
    // frame, also in frames with no step (slow motion), by the frame's game time.
    Stage s;
    s.body->speed = 7.0f;
    s.tree.set_time_scale(0.25);
    // Eight frames at quarter speed add up to 8 * 0.25 = 2 fixed steps, so six of them run without
    // any. The body clock must still advance in all eight.
    for (int i = 0; i < 8; ++i) s.tree.frame(SceneTree::FIXED_DT);
    EXPECT_EQ(s.tree.physics_step_count(), 2u);
    EXPECT_NEAR(s.body->body_clock(), 8 * 0.25 * SceneTree::FIXED_DT, 1e-9);
    EXPECT_NE(s.body->joint("hip_l")->rotation(), glm::vec3(0)) << "running legs";
}

TEST(Character, AccessoryMotion) {
    Stage cape(skin({{"back", "back_cape"}}));
    cape.body->speed = 9.0f;
    // Two seconds let the easing settle. The tolerance below leaves room for the flutter that
    // stays.
    cape.steps(120);
    const Node* top = cape.body->joint("back_mount")->child(0);
    EXPECT_NEAR(static_cast<const Node3D*>(top)->rotation().x, -0.43f, 0.1f);
    cape.body->set_mode("fly");
    cape.body->grounded = false;
    cape.steps(120);
    EXPECT_NEAR(static_cast<const Node3D*>(top)->rotation().x, -1.23f, 0.12f);

    // Past -pi/2 in fast flight (25 m/s, sp 2.5): the top swings between -1.76 and -1.54 and
    // keeps its flutter. The angle is read from the panel's direction, which has no such limit.
    cape.body->speed = 25.0f;
    cape.steps(120);
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 60; ++i) {
        cape.steps(1);
        const glm::mat3& b = static_cast<const Node3D*>(top)->transform().basis;
        // For a turn by x about the x axis the y column is (0, cos x, sin x), so atan2 gives x
        // back over the full circle, also at -1.76, which is beyond -pi/2 = -1.57.
        const float x = std::atan2(b[1].z, b[1].y);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_NEAR(lo, -1.76f, 0.03f);
    EXPECT_NEAR(hi, -1.54f, 0.03f);

    Stage jet(skin({{"back", "back_jetpack"}}));
    ASSERT_EQ(jet.body->flames().size(), 2u);
    for (const char* m : {"glide", "drop", "fly"}) {
        jet.body->set_mode(m);
        jet.steps(1);
        // Being off the ground is not enough: glide and drop keep the flame out, and only fly
        // lights it.
        EXPECT_EQ(jet.body->flames()[0]->emitting, std::string(m) == "fly") << m;
    }
}

TEST(Character, WingsBeatAndTailsSway) {
    // the range a wing pivot's yaw sweeps over one second, and where it stands
    auto sweep = [](Stage& s, const Node3D* wing, float& lo, float& hi) {
        // The limits start the wrong way round, so the first sample replaces both.
        lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            s.steps(1);
            lo = std::min(lo, wing->rotation().y);
            hi = std::max(hi, wing->rotation().y);
        }
    };
    Stage w(skin({{"back", "back_wings"}}));
    w.body->speed = 3.0f;
    w.steps(120);
    const auto* left = static_cast<const Node3D*>(w.body->joint("back_mount")->child(0));
    const auto* right = static_cast<const Node3D*>(w.body->joint("back_mount")->child(1));
    float lo = 0, hi = 0;
    sweep(w, right, lo, hi);
    // grounded: folded at 0.25 with a small flap of 0.05
    EXPECT_GT(lo, -0.9f * 0.3f - 0.01f);
    // The yaw is -0.9 times the opening. At 0.25 with a flap of 0.05 it runs from -0.9 * 0.3 =
    // -0.27 to -0.9 * 0.2 = -0.18, with 0.01 to spare at either end.
    EXPECT_LT(hi, -0.9f * 0.2f + 0.01f);
    EXPECT_LT(hi - lo, 0.1f);
    EXPECT_GT(left->rotation().y, 0.15f);  // the left wing mirrors the right
    EXPECT_NEAR(right->rotation().z, 0.15f, 0.035f);
    EXPECT_NEAR(left->rotation().z, -0.15f, 0.035f);
    // in flight they open to 1.0 and beat hard
    w.body->set_mode("fly");
    w.body->grounded = false;
    w.steps(60);
    sweep(w, right, lo, hi);
    EXPECT_LT(lo, -0.9f);
    EXPECT_GT(hi, -0.9f * 1.25f);
    // Twice the widest sweep allowed on the ground, so a wing that opens but hardly beats fails.
    EXPECT_GT(hi - lo, 0.2f);

    // a tail bends down a little more along its length and sways faster with speed
    for (float speed : {0.0f, 9.0f}) {
        Stage t(skin({{"back", "back_tail"}}));
        t.body->speed = speed;
        t.steps(120);
        const float sp = speed / 9.0f;
        const Node* seg = t.body->joint("back_mount")->child(0);
        for (int i = 0; i < 4; ++i) {
            const auto* n = static_cast<const Node3D*>(seg);
            EXPECT_NEAR(n->rotation().x, 0.25f + 0.2f * sp, 0.07f) << speed << " " << i;
            // The sway limit grows with speed: 0.25 * 0.4 = 0.1 standing and 0.25 * 1.2 = 0.3 at
            // speed 9. Angles are relative to the segment before, so the bends add up along the
            // tail.
            EXPECT_LE(std::abs(n->rotation().y), 0.25f * (0.4f + 0.8f * sp) + 0.01f) << speed << " " << i;
            if (i < 3) seg = seg->find_child("pivot", false);  // each next segment hangs on the one before
            // Ends the test if the chain is shorter than four segments, before the next round uses
            // the pointer.
            ASSERT_TRUE(seg);
        }
    }
}

TEST(Character, TrailSwitching) {
    struct Row {
        const char* trail;
        const char* mode;
        float speed;
        bool on;
    };
    // Stars and ghost run even when the body stands still or is dead. The flame needs movement or
    // a glide, so a wave on the spot leaves it off.
    const Row rows[] = {
        {"trail_stars", "emote_wave", 0, true}, {"trail_flame", "emote_wave", 0, false},
        {"trail_stars", "", 5, true},           {"trail_flame", "", 5, true},
        {"trail_ghost", "dead", 0, true},       {"trail_flame", "glide", 0, true},
        {"trail_flame", "", 0, false},
    };
    for (const Row& r : rows) {
        Stage s(skin({{"trail", r.trail}}));
        s.body->set_mode(r.mode);
        s.body->speed = r.speed;
        s.steps(1);
        ASSERT_TRUE(s.body->trail_emitter());
        EXPECT_EQ(s.body->trail_emitter()->emitting, r.on) << r.trail << " " << r.mode;
    }
    Stage s(skin({{"trail", "trail_flame"}}));
    s.body->apply_look(skin({}));
    // Dressing without a trail drops the emitter at once, with no step in between.
    EXPECT_FALSE(s.body->trail_emitter());
}

TEST(Character, EveryGliderAndBackItemBuildsWithoutNaN) {
    for (const char* g : {"dome", "umbrella", "wing", "balloon", "cloud", "phoenix"}) {
        // glider_model takes the bare kind, while a look names the item with a prefix, as in
        // glider_umbrella below.
        const AccModel m = glider_model(g, Color(1, 0, 0, 1));
        EXPECT_FALSE(m.empty()) << g;
    }
    const AccModel umbrella = glider_model("umbrella", Color());
    EXPECT_EQ(umbrella.parts.size(), 1u + 5u + 1u);  // canopy, rings, the shaft straight down
    Stage s(skin({{"back", "back_balloon"}, {"glider", "glider_umbrella"}}));
    // Gliding brings the glider into use, so that its motion is part of what the ten steps
    // exercise.
    s.body->set_mode("glide");
    s.steps(10);
    expect_finite(s.body);
}

}  // namespace
}  // namespace zd::game

namespace zd::game {
namespace {

TEST(Character, InputsThatAreNoNumbersLeaveEveryTransformFinite) {
    Stage s(skin({{"back", "back_cape"}, {"glider", "glider_umbrella"}}));
    Character& b = *s.body;
    b.speed = NAN;
    b.vy = INFINITY;
    b.turn_rate = NAN;
    b.fly_roll = NAN;
    b.aim_pitch = NAN;
    b.pose = "rifle";
    b.aiming = true;
    for (const char* m : {"", "glide", "fly", "dead", "emote_spin", "speed"}) {
        b.set_mode(m);
        // Has to come after set_mode, which puts the clock back to 0 when the mode changes and
        // would wipe the NaN.
        b.mode_t = NAN;
        b.tick(1.0 / 60.0);
        // The first tick meets bad inputs with a good time step, this one a bad time step as well.
        // The steps after it show whether the body still works from what was left behind.
        b.tick(NAN);
        s.steps(2);
    }
    // A clip brings in numbers by two more ways, its duration and its own parameters, so both are
    // NaN here.
    b.play("flinch", NAN, Record{{"side", NAN}});
    s.steps(3);
    // One check at the end is enough for running values: NaN survives arithmetic, so one that
    // slipped into an eased value in an earlier mode would still show.
    expect_finite(&b);
}

}  // namespace
}  // namespace zd::game
