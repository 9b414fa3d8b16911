// The fifteen pets, shape by shape. c is the pet's colour, dark and light its shades.
#include "game/actors/pet_model.h"

#include <cmath>
#include <initializer_list>

namespace zd::game {

namespace {

// Radians for half a turn, used for angles and for quarter turns of shapes.
constexpr float PI = 3.14159265358979f;
using V = glm::vec3;
const Color WHITE{1, 1, 1, 1};
const Color INK = Color::from_hex("#15151c");
const Color TYRE = Color::from_hex("#22232b");
const Color AMBER = Color::from_hex("#ffb02e");
const Color IVORY = Color::from_hex("#ffe9a0");
const Color RED_LAMP = Color::from_hex("#ff5d5d");
// Helpers that take a pivot default to this. Positions are then measured from the body node, while
// with a pivot index they are measured from that pivot.
constexpr int BODY = -1;  // shapes hung on the body node itself

// Shapes in the pets' own segment counts and cached materials.
struct Build {
    PetModel m;
    Color c, dark, light;

    explicit Build(const Color& colour)
        : c(colour), dark(colour.darkened(0.45f)), light(colour.lightened(0.35f)) {}

    AccModel& s() { return m.shapes; }
    static MatSpec cached(const Color& col, float metallic, float rough, float emission) {
        return MatSpec{col, metallic, rough, emission};
    }
    // The scale stretches the radius per axis: the dog's torso, radius 0.2 scaled by 0.8, 0.85 and
    // 1.4, reaches 0.16 sideways, 0.17 up and 0.28 lengthwise. The float after the colour is
    // emission here, whereas in block the same place is metallic.
    void ball(float r, V at, const Color& col, float emission = 0.0f, V scale = V(1.0f), int pivot = BODY) {
        s().add(sphere(r, 12, 6).at(at).scaled(scale), cached(col, 0.0f, 0.7f, emission), pivot);
    }
    // The material must be pushed first, because the shape refers to it by index: size() - 1 is
    // then the one just added, 0 for the first.
    void own_ball(float r, V at, V scale, const OwnMat& mat) {
        s().own.push_back(mat);
        s().add(sphere(r, 12, 6).at(at).scaled(scale), static_cast<int>(s().own.size()) - 1);
    }
    void block(V size, V at, const Color& col, float metallic = 0.0f, float emission = 0.0f,
               int pivot = BODY) {
        s().add(box(size).at(at), cached(col, metallic, 0.6f, emission), pivot);
    }
    void rod(float r, float h, V at, const Color& col, V rot = V(0.0f), int pivot = BODY) {
        s().add(cylinder(r, r, h, 10).at(at).turned(rot), cached(col, 0.0f, 0.7f, 0.0f), pivot);
    }
    void spike(float r, float h, V at, const Color& col, V rot = V(0.0f), int pivot = BODY) {
        s().add(cone(r, h, 10).at(at).turned(rot), cached(col, 0.0f, 0.7f, 0.0f), pivot);
    }
    // The pupil has to stand proud of the white to be seen. For r = 0.05 its radius is 0.0275 and
    // its centre lies 0.035 farther towards -z, so it reaches 0.0625 in front of the eye's centre
    // while the white ends at 0.05.
    void eyes(int pivot, float z, float y, float spread, float r = 0.05f) {
        for (float side : {-1.0f, 1.0f}) {
            ball(r, {spread * side, y, z}, WHITE, 0.0f, V(1.0f), pivot);
            ball(0.55f * r, {spread * side, y, z - 0.7f * r}, INK, 0.0f, V(1.0f), pivot);
        }
    }
    // Each rod hangs half its length below its pivot, so turning the pivot swings the leg from the
    // hip. With y = 0.24 and the default length the foot ends at 0.02. Callers list the front z
    // first, which gives m.legs its order of front left, front right, back left, back right.
    void legs(float y, std::initializer_list<float> zs, float x, const Color& col, float length = 0.22f) {
        for (float z : zs)
            for (float side : {-1.0f, 1.0f}) {
                const int p = s().pivot({x * side, y, z});
                rod(0.05f, length, {0, -length / 2, 0}, col, V(0.0f), p);
                m.legs.push_back(p);
            }
    }
    // Each plate is shifted outward by half its width, so its inner edge sits on the pivot and a
    // flap turns there: the dragon's wing spans 0.14 to 0.54 from the middle. The side is kept
    // with the pivot index so that the two wings can be moved as mirror images.
    void wings(V at, V size, const Color& col, float emission = 0.0f) {
        for (float side : {-1.0f, 1.0f}) {
            const int p = s().pivot({at.x * side, at.y, at.z});
            block(size, {size.x / 2 * side, 0, 0}, col, 0.0f, emission, p);
            s().wings.emplace_back(p, side);
        }
    }
    // The four corners, left before right and front before back within a side.
    template <class F>
    static void corners(F&& f) {
        // Rotors and wheels registered through here run side by side of the body, so index 1 is
        // the back left one, whereas index 1 in m.legs is the front right.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) f(sx, sz);
    }
};

// Handles dog and cat by name and draws everything else as a unicorn, so pet_model must send no
// other kind here.
void four_legged(Build& b, const std::string& kind) {
    const Color& c = b.c;
    b.ball(0.2f, {0, 0.36f, 0.05f}, c, 0.0f, {0.8f, 0.85f, 1.4f});
    // The face is placed relative to this pivot: eyes at z -0.13 lie 0.41 in front of the body's
    // origin. The index goes into no list of moving parts.
    const int head = b.s().pivot({0, 0.5f, -0.28f});
    b.ball(0.17f, {0, 0, 0}, c, 0.0f, V(1.0f), head);
    if (kind == "dog") {
        b.ball(0.08f, {0, -0.04f, -0.14f}, b.light, 0.0f, {1, 0.8f, 1.2f}, head);
        b.ball(0.03f, {0, -0.02f, -0.21f}, INK, 0.0f, V(1.0f), head);
        for (float s : {-1.0f, 1.0f})
            b.ball(0.07f, {0.14f * s, 0.02f, 0.02f}, b.dark, 0.0f, {0.6f, 1.3f, 0.8f}, head);
    } else if (kind == "cat") {
        for (float s : {-1.0f, 1.0f}) b.spike(0.06f, 0.12f, {0.1f * s, 0.17f, 0}, c, {0, 0, -0.2f * s}, head);
        b.ball(0.025f, {0, -0.02f, -0.16f}, Color::from_hex("#ff8ac8"), 0.0f, V(1.0f), head);
    } else {
        b.spike(0.03f, 0.22f, {0, 0.26f, -0.04f}, IVORY, {-0.3f, 0, 0}, head);
        // The mane hangs on the body, not on the head. Its four balls step down and back from
        // (0.55, -0.05) to (0.4, 0.22) in y and z, with hues 0, 0.25, 0.5 and 0.75; the float
        // divisor keeps the hue from truncating to 0.
        for (int i = 0; i < 4; ++i)
            b.ball(0.06f, {0, 0.55f - 0.05f * i, -0.05f + 0.09f * i},
                   Color::from_hsv({i / 4.0f, 0.5f, 1.0f}));
    }
    b.eyes(head, -0.13f, 0.03f, 0.07f, 0.035f);
    b.legs(0.24f, {-0.12f, 0.2f}, 0.09f, b.dark);
    const int tail = b.s().pivot({0, 0.4f, 0.28f});
    // The rod's centre is offset so that its lower end lies near the pivot, which lets the tail
    // swing from its base. The cat's longer rod shares that centre and reaches a little farther
    // into the body.
    b.rod(0.035f, kind == "cat" ? 0.4f : 0.3f, {0, 0.12f, 0.04f}, c, {0.6f, 0, 0}, tail);
    b.s().tail.push_back(tail);
}

void winged_dragon(Build& b) {
    const Color& c = b.c;
    b.ball(0.2f, {0, 0.6f, 0.05f}, c, 0.0f, {0.9f, 0.9f, 1.4f});
    const int head = b.s().pivot({0, 0.8f, -0.28f});
    b.ball(0.15f, {0, 0, 0}, c, 0.0f, V(1.0f), head);
    b.ball(0.07f, {0, -0.03f, -0.14f}, b.light, 0.0f, {1, 0.8f, 1.2f}, head);
    for (float s : {-1.0f, 1.0f})
        b.spike(0.03f, 0.13f, {0.09f * s, 0.14f, 0.04f}, IVORY, {-0.3f, 0, -0.3f * s}, head);
    b.eyes(head, -0.12f, 0.04f, 0.07f, 0.035f);
    b.wings({0.14f, 0.72f, 0.05f}, {0.4f, 0.02f, 0.3f}, b.dark.lightened(0.15f), 0.6f);
    const int tail = b.s().pivot({0, 0.55f, 0.28f});
    b.spike(0.05f, 0.4f, {0, 0, 0.18f}, c, {PI / 2 + 0.3f, 0, 0}, tail);
    b.ball(0.05f, {0, 0.05f, 0.4f}, AMBER, 3.0f, V(1.0f), tail);
    b.s().tail.push_back(tail);
    b.m.emitter = PetEmitter::fire;
    b.m.emitter_pos = {0, 0.9f, 0.42f};
}

// Phoenix is the last branch without a test of its own, so a kind routed here without a branch
// would be drawn as one.
void hovering(Build& b, const std::string& kind) {
    const Color& c = b.c;
    if (kind == "robot") {
        b.block({0.3f, 0.3f, 0.26f}, {0, 0.7f, 0}, c, 0.6f);
        b.ball(0.15f, {0, 0.98f, 0}, b.light);
        b.block({0.22f, 0.07f, 0.05f}, {0, 0.99f, -0.13f}, INK);
        // The lit strip is centred on the visor's front face at z -0.155 and is 0.03 deep, so it
        // stands out by 0.015 and is not hidden inside the visor.
        b.block({0.14f, 0.03f, 0.03f}, {0, 0.99f, -0.155f}, Color::from_hex("#4affe8"), 0.0f, 3.0f);
        b.rod(0.012f, 0.16f, {0, 1.2f, 0}, b.dark);
        b.ball(0.03f, {0, 1.3f, 0}, RED_LAMP, 3.0f);
        b.spike(0.05f, 0.1f, {0, 0.5f, 0}, AMBER);
    } else if (kind == "drone") {
        b.ball(0.16f, {0, 0.6f, 0}, c, 0.5f, {1, 0.6f, 1});
        b.ball(0.06f, {0, 0.58f, -0.14f}, INK);
        b.ball(0.03f, {0, 0.58f, -0.19f}, RED_LAMP, 4.0f);
        // The mast belongs to the body and ends at 0.69; only the blade hangs on the rotor pivot
        // just above it, so the mast stays still when the rotor spins.
        Build::corners([&](float sx, float sz) {
            b.rod(0.015f, 0.14f, {0.22f * sx, 0.62f, 0.2f * sz}, b.dark);
            const int rotor = b.s().pivot({0.22f * sx, 0.7f, 0.2f * sz});
            b.block({0.24f, 0.01f, 0.03f}, {0, 0, 0}, Color(0.8f, 0.85f, 0.9f), 0.0f, 0.0f, rotor);
            b.m.rotors.push_back(rotor);
        });
    } else if (kind == "owl") {
        b.ball(0.24f, {0, 0.5f, 0}, c, 0.0f, {1, 1.15f, 0.95f});
        b.ball(0.16f, {0, 0.46f, -0.08f}, b.light, 0.0f, {0.9f, 1, 0.5f});
        b.eyes(BODY, -0.19f, 0.62f, 0.09f, 0.075f);
        b.spike(0.03f, 0.07f, {0, 0.56f, -0.22f}, AMBER, {PI / 2, 0, 0});
        for (float s : {-1.0f, 1.0f})
            b.spike(0.03f, 0.1f, {0.12f * s, 0.78f, -0.02f}, b.dark, {0, 0, -0.3f * s});
        b.wings({0.23f, 0.5f, 0}, {0.28f, 0.02f, 0.22f}, b.dark);
    } else if (kind == "ghost") {
        b.own_ball(0.26f, {0, 0.6f, 0}, {1, 1.25f, 1},
                   OwnMat{c.with_alpha(0.6f), 0.0f, 0.7f, 0.8f, Color(0.85f, 0.9f, 1.0f, 1), true});
        // Five stretched balls, 72 degrees apart on a circle of radius 0.17, form the hem under
        // the translucent body.
        for (int i = 0; i < 5; ++i) {
            const float a = 2 * PI * i / 5;
            b.ball(0.09f, {0.17f * std::cos(a), 0.32f, 0.17f * std::sin(a)}, c.with_alpha(0.5f), 0.6f,
                   {1, 1.6f, 1});
        }
        b.eyes(BODY, -0.24f, 0.66f, 0.09f, 0.05f);
        b.m.lights.push_back({{0, 0.6f, 0}, c, 0.8f, 4.0f});
    } else {  // phoenix
        b.ball(0.18f, {0, 0.7f, 0}, c, 0.7f, {0.8f, 0.9f, 1.4f});
        b.ball(0.12f, {0, 0.85f, -0.22f}, c.lightened(0.2f), 0.8f);
        b.spike(0.03f, 0.09f, {0, 0.83f, -0.34f}, Color::from_hex("#ffd24a"), {PI / 2, 0, 0});
        b.eyes(BODY, -0.29f, 0.9f, 0.05f, 0.03f);
        b.wings({0.14f, 0.75f, 0}, {0.6f, 0.02f, 0.32f}, Color::from_hex("#ff6a1a"), 1.2f);
        // These three feathers, at x -0.06, 0 and 0.06, are fixed to the body. The tail list stays
        // empty for this kind, so code that animates tails must cope with having none.
        for (int i = 0; i < 3; ++i)
            b.spike(0.025f, 0.4f, {(i - 1) * 0.06f, 0.62f, 0.36f}, AMBER, {PI / 2 + 0.3f, 0, 0});
        b.m.emitter = PetEmitter::embers;
        b.m.emitter_pos = {0, 0.7f, 0.3f};
        b.m.lights.push_back({{0, 0.7f, 0}, Color(1.0f, 0.55f, 0.2f), 0.9f, 5.0f});
    }
}

void grounded(Build& b, const std::string& kind) {
    const Color& c = b.c;
    if (kind == "slime") {
        // The flattened sphere is 0.289 from centre to bottom, so with its centre at 0.3 it rests
        // just above the ground.
        b.own_ball(0.34f, {0, 0.3f, 0}, {1.1f, 0.85f, 1.1f},
                   OwnMat{c.with_alpha(0.8f), 0.0f, 0.7f, 0.0f, {}, true});
        b.eyes(BODY, -0.29f, 0.38f, 0.11f, 0.06f);
    } else if (kind == "bunny") {
        b.ball(0.26f, {0, 0.28f, 0}, c, 0.0f, {1, 0.95f, 1.1f});
        b.ball(0.18f, {0, 0.55f, -0.13f}, c);
        for (float s : {-1.0f, 1.0f}) b.rod(0.045f, 0.3f, {0.08f * s, 0.8f, -0.13f}, c, {0, 0, -0.15f * s});
        b.ball(0.09f, {0, 0.25f, 0.26f}, WHITE);
        b.eyes(BODY, -0.29f, 0.58f, 0.07f, 0.03f);
    } else if (kind == "frog") {
        b.ball(0.28f, {0, 0.25f, 0}, c, 0.0f, {1.2f, 0.8f, 1.1f});
        for (float s : {-1.0f, 1.0f}) {
            b.ball(0.08f, {0.14f * s, 0.5f, -0.12f}, WHITE);
            b.ball(0.045f, {0.14f * s, 0.5f, -0.18f}, INK);
        }
    } else if (kind == "ball") {
        b.ball(0.3f, {0, 0.3f, 0}, WHITE);
        // Six patches, 60 degrees apart. Doubling the angle in the height makes them weave round
        // the ball: in order they sit at about 0.3, 0.404, 0.196, then the same three again.
        for (int i = 0; i < 6; ++i) {
            const float a = 2 * PI * i / 6;
            b.ball(0.09f, {0.24f * std::cos(a), 0.3f + 0.12f * std::sin(2 * a), 0.24f * std::sin(a)}, TYRE,
                   0.0f, {1, 1, 0.4f});
        }
        b.eyes(BODY, -0.27f, 0.35f, 0.09f, 0.05f);
    } else if (kind == "penguin") {
        b.ball(0.24f, {0, 0.34f, 0}, c, 0.0f, {0.9f, 1.3f, 0.9f});
        b.ball(0.2f, {0, 0.33f, -0.06f}, WHITE, 0.0f, {0.85f, 1.15f, 0.6f});
        b.spike(0.045f, 0.1f, {0, 0.5f, -0.24f}, AMBER, {PI / 2, 0, 0});
        b.eyes(BODY, -0.19f, 0.56f, 0.08f, 0.035f);
        // A single z gives only two legs, left then right, so users of m.legs can't assume four.
        // Pivot height and length are both 0.1, which puts the feet at 0.
        b.legs(0.1f, {0.0f}, 0.09f, AMBER, 0.1f);
        for (float s : {-1.0f, 1.0f}) b.ball(0.06f, {0.24f * s, 0.36f, 0}, b.dark, 0.0f, {0.4f, 1.4f, 0.8f});
    } else if (kind == "car") {
        b.block({0.36f, 0.14f, 0.62f}, {0, 0.2f, 0}, c, 0.5f);
        b.block({0.3f, 0.12f, 0.28f}, {0, 0.32f, 0.04f}, Color(0.7f, 0.9f, 1.0f), 0.0f, 0.4f);
        b.block({0.38f, 0.03f, 0.1f}, {0, 0.3f, 0.32f}, b.dark);
        Build::corners([&](float sx, float sz) {
            // The cylinder itself is laid on its side, not the pivot, so the pivot's own x axis
            // remains the axle. A radius of 0.09 at height 0.1 leaves the wheel 0.01 above the
            // ground.
            const int wheel = b.s().pivot({0.2f * sx, 0.1f, 0.2f * sz});
            b.rod(0.09f, 0.08f, {0, 0, 0}, TYRE, {0, 0, PI / 2}, wheel);
            b.m.wheels.push_back(wheel);
        });
        b.m.emitter = PetEmitter::exhaust;
        b.m.emitter_pos = {0, 0.2f, 0.36f};
    } else {
        b.ball(0.3f, {0, 0.3f, 0}, c);
    }
}

}  // namespace

// A kind with a branch in one of the first three builders must be named in the matching test here
// too. Otherwise it falls through to grounded, which has no shape for it and draws the plain
// sphere.
PetModel pet_model(const std::string& kind, const Color& c) {
    Build b(c);
    if (kind == "dog" || kind == "cat" || kind == "unicorn")
        four_legged(b, kind);
    else if (kind == "dragon")
        winged_dragon(b);
    else if (kind == "robot" || kind == "drone" || kind == "owl" || kind == "ghost" || kind == "phoenix")
        hovering(b, kind);
    else
        grounded(b, kind);
    return b.m;
}

}  // namespace zd::game
