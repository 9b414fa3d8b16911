// The customize screen in a real window with three looks of the Rookie, and the stage's
// picture of the character on its pedestal.
#include <gtest/gtest.h>

#include "game/core/game.h"
#include "game/core/save.h"
#include "game/ui/character_stage.h"
#include "game/ui/customize_screen.h"
#include "screen_shot.h"

namespace zd::game::test {
namespace {

struct Look {
    const char* name;
    const char *head, *body, *pants, *shoes, *hair;
    int hair_style, shirt_style;
    const char* part;
};

TEST(CustomizeShots, ThreeLooks) {
    ScreenShot s(1920, 1080);
    ASSERT_TRUE(s.drawing()) << "needs a display";
    Game::get().start(s.host);
    Game::get().go_to("customize", Record::object(), true);
    s.frames(3);
    auto* screen = dynamic_cast<CustomizeScreen*>(Game::get().current);
    ASSERT_NE(screen, nullptr);
    const Look looks[] = {
        {"customize_rookie", "#f2c9a0", "#4aa8ff", "#2b3a55", "#ffffff", "#3b2a1e", 1, 0, "body"},
        {"customize_punk", "#d9a066", "#1b1e2a", "#8a2b2b", "#1b1e2a", "#ff4fa3", 4, 1, "hair"},
        {"customize_knight", "#8a5a34", "#b8c2d0", "#4b5361", "#3b2a1e", "#ffd24a", 3, 3, "head"},
    };
    for (const Look& l : looks) {
        Save& save = Save::get();
        for (const auto& [key, value] : {std::pair{"head", l.head}, {"body", l.body}, {"pants", l.pants},
                                         {"shoes", l.shoes}, {"hair", l.hair}})
            save.set_look(key, Record(value));
        save.set_look("hair_style", Record(l.hair_style));
        save.set_look("shirt_style", Record(l.shirt_style));
        screen->select_part(l.part);
        screen->step_style("hair_style", 0);  // shows the names and dresses the stage
        screen->stage()->auto_spin = false;
        screen->stage()->yaw = 3.14159265f + 0.4f;  // its front to the camera
        s.frames(3);
        const Image img = s.shot(l.name);
        ASSERT_EQ(img.width, 1920);
        // The stage's picture fills the right side: the dark blue backdrop and, at its centre,
        // the character in front of it.
        const float k = 1080.0f / 720.0f;
        const ui::Rect r = screen->stage()->global_rect();
        const std::uint8_t* corner = img.pixel(static_cast<int>((r.pos.x + 20) * k), static_cast<int>((r.pos.y + 20) * k));
        EXPECT_LT(corner[0], 40) << l.name;
        EXPECT_LT(corner[2], 70) << l.name;
        const std::uint8_t* body = img.pixel(static_cast<int>((r.pos.x + r.size.x * 0.5f) * k),
                                             static_cast<int>((r.pos.y + r.size.y * 0.5f) * k));
        EXPECT_GT(body[0] + body[1] + body[2], 120) << l.name;
        // The title is drawn as text in the accent colour while the stage renders every frame.
        int accent = 0;
        for (int y = static_cast<int>(30 * k); y < static_cast<int>(70 * k); ++y)
            for (int x = static_cast<int>(26 * k); x < static_cast<int>(260 * k); ++x) {
                const std::uint8_t* p = img.pixel(x, y);
                accent += (p[0] > 230 && p[1] > 150 && p[1] < 200 && p[2] < 90) ? 1 : 0;
            }
        EXPECT_GT(accent, 500) << l.name;
    }
}

}  // namespace
}  // namespace zd::game::test
