// The customize screen on the profile: the switch to the Rookie, colours by part, the style
// steppers, randomize; and the stage's camera, input and emotes.
#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/os/files.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "game/actors/character.h"
#include "game/core/save.h"
#include "game/core/services_fixture.h"
#include "game/core/sfx.h"
#include "game/ui/character_stage.h"
#include "game/ui/customize_screen.h"
#include "game/ui/icons.h"

namespace zd::game::test {
namespace {

// Checks the customize screen and its character stage by what they leave behind: in the profile in
// memory, in save.json, on the character and in the last sound played. CustomizeTest hangs a
// screen under the host, then drives it by its own calls or by pressing a swatch. StageTest puts
// up a bare stage instead and feeds it input events and time. A test that opens a screen has to
// call boot() first, because the screen reads and writes the shared Save.
class CustomizeTest : public ServicesTest {
protected:
    // The host owns the screen and the returned pointer is only borrowed. The tree steps once
    // before the return, so tests look at a screen that has been through a frame.
    CustomizeScreen* open() {
        auto* s = static_cast<CustomizeScreen*>(host->add_child(std::make_unique<CustomizeScreen>()));
        tree.step();
        return s;
    }
    static Record saved_look() { return Save::get().data["look"]; }
    // Parses the file afresh on each call, so a change that stayed in memory shows up as a
    // difference from saved_look(). A file that can't be read counts as an empty object.
    Record file_look() const { return Record::parse(os::read_file(dir.file("save.json")).value_or("{}"))["look"]; }
    std::string file_skin() const {
        return rec_str(Record::parse(os::read_file(dir.file("save.json")).value_or("{}"))["equipped"], "skin");
    }
};

TEST_F(CustomizeTest, OpeningWearsTheRookieAndKeepsIt) {
    boot(Record::object(), false);
    // Another skin has to be worn first. If the Rookie were already on, the test would pass
    // without any switch.
    Save::get().give("skin_camper");
    Save::get().equip("skin", "skin_camper");
    open();
    EXPECT_EQ(Save::get().equipped("skin"), "skin_rookie");
    EXPECT_EQ(file_skin(), "skin_rookie");
}

TEST_F(CustomizeTest, AColourGoesToTheSelectedPartAndIsSaved) {
    boot(Record::object(), false);
    CustomizeScreen* s = open();
    EXPECT_EQ(s->selected_part(), "body");
    EXPECT_EQ(s->swatches()->child_count(), 24u);
    s->select_part("head");
    // The press colours whichever part is selected, so select_part() comes first; otherwise the
    // colour would go to the body. Children count from 0, so this is the fourth swatch.
    static_cast<ui::Button*>(s->swatches()->child(3))->press();
    EXPECT_EQ(rec_str(saved_look(), "head"), "#b57a48");
    EXPECT_EQ(rec_str(file_look(), "head"), "#b57a48");
    EXPECT_EQ(AudioServer::get().last_play()->buffer, Sfx::get().get_sound("ui_click").get());
    // The swatch of the saved colour is framed white, 3 px; the others thinly in black.
    const auto* chosen = static_cast<const ui::Button*>(s->swatches()->child(3));
    const auto* other = static_cast<const ui::Button*>(s->swatches()->child(4));
    EXPECT_EQ(chosen->style("normal").border_width[0], 3.0f);
    EXPECT_EQ(chosen->style("normal").border, Color(1, 1, 1, 1));
    EXPECT_EQ(other->style("normal").border_width[0], 1.0f);
    // The stage wears it.
    EXPECT_EQ(rec_str(s->stage()->character()->look_data, "head"), "#b57a48");
}

TEST_F(CustomizeTest, StylesStepFromTheValueShown) {
    // `shown` is the style displayed for `saved`, `stored` what a step of `delta` gives. Styles
    // run from 0 to 4 and wrap at both ends. 2.6 shows as 3, so a step of -1 gives 2; text and a
    // null record show as 0.
    struct Case {
        Record saved;
        int delta;
        int shown, stored;
    } cases[] = {
        {0, -1, 0, 4},  {4, 1, 4, 0},   {2, 1, 2, 3},
        // Out of range the nearest name shows, and a step moves from it.
        {7, 1, 4, 0},   {7, -1, 4, 3},  {-3, 1, 0, 1}, {-3, -1, 0, 4},
        {"x", 1, 0, 1}, {2.6, -1, 3, 2}, {Record(), 1, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomizeScreen::shown_style(c.saved), c.shown) << c.saved.dump();
        EXPECT_EQ(CustomizeScreen::stepped_style(c.saved, c.delta), c.stored) << c.saved.dump() << " " << c.delta;
    }
}

TEST_F(CustomizeTest, TheSteppersShowAndStoreTheStyle) {
    boot(Record::object(), false);
    // Stored before the screen opens. 9 shows as 4, so the first step up wraps to 0 and the step
    // back down gives 4 again.
    Save::get().set_look("hair_style", Record(9));
    CustomizeScreen* s = open();
    ASSERT_NE(ui::find_button_by_text(s, ">"), nullptr);
    s->step_style("hair_style", 1);
    EXPECT_EQ(saved_look()["hair_style"], 0);
    EXPECT_EQ(file_look()["hair_style"], 0);
    s->step_style("hair_style", -1);
    EXPECT_EQ(saved_look()["hair_style"], 4);
    s->step_style("shirt_style", -1);
    EXPECT_EQ(saved_look()["shirt_style"], 4);
    // A step has to reach the character on the stage too, not just the save.
    EXPECT_EQ(s->stage()->character()->dress().shirt_style, 4);
}

TEST_F(CustomizeTest, RandomizeDrawsFromThePaletteAndTheStyles) {
    boot(Record::object(), false);
    CustomizeScreen* s = open();
    // The draw is random and a single one could be in range by luck, so it is repeated.
    for (int i = 0; i < 5; ++i) {
        s->randomize();
        const Record look = saved_look();
        for (const auto& p : CustomizeScreen::PARTS) {
            const std::string c = rec_str(look, std::string(p.key));
            EXPECT_NE(std::find(CustomizeScreen::PALETTE.begin(), CustomizeScreen::PALETTE.end(), c),
                      CustomizeScreen::PALETTE.end())
                << c;
        }
        for (const char* k : {"hair_style", "shirt_style"}) {
            // A missing style reads as -1 and fails here, so both keys must have been written.
            EXPECT_GE(rec_int(look, k, -1), 0);
            EXPECT_LE(rec_int(look, k, -1), 4);
        }
    }
    EXPECT_EQ(AudioServer::get().last_play()->buffer, Sfx::get().get_sound("pickup").get());
    EXPECT_EQ(file_look(), saved_look());
}

class StageTest : public ServicesTest {
protected:
    void SetUp() override {
        boot(Record::object(), false);
        // The host owns the stage. 400 by 600 gives an aspect of 0.667, narrow enough to pull the
        // camera back.
        stage = host->add<CharacterStage>();
        stage->set_rect({0, 0}, {400, 600});
        tree.step();
    }
    CharacterStage* stage = nullptr;
};

TEST_F(StageTest, NarrowStagesPullTheCameraBack) {
    // The factors follow 0.9 / aspect, never below 1 and never above 2.2: 0.9 / 0.45 is 2, while
    // 0.9 / 0.3 would be 3 and is held at 2.2.
    struct Case {
        float aspect, factor;
    } cases[] = {{1.5f, 1.0f}, {0.9f, 1.0f}, {0.45f, 2.0f}, {0.41f, 2.195f}, {0.3f, 2.2f}, {0.1f, 2.2f}};
    for (const Case& c : cases) EXPECT_NEAR(CharacterStage::camera_distance(3.6f, c.aspect), 3.6f * c.factor, 1e-2f) << c.aspect;
}

TEST_F(StageTest, WheelAndDragStopAtTheirLimits) {
    // Forty notches go well past the stop, so the distance must also hold there while the wheel
    // keeps turning.
    for (int i = 0; i < 40; ++i) stage->gui_input(ui::InputEvent::wheel({10, 10}, 1));
    EXPECT_FLOAT_EQ(stage->dist, CharacterStage::MIN_DIST);
    for (int i = 0; i < 40; ++i) stage->gui_input(ui::InputEvent::wheel({10, 10}, -1));
    EXPECT_FLOAT_EQ(stage->dist, CharacterStage::MAX_DIST);

    stage->gui_input(ui::InputEvent::click({10, 10}, true));
    EXPECT_TRUE(stage->dragging());
    const float yaw = stage->yaw;
    tree.step();
    EXPECT_FLOAT_EQ(stage->yaw, yaw);  // no spin while dragged
    ui::InputEvent move = ui::InputEvent::move({30, 10}, true);
    // The pointer's y stays at 10 while delta.y is 400, so the tilt comes from the delta.
    // Sideways, 20 pixels turn the character by 0.2, or 0.01 a pixel.
    move.delta = {20, 400};
    stage->gui_input(move);
    EXPECT_FLOAT_EQ(stage->yaw, yaw + 0.2f);
    EXPECT_FLOAT_EQ(stage->pitch, CharacterStage::MAX_PITCH);
    move.delta = {0, -800};
    stage->gui_input(move);
    EXPECT_FLOAT_EQ(stage->pitch, CharacterStage::MIN_PITCH);
    stage->gui_input(ui::InputEvent::click({10, 10}, false));
    EXPECT_FALSE(stage->dragging());
    // Once released, the spin carries on from the yaw the drag left.
    tree.step();
    EXPECT_GT(stage->yaw, yaw + 0.2f);
}

TEST_F(StageTest, EmotesEndByThemselvesOtherModesStay) {
    stage->play_emote("emote_wave", 2.0);
    EXPECT_EQ(stage->character()->mode(), "emote_wave");
    EXPECT_EQ(AudioServer::get().last_play()->buffer, Sfx::get().get_sound("emote").get());
    tree.advance(1.9);
    EXPECT_EQ(stage->character()->mode(), "emote_wave");
    tree.advance(0.2);
    EXPECT_EQ(stage->character()->mode(), "");
    stage->play_emote("emote_wave", 1.0);
    // Another mode takes over before the 1.0 s emote runs out. When its time comes, the emote may
    // clear only the mode it set itself.
    stage->character()->set_mode("glide");
    tree.advance(1.5);
    EXPECT_EQ(stage->character()->mode(), "glide");
}

TEST_F(StageTest, PetsComeAndGo) {
    // Builds a small box for whatever record it gets, so an unknown id is not turned down by the
    // maker.
    Icons::get().pet_maker = [](const Record&) { return std::make_unique<MeshInstance3D>(Mesh::box({0.3f, 0.3f, 0.3f})); };
    stage->show_pet("pet_slime");
    EXPECT_EQ(stage->pet_shown(), "pet_slime");
    for (const char* id : {"", "no_such_pet"}) {
        stage->show_pet("pet_slime");
        // Counted with the pet on, so one child fewer means that its node has left the scene and
        // that an unknown id also takes off the old pet.
        const std::size_t with_pet = stage->root3d()->child_count();
        stage->show_pet(id);
        EXPECT_EQ(stage->pet_shown(), "");
        EXPECT_EQ(stage->root3d()->child_count(), with_pet - 1) << id;
    }
}

TEST_F(StageTest, TheCameraLooksAtTheFocusFromItsPitch) {
    stage->auto_spin = false;
    tree.step();
    const glm::vec2 size = stage->size();
    const float d = CharacterStage::camera_distance(stage->dist, size.x / std::max(size.y, 1.0f));
    const glm::vec3 eye = stage->camera()->position();
    // The expected eye holds no yaw: turning moves the character, while the camera rises and falls
    // with the pitch on a circle of radius d.
    EXPECT_NEAR(eye.y, stage->focus_y + std::sin(stage->pitch) * d, 1e-3f);
    EXPECT_NEAR(eye.z, std::cos(stage->pitch) * d, 1e-3f);
    // Not in the tree: the main 3D pass never draws the whole window through it.
    EXPECT_EQ(stage->camera()->tree(), nullptr);
}

}  // namespace
}  // namespace zd::game::test
