// Bodies dressed from the real catalogue: every skin, catalogue emotes, glider colours and
// item lookups.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/actors/char_anim_layers.h"
#include "game/actors/character.h"
#include "game/core/db.h"
#include "game/core/fx.h"

namespace zd::game {
namespace {

class WithCatalogue : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the tree and the bodies in it go first, while db
    // and fx still exist. Keep the tree declared last.
    Db db;
    Fx fx;
    SceneTree tree;
    // Dresses the body before it enters the tree. The tree owns it from then on, and the returned
    // pointer is valid only until the body is removed or the fixture ends.
    Character* body(const Record& look, const Record& over = Record::object()) {
        tree.set_drawn(true);
        auto c = std::make_unique<Character>();
        c->apply_look(look, over);
        return static_cast<Character*>(tree.root()->add_child(std::move(c)));
    }
    // Nodes queued for deletion can still be in the child list, for example after a body is
    // dressed again, so a plain size would count old parts too.
    static int live(const Node* n) {
        int k = 0;
        for (const auto& c : n->children()) k += !c->is_queued_for_deletion();
        return k;
    }
};

TEST_F(WithCatalogue, EverySkinDressesItsLook) {
    const auto skins = db.of_cat("skin");
    // Without this the loop below would pass on an empty catalogue. It also means that adding a
    // skin requires changing the number here.
    ASSERT_EQ(skins.size(), 33u);
    for (const Record* row : skins) {
        const std::string id = rec_str(*row, "id");
        const Record look = db.skin_look(id);
        Character* b = body(look);
        EXPECT_EQ(b->mat(Slot::Body)->albedo, Color::from_hex(rec_str(look, "body"))) << id;
        EXPECT_EQ(b->mat(Slot::Pants)->albedo, Color::from_hex(rec_str(look, "pants"))) << id;
        // The halo doesn't count as something under ACCESSORY_ROOT. A look without hair_style
        // counts as style 1, so it has hair, while styles outside 1 to 4 have none. Any one of
        // hat, hair and face is enough for the root to have children.
        const bool hat = !rec_str(look, "hat").empty() && rec_str(look, "hat") != "hat_halo";
        const bool hair = rec_int(look, "hair_style", 1) >= 1 && rec_int(look, "hair_style", 1) <= 4;
        EXPECT_EQ(live(b->joint(ACCESSORY_ROOT)) > 0, hat || hair || !rec_str(look, "face").empty()) << id;
        EXPECT_EQ(live(b->joint("back_mount")) > 0, !rec_str(look, "back").empty()) << id;
        EXPECT_EQ(b->rainbow(), rec_bool(look, "rainbow")) << id;
        tree.root()->remove_child(b);
    }
}

TEST_F(WithCatalogue, OnlyCatalogueEmotesAreModes) {
    Character* b = body(db.skin_look("skin_camper"));
    const auto emotes = db.of_cat("emote");
    ASSERT_EQ(emotes.size(), 17u);
    for (const Record* row : emotes) {
        const std::string id = rec_str(*row, "id");
        b->set_mode(id);
        EXPECT_EQ(b->mode(), id);
        // The catalogue and the animator each know the emotes separately, and this ties them
        // together. An id without a pose would be accepted as a mode, but the body would just
        // stand idle.
        EXPECT_TRUE(anim::is_emote(id)) << id << " has no pose";
    }
    // Cleared first, so that the last valid emote from the loop can't be what mode() returns
    // below. The bad ids cover an empty suffix, an unknown name and wrong letter case.
    b->set_mode("");
    for (const char* bad : {"emote_", "emote_moonwalk", "emote_WAVE"}) {
        b->set_mode(bad);
        EXPECT_EQ(b->mode(), "") << bad;
    }
    b->set_mode("glide");  // other modes are not catalogue items and need not be
    EXPECT_EQ(b->mode(), "glide");
}

TEST_F(WithCatalogue, GliderColours) {
    struct Row {
        const char* glider;
        bool body_colour;
    };
    // A missing or unknown glider still gets a canopy, in the body colour lightened by 0.15, just
    // like the default one. Only the umbrella and the wing take the colour of their catalogue row.
    const Row rows[] = {{"glider_default", true}, {"", true}, {"glider_nonexistent", true}, {"glider_umbrella", false},
                        {"glider_wing", false}};
    for (const Row& r : rows) {
        Record look = db.skin_look("skin_camper");
        look["glider"] = r.glider;
        Character* b = body(look);
        const Node* anchor = b->joint("glider");
        const auto* canopy = anchor->find_child_of_type<MeshInstance3D>(false);
        ASSERT_TRUE(canopy) << r.glider;
        const auto* m = static_cast<const StandardMaterial*>(canopy->material.get());
        const Color want = r.body_colour ? Color::from_hex("#5b8f4a").lightened(0.15f)
                                         : Color::from_hex(rec_str(db.get_item(r.glider), "color"));
        EXPECT_EQ(m->albedo, want) << r.glider;
        EXPECT_EQ(m->cull, CullMode::None);
        tree.root()->remove_child(b);
    }
}

TEST_F(WithCatalogue, UnknownItemsBuildNothing) {
    Character* b = body(db.skin_look("skin_camper"), Record{{"hat", "hat_sombrero"}, {"back", "back_rocket"}});
    EXPECT_EQ(live(b->joint(ACCESSORY_ROOT)), 1);  // the hair dome alone
    EXPECT_EQ(live(b->joint("back_mount")), 0);
    b->apply_look(db.skin_look("skin_camper"), Record{{"trail", "trail_none_such"}});
    EXPECT_FALSE(b->trail_emitter());
    // The id is kept as given even though no emitter is built for it, so trail_id() alone doesn't
    // tell whether a trail is showing.
    EXPECT_EQ(b->trail_id(), "trail_none_such");
    b->apply_look(db.skin_look("skin_camper"), Record{{"trail", "trail_rainbow"}});
    ASSERT_TRUE(b->trail_emitter());
    const Color col = Color::from_hex(rec_str(db.get_item("trail_rainbow"), "color"));
    // The emitter's colour is the catalogue colour times 1.5, so a bright channel can go above 1,
    // for example 0.8 to 1.2.
    EXPECT_NEAR(b->trail_emitter()->color.r, col.r * 1.5f, 1e-5f);
}

TEST_F(WithCatalogue, HatColourComesFromTheCatalogue) {
    Character* b = body(db.skin_look("skin_camper"));  // hat_cap
    const MeshInstance3D* cap = nullptr;
    // The hair hangs under the same root as the hat, so the cap is found as the mesh that doesn't
    // use the body's shared hair material.
    for (const auto& c : b->joint(ACCESSORY_ROOT)->children())
        if (auto* m = dynamic_cast<MeshInstance3D*>(c.get()); m && m->material != b->mat(Slot::Hair)) cap = m;
    ASSERT_TRUE(cap);
    EXPECT_EQ(static_cast<const StandardMaterial*>(cap->material.get())->albedo, Color::from_hex("#e24a4a"));
}

}  // namespace
}  // namespace zd::game
