// The HUD against a match made by hand: what it reads each frame, its geometry, the guards of
// its ratios and of the records it reads, and its drawing in one vertex stream.
#include "game/ui/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/render/camera3d.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/actors/fighter.h"
#include "game/actors/pet.h"
#include "game/actors/player.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"
#include "game/combat/power_core.h"
#include "game/combat/tracker_weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/input_setup.h"
#include "game/ui/hud_draw.h"
#include "game/ui/hud_gather.h"
#include "game/ui/hud_vignette.h"
#include "game/ui/mini_map.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/storm.h"

namespace zd::game {
namespace {

// Runs the HUD's free functions on plain values first, then a whole Hud node inside a small scene
// tree. The free-function tests feed hand-built states and records to the geometry, reading and
// drawing code and compare numbers or vertices. The HudMatch tests change the match, the player or
// a signal, call frame() so that the HUD gathers a new HudState, and then read that state, the
// notices or the painted canvas. Nothing reaches the state before a frame() runs, so the order of
// change, frame and check matters throughout. FRAME is the time step handed to each of those
// updates.
constexpr double FRAME = 1.0 / 60.0;

// The small allowance over 1 lets through rounding from float colour arithmetic. A canvas without
// vertices also passes, so a test that needs something drawn has to count the vertices as well.
bool all_finite_and_opaque_at_most_1(const ui::Canvas& c) {
    for (const ui::UiVertex& v : c.vertices())
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y) || v.color.a > 1.0f + 1e-6f) return false;
    return true;
}

TEST(HudGeometry, HotbarSlots) {
    // The row is centred, so its left edge is 640 - 476 / 2 = 402, and slots repeat every 62 + 7 =
    // 69 units. Slot 3 therefore starts at 402 + 207 = 609.
    const HotbarGeometry g = hotbar_geometry(1280, 720, 1.0f, false);
    EXPECT_FLOAT_EQ(g.total(), 476.0f) << "7 × 62 + 6 × 7";
    EXPECT_FLOAT_EQ(g.x0, 640.0f - 238.0f);
    EXPECT_FLOAT_EQ(g.y0, 720.0f - 62.0f - 24.0f);
    EXPECT_EQ(g.rect(3), (ui::Rect{{402.0f + 3 * 69.0f, 634.0f}, {62.0f, 62.0f}}));
    // The touch layout uses other base sizes, and the scale multiplies them: a slot is 48 × 1.5 =
    // 72 and the bottom margin 18 × 1.5 = 27. Its centre sits at 43% of the width instead of the
    // middle.
    const HotbarGeometry t = hotbar_geometry(1920, 1080, 1.5f, true);
    EXPECT_FLOAT_EQ(t.slot, 72.0f);
    EXPECT_FLOAT_EQ(t.x0 + t.total() * 0.5f, 0.43f * 1920.0f);
    EXPECT_FLOAT_EQ(t.y0, 1080.0f - 72.0f - 27.0f);
}

TEST(HudGeometry, TheLeftColumnKeepsFeedAndRulesApart) {
    HudState st;
    st.mode = "tech";
    // With the feed at 28 and 20 per line, the sixth line lies at 28 + 5 × 20 = 128. The rules
    // heading reaches 15 above tech_y, so tech_y has to be at least 148 to stay clear of it.
    const LeftColumn pointer = left_column(st, 1.0f);
    EXPECT_FLOAT_EQ(pointer.feed_y, 28.0f);
    EXPECT_GE(pointer.tech_y - 15.0f, 28.0f + 5 * 20.0f + 5.0f) << "the heading clears the sixth feed line";
    EXPECT_EQ(pointer.tech_rows, 10);
    st.touch = true;
    const LeftColumn touch = left_column(st, 1.0f);
    EXPECT_GE(touch.feed_y - 15.0f, 74.0f + 134.0f) << "under the touch layout's weapon panel";
    EXPECT_GE(touch.tech_rows, 1);
    // Rows are 28 high and begin 10 under tech_y. The row count has to shrink with the space left,
    // so that the list ends no lower than 720 - 250 + 28 = 498.
    EXPECT_LE(touch.tech_y + 10.0f + 28.0f * touch.tech_rows, 720.0f - 250.0f + 28.0f);
    // At this height no row fits, and the count has to come out as exactly 0 rather than negative.
    st.h = 400.0f;
    EXPECT_EQ(left_column(st, 0.85f).tech_rows, 0) << "a small window shows only the count";
}

TEST(HudGeometry, AbilityNamesAreCutOnlyWhereTheyWouldMeet) {
    // Two names centred on their badges meet when half of one plus half of the other exceeds 78 -
    // 6 = 72. For 40 and 130 the sum is 20 + 65 = 85, so the short name stays whole and the long
    // one gets 2 × 72 - 40 = 104. For 100 and 120 neither fits in half the room, so both are held
    // to 72.
    const struct {
        std::array<float, 2> widths;
        std::size_t count;
        std::array<float, 2> want;
    } cases[] = {
        {{55, 75}, 2, {55, 75}},    // both whole: 65 of the 72 half-widths
        {{40, 130}, 2, {40, 104}},  // the long one gives way beside the short one
        {{100, 120}, 2, {72, 72}},  // two long ones share
        {{130, 0}, 1, {100, 0}},    // alone, held in the window
    };
    for (const auto& c : cases) {
        const std::array<float, 2> room = ability_name_room(c.widths, c.count, 1.0f);
        EXPECT_FLOAT_EQ(room[0], c.want[0]) << c.widths[0] << " " << c.widths[1];
        EXPECT_FLOAT_EQ(room[1], c.want[1]) << c.widths[0] << " " << c.widths[1];
        // The allowance covers float rounding in the cases that use up the whole 72.
        if (c.count == 2) EXPECT_LE(room[0] * 0.5f + room[1] * 0.5f, 78.0f - 6.0f + 1e-4f);
    }
}

TEST(HudGeometry, MapTransform) {
    MiniMap mini;
    // The default span puts 520 m on 190 units, so 260 m east is 95 units from the centre and 52 m
    // along +z is 52 × 190 / 520 = 19.
    const MapTransform m = mini.transform({190, 190}, {100, -40});
    EXPECT_EQ(m.to_map({100, -40}), glm::vec2(95, 95)) << "the followed fighter at the centre";
    EXPECT_EQ(m.to_map({100 + 260, -40}), glm::vec2(190, 95)) << "520 m across";
    EXPECT_EQ(m.to_map({100, -40 + 52}), glm::vec2(95, 95 + 19)) << "+z is down";
    MiniMap big;
    big.span = 1700;
    // Without following, the world origin takes the centre and the player's position passed below
    // has no effect. With 1700 m across, the edge lies 850 m out, so a corner at -800 is 50 m
    // inside it, about 17.6 units on a 600 map.
    big.follow_player = false;
    const MapTransform b = big.transform({600, 600}, {100, -40});
    EXPECT_EQ(b.to_map({0, 0}), glm::vec2(300, 300));
    const glm::vec2 corner = b.to_map({-800, -800});
    EXPECT_NEAR(corner.x, 50.0f * 600.0f / 1700.0f, 1e-3) << "a 50 m margin round the island";
}

TEST(HudGeometry, BigMapSideNeverNegative) {
    // Both ordinary sizes give the height less 120. The same sum for a height of 100 would be -20,
    // which has to become 0 because a negative side would turn the map's rectangle inside out.
    EXPECT_FLOAT_EQ(big_map_side(1280, 720), 600.0f);
    EXPECT_FLOAT_EQ(big_map_side(1920, 1080), 960.0f);
    EXPECT_FLOAT_EQ(big_map_side(150, 100), 0.0f);
}

// The direction is turned by the view's yaw and flattened to the ground plane, with up on the
// screen meaning straight ahead. In the last case a yaw of a quarter turn to the left makes -x the
// forward direction, so a source at -4 on x is marked at the top.
TEST(HudHurtMarks, PointAtTheSourceAndSkipNoDirection) {
    const struct {
        glm::vec3 dir;
        float yaw;
        glm::vec2 want;
    } cases[] = {
        {{0, 0, -5}, 0.0f, {0, -1}},        // ahead: up
        {{3, 0, 0}, 0.0f, {1, 0}},          // right
        {{0, 2, 4}, 0.0f, {0, 1}},          // behind: down
        {{-4, 0, 0}, 1.5707964f, {0, -1}},  // on the left, seen after turning left
    };
    for (const auto& c : cases) {
        const auto d = hurt_mark_direction(c.dir, c.yaw);
        ASSERT_TRUE(d);
        EXPECT_NEAR(d->x, c.want.x, 1e-5);
        EXPECT_NEAR(d->y, c.want.y, 1e-5);
    }
    // The horizontal part is too short to normalise into a meaningful direction, however large the
    // vertical part is, so no mark is given rather than a random or NaN one.
    EXPECT_FALSE(hurt_mark_direction({0.005f, 3.0f, -0.005f}, 0.0f)) << "straight above or below";
    EXPECT_FALSE(hurt_mark_direction({0, 0, 0}, 0.0f));
}

TEST(HudVignettes, RedOpacityIsHeldTo1) {
    // The strength is 0 at 40 of 100 health and 0.75 at 10 of 100. With a maximum of 0 the ratio
    // becomes 5 / 1 = 5, far above the low range, so the result is 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(low_health(40, 100), 0.0);
    EXPECT_DOUBLE_EQ(low_health(10, 100), 0.75);
    EXPECT_DOUBLE_EQ(low_health(5, 0), 0.0) << "a maximum of 0 divides by 1";
    // The second argument is the phase of a pulse. At the trough the strength is multiplied by
    // 0.3, giving 0.225, and at the crest by 0.8, giving 0.6.
    EXPECT_NEAR(red_vignette_opacity(0.75, -1.5707963, false), 0.225, 1e-9);
    EXPECT_NEAR(red_vignette_opacity(0.75, 1.5707963, false), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(red_vignette_opacity(1.0, 1.5707963, true), 1.0) << "0.8 + 0.5 held to 1";
}

TEST(HudInfoRecord, DefaultsAndGuards) {
    // An empty record has to yield a usable gun. The -1 in ammo and reloading stands for a value
    // that was not given, which keeps it apart from a real 0.
    const HudWeapon empty = read_hud_info(Record::object());
    EXPECT_EQ(empty.kind, HudWeapon::Kind::gun);
    EXPECT_EQ(empty.ammo, -1);
    EXPECT_EQ(empty.reloading, -1.0);
    EXPECT_FALSE(empty.charge);
    EXPECT_EQ(empty.evo_level, 1);
    // Levels are held to 1 to 6: 9 becomes 6, -3 becomes 1 and 6.9 becomes 6. A value that is no
    // number falls back to 1 instead of throwing.
    const std::pair<Record, int> levels[] = {{0, 1}, {9, 6}, {-3, 1}, {"x", 1}, {4, 4}, {6.9, 6}};
    for (const auto& [v, want] : levels) {
        const HudWeapon w = read_hud_info({{"evo", true}, {"evo_level", v}});
        EXPECT_EQ(w.kind, HudWeapon::Kind::evo);
        EXPECT_EQ(w.evo_level, want) << v.dump();
    }
    // The presence of a key picks the kind, not its value: a use_progress of 0.0 already means a
    // consumable. When power is present too it wins, so the order of those checks matters.
    EXPECT_EQ(read_hud_info({{"use_progress", 0.0}}).kind, HudWeapon::Kind::consumable);
    EXPECT_EQ(read_hud_info({{"wood", 3}}).kind, HudWeapon::Kind::pickaxe);
    EXPECT_EQ(read_hud_info({{"power", true}, {"use_progress", 0.0}}).kind, HudWeapon::Kind::power);
    EXPECT_EQ(read_hud_info({{"charge", 0.4}}).charge, 0.4);
}

TEST(HudInfoRecord, ALockTargetThatIsGoneShowsNoTarget) {
    // The line break in the name becomes a space, because the name has to stay on one line of the
    // panel.
    const HudWeapon on =
        read_hud_info({{"tracker", true}, {"lock_target", "Ri\nval"}, {"lock_progress", 0.5}});
    EXPECT_TRUE(on.has_lock_target);
    EXPECT_EQ(on.lock_name, "Ri val");
    EXPECT_FALSE(read_hud_info({{"tracker", true}, {"lock_target", nullptr}}).has_lock_target);
    // Only text counts as a target name. A null or a number is read as no target, without a
    // failure.
    EXPECT_FALSE(read_hud_info({{"tracker", true}, {"lock_target", 17}}).has_lock_target);
}

// The soccer ability ring of a ready ability is full even when the table gives no cooldown.
TEST(HudArena, AbilityRingGuardsACooldownOf0) {
    // Draws the arena part with the given cooldown length on the first ability and returns how
    // many vertices came out. Equal counts for 0 and 1 show that the guard draws the same full
    // ring, while the check inside catches an infinite or NaN position from a division by 0.
    auto vertices_with_cd = [](double cd) {
        HudState st;
        st.has_player = true;
        HudArena a;
        a.abilities_rule = true;
        a.abilities[0].cd = cd;
        a.abilities[1].cd = 1.0;
        st.arena = a;
        ui::Canvas c;
        HudPen pen(c, 1.0f);
        draw_arena(pen, st);
        EXPECT_TRUE(all_finite_and_opaque_at_most_1(c));
        return c.vertices().size();
    };
    EXPECT_EQ(vertices_with_cd(0.0), vertices_with_cd(1.0));
    const HudArena::Ability unknown;
    EXPECT_EQ(unknown.name, "");
    EXPECT_EQ(unknown.cd, 1.0);
}

TEST(HudArena, ClockCutsDownAndStopsAt0) {
    HudArena a;
    // Parts of a second are dropped, not rounded, so 29.5 reads 0:29, and time below 0 is shown as
    // 0:00.
    const std::pair<double, const char*> cases[] = {
        {29.5, "0:29"}, {90.0, "1:30"}, {-4.0, "0:00"}, {0.4, "0:00"}};
    for (const auto& [t, want] : cases) {
        a.time_left = t;
        EXPECT_EQ(arena_clock(a), want) << t;
    }
    a.overtime = true;
    EXPECT_EQ(arena_clock(a), "OVERTIME");
    // Overtime is still set here, so this also fixes the order: golden goal wins over overtime,
    // and both replace the clock.
    a.golden = true;
    EXPECT_EQ(arena_clock(a), "GOLDEN GOAL");
}

TEST(HudRecording, TheMarkReadsWholeSecondsOfAnyNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    // A huge finite time is held to 3,600,000 seconds, which reads 60000:00, because converting
    // 1e300 to an integer would be undefined. Infinities and NaN have no sensible reading and give
    // 0:00 instead of that upper limit.
    const std::pair<double, const char*> cases[] = {
        {65.9, "REC 1:05"}, {0.0, "REC 0:00"},     {-3.0, "REC 0:00"},     {std::nan(""), "REC 0:00"},
        {inf, "REC 0:00"},  {-inf, "REC 0:00"},    {1e300, "REC 60000:00"},
    };
    for (const auto& [t, want] : cases) EXPECT_EQ(recording_text(t), want) << t;
    HudState st;
    st.has_player = true;
    st.recording = inf;
    // A NaN clock also runs through whatever the drawing derives from the time, so positions and
    // opacities are checked over the whole HUD, not just the text.
    st.now = std::nan("");
    ui::Canvas c;
    HudPen pen(c, 1.0f);
    HudNotices n;
    draw_hud(pen, st, n);
    EXPECT_TRUE(all_finite_and_opaque_at_most_1(c));
}

TEST(HudEvolution, LevelUpRingAlphaIsHeldTo1) {
    HudState st;
    st.has_player = true;
    HudWeapon w = read_hud_info({{"evo", true}, {"evo_level", 3}, {"alt", 0.0}, {"evo_max", false}});
    st.player.weapon = w;
    HudNotices n;
    ui::Canvas c;
    HudPen pen(c, 1.0f);
    // The notices remember the level they last saw. This first draw meets level 3 as new and
    // starts the flash at 1.2.
    draw_combat(pen, st, n);
    EXPECT_DOUBLE_EQ(n.evo_flash, 1.2) << "a new level starts the flash";
    // Clearing leaves only the second draw's vertices to check. That draw starts with the flash
    // still at 1.2, which used directly as an alpha would exceed 1.
    c.clear();
    draw_combat(pen, st, n);
    EXPECT_TRUE(all_finite_and_opaque_at_most_1(c));
}

// A battle-royale match made by hand: a storm, the player and rivals.
class HudMatch : public ::testing::Test {
protected:
    HudMatch() {
        gui = tree.root()->add<ui::Gui>();
        gui->set_viewport_size({1280, 720});
        fx = tree.root()->add<Fx>();
        match = tree.root()->add<Match>();
        match->mode = "br";
        match->state = MatchState::play;
        storm = match->add<Storm>();
        storm->setup(false, 3);
        match->storm = storm;
        player = add_fighter<Player>("Player", {0, 0, 0});
        player->is_player = true;
        match->player = player;
        // The player was registered first, so it is fighters[0] and Rival i is fighters[i + 1],
        // standing at x = 10 × i and z = 20. The tests below rely on this order: fighters[3] is
        // Rival 2 at (20, 0, 20).
        for (int i = 0; i < 5; ++i) add_fighter("Rival " + std::to_string(i), {10.0f * i, 0, 20});
        hud = tree.root()->add<ui::CanvasLayer>(ui::layers::HUD)->add<Hud>();
        hud->mt = match;
    }
    // Both names are set before the fighter is registered, so the match never holds one without a
    // name. The type parameter lets the player go the same way as its rivals.
    template <class F = Fighter>
    F* add_fighter(const std::string& name, glm::vec3 pos) {
        auto* f = match->add<F>();
        f->set_name(name);
        f->display_name = name;
        f->set_position(pos);
        match->register_fighter(*f);
        return f;
    }
    // Updates only the HUD and does not step the tree, so storm, fighters and pets stand still
    // between frames unless a test steps the tree itself. The first layout gives the update
    // current sizes; the second places whatever the update created or moved, such as the maps.
    void frame() {
        gui->update_layout();
        hud->update(FRAME, 1280, 720);
        gui->update_layout();
    }
    // The texts of the death panel's labels, top to bottom.
    std::vector<std::string> death_panel_texts() const {
        std::vector<std::string> out;
        // Walks the panel depth first with its own stack. Without a panel the null root is skipped
        // and the result is empty.
        std::vector<const Node*> todo{hud->death_panel()};
        while (!todo.empty()) {
            const Node* n = todo.back();
            todo.pop_back();
            if (!n) continue;
            if (const auto* l = dynamic_cast<const ui::Label*>(n)) out.push_back(l->text);
            // Children are pushed last to first, so the first child is popped next and the texts
            // keep the order of the tree.
            for (std::size_t i = n->child_count(); i-- > 0;) todo.push_back(n->child(i));
        }
        return out;
    }
    // Repaints all layers into an emptied canvas and returns the number of batches. Callers that
    // want the vertex count have to call this first and read the canvas afterwards.
    std::size_t draw_calls(ui::Canvas& c) {
        c.clear();
        gui->update_layout();
        for (ui::CanvasLayer* layer : gui->layers()) ui::paint_layer(layer, c);
        return c.batches().size();
    }

    // Members are built in this order and destroyed in reverse, so the game exists before the tree
    // and outlives the nodes in it. The pointers below only refer to nodes that live in the tree.
    Game game;
    SceneTree tree;
    ui::Gui* gui = nullptr;
    Fx* fx = nullptr;
    Match* match = nullptr;
    Storm* storm = nullptr;
    Player* player = nullptr;
    Hud* hud = nullptr;
};

TEST_F(HudMatch, ReadsTheMatchEachFrame) {
    frame();
    // A reference to the HUD's own state, which the next frame() rewrites, so the later checks see
    // new values without fetching it again.
    const HudState& st = hud->state();
    EXPECT_TRUE(st.has_player);
    EXPECT_EQ(st.alive_count, 6);
    ASSERT_TRUE(st.storm);
    EXPECT_EQ(st.storm->caption, "Storm forms in");
    EXPECT_EQ(st.mode_title, "BATTLE ROYALE");
    ASSERT_EQ(st.scoreboard.size(), 6u);
    // The fields are set directly instead of through damage, so only the HUD's reading is tested:
    // one of six down leaves 5, and fighters[4] is Rival 3.
    match->fighters[3]->alive = false;
    match->fighters[4]->kills = 3;
    frame();
    EXPECT_EQ(st.alive_count, 5);
    EXPECT_EQ(st.scoreboard.front().name, "Rival 3") << "most eliminations first";
    EXPECT_FALSE(st.scoreboard.back().alive) << "the fallen last";
}

TEST_F(HudMatch, NoticesArriveThroughTheEffectSignals) {
    frame();
    fx->show_banner("VICTORY\nROYALE", "sub", Color(1, 1, 0));
    fx->kill_feed.emit("A eliminated B", Color(1, 1, 1));
    fx->hit_confirmed.emit(true, false, 30.0);
    fx->flash(Color(1, 1, 1), 0.35, 0.25);
    frame();
    HudNotices& n = hud->notices();
    ASSERT_TRUE(n.shown);
    // The line break in the banner's title is turned into a space.
    EXPECT_EQ(n.shown->title, "VICTORY ROYALE");
    EXPECT_EQ(n.lines.size(), 1u);
    EXPECT_EQ(n.hit_kind, HudNotices::HIT_KILL);
    EXPECT_GT(hud->flash_alpha(), 0.0);
}

TEST_F(HudMatch, HotbarChangesPopTheSelectedSlot) {
    frame();
    player->selected = 2;
    player->hotbar_changed.emit();
    // The pop is set by the signal itself, so it is checked before any frame() could let it fade.
    EXPECT_EQ(hud->notices().slot_pop[2], 1.0);
    EXPECT_EQ(hud->hotbar_rect(2), hotbar_geometry(1280, 720, 1.0f, false).rect(2));
}

TEST_F(HudMatch, TheMapToggleAndThePlacesOfTheMaps) {
    frame();
    EXPECT_FALSE(hud->bigmap()->visible());
    hud->set_map_open(true);
    frame();
    EXPECT_TRUE(hud->bigmap()->visible());
    // The small map keeps 16 from the right edge. The big one has a side of 720 - 120 = 600 and is
    // centred, which puts it at (1280 - 600) / 2 = 340 and (720 - 600) / 2 = 60.
    EXPECT_EQ(hud->minimap()->global_rect(), (ui::Rect{{1280 - 190 - 16, 78}, {190, 190}}));
    EXPECT_EQ(hud->bigmap()->global_rect(), (ui::Rect{{340, 60}, {600, 600}}));
}

TEST_F(HudMatch, DeathPanelOnceAndVignettes) {
    frame();
    player->hp = 10;
    frame();
    EXPECT_GT(hud->red_vignette()->opacity(), 0.0f);
    player->hp = -5;
    player->alive = false;
    frame();
    // Several frames pass while the player is down, and the panel has to stay the same object
    // rather than be built anew each time.
    frame();
    ASSERT_NE(hud->death_panel(), nullptr);
    const ui::Control* panel = hud->death_panel();
    frame();
    EXPECT_EQ(hud->death_panel(), panel);
    // Health of -5 would count as very low, so being dead has to switch the red vignette off by
    // itself.
    EXPECT_EQ(hud->red_vignette()->opacity(), 0.0f);
}

TEST_F(HudMatch, ATrackerLockOnAFighterThatIsGoneDrawsNothing) {
    // The weapon factory works from the item catalogue, which the fixture leaves out, so tests
    // that create items add it first.
    tree.root()->add<Db>();
    auto* cam = tree.root()->add<Camera3D>();
    cam->set_position({0, 1.6f, 6});
    // The lock mark is a point on the screen and needs a current camera. This one looks along -z
    // from z = 6, so the target at z = -10 is in front of it.
    cam->make_current();
    player->set_slot(1, WeaponFactory::create("hunter", *player));
    player->select_slot(1);
    auto* tracker = dynamic_cast<TrackerWeapon*>(player->current_weapon());
    ASSERT_NE(tracker, nullptr);
    // Kept outside the tree, so that reset() below destroys the fighter at once while the tracker
    // still remembers it.
    auto target = std::make_unique<Fighter>();
    target->display_name = "Quarry";
    target->set_position({0, 0, -10});
    tracker->lock_target = target.get();
    frame();
    ASSERT_TRUE(hud->state().player.weapon);
    EXPECT_TRUE(hud->state().player.lock_anchor);
    EXPECT_EQ(hud->state().player.weapon->lock_name, "Quarry");
    target.reset();
    frame();
    EXPECT_FALSE(hud->state().player.lock_anchor);
    EXPECT_FALSE(hud->state().player.weapon->has_lock_target) << "the panel reads \"No target\"";
}

TEST_F(HudMatch, AbilityBadgesReadTheFighterAbilities) {
    tree.root()->add<Db>();
    for (const char* id : {"dash", "scan_pulse", "decoy"})
        if (std::unique_ptr<Ability> a = Abilities::create(id, *player)) player->add_ability(std::move(a));
    // Also catches an id for which no ability was created, since the loop above skips those
    // silently and the indexing below needs all three.
    ASSERT_EQ(player->abilities.size(), 3u);
    player->abilities[1]->cooldown_left = 4.0;
    frame();
    const auto& badges = hud->state().player.abilities;
    ASSERT_EQ(badges.size(), 2u) << "the first two answer the buttons";
    EXPECT_EQ(badges[0].name, player->abilities[0]->display_name);
    EXPECT_EQ(badges[0].cooldown_left, 0.0);
    EXPECT_GT(badges[1].cooldown_frac, 0.0);
}

TEST_F(HudMatch, APowerCoreCoolingDownShowsItsSecondsAndADarkSlot) {
    tree.root()->add<Db>();
    player->set_slot(4, WeaponFactory::create("core_speed", *player));
    player->select_slot(4);
    auto* core = dynamic_cast<PowerCore*>(player->current_weapon());
    ASSERT_NE(core, nullptr);
    // State and remaining time are set by hand, and frame() does not advance the weapon, so
    // exactly 7.2 has to arrive in the HUD.
    core->state = CoreState::cooldown;
    core->cooldown_left = 7.2;
    frame();
    ASSERT_TRUE(hud->state().player.weapon);
    EXPECT_EQ(hud->state().player.weapon->kind, HudWeapon::Kind::power);
    EXPECT_EQ(hud->state().player.weapon->core, "speed");
    EXPECT_DOUBLE_EQ(hud->state().player.weapon->cooldown_left, 7.2);
    EXPECT_TRUE(hud->state().player.slots[4].cooling);
}

TEST_F(HudMatch, DrawsInOneStreamWithValidNumbers) {
    // Zero maxima would divide by 0 in the health and shield bars, so drawing with them shows that
    // the ratios are guarded. The feed lines, the banner and the open map add as much as possible
    // to the same stream.
    player->max_hp = 0;
    player->max_shield = 0;
    for (int i = 0; i < 6; ++i) fx->kill_feed.emit("Rival eliminated Rival", Color(1, 1, 1));
    fx->show_banner("STORM FORMING", "Get to the circle", Color(1, 0.6f, 1));
    frame();
    hud->set_map_open(true);
    frame();
    ui::Canvas c;
    EXPECT_EQ(draw_calls(c), 1u) << "no image textures here: one draw for the whole HUD";
    EXPECT_TRUE(all_finite_and_opaque_at_most_1(c));
    EXPECT_GT(c.vertices().size(), 1000u);
}

TEST_F(HudMatch, DrawsNothingWhileTheMatchLoads) {
    input::Actions& actions = input::Actions::get();
    // The actions are shared by the whole process, so the bindings are registered only if an
    // earlier test has not done so.
    if (!actions.has_action("map")) register_default_bindings(actions);
    // Holds the key for exactly one HUD frame. The release and end_frame() make the next call
    // count as a new press.
    auto tap_map = [&] {
        actions.press("map");
        frame();
        actions.press("map", 0.0f);
        actions.end_frame();
    };
    match->state = MatchState::loading;
    tap_map();
    EXPECT_FALSE(hud->map_open()) << "the big map cannot be opened while loading";
    // Opening the map directly goes round the key's guard, so the check below shows that even an
    // open map draws nothing while loading.
    hud->set_map_open(true);
    frame();
    ui::Canvas c;
    draw_calls(c);
    EXPECT_TRUE(hud->state().loading);
    EXPECT_EQ(c.vertices().size(), 0u) << "neither the frame nor the maps draw behind the loading screen";
    match->state = MatchState::bus;
    frame();
    draw_calls(c);
    EXPECT_FALSE(hud->state().loading);
    EXPECT_GT(c.vertices().size(), 1000u);
    // The map opened directly above is still open, so this one tap closes it; closed is therefore
    // the proof that the key works again.
    tap_map();
    EXPECT_FALSE(hud->map_open()) << "once loaded, the key toggles it";
}

TEST_F(HudMatch, TheBusOnTheMapsAndTheJumpLineWhileItFlies) {
    match->state = MatchState::bus;
    match->bus_node = match->add<Node3D>("Bus");
    // A quarter of the line: 475 of 1900 m gives the progress of 0.25.
    match->bus_s = 475.0f;
    match->bus_pos = {120.0f, Match::BUS_ALT, -60.0f};
    player->on_bus = true;
    frame();
    const HudState& st = hud->state();
    EXPECT_TRUE(st.on_bus_stage);
    EXPECT_DOUBLE_EQ(st.bus_progress, 0.25);
    ASSERT_TRUE(st.map.bus);
    EXPECT_EQ(*st.map.bus, glm::vec2(120.0f, -60.0f));
    ui::Canvas c;
    // The comma runs the painting first and then yields the vertex count of what it painted.
    const std::size_t on_bus = (draw_calls(c), c.vertices().size());
    player->on_bus = false;
    frame();
    const std::size_t dropped = (draw_calls(c), c.vertices().size());
    EXPECT_GT(on_bus, dropped) << "the jump line and its progress bar go with the player's jump";
    match->bus_node->set_visible(false);
    match->state = MatchState::play;
    frame();
    EXPECT_FALSE(st.on_bus_stage);
    EXPECT_FALSE(st.map.bus) << "the bus leaves the maps once its line is flown";
}

// The panel reads the placing the match gave the player when it fell, not the living count at
// the frame the panel is made.
TEST_F(HudMatch, TheDeathPanelShowsThePlayersOwnPlacing) {
    frame();
    Fighter* rival = match->fighters[1];
    // The panel drops the fraction, so 137.6 has to read 137 and not 138.
    player->damage_dealt = 137.6;
    player->kills = 2;
    player->take_damage(1000.0, rival, player->global_position());
    ASSERT_FALSE(player->alive);
    EXPECT_EQ(match->player_place(), 6);
    // Two more fall before the panel is made. Three are then alive, so a panel that counted the
    // living would not show the 6 that the player was given as the first of six to fall.
    match->fighters[2]->take_damage(1000.0, rival, match->fighters[2]->global_position());
    match->fighters[3]->take_damage(1000.0, rival, match->fighters[3]->global_position());
    frame();
    ASSERT_NE(hud->death_panel(), nullptr);
    const std::vector<std::string> texts = death_panel_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "ELIMINATED  -  #6");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Eliminations: 2    Damage: 137"), texts.end());
}

// Fighters the match or the player remember by weak handles: the bounty target and the killer
// the view follows after death. One that is gone (or, for the killer, down) marks nothing.
TEST_F(HudMatch, RememberedFightersThatAreGoneMarkNothing) {
    auto* cam = tree.root()->add<Camera3D>();
    // Markers need a current camera too. From z = 40, looking along -z, the rivals at z = 20 are
    // in view.
    cam->set_position({0, 1.6f, 40});
    cam->make_current();
    Fighter* wanted = match->fighters[2];
    // Far beyond the match clock, so this rival stays revealed for the whole test and keeps its
    // marker after the bounty has moved on.
    wanted->revealed_until = 1e9;
    match->bounty_target = wanted;
    frame();
    const HudState& st = hud->state();
    ASSERT_EQ(st.markers.size(), 1u) << "revealed and wanted: marked once";
    EXPECT_TRUE(st.markers[0].bounty);
    ASSERT_EQ(st.map.others.size(), 1u);
    EXPECT_TRUE(st.map.others[0].bounty);
    auto stranger = std::make_unique<Fighter>();
    match->bounty_target = stranger.get();
    stranger.reset();
    frame();
    ASSERT_EQ(st.markers.size(), 1u);
    EXPECT_FALSE(st.markers[0].bounty) << "a target that is gone is no one's bounty";
}

TEST_F(HudMatch, TheLootDronesChestIsMarkedOnTheMapsWhileItStaysShut) {
    Db* db = tree.root()->add<Db>();
    Loot* loot = match->add<Loot>();
    auto chest_at = [&](glm::vec3 at) {
        auto* c = match->add<Chest>();
        c->setup(*loot, at, 0.0f);
        return c;
    };
    // From the player at the origin this chest is about 32 m away and the other about 98 m, so the
    // drone has to choose this one first.
    Chest* near = chest_at({30, 0, -10});
    chest_at({90, 0, 40});
    frame();
    EXPECT_FALSE(hud->state().map.chest) << "no drone, no mark";
    std::unique_ptr<Pet> made = Pet::make(db->get_item("pet_drone"), player);
    ASSERT_NE(made, nullptr);
    // The match takes ownership of the pet, and the player keeps only a handle to it.
    player->pet = match->add_child(std::move(made));
    // The drone searches when the tree steps; frame() merely reads what it found.
    tree.step();
    frame();
    ASSERT_TRUE(hud->state().map.chest);
    EXPECT_EQ(*hud->state().map.chest, glm::vec2(30, -10));
    ui::Canvas c;
    const std::size_t marked = (draw_calls(c), c.vertices().size());
    // No step follows, so the drone still remembers this chest. The HUD has to notice by itself
    // that it is open.
    near->use(*player);
    frame();
    EXPECT_FALSE(hud->state().map.chest) << "an opened chest is marked no longer, before the drone looks again";
    EXPECT_LT((draw_calls(c), c.vertices().size()), marked);
    tree.step();
    frame();
    ASSERT_TRUE(hud->state().map.chest);
    EXPECT_EQ(*hud->state().map.chest, glm::vec2(90, 40));
    player->pet.get()->queue_free();
    // queue_free() only asks for the removal; the step carries it out, after which the player's
    // handle reads null.
    tree.step();
    ASSERT_EQ(player->pet.get(), nullptr);
    frame();
    EXPECT_FALSE(hud->state().map.chest) << "a drone that is gone marks nothing";
}

TEST_F(HudMatch, AfterDeathTheMapFollowsTheKillerWhileItLives) {
    Player* me = player;
    me->set_position({5, 0, 5});
    frame();
    Fighter* killer = match->fighters[3];
    me->alive = false;
    me->spectate = killer;
    frame();
    const HudState& st = hud->state();
    // Map points are world x and z, so Rival 2 at (20, 0, 20) gives (20, 20), while the player's
    // own mark stays where it fell.
    EXPECT_EQ(st.map.followed, glm::vec2(20, 20));
    EXPECT_EQ(st.map.player, glm::vec2(5, 5));
    killer->alive = false;
    frame();
    EXPECT_EQ(st.map.followed, glm::vec2(5, 5)) << "a killer that falls too hands the map back";
    // The last case is a killer that no longer exists at all, unlike the fallen one above, whose
    // object is still there to be asked.
    auto gone = std::make_unique<Fighter>();
    me->spectate = gone.get();
    gone.reset();
    frame();
    EXPECT_EQ(st.map.followed, glm::vec2(5, 5));
}

}  // namespace
}  // namespace zd::game
