// Hair styles, shirt extras, hats and face items. Positions are relative to the accessory root
// at the head joint (the halo to `head_top`, shirt extras to `torso`).
#include <cmath>

#include "game/actors/accessory_model.h"

namespace zd::game {

namespace {

// Picks the shapes for hair, shirt extras, hats and face items by style number or id and returns
// them as an AccModel, which place_model can turn into nodes. Hair and shirt pieces wear body
// slots and own no material. Hats and face items start from with_item, which puts the item's
// colour at index 0 of `own`; a branch may still edit or replace that entry, because parts hold
// the index and not the material. An id or style without a branch ends with no parts.
constexpr float PI = 3.14159265358979f;
using V = glm::vec3;
constexpr int ITEM = 0;  // the item's own material, first of `own`

MatSpec hsv_cache(float h, float s, float v, float metallic = 0.3f, float rough = 0.5f) {
    return MatSpec{Color::from_hsv({h, s, v}), metallic, rough, 0.0f};
}

// The entry pushed here must stay at index 0, since ITEM parts find it by position. The anchor
// keeps its default, ACCESSORY_ROOT, until a branch changes it.
AccModel with_item(const Color& c, float rough) {
    AccModel m;
    m.own.push_back(OwnMat{c, 0.0f, rough});
    return m;
}

}  // namespace

AccModel hair_model(int style) {
    AccModel m;
    const Slot h = Slot::Hair;
    // Holds `m` by reference, so it adds to the model being built. Styles 1 and 3 share this cap,
    // while 2 brings a smaller one.
    auto cap = [&] { m.add(dome(0.215f, 0.215f).at({0, 0.22f, 0.01f}), h); };
    switch (style) {
        case 1:
            cap();
            break;
        case 2:
            for (int i = 0; i < 7; ++i) {
                // Seven spikes on a circle of radius 0.12, each leaning 0.5 rad outward: at a = 0
                // the spike stands at x 0.12 and turns -0.5 about z, which tips its top towards
                // +x.
                const float a = 2 * PI * i / 7;
                m.add(cone(0.06f, 0.2f)
                          .at({0.12f * std::cos(a), 0.36f, 0.12f * std::sin(a)})
                          .turned({0.5f * std::sin(a), 0, -0.5f * std::cos(a)}),
                      h);
            }
            m.add(cone(0.07f, 0.26f).at({0, 0.42f, 0}), h);
            m.add(dome(0.2f, 0.2f).at({0, 0.23f, 0.01f}), h);
            break;
        case 3:
            cap();
            // Behind the head is +z here: the long sheet hangs there, and the two side boxes leave
            // the face free.
            m.add(box({0.36f, 0.42f, 0.1f}).at({0, 0.02f, 0.16f}), h);
            for (float s : {-1.0f, 1.0f}) m.add(box({0.05f, 0.3f, 0.16f}).at({0.19f * s, 0.1f, 0.06f}), h);
            break;
        // A crest of six boxes from the front (-0.12) to the back (0.13). They are 0.06 deep and
        // 0.05 apart, so no gap shows, and the sine varies the height: 0.12 for the first, 0.149
        // for the third, 0.091 for the last.
        case 4:
            for (int i = 0; i < 6; ++i)
                m.add(
                    box({0.05f, 0.12f + 0.03f * std::sin(0.9f * i), 0.06f}).at({0, 0.4f, -0.12f + 0.05f * i}),
                    h);
            break;
        default:
            break;
    }
    return m;
}

// `b` widens the metal shoulder and chest pieces of style 3 alone; the other styles have fixed
// sizes. With b = 1.2 the pads sit at x 0.36 instead of 0.3 and the plate is 0.528 wide, while the
// pads keep their radius.
AccModel shirt_model(int style, float b) {
    AccModel m;
    m.anchor = "torso";
    switch (style) {
        case 1:
            m.add(torus(0.1f, 0.17f).at({0, 0.58f, 0.02f}).turned({0.3f, 0, 0}), Slot::Body);
            m.add(box({0.28f, 0.12f, 0.04f}).at({0, 0.12f, -0.13f}), Slot::Trim);
            break;
        case 2:
            m.add(box({0.6f, 0.05f, 0.36f}).at({0, 0.32f, 0}), Slot::Trim);
            m.add(box({0.6f, 0.05f, 0.36f}).at({0, 0.47f, 0}), Slot::Trim);
            break;
        case 3:
            for (float s : {-1.0f, 1.0f})
                m.add(sphere(0.13f).at({0.3f * s * b, 0.52f, 0}).scaled({1.1f, 0.7f, 1.1f}), Slot::Metal);
            m.add(box({0.44f * b, 0.34f, 0.06f}).at({0, 0.36f, -0.18f}), Slot::Metal);
            break;
        case 4:
            m.add(torus(0.1f, 0.16f).at({0, 0.58f, 0}), Slot::Trim);
            for (float s : {-1.0f, 1.0f})
                m.add(box({0.03f, 0.5f, 0.02f}).at({0.09f * s, 0.33f, -0.19f}), Slot::Trim);
            break;
        default:
            break;
    }
    return m;
}

AccModel hat_model(const std::string& id, const Color& c) {
    AccModel m = with_item(c, 0.6f);
    const int I = ITEM;
    if (id == "hat_cap") {
        m.add(dome(0.225f, 0.25f).at({0, 0.23f, 0}), I);
        m.add(box({0.28f, 0.02f, 0.2f}).at({0, 0.235f, -0.24f}), I);
    } else if (id == "hat_headband") {
        m.add(torus(0.2f, 0.225f).at({0, 0.3f, 0}), I);
        m.add(box({0.05f, 0.16f, 0.02f}).at({0.05f, 0.22f, 0.24f}).turned({0.2f, 0, 0.3f}), I);
        m.add(box({0.05f, 0.14f, 0.02f}).at({-0.04f, 0.2f, 0.25f}).turned({0.2f, 0, -0.2f}), I);
    } else if (id == "hat_antenna") {
        for (float s : {-1.0f, 1.0f}) {
            m.add(cylinder(0.008f, 0.012f, 0.3f).at({0.08f * s, 0.42f, -0.02f}).turned({0, 0, -0.25f * s}),
                  I);
            // The ball hides the rod's end: leaning 0.25 rad, the rod's half length of 0.15 ends
            // near x 0.117, y 0.565, which is inside the ball's radius of 0.045.
            m.add(sphere(0.045f).at({0.14f * s, 0.57f, -0.02f}), I);
        }
    } else if (id == "hat_horns") {
        // Multiplying the roll by the side mirrors the horns, and the minus sign makes both tips
        // point outward.
        for (float s : {-1.0f, 1.0f})
            m.add(cone(0.06f, 0.3f).at({0.19f * s, 0.36f, 0}).turned({0, 0, -0.7f * s}), I);
    } else if (id == "hat_helmet") {
        m.add(sphere(0.235f).at({0, 0.22f, 0}).scaled({1, 0.95f, 1}), I);
        m.add(box({0.05f, 0.16f, 0.02f}).at({0, 0.21f, -0.235f}), Slot::Pupil);
        m.add(box({0.26f, 0.03f, 0.02f}).at({0, 0.23f, -0.225f}), Slot::Pupil);
        m.add(box({0.03f, 0.12f, 0.3f}).at({0, 0.45f, 0}), I);
    } else if (id == "hat_top") {
        m.add(cylinder(0.13f, 0.13f, 0.28f).at({0, 0.47f, 0}), I);
        m.add(cylinder(0.24f, 0.24f, 0.03f).at({0, 0.34f, 0}), I);
        m.add(cylinder(0.135f, 0.135f, 0.05f).at({0, 0.38f, 0}), Slot::Trim);
    } else if (id == "hat_bubble") {
        // The bubble has its own pale tint and alpha blending, so the item colour `c` is not used.
        m.own[0] = OwnMat{Color(0.7f, 0.9f, 1.0f, 0.25f), 0.3f, 0.05f, 0.0f, {}, true};
        m.add(sphere(0.29f).at({0, 0.2f, 0}), I);
        m.add(torus(0.26f, 0.3f).at({0, -0.06f, 0}), Slot::Metal);
    } else if (id == "hat_halo") {
        m.anchor = "head_top";
        m.own[0] = OwnMat{c, 0.0f, 0.6f, 2.0f, {}, false, true};
        m.add(torus(0.16f, 0.2f).at({0, 0.22f, 0}), I);
    } else if (id == "hat_pirate") {
        m.add(box({0.5f, 0.05f, 0.3f}).at({0, 0.34f, 0}), I);
        m.add(box({0.36f, 0.14f, 0.26f}).at({0, 0.42f, 0}), I);
        m.add(box({0.08f, 0.08f, 0.02f}).at({0, 0.42f, -0.135f}), cache_colour("#f4f4f2"));
    } else if (id == "hat_cowboy") {
        m.add(cylinder(0.34f, 0.34f, 0.03f).at({0, 0.33f, 0}).turned({0, 0, 0.12f}), I);
        m.add(cylinder(0.16f, 0.2f, 0.2f).at({0, 0.44f, 0}), I);
    } else if (id == "hat_chef") {
        m.add(cylinder(0.2f, 0.2f, 0.1f).at({0, 0.34f, 0}), I);
        m.add(sphere(0.24f).at({0, 0.5f, 0}).scaled({1, 0.85f, 1}), I);
    } else if (id == "hat_racing") {
        m.add(sphere(0.24f).at({0, 0.2f, 0}).scaled({1, 0.95f, 1.05f}), I);
        m.add(box({0.3f, 0.09f, 0.05f}).at({0, 0.19f, -0.23f}), cache_colour("#101018", 0.5f, 0.2f));
        m.add(box({0.06f, 0.02f, 0.4f}).at({0, 0.44f, 0}), cache_colour("#ffffff"));
    } else if (id == "hat_wizard") {
        m.add(cone(0.2f, 0.6f).at({0, 0.6f, 0}).turned({0.1f, 0, 0.12f}), I);
        m.add(cylinder(0.34f, 0.34f, 0.03f).at({0, 0.32f, 0}), I);
        m.add(torus(0.16f, 0.2f).at({0, 0.36f, 0}), cache_colour("#ffd24a", 0.8f, 0.3f, 1.0f));
    } else if (id == "hat_viking") {
        m.add(sphere(0.235f).at({0, 0.22f, 0}).scaled({1, 0.9f, 1}), I);
        for (float s : {-1.0f, 1.0f})
            m.add(cone(0.045f, 0.3f).at({0.28f * s, 0.38f, 0}).turned({0, 0, -0.9f * s}),
                  cache_colour("#e8dcc0"));
    } else if (id == "hat_kabuto") {
        m.add(sphere(0.24f).at({0, 0.22f, 0}).scaled({1, 0.9f, 1}), I);
        for (float s : {-1.0f, 1.0f})
            m.add(box({0.03f, 0.34f, 0.03f}).at({0.12f * s, 0.5f, -0.12f}).turned({0, 0, -0.5f * s}),
                  cache_colour("#ffd24a", 0.8f, 0.3f));
        m.add(box({0.5f, 0.06f, 0.1f}).at({0, 0.1f, 0.22f}), I);
    } else if (id == "hat_party") {
        m.add(cone(0.14f, 0.34f).at({0, 0.5f, 0}).turned({0.15f, 0, 0}), I);
        m.add(sphere(0.04f).at({0, 0.68f, 0.05f}), cache_colour("#ffd24a", 0.0f, 0.5f, 1.5f));
    } else if (id == "hat_bunny") {
        for (float s : {-1.0f, 1.0f}) {
            m.add(capsule(0.05f, 0.4f).at({0.09f * s, 0.6f, 0}).turned({0, 0, -0.15f * s}), I);
            // Moved 0.03 forward, so the thinner inner ear reaches z -0.06 and shows 0.01 in front
            // of the outer one, which ends at -0.05.
            m.add(capsule(0.03f, 0.3f).at({0.09f * s, 0.6f, -0.03f}).turned({0, 0, -0.15f * s}),
                  cache_colour("#ffb0c8"));
        }
    } else if (id == "hat_catears") {
        for (float s : {-1.0f, 1.0f})
            m.add(cone(0.07f, 0.16f, 4).at({0.13f * s, 0.4f, 0}).turned({0, 0, -0.3f * s}), I);
    } else if (id == "hat_flowers") {
        m.add(torus(0.2f, 0.225f).at({0, 0.28f, 0}), cache_colour("#4f9a48"));
        for (int i = 0; i < 8; ++i) {
            // Eight flowers at 45 degree steps on radius 0.21, which lies within the band's 0.2 to
            // 0.225. The hue moves on by an eighth, so no two share one.
            const float a = 2 * PI * i / 8;
            m.add(sphere(0.04f).at({0.21f * std::cos(a), 0.3f, 0.21f * std::sin(a)}),
                  hsv_cache(i / 8.0f, 0.5f, 1.0f));
        }
    } else if (id == "hat_crown") {
        m.own[0] = OwnMat{c, 0.85f, 0.25f};
        m.add(cylinder(0.19f, 0.2f, 0.1f).at({0, 0.34f, 0}), I);
        for (int i = 0; i < 6; ++i) {
            // One angle gives x and z for both a spike and its gem. The spike's base at 0.46 -
            // 0.07 = 0.39 meets the top of the ring at 0.34 + 0.05, and the gem at 0.54 covers the
            // tip at 0.53.
            const float a = 2 * PI * i / 6, x = 0.17f * std::cos(a), z = 0.17f * std::sin(a);
            m.add(cone(0.04f, 0.14f).at({x, 0.46f, z}), I);
            m.add(sphere(0.02f).at({x, 0.54f, z}), Slot::Accent);
        }
    } else {
        // No branch matched, so nothing was added; dropping the material keeps place_model from
        // building one that no part wears.
        m.own.clear();
    }
    return m;
}

AccModel face_model(const std::string& id, const Color& c) {
    AccModel m = with_item(c, 0.5f);
    const int I = ITEM;
    if (id == "face_shades") {
        // The lenses are centred on x -0.075 and 0.075 and are 0.16 wide, so they overlap by 0.01
        // at the nose and read as one piece.
        m.add(box({0.16f, 0.06f, 0.03f}).at({-0.075f, 0.21f, -0.2f}), I);
        m.add(box({0.16f, 0.06f, 0.03f}).at({0.075f, 0.21f, -0.2f}), I);
        m.add(box({0.4f, 0.015f, 0.02f}).at({0, 0.22f, -0.185f}), I);
    } else if (id == "face_stache") {
        m.add(box({0.22f, 0.04f, 0.04f}).at({0, 0.1f, -0.2f}), I);
        for (float s : {-1.0f, 1.0f})
            m.add(box({0.08f, 0.03f, 0.03f}).at({0.13f * s, 0.085f, -0.185f}).turned({0, 0, -0.4f * s}), I);
    } else if (id == "face_visor") {
        // Edits the entry already in `own`. No glow colour is set, so own_material makes the visor
        // shine in the item's colour.
        m.own[0].emission = 1.8f;
        m.add(box({0.4f, 0.09f, 0.05f}).at({0, 0.21f, -0.185f}), I);
    } else if (id == "face_eyepatch") {
        m.add(box({0.09f, 0.09f, 0.03f}).at({0.075f, 0.21f, -0.198f}), I);
        m.add(box({0.42f, 0.012f, 0.02f}).at({0, 0.26f, -0.17f}).turned({0, 0, -0.3f}), I);
    } else if (id == "face_beard") {
        m.add(box({0.3f, 0.16f, 0.06f}).at({0, 0.06f, -0.17f}), I);
        m.add(sphere(0.1f).at({0, 0, -0.13f}).scaled({1.3f, 1, 0.7f}), I);
    } else if (id == "face_fangs") {
        for (float s : {-1.0f, 1.0f})
            m.add(cone(0.018f, 0.07f).at({0.035f * s, 0.075f, -0.2f}).turned({PI, 0, 0}), I);
    } else if (id == "face_goggles") {
        for (float s : {-1.0f, 1.0f}) {
            // A quarter turn about x stands the flat ring upright, facing forward.
            m.add(torus(0.04f, 0.06f).at({0.075f * s, 0.21f, -0.2f}).turned({PI / 2, 0, 0}), I);
            m.add(sphere(0.05f).at({0.075f * s, 0.21f, -0.205f}).scaled({1, 1, 0.3f}),
                  MatSpec{Color(0.7f, 0.9f, 1.0f, 0.5f), 0.3f, 0.1f, 0.0f});
        }
        m.add(box({0.42f, 0.02f, 0.02f}).at({0, 0.22f, -0.16f}), I);
    } else if (id == "face_monocle") {
        m.add(torus(0.04f, 0.052f).at({0.075f, 0.21f, -0.2f}).turned({PI / 2, 0, 0}), I);
        m.add(box({0.005f, 0.12f, 0.005f}).at({0.11f, 0.12f, -0.19f}), I);
    } else if (id == "face_clown") {
        m.add(sphere(0.05f).at({0, 0.14f, -0.205f}), I);
    } else if (id == "face_mask") {
        // The lower and upper boxes leave y 0.15 to 0.275 open, the strip around 0.21 where the
        // eyewear above sits.
        m.add(box({0.36f, 0.14f, 0.05f}).at({0, 0.08f, -0.185f}), I);
        m.add(box({0.4f, 0.05f, 0.04f}).at({0, 0.3f, -0.16f}), I);
    } else {
        m.own.clear();
    }
    return m;
}

}  // namespace zd::game
