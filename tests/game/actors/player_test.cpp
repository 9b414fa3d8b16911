// The local player's controller: intents from the action map, aim assist (never on keyboard and
// mouse, only within its cone and in plain sight), the camera's pull-in before walls and its
// fields of view, the look factors of sticks, touch and mouse, the interaction prompt and the
// hold bar, pick-ups, and the killer the camera follows.
#include "game/actors/player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/render/camera3d.h"
#include "engine/ui/gui.h"
#include "fighter_stage.h"
#include "game/core/db.h"
#include "game/core/input_setup.h"
#include "game/world/builder.h"
#include "game/world/interactable.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "support/alloc_count.h"
#include "support/sdl_events.h"

namespace zd::game {
namespace {

constexpr float DEG = 3.14159265f / 180.0f;

// A chest-like object that counts its uses.
struct Usable : Interactable {
    int uses = 0;
    void use(Fighter&) override { ++uses; }
};

// A match on the stage's floor with the player at the origin facing -z, its camera level.
struct Field : test::Stage {
    input::Input* input = nullptr;
    Db* db = nullptr;
    Match* match = nullptr;
    Player* p = nullptr;

    // The action map is one shared instance, so it is cleared before the default bindings go in;
    // otherwise actions a previous test left pressed would drive this player too.
    Field() {
        input::Actions::get().clear();
        register_default_bindings(input::Actions::get());
        input = tree.root()->add<input::Input>();
        db = tree.root()->add<Db>();
        match = tree.root()->add<Match>();
        match->loot = match->add<Loot>();
        p = match->add<Player>();
        match->register_fighter(*p);
        player = p;
        // A level start lets later tests compare pitch with absolute values, such as 0.21 after
        // one touch drag.
        p->pitch = 0.0f;
        steps(2);  // the camera joins at the end of the first frame
    }
    // Several tests end with an action still pressed, such as fire in the magnet test, so the
    // shared map is emptied again here.
    ~Field() { input::Actions::get().clear(); }

    Fighter& enemy(const glm::vec3& at) {
        auto* f = match->add<Fighter>();
        f->set_global_position(at);
        match->register_fighter(*f);
        return *f;
    }
    // A point `dist` metres from the camera, `deg` degrees to its left, at chest height.
    glm::vec3 ahead_of_camera(float dist, float deg) const {
        // The angle is measured from the camera, which stands behind and to the right of the
        // player, because the assist cone opens from there. Left is -x and forward is -z: 20 m at
        // 5 degrees gives c.x - 1.74 and c.z - 19.92.
        const glm::vec3 c = p->camera()->global_position();
        return {c.x - std::sin(deg * DEG) * dist, 0.0f, c.z - std::cos(deg * DEG) * dist};
    }
    // The size is the full extent, not the half: a depth of 0.2 centred at z = 2.1 puts the near
    // face at z = 2.0. The body itself stays at the origin and the shape's transform carries the
    // position.
    void wall(const glm::vec3& centre, const glm::vec3& size) {
        auto* w = tree.root()->add<physics::StaticBody>("Wall");
        w->add_shape(physics::ShapeDesc::box(size, Transform3(glm::mat3(1.0f), centre)));
    }
    glm::vec3 pivot() const { return p->global_position() + glm::vec3(0.0f, PIVOT_HEIGHT, 0.0f); }
    void press(const char* action, float strength = 1.0f) { input::Actions::get().press(action, strength); }
    void release(const char* action) { input::Actions::get().release(action); }
};

TEST(PlayerView, AssistStrengthConeAndSlowDown) {
    // Keyboard and mouse give 0 whatever the setting is; for the other devices the setting is
    // clamped to 0..1, so 3.0 becomes 1 and -1.0 becomes 0.
    EXPECT_EQ(assist_strength("kb", 1.0), 0.0f);
    EXPECT_EQ(assist_strength("pad", 0.5), 0.5f);
    EXPECT_EQ(assist_strength("touch", 3.0), 1.0f);
    EXPECT_EQ(assist_strength("pad", -1.0), 0.0f);
    EXPECT_FLOAT_EQ(assist_cone_deg(0.5f), 8.0f);
    EXPECT_FLOAT_EQ(assist_cone_deg(1.0f), 12.0f);
    struct Case {
        float strength;
        bool target;
        float angle_deg;
        float slow;
    };
    // Inside its angle the slowdown is 1 - 0.5 * strength, so strength 0.5 gives 0.75. The case at
    // 6.5 degrees lies within the full-strength cone of 12 degrees and still gets 1.0: slowing has
    // a narrower limit than finding a target.
    for (const Case& c :
         {Case{1.0f, true, 3.0f, 0.5f}, Case{0.5f, true, 5.9f, 0.75f}, Case{1.0f, true, 6.5f, 1.0f},
          Case{1.0f, false, 1.0f, 1.0f}, Case{0.0f, true, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.angle_deg);
        EXPECT_FLOAT_EQ(assist_slowdown(c.strength, c.target, c.angle_deg * DEG), c.slow);
    }
}

TEST(PlayerAssist, NoneOnKeyboardAndMouseOnlyInsideTheConeAndNeverThroughWalls) {
    struct Case {
        const char* name;
        const char* device;
        float dist, deg;
        bool walled;
        bool found;
    };
    // The 5 and 10 degree cases lie on either side of the cone's edge at the default setting. In
    // the last case 1.4 m is counted from the camera, which is 4.4 m behind the player, so that
    // enemy stands behind the player's own body.
    for (const Case& c : {Case{"keyboard and mouse", "kb", 20, 0, false, false},
                          Case{"pad, inside the cone", "pad", 20, 5, false, true},
                          Case{"pad, outside the cone", "pad", 20, 10, false, false},
                          Case{"touch, behind a wall", "touch", 20, 0, true, false},
                          Case{"pad, too near", "pad", 1.4f, 0, false, false}}) {
        SCOPED_TRACE(c.name);
        Field s;
        s.game.last_device = c.device;
        const glm::vec3 at = s.ahead_of_camera(c.dist, c.deg);
        Fighter& e = s.enemy(at);
        // The wall's centre is halfway between camera and enemy. That is in front of the player,
        // so it cuts the line of sight without making the camera pull in.
        if (c.walled) s.wall(s.p->camera()->global_position() * 0.5f + at * 0.5f, {6, 6, 0.4f});
        s.steps(2);
        EXPECT_EQ(s.p->assist_target.get() == &e, c.found);
        // ASSIST_NONE is the angle that stands for no target, so target and angle have to change
        // together.
        EXPECT_EQ(s.p->assist_angle < ASSIST_NONE, c.found);
    }
}

TEST(PlayerAssist, TheMagnetPullsThePadPlayersViewOnlyWhileFiring) {
    Field s;
    s.game.last_device = "pad";
    s.enemy(s.ahead_of_camera(20, 5));
    s.steps(10);
    EXPECT_FLOAT_EQ(s.p->yaw, 0.0f);  // no pull without fire or aim
    s.press("fire");
    s.steps(30);
    // Yaw grows to the left. The target is 5 degrees left of the view, so the upper bound below
    // catches a pull that overshoots it.
    EXPECT_GT(s.p->yaw, 0.01f);  // toward the left, where the target stands
    EXPECT_LT(s.p->yaw, 5.0f * DEG);
}

TEST(PlayerCamera, PullsInBeforeAWallButNeverPastThePivot) {
    const glm::vec3 pivot(0, 1.55f, 0);
    // The second argument is the point that was hit; the camera stops 0.25 m short of it, so a hit
    // at 2 m leaves 1.75 m.
    EXPECT_NEAR(glm::length(pulled_in(pivot, pivot + glm::vec3(0, 0, 2)) - pivot), 1.75f, 1e-5f);
    // A hit at 0.1 m is nearer than that margin, and subtracting it would put the camera on the
    // far side of the pivot. The result is clamped to the pivot, also when both points coincide
    // and there is no direction to normalise.
    EXPECT_EQ(pulled_in(pivot, pivot + glm::vec3(0, 0, 0.1f)), pivot);
    EXPECT_EQ(pulled_in(pivot, pivot), pivot);

    Field open;
    EXPECT_NEAR(glm::length(open.p->camera()->global_position() - open.pivot()),
                glm::length(glm::vec3(0.62f, CAMERA_RISE, 4.4f)), 1e-3f);
    Field walled;
    walled.wall({0, 2, 2.1f}, {8, 8, 0.2f});  // its face 2 m behind the player
    walled.steps(1);
    const glm::vec3 cam = walled.p->camera()->global_position();
    // The margin is taken along the slanted line from pivot to camera, not along z. The line is
    // about 4.45 m long, so its z share is 4.4 / 4.45 and the camera ends near 2.0 - 0.247 =
    // 1.753.
    EXPECT_NEAR(cam.z, 2.0f - 0.25f * 4.4f / glm::length(glm::vec3(0.62f, 0.25f, 4.4f)), 1e-3f);
}

TEST(PlayerCamera, FieldsOfViewAndDistances) {
    struct Case {
        float aim;
        bool scoped;
        float extra, kick, fov;
    };
    // Full aim takes 16 degrees off the base of 75, and half aim takes 8. Extra and kick are added
    // at the hip, 75 + 10 + 2 = 87, but the scoped case stays at 22 despite an extra of 10 and a
    // kick of 5.
    for (const Case& c : {Case{0, false, 0, 0, 75}, Case{1, false, 0, 0, 59}, Case{0.5f, false, 0, 0, 67},
                          Case{1, true, 10, 5, 22}, Case{0, false, 10, 2, 87}}) {
        SCOPED_TRACE(c.fov);
        EXPECT_FLOAT_EQ(target_fov(75, c.aim, c.scoped, c.extra, c.kick), c.fov);
    }
    // Full aim halves the distance, while a scope gives 0.4 m even at an aim of 0.3.
    EXPECT_FLOAT_EQ(aimed_distance(4.4f, 1.0f, false), 2.2f);
    EXPECT_FLOAT_EQ(aimed_distance(4.4f, 0.3f, true), 0.4f);
    EXPECT_EQ(camera_rig(ViewPhase::drop, "").distance, 8.5f);
    EXPECT_EQ(camera_rig(ViewPhase::drop, "").shoulder, 0.0f);
    EXPECT_EQ(camera_rig(ViewPhase::glide, "").distance, 6.0f);
    EXPECT_EQ(camera_rig(ViewPhase::ground, "speed").shoulder, 0.35f);
    EXPECT_EQ(camera_rig(ViewPhase::ground, "charge_strength").distance, 6.4f);

    Field s;
    EXPECT_FLOAT_EQ(s.p->camera()->fov, 75.0f);
    EXPECT_FLOAT_EQ(s.p->camera()->near, Player::NEAR);
    s.p->fov_extra = 20.0;
    // The field of view eases towards its target of 75 + 20, so it gets two seconds to settle
    // before the check.
    s.steps(120);
    EXPECT_NEAR(s.p->camera()->fov, 95.0f, 0.1f);
}

TEST(PlayerLook, StickTouchAndMouseFactors) {
    // Right and down are negative turns, and inverting flips the pitch. The second and third
    // arguments multiply, which is why 0.5 with 2.0 further down gives the full -3 again.
    EXPECT_FLOAT_EQ(pad_look_turn({1, 0}, 1.0, 1.0f, false).x, -3.0f);
    EXPECT_FLOAT_EQ(pad_look_turn({0, 1}, 1.0, 1.0f, false).y, -2.0f);
    EXPECT_FLOAT_EQ(pad_look_turn({0, 1}, 1.0, 1.0f, true).y, 2.0f);
    // The response is curved for fine aiming: half a stick gives 0.5 to the power 1.6, about 0.33
    // of the full rate.
    EXPECT_NEAR(pad_look_turn({0.5f, 0}, 1.0, 1.0f, false).x, -3.0f * std::pow(0.5f, 1.6f), 1e-6f);
    EXPECT_FLOAT_EQ(pad_look_turn({1, 0}, 0.5, 2.0f, false).x, -3.0f);
    // A deflection of 0.04 falls in the dead zone and has to give exactly zero, or a stick at rest
    // would make the view drift.
    EXPECT_EQ(pad_look_turn({0.04f, 0}, 1.0, 1.0f, false), glm::vec2(0.0f));
    // Touch turns 0.0042 rad per unit of drag on both axes, times the sensitivity: 100 * 0.0042 *
    // 2 = 0.84.
    EXPECT_FLOAT_EQ(touch_look_turn({100, 0}, 1.0f, false).x, -0.42f);
    EXPECT_FLOAT_EQ(touch_look_turn({0, 100}, 2.0f, true).y, 0.84f);
    // The first flag outranks the second when both are set.
    EXPECT_FLOAT_EQ(mouse_look_factor(true, true), 0.55f);
    EXPECT_FLOAT_EQ(mouse_look_factor(false, true), 0.8f);
    EXPECT_FLOAT_EQ(mouse_look_factor(false, false), 1.0f);

    Field s;
    s.press("look_right");
    s.steps(60);
    // The tolerance is a little over one step, which turns 3 / 60 = 0.05 rad.
    EXPECT_NEAR(s.p->yaw, -3.0f, 0.06f);  // a full stick turns 3 rad a second
    s.release("look_right");
    // The drag is consumed by the step and set back to zero; left in place, it would turn the view
    // again on the next step. The new pitch reaches the intents within the same step.
    s.p->touch_look = {0, -50};
    s.steps(1);
    EXPECT_NEAR(s.p->pitch, 0.21f, 1e-4f);
    EXPECT_EQ(s.p->touch_look, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(s.p->intents.aim_pitch, s.p->pitch);
}

TEST(PlayerLook, MouseMotionTurnsAndABlockedMouseTurnsAtTheScreenEdges) {
    using namespace zd::input::test;
    Field s;
    s.input->feed(mouse_motion_event(100, -50));
    EXPECT_EQ(s.p->yaw, 0.0f);  // the mouse is not captured
    s.game.pointer_lock_blocked = true;
    // Feeding an event turns the view at once, with no step in between, at 0.0022 rad per unit:
    // 100 gives -0.22 and -50 gives 0.11 upwards.
    s.input->feed(mouse_motion_event(100, -50));
    EXPECT_FLOAT_EQ(s.p->yaw, -0.22f);
    EXPECT_FLOAT_EQ(s.p->pitch, 0.11f);
    s.press("aim");
    // Aim is an action, so it takes a step to reach the fighter before the 0.8 factor applies to
    // mouse motion.
    s.steps(1);
    s.input->feed(mouse_motion_event(100, 0));
    EXPECT_FLOAT_EQ(s.p->yaw, -0.22f - 0.22f * 0.8f);
    s.release("aim");

    auto* gui = s.tree.root()->add<ui::Gui>();
    gui->set_viewport_size({1000, 500});
    // The relative motion is zero and the event goes to the gui, so only the pointer's position
    // can turn the view. It sits 10 units from the left edge and halfway down, which leaves the
    // pitch alone.
    SDL_Event at_left = mouse_motion_event(0, 0);
    at_left.motion.x = 10;
    at_left.motion.y = 250;
    gui->feed(at_left);
    const float before = s.p->yaw;
    s.steps(60);
    EXPECT_NEAR(s.p->yaw - before, 2.2f, 0.05f);  // 2.2 rad a second at sensitivity 1
}

TEST(PlayerInput, DrivesTheFighterFromTheActionsAndGatesFire) {
    // Keyboard and mouse need the captured mouse, or a capture that is blocked; a pad fires
    // without either.
    EXPECT_TRUE(fire_gate(true, "kb", false));
    EXPECT_FALSE(fire_gate(false, "kb", false));
    EXPECT_TRUE(fire_gate(false, "pad", false));
    EXPECT_TRUE(fire_gate(false, "kb", true));

    Field s;
    EXPECT_TRUE(s.p->is_player);
    s.press("move_forward");
    s.press("fire");
    s.steps(30);
    EXPECT_LT(s.p->global_position().z, -1.0f);
    EXPECT_FALSE(s.p->intents.in_fire);  // keyboard and mouse without the mouse captured
    s.game.last_device = "pad";
    s.steps(1);
    EXPECT_TRUE(s.p->intents.in_fire);
    auto* builder = s.match->add<Builder>();
    builder->setup(*s.p);
    s.p->builder = builder;
    // The toggle is passed for this single update. Fire is still held from above, so the next step
    // hands it to the builder.
    builder->update(1.0 / 60.0, {.toggle_pressed = true});
    s.steps(1);
    EXPECT_FALSE(s.p->intents.in_fire);  // fire builds; the hidden weapon stays silent
    EXPECT_LT(s.p->wood, 100);
    s.p->controls_enabled = false;
    s.release("move_forward");
    s.steps(1);
    // Switching the controls off leaves the last intents in place rather than clearing them, even
    // after the action is released. Code that takes over the player has to write its own.
    EXPECT_NE(s.p->intents.in_move, glm::vec2(0.0f));  // without controls the intents stay
}

TEST(PlayerInput, SlotKeysTheWheelAndTheEmoteReachTheFighterButBuildingKeepsTheSlotKeys) {
    Field s;
    for (int i : {0, 1, 2})
        s.p->set_slot(i, std::make_unique<test::LogWeapon>("w" + std::to_string(i), nullptr));
    s.steps(20);
    // The step after the release lets the action be seen as up, so that the next tap counts as a
    // new press.
    const auto tap = [&](const char* action) {
        s.press(action);
        s.steps(1);
        s.release(action);
        s.steps(1);
    };
    // Slot keys count from 1 and slots from 0. From index 2 the next item wraps round to 0, and
    // the previous one wraps back to 2.
    tap("slot_3");
    EXPECT_EQ(s.p->selected, 2);
    tap("next_item");
    EXPECT_EQ(s.p->selected, 0);
    tap("prev_item");
    EXPECT_EQ(s.p->selected, 2);
    tap("emote");
    EXPECT_EQ(s.p->body_mode(), "emote_wave") << "no emote equipped: the wave";
    auto* builder = s.match->add<Builder>();
    builder->setup(*s.p);
    s.p->builder = builder;
    builder->update(1.0 / 60.0, {.toggle_pressed = true});
    tap("slot_1");
    tap("next_item");
    EXPECT_EQ(s.p->selected, 2) << "the slot keys and the wheel choose pieces while building";
}

TEST(PlayerInteract, TheNearerOfItemAndObjectIsOffered) {
    struct Case {
        float item_at, object_at;
        bool item_wins;
    };
    for (const Case& c : {Case{2.0f, 2.5f, true}, Case{2.0f, 1.5f, false}}) {
        SCOPED_TRACE(c.item_at);
        Field s;
        auto* chest = s.match->add<Usable>();
        chest->prompt = "Open chest";
        // Object and item stand on opposite sides of the player, so distance alone decides which
        // is offered.
        chest->set_global_position({c.object_at, 0, 0});
        LootItem* gun = s.match->loot->spawn(LootRolls::weapon_data("pistol", 1), {-c.item_at, 0, 0});
        s.steps(1);
        EXPECT_EQ(s.p->interact_prompt, c.item_wins ? "Pick up  " + gun->title() : "Open chest");
        EXPECT_EQ(s.p->interact_loot.get() != nullptr, c.item_wins);
        EXPECT_EQ(s.p->interact_target.get() != nullptr, !c.item_wins);
    }
}

TEST(PlayerInteract, HoldingFillsTheBarAndReleasingEmptiesIt) {
    Field s;
    auto* chest = s.match->add<Usable>();
    chest->hold_time = 0.9;
    chest->set_global_position({1.5f, 0, 0});
    s.press("interact");
    s.steps(30);
    EXPECT_NEAR(s.p->interact_progress, 0.5f / 0.9f, 0.02f);
    s.release("interact");
    s.steps(1);
    EXPECT_EQ(s.p->interact_progress, 0.0f);
    s.press("interact");
    // The count starts from an empty bar: 0.9 s at 60 steps a second is 54 steps. Had the first
    // half second survived the release, about 24 would do.
    const int held = s.steps_until([&] { return chest->uses > 0; });
    EXPECT_NEAR(held, 54, 1);  // 0.9 s
    EXPECT_EQ(s.p->interact_progress, 0.0f);
    // Held on from one object to another, the bar starts again.
    auto* other = s.match->add<Usable>();
    other->hold_time = 0.9;
    other->set_global_position({0, 0, 1.5f});
    s.steps(20);
    chest->enabled = false;
    // Interact has been held all along, yet one step on the new object shows 1 / 54, with nothing
    // carried over from the first.
    s.steps(1);
    EXPECT_NEAR(s.p->interact_progress, 1.0f / 54.0f, 1e-3f);
    s.release("interact");
    other->enabled = false;
    s.steps(1);
    EXPECT_EQ(s.p->interact_prompt, "");
}

TEST(PlayerInteract, AmmoWalkedOverIsTakenAndAutomaticItemsAreNotOffered) {
    Field s;
    // An empty pool makes any shells found later come from the item, which is taken without a
    // press of interact.
    s.p->ammo = AmmoPool::empty();
    s.match->loot->spawn(LootRolls::ammo_data("shells"), {1.0f, 0, 0});
    s.steps(1);
    EXPECT_EQ(s.p->interact_prompt, "");
    s.steps(10);
    EXPECT_GT(s.p->ammo[Ammo::shells], 0);
    EXPECT_EQ(s.match->loot->count(), 0u);
}

TEST(PlayerStep, AStepBesideAnObjectAndAnItemWithATargetInViewAllocatesNothing) {
    Field s;
    s.game.last_device = "pad";
    auto* chest = s.match->add<Usable>();
    chest->prompt = "Open";
    chest->set_global_position({2.0f, 0, 0});
    s.match->loot->spawn(LootRolls::weapon_data("pistol", 1), {-1.5f, 0, 0});
    s.enemy(s.ahead_of_camera(20, 3));
    s.press("aim");
    // The warm-up lets work done only at the start finish before counting begins.
    s.steps(120);
    // These checks make the zero below meaningful: without a target and a prompt the step would
    // skip the work being measured. They come before the counter so that their own allocations
    // stay out of it.
    ASSERT_NE(s.p->assist_target.get(), nullptr);
    ASSERT_NE(s.p->interact_prompt, "");
    const zd::test::AllocCount allocs;
    s.steps(300);
    EXPECT_EQ(allocs.count(), 0u);
}

TEST(PlayerDeath, TheCameraFollowsTheKillerOnlyWhileItExists) {
    Field s;
    Fighter& killer = s.enemy({0, 0, -10});
    s.p->take_damage(500, &killer, s.p->global_position());
    ASSERT_FALSE(s.p->alive);
    EXPECT_EQ(s.p->spectate.get(), &killer);
    s.steps(1);
    EXPECT_NEAR(s.p->camera()->global_position().z, -10.0f + 4.4f, 0.5f);
    // The match's list holds plain pointers, so the killer has to leave it before being freed or
    // the next step would read a dead object. The spectate handle needs no such care and turns
    // null by itself.
    std::erase(s.match->fighters, &killer);
    killer.queue_free();
    s.steps(2);
    EXPECT_EQ(s.p->spectate.get(), nullptr);
    EXPECT_NEAR(s.p->camera()->global_position().z - s.p->global_position().z, 4.4f,
                0.5f);  // back on the body
}

}  // namespace
}  // namespace zd::game
