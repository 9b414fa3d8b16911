// The item card: what setup gives it, hover and click with their sounds and the picked signal,
// the purchase pulse, and what it draws in each state.
#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/ui/gui.h"
#include "game/core/db.h"
#include "game/core/services_fixture.h"
#include "game/core/sfx.h"
#include "game/ui/item_card.h"

namespace zd::game::test {
namespace {

// Each test starts with the services booted and one card for the item "ar", laid out at a fixed
// place so that pointer positions can be written as plain numbers. The nodes are borrowed: the
// fixture holds bare pointers from add and does not delete them.
class ItemCardTest : public ServicesTest {
protected:
    void SetUp() override {
        auto* g = tree.root()->add<ui::Gui>();
        g->set_viewport_size({1280, 720});
        boot(Record::object(), false);
        gui_ = g;
        auto* layer = tree.root()->add<ui::CanvasLayer>(ui::layers::MODAL);
        card = layer->add<ItemCard>();
        card->setup("ar");
        // The second pair is a size, so the card covers x 100 to 250 and y 100 to 268. The tests
        // lean on this: (150, 150) is on the card and (600, 600) is off it.
        card->set_rect({100, 100}, {150, 168});
        // Ids are collected in a list instead of a flag, so a test sees how often the signal came
        // as well as what it carried.
        card->picked.connect(card, [this](const std::string& id) { picks.push_back(id); });
        // No frame has run yet, so the layout is brought up to date by hand before a test sends
        // its first pointer event.
        gui_->update_layout();
    }
    const AudioServer::Play* last_play() const { return AudioServer::get().last_play(); }
    ui::Gui* gui_ = nullptr;
    ItemCard* card = nullptr;
    std::vector<std::string> picks;
};

TEST_F(ItemCardTest, SetupGivesTheIdSizeAndPointer) {
    EXPECT_EQ(card->item_id, "ar");
    EXPECT_EQ(card->custom_min_size(), glm::vec2(150, 168));
    EXPECT_EQ(card->mouse_filter(), ui::MouseFilter::Stop);
    EXPECT_FALSE(card->hovered());
    EXPECT_FALSE(card->selected);
    EXPECT_EQ(card->state_text, "");
}

TEST_F(ItemCardTest, HoverAndClickSoundAndSignal) {
    // Sounds are counted from here, so whatever played during setup does not matter.
    const std::uint64_t plays = AudioServer::get().play_count();
    gui_->dispatch(ui::InputEvent::move({150, 150}));
    EXPECT_TRUE(card->hovered());
    // An ASSERT, because the next lines read through last_play().
    ASSERT_EQ(AudioServer::get().play_count(), plays + 1);
    EXPECT_EQ(last_play()->buffer, Sfx::get().get_sound("ui_hover").get());
    EXPECT_DOUBLE_EQ(last_play()->settings.volume_db, -14.0);
    EXPECT_FLOAT_EQ(card->draw_scale(), 1.03f);

    // A right press over the card must not pick it, though the pointer is already hovering.
    gui_->dispatch(ui::InputEvent::click({150, 150}, true, ui::MOUSE_RIGHT));
    EXPECT_TRUE(picks.empty());
    gui_->dispatch(ui::InputEvent::click({150, 150}, true));
    gui_->dispatch(ui::InputEvent::click({150, 150}, false));
    // The comparison is with the whole list, so a card that signalled on both press and release
    // would fail here.
    EXPECT_EQ(picks, std::vector<std::string>{"ar"});
    EXPECT_EQ(last_play()->buffer, Sfx::get().get_sound("ui_click").get());
    EXPECT_DOUBLE_EQ(last_play()->settings.volume_db, -6.0);

    gui_->dispatch(ui::InputEvent::move({600, 600}));
    EXPECT_FALSE(card->hovered());
    EXPECT_FLOAT_EQ(card->draw_scale(), 1.0f);
}

TEST_F(ItemCardTest, ThePulseShrinksBackInAThirdOfASecond) {
    // The card is hovered first, so the pulse starts from 1.03 and peaks at 1.09, then settles
    // back to 1.03 and not to 1.
    gui_->dispatch(ui::InputEvent::move({150, 150}));
    card->pop();
    EXPECT_FLOAT_EQ(card->draw_scale(), 1.09f);
    tree.advance(0.1);
    EXPECT_GT(card->draw_scale(), 1.03f);
    EXPECT_LT(card->draw_scale(), 1.09f);
    // This makes 0.4 s since pop(), past the end of the pulse, so the amount must be exactly used
    // up and not merely small.
    tree.advance(0.3);
    EXPECT_FLOAT_EQ(card->pop_amount(), 0.0f);
    EXPECT_FLOAT_EQ(card->draw_scale(), 1.03f);
    // Once the pulse is over the card must stop asking for per-frame work.
    EXPECT_FALSE(card->wants_process());
}

TEST_F(ItemCardTest, DrawsItsStates) {
    // Each call draws into a canvas of its own, so colours from an earlier state cannot satisfy a
    // later check.
    auto colours = [this] {
        ui::Canvas canvas;
        card->draw(canvas);
        std::vector<Color> out;
        for (const ui::UiVertex& v : canvas.vertices()) out.push_back(v.color);
        return out;
    };
    // Alpha is compared too, which keeps the faint white at 0.08 apart from opaque white.
    auto has = [](const std::vector<Color>& cs, Color c) {
        for (const Color& x : cs)
            if (std::abs(x.r - c.r) < 1e-3f && std::abs(x.g - c.g) < 1e-3f && std::abs(x.b - c.b) < 1e-3f &&
                std::abs(x.a - c.a) < 1e-3f)
                return true;
        return false;
    };
    // The expected colour is looked up through the item's own record, so the test holds if the
    // item's rarity changes in the data.
    const Color rarity = Db::rarity_color(static_cast<int>(rec_int(Db::get().get_item("ar"), "rarity")));
    const std::vector<Color> plain = colours();
    EXPECT_TRUE(has(plain, Color(0.09f, 0.12f, 0.22f, 1)));
    EXPECT_TRUE(has(plain, rarity));
    EXPECT_TRUE(has(plain, Color(1, 1, 1, 0.08f)));
    // The fields are written directly with no call afterwards, so draw has to read them afresh
    // each time.
    card->selected = true;
    card->state_text = "Owned";
    card->state_color = Color(0.2f, 0.9f, 0.3f, 1);
    const std::vector<Color> chosen = colours();
    EXPECT_TRUE(has(chosen, Color(0.14f, 0.19f, 0.34f, 1)));
    EXPECT_TRUE(has(chosen, Color(1.0f, 0.9f, 0.4f, 0.95f)));
    EXPECT_TRUE(has(chosen, Color(0.2f, 0.9f, 0.3f, 1)));
    // Selection replaces the faint white of the plain state; it does not draw on top of it.
    EXPECT_FALSE(has(chosen, Color(1, 1, 1, 0.08f)));

    card->setup("no_such_item");
    // An unknown id draws nothing at all, not even the card's background.
    EXPECT_TRUE(colours().empty());
}

TEST_F(ItemCardTest, PicturesByCategory) {
    ui::Canvas canvas;
    auto textures_for = [&canvas](const std::string& id) {
        // The canvas is shared by the calls, so without this the textured batches of one item
        // would be counted for the next.
        canvas.clear();
        ItemCard::draw_icon(canvas, Db::get().get_item(id), {{0, 0}, {130, 94}});
        std::size_t textured = 0;
        for (const ui::DrawBatch& b : canvas.batches()) textured += b.texture ? 1 : 0;
        return textured;
    };
    // Portraits draw a texture; glyphs only solid shapes.
    for (const char* id : {"pistol", "skin_rookie", "hat_cap", "pet_slime"}) EXPECT_GT(textures_for(id), 0u) << id;
    for (const Record* r : Db::get().of_cat("ability")) EXPECT_EQ(textures_for(rec_str(*r, "id")), 0u);
    for (const Record* r : Db::get().of_cat("glider")) EXPECT_EQ(textures_for(rec_str(*r, "id")), 0u);
}

}  // namespace
}  // namespace zd::game::test
