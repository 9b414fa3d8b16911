// The portrait service without a display: its keys, its queue in request order, one render at
// a time, the blank textures of what cannot be shown, and the bound on what it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh_instance.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "game/core/services_fixture.h"
#include "game/ui/icons.h"
#include "game/ui/item_card.h"

namespace zd::game::test {
namespace {

class IconsTest : public ServicesTest {
protected:
    void SetUp() override {
        boot(Record::object(), false);
        icons = &Icons::get();
        icons->finished.connect(icons, [this](const std::string& key) { done.push_back(key); });
    }
    void drain() {
        for (int i = 0; i < 400 && icons->busy(); ++i) tree.step();
        ASSERT_FALSE(icons->busy());
    }
    static bool transparent(const ui::TexturePtr& t) {
        for (std::uint8_t b : t->image().rgba)
            if (b != 0) return false;
        return !t->image().empty();
    }
    Icons* icons = nullptr;
    std::vector<std::string> done;
};

TEST_F(IconsTest, KeysAndSizes) {
    const Record look = Db::get().skin_look("skin_rookie");
    struct Case {
        ui::TexturePtr tex;
        std::string key;
        glm::ivec2 size;
    } cases[] = {
        {icons->weapon("pistol"), "w_pistol", Icons::WEAPON_SIZE},
        {icons->pet("pet_slime"), "p_pet_slime", Icons::PET_SIZE},
        {icons->character(look, Record::object(), "skin_rookie"), "skin_rookie", Icons::CHARACTER_SIZE},
        {icons->character(look, Record::object(), "", true), Icons::character_key(look, Record::object(), true,
                                                                                   Icons::DEFAULT_YAW),
         Icons::CLOSE_SIZE},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(icons->cached(c.key)) << c.key;
        EXPECT_EQ(c.tex->width(), c.size.x) << c.key;
        EXPECT_EQ(c.tex->height(), c.size.y) << c.key;
        EXPECT_TRUE(transparent(c.tex)) << c.key;
    }
    EXPECT_EQ(icons->cache_size(), 4u);
}

TEST_F(IconsTest, LookKeysFollowTheContentNotTheKeyOrder) {
    const Record a = {{"head", "#f2c9a0"}, {"body", "#3d8bff"}};
    const Record b = {{"body", "#3d8bff"}, {"head", "#f2c9a0"}};
    const Record c = {{"head", "#f2c9a0"}, {"body", "#ff5d5d"}};
    const Record none = Record::object();
    EXPECT_EQ(Icons::record_hash(a), Icons::record_hash(b));
    EXPECT_NE(Icons::record_hash(a), Icons::record_hash(c));
    EXPECT_NO_THROW(Icons::record_hash({{"head", "#f2c9a0\xFF"}})) << "text that is no UTF-8";
    EXPECT_EQ(Icons::character_key(a, none, false, 1.0f), Icons::character_key(b, none, false, 1.0f));
    EXPECT_NE(Icons::character_key(a, none, false, 1.0f), Icons::character_key(c, none, false, 1.0f));
    EXPECT_NE(Icons::character_key(a, none, false, 1.0f), Icons::character_key(a, none, true, 1.0f));
    EXPECT_NE(Icons::character_key(a, none, false, 1.0f), Icons::character_key(a, none, false, 0.35f));
    EXPECT_NE(Icons::character_key(a, none, false, 1.0f), Icons::character_key(a, {{"hat", "hat_cap"}}, false, 1.0f));
}

TEST_F(IconsTest, OneTextureAndOneRenderPerKey) {
    const ui::TexturePtr first = icons->weapon("pistol");
    const ui::TexturePtr again = icons->weapon("pistol");
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(icons->queued(), 1u);
    drain();
    EXPECT_EQ(done, std::vector<std::string>{"w_pistol"});
    // Done renders stay cached.
    EXPECT_EQ(icons->weapon("pistol").get(), first.get());
    tree.step();
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(IconsTest, RendersRunOneAtATimeInRequestOrder) {
    icons->weapon("pistol");
    icons->weapon("smg");
    icons->pet("pet_slime");
    icons->character(Db::get().skin_look("skin_rookie"), Record::object(), "skin_rookie");
    tree.step();  // the first job is staged, the rest wait
    EXPECT_TRUE(icons->busy());
    EXPECT_EQ(icons->queued(), 3u);
    icons->weapon("ar");  // asked while another renders
    drain();
    EXPECT_EQ(done, (std::vector<std::string>{"w_pistol", "w_smg", "p_pet_slime", "skin_rookie", "w_ar"}));
    // A request after the queue emptied starts the work again.
    icons->weapon("shotgun");
    EXPECT_TRUE(icons->busy());
    drain();
    EXPECT_EQ(done.back(), "w_shotgun");
}

TEST_F(IconsTest, EveryStepDoesOneThing) {
    for (const char* id : {"pistol", "smg", "ar"}) icons->weapon(id);
    std::vector<std::size_t> finished_per_frame;
    for (int i = 0; i < 8; ++i) {
        const std::size_t before = done.size();
        tree.step();
        finished_per_frame.push_back(done.size() - before);
    }
    // Staged on one frame, rendered on the next.
    EXPECT_EQ(finished_per_frame, (std::vector<std::size_t>{0, 1, 0, 1, 0, 1, 0, 0}));
}

TEST_F(IconsTest, TheBackGadgetAndFlatItemsTurnTheirOwnWay) {
    EXPECT_FLOAT_EQ(Icons::weapon_turn("overwatch"), 0.3f);
    for (const char* m : {"bow", "core", "bandage", "medkit", "shield_small", "shield_potion"})
        EXPECT_FLOAT_EQ(Icons::weapon_turn(m), -0.6f) << m;
    EXPECT_FLOAT_EQ(Icons::weapon_turn("pistol"), -3.14159265f / 2);
}

// An id the catalogue lacks, and a pet that cannot be built, give a blank texture and never a
// failure; unknown ids are not kept, so asking for made-up ids cannot grow the cache.
TEST_F(IconsTest, WhatCannotBeShownStaysBlank) {
    const ui::TexturePtr weapon = icons->weapon("no_such_gun");
    const ui::TexturePtr pet = icons->pet("no_such_pet");
    EXPECT_TRUE(transparent(weapon));
    EXPECT_EQ(weapon->width(), Icons::WEAPON_SIZE.x);
    EXPECT_TRUE(transparent(pet));
    EXPECT_EQ(pet->width(), Icons::PET_SIZE.x);
    EXPECT_EQ(icons->cache_size(), 0u);
    EXPECT_FALSE(icons->busy());

    int asked = 0;
    icons->pet_maker = [&asked](const Record&) {
        ++asked;
        return std::unique_ptr<Node3D>();
    };
    const ui::TexturePtr slime = icons->pet("pet_slime");
    drain();
    icons->pet_maker = nullptr;
    const ui::TexturePtr bunny = icons->pet("pet_bunny");
    drain();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(done, (std::vector<std::string>{"p_pet_slime", "p_pet_bunny"}));
    EXPECT_TRUE(transparent(slime));
    EXPECT_TRUE(transparent(bunny));
    EXPECT_TRUE(icons->cached("p_pet_slime"));
}

TEST_F(IconsTest, APetMakerGivesTheBodyToShow) {
    std::string made_for;
    icons->pet_maker = [&made_for](const Record& item) {
        made_for = rec_str(item, "id");
        return std::make_unique<MeshInstance3D>(Mesh::box({0.4f, 0.4f, 0.4f}));
    };
    icons->pet("pet_frog");
    drain();
    EXPECT_EQ(made_for, "pet_frog");
    EXPECT_EQ(done, std::vector<std::string>{"p_pet_frog"});
}

// Walking the whole catalogue, twice over and under several saved colour schemes, keeps the
// cache within the catalogue's ids and CHARACTER_CAP looks.
TEST_F(IconsTest, TheCacheIsBoundedByWhatExists) {
    ui::Canvas canvas;
    const std::size_t items = Db::get().order().size();
    const char* heads[] = {"#f8d7b8", "#f2c9a0", "#d9a066", "#b57a48", "#8a5a34", "#5a3a22"};
    for (const char* head : heads) {
        Save::get().set_look("head", Record(head));
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& id : Db::get().order()) ItemCard::draw_icon(canvas, Db::get().get_item(id), {{0, 0}, {130, 94}});
        EXPECT_LE(icons->cache_size(), items + Icons::CHARACTER_CAP);
    }
    for (int i = 0; i < 3 * static_cast<int>(Icons::CHARACTER_CAP); ++i)
        icons->character({{"head", "#f2c9a0"}, {"n", i}});
    EXPECT_LE(icons->cache_size(), items + Icons::CHARACTER_CAP);
    // The most recent looks are the ones kept.
    EXPECT_TRUE(icons->cached(Icons::character_key({{"head", "#f2c9a0"}, {"n", 3 * Icons::CHARACTER_CAP - 1}},
                                                   Record::object(), false, Icons::DEFAULT_YAW)));
    EXPECT_FALSE(icons->cached(Icons::character_key({{"head", "#f2c9a0"}, {"n", 0}}, Record::object(), false,
                                                    Icons::DEFAULT_YAW)));
    // Looks that left the cache leave the queue too: it never holds more than the cache.
    EXPECT_LE(icons->queued(), icons->cache_size());
}

TEST_F(IconsTest, TheRookiesColoursGiveItsCardsNewKeys) {
    ui::Canvas canvas;
    const std::vector<std::string> ids = {"skin_rookie", "hat_cap", "pistol", "skin_camper"};
    auto keys = [&] {
        const std::size_t before = icons->cache_size();
        for (const std::string& id : ids) ItemCard::draw_icon(canvas, Db::get().get_item(id), {{0, 0}, {130, 94}});
        return icons->cache_size() - before;
    };
    EXPECT_EQ(keys(), ids.size());
    EXPECT_EQ(keys(), 0u);
    Save::get().set_look("body", Record("#ff5d5d"));
    // The Rookie and the hat on the Rookie follow the colours; the gun and another skin keep theirs.
    EXPECT_EQ(keys(), 2u);
}

}  // namespace
}  // namespace zd::game::test
