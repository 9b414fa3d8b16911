// With the services booted, the kit's hover and click sounds come out of Sfx.
#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/ui/gui.h"
#include "game/core/services_fixture.h"
#include "game/core/sfx.h"
#include "game/ui/kit.h"

namespace zd::game::test {
namespace {

// No sound hook is set here, so the kit has to use its own way to the audio server.
class KitSoundTest : public ServicesTest {};

TEST_F(KitSoundTest, HoverAndClickPlayThroughSfx) {
    auto* gui = tree.root()->add<ui::Gui>();
    gui->set_viewport_size({1280, 720});
    boot();
    auto* layer = tree.root()->add<ui::CanvasLayer>(ui::layers::MODAL);
    auto* b = Kit::put(layer, Kit::button("Claim", nullptr));
    b->set_rect({100, 100}, {200, 46});
    gui->update_layout();
    const AudioServer& audio = AudioServer::get();
    const std::uint64_t before = audio.play_count();
    // The button covers x 100 to 300 and y 100 to 146, so this point enters it and should add
    // exactly one sound.
    gui->dispatch(ui::InputEvent::move({150, 120}));
    ASSERT_EQ(audio.play_count(), before + 1);
    EXPECT_EQ(audio.last_play()->buffer, Sfx::get().get_sound("ui_hover").get());
    EXPECT_DOUBLE_EQ(audio.last_play()->settings.volume_db, -14.0);
    // press() is called directly, without a pointer event, and the button has a null callback: the
    // click must still sound.
    b->press();
    ASSERT_EQ(audio.play_count(), before + 2);
    EXPECT_EQ(audio.last_play()->buffer, Sfx::get().get_sound("ui_click").get());
}

}  // namespace
}  // namespace zd::game::test
