// Every catalogue item's picture in one grid, drawn as the shop draws them: glyphs at once,
// portraits filled in as their renders finish, one at a time.
#include <gtest/gtest.h>

#include "game/core/db.h"
#include "game/ui/icons.h"
#include "game/ui/item_card.h"
#include "game/ui/kit.h"
#include "screen_shot.h"

namespace zd::game::test {
namespace {

constexpr int COLUMNS = 17;
constexpr glm::vec2 CELL{75, 72};

int opaque_pixels(const ui::TexturePtr& t) {
    int n = 0;
    const Image& img = t->image();
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 0 ? 1 : 0;
    return n;
}

TEST(IconShots, EveryItemsPicture) {
    ScreenShot s(1920, 1080);
    ASSERT_TRUE(s.drawing()) << "needs a display";
    auto* grid = s.host->add<ui::Control>();
    grid->set_full_rect();
    grid->on_draw = [](ui::Canvas& c) {
        c.rect({{0, 0}, {1280, 720}}, Kit::BG);
        const std::vector<std::string>& order = Db::get().order();
        for (std::size_t i = 0; i < order.size(); ++i) {
            const glm::vec2 at{(i % COLUMNS) * CELL.x + 3, (i / COLUMNS) * CELL.y + 2};
            c.rect({at, CELL - glm::vec2(4, 4)}, Color(0.09f, 0.12f, 0.22f, 1));
            ItemCard::draw_icon(c, Db::get().get_item(order[i]), {at + glm::vec2(3, 3), CELL - glm::vec2(10, 10)});
        }
    };
    s.frames(2);
    Icons& icons = Icons::get();
    const std::size_t portraits = icons.queued() + (icons.busy() ? 1 : 0);
    EXPECT_GT(portraits, 60u);
    for (int i = 0; i < 2000 && icons.busy(); ++i) s.frames(1);
    ASSERT_FALSE(icons.busy());
    const Image img = s.shot("icon_grid");
    ASSERT_EQ(img.width, 1920);

    // The portraits hold pictures now: a gun, a skin, a hat on the Rookie.
    EXPECT_GT(opaque_pixels(icons.weapon("pistol")), 2000);
    EXPECT_GT(opaque_pixels(icons.weapon("overwatch")), 2000);
    const Record& rookie = Db::get().get_item("skin_camper");
    EXPECT_GT(opaque_pixels(icons.character(Db::get().skin_look(rec_str(rookie, "id")), Record::object(),
                                            "skin_skin_camper")),
              3000);
}

}  // namespace
}  // namespace zd::game::test
