// Back items (on `back_mount`) with their moving parts, and the six glider styles (on the
// `glider` anchor). Positions are relative to the anchor.
#include <cmath>

#include "game/actors/accessory_model.h"

namespace zd::game {

namespace {

// Turns an item id or glider style into an AccModel, which is plain data: shapes, pivots and
// materials, with no nodes yet. back_model and glider_model pick a branch by comparing strings and
// put the coloured material at index 0 of `own`. Parts then refer to that index, to a body slot or
// to a shared MatSpec. Back items that move also record pivot indices in `wings`, `tail` or the
// cape fields, so that the nodes place_model builds from them can be found and moved.
constexpr float PI = 3.14159265358979f;
using V = glm::vec3;
constexpr int ITEM = 0;

MatSpec hsv_cache(float h, float s, float v, float metallic, float rough, float emissive = 0.0f) {
    return MatSpec{Color::from_hsv({h, s, v}), metallic, rough, emissive};
}

void line(AccModel& m, V a, V b, float radius, AccMat mat) {
    // segment may yield no shape; the line is then left out, so a model can hold fewer parts than
    // there were line calls. The part hangs on the anchor, as no pivot is passed.
    if (auto s = segment(a, b, radius)) m.add(*s, mat);
}

// Builds a pair of wings, one pivot for each side, and records the pivot with its side sign.
// Feathers step outward and shrink by 0.07: count 5 with len0 0.6 gives lengths 0.6, 0.53, 0.46,
// 0.39 and 0.32. len0 must stay above 0.07 * (count - 1), or the last boxes get a zero or negative
// size.
void feathers(AccModel& m, int count, float len0, float y0, float dy, float tilt, float width) {
    for (float s : {-1.0f, 1.0f}) {
        const int p = m.pivot({0.08f * s, 0.14f, 0.14f});
        m.wings.emplace_back(p, s);
        for (int i = 0; i < count; ++i)
            m.add(box({width, 0.02f, len0 - 0.07f * i})
                      .at({s * (0.14f + 0.13f * i), y0 - dy * i, 0})
                      .turned({0, 0, tilt * i}),
                  ITEM, p);
    }
}

}  // namespace

AccModel back_model(const std::string& id, const Color& c) {
    AccModel m;
    m.anchor = "back_mount";
    m.own.push_back(OwnMat{c, 0.0f, 0.7f});
    const int I = ITEM;
    if (id == "back_pack") {
        m.add(box({0.34f, 0.42f, 0.18f}).at({0, 0, 0.12f}), I);
        m.add(box({0.26f, 0.14f, 0.06f}).at({0, -0.08f, 0.23f}), Slot::Trim);
    } else if (id == "back_tail" || id == "back_dino_tail") {
        const bool dino = id == "back_dino_tail";
        const int n = dino ? 5 : 4;
        int prev = -1;
        for (int i = 0; i < n; ++i) {
            const V at = i == 0 ? (dino ? V(0, -0.24f, 0.12f) : V(0, -0.28f, 0.12f))
                                : (dino ? V(0, -0.05f, 0.13f) : V(0, -0.14f, 0.06f));
            // The first link has parent -1, the anchor; each later one hangs on the link before
            // it, so turning a link swings the rest. Offsets add up: the fifth dino link rests at
            // y -0.24 - 4 * 0.05 = -0.44 and z 0.12 + 4 * 0.13 = 0.64.
            prev = m.pivot(at, prev);
            m.tail.push_back(prev);
            if (dino)
                m.add(capsule(0.09f - 0.014f * i, 0.24f).at({0, 0, 0.05f}).turned({PI / 2 - 0.2f, 0, 0}), I,
                      prev);
            else
                m.add(capsule(0.06f - 0.008f * i, 0.2f).at({0, -0.06f, 0.02f}).turned({0.3f, 0, 0}), I, prev);
        }
    } else if (id == "back_cape") {
        m.own[0].two_sided = true;
        m.cape_top = m.pivot({0, 0.24f, 0.05f});
        m.add(box({0.5f, 0.32f, 0.02f}).at({0, -0.16f, 0}), I, m.cape_top);
        // The hinge sits on the lower edge of the top panel (centre -0.16, less half of 0.32). The
        // lower panel reaches 0.01 above the hinge, so the two overlap there.
        m.cape_bottom = m.pivot({0, -0.32f, 0}, m.cape_top);
        m.add(box({0.56f, 0.42f, 0.02f}).at({0, -0.2f, 0}), I, m.cape_bottom);
        m.add(box({0.52f, 0.03f, 0.03f}).at({0, 0, -0.005f}), Slot::Trim, m.cape_top);
    } else if (id == "back_jetpack") {
        for (float s : {-1.0f, 1.0f}) {
            m.add(cylinder(0.07f, 0.08f, 0.4f).at({0.1f * s, -0.02f, 0.15f}), I);
            m.add(cylinder(0.06f, 0.04f, 0.08f).at({0.1f * s, -0.25f, 0.15f}), Slot::Metal);
            m.flames.push_back({0.1f * s, -0.32f, 0.15f});
        }
    } else if (id == "back_angel") {
        m.own[0].two_sided = true;
        m.own[0].emission = 0.6f;
        feathers(m, 5, 0.6f, 0.14f, 0.03f, 0.16f, 0.12f);
    } else if (id == "back_wings") {
        m.own[0].two_sided = true;
        m.own[0].emission = 0.8f;
        feathers(m, 4, 0.55f, 0.1f, 0.02f, 0.12f, 0.09f);
    } else if (id == "back_devil_wings") {
        m.own[0].two_sided = true;
        for (float s : {-1.0f, 1.0f}) {
            const int p = m.pivot({0.08f * s, 0.16f, 0.14f});
            m.wings.emplace_back(p, s);
            m.add(box({0.45f, 0.02f, 0.05f}).at({0.24f * s, 0.18f, 0}).turned({0, 0, 0.5f * s}), I, p);
            m.add(box({0.5f, 0.02f, 0.5f}).at({0.3f * s, 0.05f, 0}).turned({0, 0, -0.1f * s}), I, p);
        }
    } else if (id == "back_katana") {
        m.add(box({0.04f, 0.9f, 0.025f}).at({0.05f, 0.05f, 0.13f}).turned({0, 0, 0.7f}),
              cache_colour("#1a1a22", 0.4f, 0.4f));
        m.add(box({0.05f, 0.18f, 0.03f}).at({-0.2f, -0.28f, 0.13f}).turned({0, 0, 0.7f}), I);
    } else if (id == "back_surfboard") {
        m.add(box({0.28f, 0.9f, 0.05f}).at({0, 0, 0.16f}).turned({0, 0, 0.1f}), I);
        // Same centre and turn as the board but 0.06 deep against 0.05, so the stripe stands 0.005
        // proud of both faces instead of sharing a plane with them.
        m.add(box({0.06f, 0.7f, 0.06f}).at({0, 0, 0.16f}).turned({0, 0, 0.1f}), cache_colour("#ffffff"));
    } else if (id == "back_balloon") {
        for (int i = 0; i < 3; ++i) {
            const float x = -0.12f + 0.12f * i;
            m.add(sphere(0.12f).at({x, 0.55f + 0.05f * i, 0.2f}).scaled({1, 1.2f, 1}),
                  hsv_cache(0.3f * i, 0.7f, 1.0f, 0.1f, 0.3f));
            // The string ends just inside its balloon: the first one's underside is at 0.55 - 0.12
            // * 1.2 = 0.406, the string's end at 0.42.
            line(m, {0, 0.05f, 0.12f}, {x, 0.42f + 0.05f * i, 0.2f}, 0.005f, cache_colour("#ffffff"));
        }
    } else if (id == "back_guitar") {
        m.add(box({0.28f, 0.32f, 0.06f}).at({0, -0.12f, 0.15f}), I);
        m.add(box({0.05f, 0.5f, 0.04f}).at({0, 0.3f, 0.15f}), cache_colour("#3a2a1a"));
    } else {
        // An unknown id leaves no parts, so empty() is true; the material goes too, as nothing
        // would wear it.
        m.own.clear();
    }
    return m;
}

AccModel glider_model(const std::string& style, const Color& canopy) {
    AccModel m;
    m.anchor = "glider";
    m.own.push_back(OwnMat{canopy, 0.0f, 0.8f, 0.0f, {}, false, false, true});
    const int C = ITEM;
    const V H(0, -0.8f, 0);
    if (style == "umbrella") {
        m.add(dome(1, 1).scaled({1.0f, 0.55f, 1.0f}), C);
        for (int i = 0; i < 5; ++i) {
            // Radii run from 0.28 to 0.96 and the height follows the squashed dome: r = 0.28 gives
            // 0.55 * 0.96 + 0.01 = 0.538, where the 0.01 lifts the ring off the surface. The max
            // keeps the root defined if a radius passes 1.
            const float r = 0.28f + 0.17f * i;
            m.add(
                torus(r - 0.03f, r + 0.03f).at({0, 0.55f * std::sqrt(std::max(0.0f, 1 - r * r)) + 0.01f, 0}),
                hsv_cache(i / 5.0f, 0.7f, 1.0f, 0.0f, 0.5f, 0.6f));
        }
        line(m, {0, 0.3f, 0}, {0, -0.85f, 0}, 0.03f, cache_colour("#6a6a72"));
    } else if (style == "wing") {
        m.add(prism({4.6f, 0.12f, 3.2f}).at({0, 0.25f, 0.2f}), C);
        m.add(box({0.1f, 0.1f, 3.2f}).at({0, 0.15f, 0.2f}), cache_colour("#2a3350", 0.6f, 0.4f));
        line(m, {-1.4f, 0.2f, 0.6f}, H, 0.02f, cache_colour("#22232b"));
        line(m, {1.4f, 0.2f, 0.6f}, H, 0.02f, cache_colour("#22232b"));
    } else if (style == "balloon") {
        m.add(sphere(0.85f).at({0, 0.75f, 0}).scaled({1, 1.15f, 1}), C);
        for (int i = 0; i < 3; ++i) {
            const float b = 0.86f - 0.28f * std::abs(i - 1);
            m.add(torus(b - 0.03f, b + 0.03f).at({0, 0.75f + 0.42f * (i - 1), 0}), cache_colour("#ffffff"));
        }
        m.add(box({0.45f, 0.28f, 0.45f}).at({0, -0.85f, 0}), cache_colour("#8a5a2b"));
        for (float s : {-1.0f, 1.0f})
            line(m, {0.6f * s, 0.3f, 0}, {0.22f * s, -0.7f, 0}, 0.015f, cache_colour("#d8d0c0"));
    } else if (style == "cloud") {
        // Replaces the canopy material whole, so the `canopy` argument has no effect on this
        // style.
        m.own[0] = OwnMat{Color(1, 1, 1, 0.95f), 0.0f, 0.8f, 0.3f, Color(0.85f, 0.9f, 1.0f, 1), true};
        for (int i = 0; i < 7; ++i) {
            const float a = 2 * PI * i / 7;
            m.add(sphere(0.42f).at(
                      {0.6f * std::cos(a), 0.02f + 0.08f * std::sin(2.0f * i), 0.6f * std::sin(a)}),
                  C);
        }
        m.add(sphere(0.55f).at({0, 0.1f, 0}), C);
    } else if (style == "phoenix") {
        m.own[0] = OwnMat{Color::from_hex("#ff6a1a"), 0.0f,  0.6f,  1.6f,
                          Color::from_hex("#ff8a2a"), false, false, true};
        // Panels step out by 0.85 while the narrowest is 1.0 wide, so neighbours overlap.
        // Multiplying the turns by the side mirrors one wing into the other.
        for (float s : {-1.0f, 1.0f})
            for (int i = 0; i < 5; ++i)
                m.add(box({1.4f - 0.1f * i, 0.06f, 0.55f})
                          .at({s * (0.9f + 0.85f * i), 0.25f + 0.03f * i, 0.05f + 0.22f * i})
                          .turned({0, 0.1f * i * s, -0.05f * i * s}),
                      C);
        m.add(sphere(0.3f).at({0, 0.25f, -0.55f}).scaled({1, 1, 1.4f}), C);
        line(m, {-1.2f, 0.25f, 0.1f}, H, 0.015f, cache_colour("#22232b"));
        line(m, {1.2f, 0.25f, 0.1f}, H, 0.015f, cache_colour("#22232b"));
    } else {
        m.add(dome(1, 1).scaled({1.0f, 0.5f, 1.4f}), C);
        for (int k = 0; k < 4; ++k) {
            // Adding PI / 4 puts the four cords on the diagonals. The first starts at x 0.60, z
            // 0.81, longer along z because the dome is stretched that way.
            const float a = 2 * PI * k / 4 + PI / 4;
            line(m, {0.85f * std::cos(a), 0.05f, 1.15f * std::sin(a)}, H, 0.012f, Slot::Trim);
        }
    }
    return m;
}

}  // namespace zd::game
