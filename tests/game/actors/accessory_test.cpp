// Accessory models as data: hair, shirt extras, hats, face items, back items and gliders, their
// anchors, materials and the places that other code and the eye rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/accessory_model.h"

namespace zd::game {
namespace {

// Checks accessory models as plain data, without drawing them. Each builder takes a style or an
// id, some with an item colour, and returns an AccModel whose parts carry a shape, a material and
// a pivot. A part's material is a variant: a body Slot, a shared MatSpec, or an index into the
// model's own materials, and the two helpers below read and compare these. Where a test calls
// std::get on it, another kind of material throws and so fails the test. RED and BLUE serve as
// item colours; building a model with both shows which parts ignore the colour.
const Color RED(1, 0, 0, 1), BLUE(0, 0, 1, 1);

// Returns null when the part wears a body slot or a shared colour. The pointer leads into m.own,
// so it is valid only while the model lives; the tests keep their models in named variables for
// that.
const OwnMat* own_of(const AccModel& m, const AccPart& p) {
    const int* i = std::get_if<int>(&p.mat);
    return i ? &m.own[static_cast<std::size_t>(*i)] : nullptr;
}

// Two parts wear the same shared material: the same body slot or the same cache colour.
bool same_shared(const AccMat& a, const AccMat& b) {
    // Once both hold the same alternative, std::get on b below cannot throw.
    if (a.index() != b.index()) return false;
    if (const Slot* s = std::get_if<Slot>(&a)) return *s == std::get<Slot>(b);
    // Two indices into own materials leave both pointers null and so count as different: an index
    // means nothing across models. The caller compares those through own_of().
    const MatSpec *x = std::get_if<MatSpec>(&a), *y = std::get_if<MatSpec>(&b);
    return x && y && x->color == y->color && x->metallic == y->metallic && x->rough == y->rough &&
           x->emissive == y->emissive;
}

TEST(Accessories, HairStyles) {
    struct Row {
        int style;
        std::size_t parts;
    };
    // Styles 1 to 4 have parts; 0 and the numbers outside that range give a model without parts,
    // not an error.
    for (const Row& r : std::vector<Row>{{0, 0}, {1, 1}, {2, 9}, {3, 4}, {4, 6}, {5, 0}, {-1, 0}}) {
        const AccModel m = hair_model(r.style);
        EXPECT_EQ(m.parts.size(), r.parts) << r.style;
        for (const AccPart& p : m.parts) EXPECT_EQ(std::get<Slot>(p.mat), Slot::Hair);
    }
    // "Long" starts with the cap of style 1, then hangs down the back
    const AccModel cap = hair_model(1), lng = hair_model(3);
    EXPECT_EQ(lng.parts[0].shape.prim, Prim::Dome);
    EXPECT_EQ(lng.parts[0].shape.dim, cap.parts[0].shape.dim);
    EXPECT_EQ(lng.parts[0].shape.pos, glm::vec3(0, 0.22f, 0.01f));
    // Compared with the cap, this part is 0.2 lower and further along +z, which is the back of the
    // head.
    EXPECT_EQ(lng.parts[1].shape.pos, glm::vec3(0, 0.02f, 0.16f));
}

TEST(Accessories, ArmourFollowsTheBuild) {
    struct Row {
        float bulk, pad_x, plate_w;
    };
    // Both measures grow in step with bulk: 0.3 * 1.15 = 0.345 for the pads and 0.44 * 1.15 =
    // 0.506 for the plate. Parts 0 and 1 are the two pads, mirrored in x, and part 2 is the plate.
    for (const Row& r :
         std::vector<Row>{{1.0f, 0.3f, 0.44f}, {1.15f, 0.345f, 0.506f}, {0.92f, 0.276f, 0.4048f}}) {
        const AccModel m = shirt_model(3, r.bulk);
        ASSERT_EQ(m.parts.size(), 3u);
        EXPECT_EQ(m.anchor, "torso");
        EXPECT_NEAR(m.parts[0].shape.pos.x, -r.pad_x, 1e-5) << r.bulk;
        EXPECT_NEAR(m.parts[1].shape.pos.x, r.pad_x, 1e-5);
        EXPECT_NEAR(m.parts[2].shape.dim.x, r.plate_w, 1e-5);
        for (const AccPart& p : m.parts) EXPECT_EQ(std::get<Slot>(p.mat), Slot::Metal);
    }
    // the other shirts do not stretch with the build
    EXPECT_EQ(shirt_model(2, 1.15f).parts[0].shape.dim, shirt_model(2, 0.92f).parts[0].shape.dim);
    for (int style : {0, 5, -2}) EXPECT_TRUE(shirt_model(style, 1.0f).empty()) << style;
}

TEST(Accessories, EveryHatAndFaceBuildsOnItsAnchor) {
    const char* hats[] = {"hat_cap",   "hat_headband", "hat_antenna", "hat_horns",   "hat_helmet",
                          "hat_top",   "hat_bubble",   "hat_halo",    "hat_pirate",  "hat_cowboy",
                          "hat_chef",  "hat_racing",   "hat_wizard",  "hat_viking",  "hat_kabuto",
                          "hat_party", "hat_bunny",    "hat_catears", "hat_flowers", "hat_crown"};
    for (const char* id : hats) {
        const AccModel m = hat_model(id, RED);
        EXPECT_FALSE(m.empty()) << id;
        // Of these hats the halo alone hangs on another anchor, head_top.
        EXPECT_EQ(m.anchor, std::string(id) == "hat_halo" ? "head_top" : ACCESSORY_ROOT) << id;
    }
    const char* faces[] = {"face_shades", "face_stache",  "face_visor",   "face_eyepatch", "face_beard",
                           "face_fangs",  "face_goggles", "face_monocle", "face_clown",    "face_mask"};
    for (const char* id : faces) EXPECT_FALSE(face_model(id, RED).empty()) << id;
    // An id of another kind counts as unknown too: a face id gives no hat, and a hat id gives no
    // face.
    for (const char* id : {"", "hat_unknown", "face_shades"}) EXPECT_TRUE(hat_model(id, RED).empty()) << id;
    for (const char* id : {"", "face_unknown", "hat_cap"}) EXPECT_TRUE(face_model(id, RED).empty()) << id;
}

TEST(Accessories, HatMaterials) {
    // an ordinary hat wears its catalogue colour at roughness 0.6
    const AccModel cap = hat_model("hat_cap", RED);
    EXPECT_EQ(own_of(cap, cap.parts[0])->albedo, RED);
    EXPECT_FLOAT_EQ(own_of(cap, cap.parts[0])->rough, 0.6f);
    // flowers and the bubble look the same whatever the item colour
    for (const char* id : {"hat_flowers", "hat_bubble"}) {
        const AccModel a = hat_model(id, RED), b = hat_model(id, BLUE);
        ASSERT_EQ(a.parts.size(), b.parts.size());
        for (std::size_t i = 0; i < a.parts.size(); ++i) {
            const OwnMat* oa = own_of(a, a.parts[i]);
            const OwnMat* ob = own_of(b, b.parts[i]);
            // Own materials are compared by colour. A part that has its own material in one model
            // and a shared one in the other lands in the else branch, where the kinds differ and
            // same_shared() returns false.
            if (oa && ob) {
                EXPECT_EQ(oa->albedo, ob->albedo) << id << " " << i;
            } else {
                EXPECT_TRUE(same_shared(a.parts[i].mat, b.parts[i].mat)) << id << " " << i;
            }
        }
    }
    const AccModel bubble = hat_model("hat_bubble", RED);
    const OwnMat* glass = own_of(bubble, bubble.parts[0]);
    EXPECT_TRUE(glass->alpha);
    EXPECT_FLOAT_EQ(glass->albedo.a, 0.25f);
    EXPECT_EQ(std::get<Slot>(bubble.parts[1].mat), Slot::Metal);
    // the halo glows unshaded in the item colour
    const AccModel halo = hat_model("hat_halo", BLUE);
    const OwnMat* ring = own_of(halo, halo.parts[0]);
    EXPECT_TRUE(ring->unshaded);
    EXPECT_EQ(ring->albedo, BLUE);
    EXPECT_FLOAT_EQ(ring->emission, 2.0f);
    // the crown is gold in the item colour with gems in the body's accent
    const AccModel crown = hat_model("hat_crown", RED);
    ASSERT_EQ(crown.parts.size(), 13u);
    EXPECT_FLOAT_EQ(own_of(crown, crown.parts[0])->metallic, 0.85f);
    EXPECT_FLOAT_EQ(own_of(crown, crown.parts[0])->rough, 0.25f);
    EXPECT_EQ(std::get<Slot>(crown.parts[2].mat), Slot::Accent);
    // the helmet's eye slits are in the pupil colour
    const AccModel helmet = hat_model("hat_helmet", RED);
    EXPECT_EQ(std::get<Slot>(helmet.parts[1].mat), Slot::Pupil);
    EXPECT_EQ(std::get<Slot>(helmet.parts[2].mat), Slot::Pupil);
}

TEST(Accessories, FaceItems) {
    // the eyepatch and the monocle sit on the right eye (+x)
    EXPECT_FLOAT_EQ(face_model("face_eyepatch", RED).parts[0].shape.pos.x, 0.075f);
    EXPECT_FLOAT_EQ(face_model("face_monocle", RED).parts[0].shape.pos.x, 0.075f);
    const AccModel visor = face_model("face_visor", RED);
    EXPECT_FLOAT_EQ(own_of(visor, visor.parts[0])->emission, 1.8f);
    const AccModel shades = face_model("face_shades", RED);
    EXPECT_FLOAT_EQ(own_of(shades, shades.parts[0])->rough, 0.5f);
    EXPECT_FLOAT_EQ(own_of(shades, shades.parts[0])->emission, 0.0f);
    // the goggles' lenses are a shared see-through blue, not the item colour
    const AccModel goggles = face_model("face_goggles", RED);
    ASSERT_EQ(goggles.parts.size(), 5u);
    // std::get also checks the kind: the lens has to be a shared material, not one of the model's
    // own.
    const MatSpec lens = std::get<MatSpec>(goggles.parts[1].mat);
    EXPECT_EQ(lens.color, Color(0.7f, 0.9f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(lens.rough, 0.1f);
}

TEST(Accessories, WingsFanTheSameWayOnBothSides) {
    for (const char* id : {"back_angel", "back_wings"}) {
        const AccModel m = back_model(id, RED);
        ASSERT_EQ(m.wings.size(), 2u) << id;
        // Each entry pairs a pivot's index with the sign of a side. The feathers of a wing hang
        // from that pivot, so turning it moves them together.
        EXPECT_FLOAT_EQ(m.wings[0].second, -1.0f);
        EXPECT_FLOAT_EQ(m.wings[1].second, 1.0f);
        EXPECT_TRUE(m.own[0].two_sided);
        EXPECT_GT(m.own[0].emission, 0.0f);
        // the same feather on either side has the same turn and mirrored places
        const std::size_t n = m.parts.size() / 2;
        // The feathers of the first wing come first, then those of the second in the same order.
        // With 10 parts n is 5, and part 0 is matched with part 5. Only x is mirrored; the
        // rotation is equal.
        for (std::size_t i = 0; i < n; ++i) {
            const AccPart& l = m.parts[i];
            const AccPart& r = m.parts[n + i];
            EXPECT_EQ(l.shape.rot, r.shape.rot) << id << " " << i;
            EXPECT_FLOAT_EQ(l.shape.pos.x, -r.shape.pos.x);
            EXPECT_EQ(l.pivot, m.wings[0].first);
            EXPECT_EQ(r.pivot, m.wings[1].first);
        }
    }
    EXPECT_EQ(back_model("back_angel", RED).parts.size(), 10u);
    EXPECT_EQ(back_model("back_wings", RED).parts.size(), 8u);
}

TEST(Accessories, BackItemsAndTheirMovingParts) {
    const AccModel pack = back_model("back_pack", RED);
    EXPECT_EQ(pack.anchor, "back_mount");
    EXPECT_FLOAT_EQ(pack.own[0].rough, 0.7f);
    EXPECT_EQ(std::get<Slot>(pack.parts[1].mat), Slot::Trim);
    // tails: a chain of pivots, each under the previous, root first
    struct Tail {
        const char* id;
        std::size_t n;
        // The root pivot's place, then the step from each pivot to its child. Before any turn, the
        // fourth pivot of back_tail thus lies at y = -0.28 - 3 * 0.14 = -0.70 and z = 0.12 + 3 *
        // 0.06 = 0.30.
        glm::vec3 first, next;
    };
    for (const Tail& t : {Tail{"back_tail", 4, {0, -0.28f, 0.12f}, {0, -0.14f, 0.06f}},
                          Tail{"back_dino_tail", 5, {0, -0.24f, 0.12f}, {0, -0.05f, 0.13f}}}) {
        const AccModel m = back_model(t.id, RED);
        ASSERT_EQ(m.tail.size(), t.n) << t.id;
        for (std::size_t i = 0; i < t.n; ++i) {
            const AccPivot& p = m.pivots[static_cast<std::size_t>(m.tail[i])];
            // The tail list holds pivot indices, and -1 as parent marks a pivot that hangs from no
            // other.
            EXPECT_EQ(p.parent, i == 0 ? -1 : m.tail[i - 1]);
            EXPECT_EQ(p.pos, i == 0 ? t.first : t.next);
        }
    }
    const AccModel cape = back_model("back_cape", RED);
    // Both values are used as indices next, so the test must stop here if one is negative.
    ASSERT_GE(cape.cape_top, 0);
    ASSERT_GE(cape.cape_bottom, 0);
    EXPECT_EQ(cape.pivots[static_cast<std::size_t>(cape.cape_bottom)].parent, cape.cape_top);
    EXPECT_TRUE(cape.own[0].two_sided);
    const AccModel jet = back_model("back_jetpack", RED);
    ASSERT_EQ(jet.flames.size(), 2u);
    EXPECT_EQ(jet.flames[0], glm::vec3(-0.1f, -0.32f, 0.15f));
    EXPECT_EQ(jet.flames[1], glm::vec3(0.1f, -0.32f, 0.15f));
    // the balloons ignore the item colour: three shared colours on white strings
    const AccModel balloons = back_model("back_balloon", RED);
    ASSERT_EQ(balloons.parts.size(), 6u);
    for (const AccPart& p : balloons.parts) EXPECT_TRUE(std::holds_alternative<MatSpec>(p.mat));
    for (const char* id : {"", "back_unknown", "hat_cap"}) EXPECT_TRUE(back_model(id, RED).empty()) << id;
}

TEST(Accessories, GliderShapes) {
    // The hands: the point 0.8 below the glider's origin where the dome's lines end.
    const glm::vec3 H(0, -0.8f, 0);
    struct Row {
        const char* style;
        std::size_t parts;
        bool canopy_colour;  // the canopy wears the given colour
    };
    // An unknown style gives what the dome gives here, 5 parts and a coloured canopy, whereas the
    // hat, face and back builders return an empty model for an unknown id.
    for (const Row& r : std::vector<Row>{{"dome", 5, true},
                                         {"umbrella", 7, true},
                                         {"wing", 4, true},
                                         {"balloon", 7, true},
                                         {"cloud", 8, false},
                                         {"phoenix", 13, false},
                                         {"no_such_style", 5, true}}) {
        const AccModel m = glider_model(r.style, RED);
        EXPECT_EQ(m.anchor, "glider");
        EXPECT_EQ(m.parts.size(), r.parts) << r.style;
        EXPECT_EQ(m.own[0].albedo == RED, r.canopy_colour) << r.style;
    }
    // the dome's four lines run from the canopy's corners down to the hands in the body's trim
    const AccModel dome = glider_model("dome", RED);
    EXPECT_EQ(dome.parts[0].shape.scale, glm::vec3(1.0f, 0.5f, 1.4f));
    EXPECT_TRUE(dome.own[0].two_sided);
    EXPECT_FLOAT_EQ(dome.own[0].rough, 0.8f);
    for (int c = 0; c < 4; ++c) {
        // The corners lie at 45 degrees and then every 90. For c = 0 top is about (0.601, 0.05,
        // 0.813), so the line's middle is (0.301, -0.375, 0.407) and its length 1.321. Part 0 is
        // the canopy, so the lines start at part 1.
        const float a = 2 * 3.14159265f * c / 4 + 3.14159265f / 4;
        const glm::vec3 top(0.85f * std::cos(a), 0.05f, 1.15f * std::sin(a));
        const AccPart& line = dome.parts[static_cast<std::size_t>(1 + c)];
        EXPECT_EQ(std::get<Slot>(line.mat), Slot::Trim);
        EXPECT_NEAR(glm::length(line.shape.pos - (top + H) * 0.5f), 0.0f, 1e-5) << c;
        EXPECT_NEAR(line.shape.dim.z, glm::length(H - top), 1e-5);
    }
    const AccModel cloud = glider_model("cloud", RED);
    // The model was built with RED, so white here shows that the cloud ignores the item colour.
    EXPECT_EQ(cloud.own[0].albedo, Color(1, 1, 1, 0.95f));
    EXPECT_FLOAT_EQ(cloud.own[0].emission, 0.3f);
    const AccModel phoenix = glider_model("phoenix", RED);
    EXPECT_EQ(phoenix.own[0].albedo, Color::from_hex("#ff6a1a"));
    EXPECT_EQ(phoenix.own[0].glow, Color::from_hex("#ff8a2a"));
    EXPECT_FLOAT_EQ(phoenix.own[0].emission, 1.6f);
}

}  // namespace
}  // namespace zd::game
