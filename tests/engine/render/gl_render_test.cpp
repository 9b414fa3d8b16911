/*
 * Renders small 3D scenes through OpenGL and checks the resulting pixels, along with the
 * renderer's draw counts. A typical test builds nodes under scene_, aims the camera, draws with
 * frame() or image(), then samples the picture where known world points land. Thresholds are loose
 * bounds on 0-255 channel values, so they tolerate small shading differences but not a missing
 * feature. The helpers at the top supply materials, an environment and a sun; tests then change
 * what they return before drawing. Several tests draw twice with one setting changed between the
 * pictures, so the order of edits and draws matters.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/label3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/particles3d.h"
#include "engine/render/world_environment.h"
#include "gl_scene.h"

namespace zd::test {
namespace {

// Unshaded, so the albedo reaches the pixel whatever lights the scene has. Tests that check exact
// colours use this and need no sun. A new material is made per call, so changing one (its cull
// mode or texture, say) leaves others alone.
std::shared_ptr<StandardMaterial> flat(const Color& c) {
    auto m = StandardMaterial::make();
    m->albedo = c;
    m->shading = Shading::Unshaded;
    return m;
}

// Leaves the shading mode at its default, so the surface needs a light or ambient light to be
// seen. The default roughness of 0.8 keeps highlights broad and weak; the highlight test passes
// its own values.
std::shared_ptr<StandardMaterial> lit(const Color& c, float rough = 0.8f) {
    auto m = StandardMaterial::make();
    m->albedo = c;
    m->roughness = rough;
    return m;
}

// Linear tone mapping keeps the colour checks simple: a channel of 0 or 1 is expected near 0 or
// 255. The returned pointer is for further settings only; nothing here deletes it.
WorldEnvironment* add_env(Node* parent) {
    auto* env = parent->add<WorldEnvironment>();
    env->environment.tonemap = ToneMap::Linear;
    return env;
}

// The argument goes to look_at as a point, but for a node left where it was added it works as the
// direction the light travels: (-0.5, -1, -0.3) shines downwards, to the left and away from a
// camera on +z.
DirectionalLight3D* add_sun(Node* parent, const glm::vec3& toward) {
    auto* sun = parent->add<DirectionalLight3D>();
    sun->look_at(toward);
    return sun;
}

using Render = GlScene;

TEST_F(Render, SkyAndSunLitBox) {
    add_env(scene_);
    add_sun(scene_, {-0.5f, -1.0f, -0.3f});
    auto* box = scene_->add<MeshInstance3D>(Mesh::box({1, 1, 1}), lit(Color{0.9f, 0.2f, 0.2f}));
    box->set_rotation({0, 0.6f, 0});
    camera({0, 0.8f, 3}, {0, 0, 0});
    const Image img = frame("sky_and_box");
    ASSERT_EQ(img.width, W);
    // Rows count from the top of the image, so the first 20 rows hold sky above the box. The same
    // convention makes H / 2 - 40 a spot above the centre further down.
    const Rgb sky = mean(img, 0, 0, W, 20);
    EXPECT_GT(sky.b, sky.r + 30) << "the sky is blue";
    const Rgb mid = mean(img, W / 2 - 5, H / 2 - 5, W / 2 + 5, H / 2 + 5);
    EXPECT_GT(mid.r, mid.g + 60) << "the box is red";
    const Rgb top = mean(img, W / 2 - 5, H / 2 - 40, W / 2 + 5, H / 2 - 34);
    EXPECT_GT(top.r, mid.r * 0.6f);
    const RenderStats& st = renderer_->stats();
    // A lower bound, since the renderer may use more passes. The instance count is exact: only the
    // box counts, not the sky or the tone mapping pass.
    EXPECT_GE(st.draw_calls, 3);  // box, sky, tone mapping
    EXPECT_EQ(st.instances, 1);
}

// The scene has an environment and a box but camera() is never called. Even the sky must then stay
// undrawn: a mean channel sum below 1 out of 765 leaves no room for it.
TEST_F(Render, WithoutACameraTheFrameCostsThe3DPassNothing) {
    add_env(scene_);
    scene_->add<MeshInstance3D>(Mesh::box({1, 1, 1}), lit(Color{0.9f, 0.2f, 0.2f}));
    const Image img = frame("no_camera");
    EXPECT_EQ(renderer_->stats().draw_calls, 0);
    const Rgb all = mean(img, 0, 0, W, H);
    EXPECT_LT(all.r + all.g + all.b, 1.0f) << "the window's clear colour alone";
}

// The brightest pixel in a box of the image, by the sum of its channels.
Rgb brightest(const Image& img, int x0, int y0, int x1, int y1) {
    Rgb best{0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* q = img.pixel(x, y);
            // Strictly greater, so the first of several equally bright pixels wins, and an empty
            // or wholly black box gives black. The corners are not clamped to the image, so
            // callers must keep the box inside it.
            if (q[0] + q[1] + q[2] > best.r + best.g + best.b) best = {float(q[0]), float(q[1]), float(q[2])};
        }
    return best;
}

TEST_F(Render, APictureKeptOnTheCardMatchesTheImageReadBack) {
    add_env(scene_);
    add_sun(scene_, {-0.5f, -1.0f, -0.3f});
    // Off centre both ways, so a picture flipped or mirrored against the reference could not pass
    // the comparison below.
    scene_->add<MeshInstance3D>(Mesh::box({1, 1, 1}), lit(Color{0.9f, 0.2f, 0.2f}))->set_position({0.4f, 0.3f, 0});
    camera({0, 0.8f, 3}, {0, 0, 0});
    const Image read_back = image("picture_reference", 96, 64);
    auto owner = std::make_shared<int>(0);
    const unsigned name = renderer_->render_to_picture(scene_, cam_, 96, 64, owner);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(renderer_->render_to_picture(scene_, cam_, 96, 64, owner), name) << "one picture per owner";
    std::vector<std::uint8_t> px(96 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, name);
    // Packing of 1 means rows follow each other without padding, so 96 x 64 x 4 = 24576 bytes hold
    // the whole texture and the row arithmetic below is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96 * 4; ++x)
            differ += px[(63 - y) * 96 * 4 + x] != read_back.rgba[y * 96 * 4 + x];
    EXPECT_EQ(differ, 0) << "rows bottom first, the same pixels";
    EXPECT_NE(renderer_->render_to_picture(scene_, cam_, 96, 64, std::make_shared<int>(1)), 0u);
}

// Drawn in two halves, a picture keeps showing the last one until the second half, then the new
// scene exactly as a whole drawing shows it, glow and all.
TEST_F(Render, APictureDrawnInTwoHalvesShowsTheNewSceneAfterTheSecond) {
    add_env(scene_)->environment.glow_enabled = true;
    add_sun(scene_, {-0.5f, -1.0f, -0.3f});
    auto* box = scene_->add<MeshInstance3D>(Mesh::box({1, 1, 1}), lit(Color{0.9f, 0.2f, 0.2f}));
    camera({0, 0.8f, 3}, {0, 0, 0});
    const auto picture = [](unsigned name) {
        std::vector<std::uint8_t> px(96 * 64 * 4);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    auto owner = std::make_shared<int>(0);
    const unsigned name = renderer_->render_to_picture(scene_, cam_, 96, 64, owner);
    const std::vector<std::uint8_t> before = picture(name);
    box->set_position({0.5f, 0.2f, 0});
    auto reference = std::make_shared<int>(1);
    // Drawn under a second owner, this gives the expected result without touching the first
    // owner's picture, which must still show the old scene for the checks that follow.
    const std::vector<std::uint8_t> moved = picture(renderer_->render_to_picture(scene_, cam_, 96, 64, reference));
    // Must hold before the rest means anything: if moving the box changed no pixel, a picture left
    // stale and one updated would look alike.
    ASSERT_NE(moved, before);
    EXPECT_EQ(renderer_->render_to_picture(scene_, cam_, 96, 64, owner, PictureStep::Scene), name);
    EXPECT_EQ(picture(name), before) << "the first half leaves the picture as it was";
    // Uses another size, 32 x 32, between the halves. Whatever the first half stored for this
    // owner must survive a drawing that needs targets of different dimensions.
    renderer_->render_to_image(scene_, cam_, 32, 32);  // other drawing in between changes nothing
    EXPECT_EQ(renderer_->render_to_picture(scene_, cam_, 96, 64, owner, PictureStep::Finish), name);
    EXPECT_EQ(picture(name), moved);
    // A second half without a first one draws nothing.
    box->set_position({-0.5f, 0.2f, 0});
    // The Finish above has already used up the stored first half. The box now stands at -0.5, so a
    // picture still equal to `moved`, with the box at 0.5, shows that nothing was drawn.
    renderer_->render_to_picture(scene_, cam_, 96, 64, owner, PictureStep::Finish);
    EXPECT_EQ(picture(name), moved);
}

TEST_F(Render, MetallicAndRoughnessShapeTheHighlight) {
    camera({0, 0, 6}, {0, 0, 0});
    auto* env = add_env(scene_);
    env->environment.sky_enabled = false;
    // With sky and ambient light off, the sun is the only source, so whatever shows on a ball is
    // its diffuse light or its highlight.
    env->environment.ambient_energy = 0.0f;
    add_sun(scene_, {-0.2f, -0.2f, -1.0f})->energy = 2.0f;
    const Color red{0.8f, 0.1f, 0.1f};
    struct Ball {
        float x, metallic, roughness;
    };
    // From left to right: a fully rough non-metal, a smooth non-metal and a smooth metal, with the
    // same red albedo. Neighbours differ in one property, so the first pair tests roughness and
    // the second metalness.
    const Ball balls[] = {{-2.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.2f}, {2.0f, 1.0f, 0.2f}};
    for (const Ball& b : balls) {
        auto m = lit(red, b.roughness);
        m->metallic = b.metallic;
        scene_->add<MeshInstance3D>(Mesh::sphere(0.8f, 1.6f, 32, 16), m)->set_position({b.x, 0, 0});
    }
    const Image img = image("metallic_roughness");
    const auto peak = [&](float x) {
        const glm::ivec2 c = pixel_of({x, 0, 0});
        // Searches a 60 pixel square about the ball's centre. The highlight sits a little off
        // centre because the light comes from the upper right, so sampling the centre pixel alone
        // could miss its peak.
        return brightest(img, c.x - 30, c.y - 30, c.x + 30, c.y + 30);
    };
    const Rgb rough = peak(-2.0f), glossy = peak(0.0f), metal = peak(2.0f);
    EXPECT_GT(rough.r, rough.g + 80) << "a rough red ball shows its red at best";
    EXPECT_GT(glossy.g, rough.g + 60) << "a smooth dielectric has a whitish highlight";
    EXPECT_GT(metal.r, 200);
    // Around its (white-hot) centre a metal's highlight takes the metal's own colour.
    const glm::ivec2 mc = pixel_of({2.0f, 0, 0});
    const Rgb sheen = mean(img, mc.x - 15, mc.y - 15, mc.x + 15, mc.y + 15);
    EXPECT_GT(sheen.r, sheen.g * 2.0f + 10.0f) << "a metal's highlight takes its own colour";
    // This patch lies to the lower right of the centre, away from the highlight. A non-metal would
    // still show red there from diffuse light; the metal must be nearly black.
    EXPECT_LT(mean(img, mc.x + 18, mc.y + 12, mc.x + 22, mc.y + 16).r, 20) << "and it has no diffuse light";
}

TEST_F(Render, UnshadedTransparentAndAdditive) {
    camera({0, 0, 5}, {0, 0, 0});
    auto* back = scene_->add<MeshInstance3D>(Mesh::quad({6, 6}), flat(Color{0, 0, 1}));
    back->set_position({0, 0, -1});
    // Half red over blue leaves 0.5 of each in linear light, which is about 188 once encoded for
    // display. That is why the limit below is 150: mixing the encoded values instead would give
    // about 128 and fail.
    auto glass = flat(Color{1, 0, 0, 0.5f});
    glass->transparency = Transparency::Alpha;
    scene_->add<MeshInstance3D>(Mesh::quad({1, 1}), glass)->set_position({-1.2f, 0, 0});
    auto glow = flat(Color{0, 1, 0, 1});
    // Adding green leaves the blue behind it at full strength, so both channels must exceed 240.
    // Ordinary blending at alpha 1 would have replaced the blue.
    glow->blend = BlendMode::Add;
    scene_->add<MeshInstance3D>(Mesh::quad({1, 1}), glow)->set_position({1.2f, 0, 0});
    auto* env = add_env(scene_);
    env->environment.sky_enabled = false;
    const Image img = image("unshaded_alpha_add");
    const Rgb blue = mean(img, W / 2 - 4, H / 2 - 4, W / 2 + 4, H / 2 + 4);
    EXPECT_LT(blue.r, 10);
    EXPECT_GT(blue.b, 240);
    const Rgb mix = around(img, {-1.2f, 0, 0});
    EXPECT_GT(mix.r, 150);
    EXPECT_GT(mix.b, 150);
    const Rgb add = around(img, {1.2f, 0, 0});
    EXPECT_GT(add.g, 240);
    EXPECT_GT(add.b, 240);
}

TEST_F(Render, VertexColoursTimesInstanceColours) {
    camera({0, 0, 6}, {0, 0, 0});
    MeshData d;
    d.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    d.colors = {Color{1, 1, 0}, Color{1, 1, 0}, Color{1, 1, 0}, Color{1, 1, 0}};  // yellow
    d.indices = {0, 1, 2, 0, 2, 3};
    auto mat = flat(Color{1, 1, 1});
    mat->vertex_color_as_albedo = true;
    auto* mm = scene_->add<MultiMeshInstance3D>();
    mm->mesh = Mesh::from_data(d);
    mm->material = mat;
    // The count comes first because the calls below address instances 0 and 1. Scaled by 1.5, the
    // unit quads span 0.45 to 1.95 on either side of the middle, so they don't overlap.
    mm->set_instance_count(2);
    mm->set_instance_transform(0, {glm::mat3(1.5f), {-1.2f, 0, 0}});
    mm->set_instance_transform(1, {glm::mat3(1.5f), {1.2f, 0, 0}});
    // Channels multiply: (1, 1, 0) x (0, 1, 1) = (0, 1, 0). Instance 0 is given no colour and must
    // show the mesh's yellow unchanged, so the default has to act as white.
    mm->set_instance_color(1, Color{0, 1, 1});  // yellow x cyan = green
    add_env(scene_)->environment.sky_enabled = false;
    const Image img = image("vertex_and_instance_colours");
    const Rgb left = around(img, {-1.2f, 0, 0});
    const Rgb right = around(img, {1.2f, 0, 0});
    EXPECT_GT(left.r, 240);
    EXPECT_GT(left.g, 240);
    EXPECT_LT(left.b, 10);
    EXPECT_LT(right.r, 10);
    EXPECT_GT(right.g, 240);
}

TEST_F(Render, AlbedoTextureAndUprightBillboard) {
    camera({0, 3, 5}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    // Left half red, right half white.
    auto img = std::make_shared<Image>();
    img->width = 2;
    img->height = 1;
    // Two RGBA texels in one row. Across the 2 m quad, x -0.7 falls at u 0.15 and x 0.7 at u 0.85,
    // outside the stretch from 0.25 to 0.75 where filtering would blend red into white across the
    // middle.
    img->rgba = {255, 0, 0, 255, 255, 255, 255, 255};
    auto tex = flat(Color{1, 1, 1});
    tex->albedo_texture = img;
    tex->billboard = Billboard::FixedY;  // turns about y only: stays upright, faces the eye
    scene_->add<MeshInstance3D>(Mesh::quad({2, 2}), tex);
    const Image shot = image("texture_billboard");
    const Rgb left = around(shot, {-0.7f, 0, 0});
    const Rgb right = around(shot, {0.7f, 0, 0});
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 40);
    EXPECT_GT(right.g, 200);
    // Upright: its top edge stands above the origin, not tipped back towards the eye's view.
    EXPECT_GT(around(shot, {0, 0.9f, 0}).r, 200);
    // The quad is 2 m tall and centred on the origin, so upright its top edge is at y 1: 0.9 is
    // still on it and 1.3 is clear of it.
    EXPECT_LT(around(shot, {0, 1.3f, 0}).r, 10);
}

TEST_F(Render, EmissionAboveOneGlows) {
    camera({0, 0, 6}, {0, 0, 0});
    auto m = lit(Color{1, 0.5f, 0.1f});
    m->emission_enabled = true;
    m->emission = Color{1, 0.5f, 0.1f};
    // Multiplies the emission to (4, 2, 0.4), well above 1 in red and green, which gives the glow
    // something to spread. The scene has no lamp, so the sphere shows by its emission.
    m->emission_energy = 4.0f;
    scene_->add<MeshInstance3D>(Mesh::sphere(0.4f, 0.8f), m);
    auto* env = add_env(scene_);
    env->environment.sky_enabled = false;
    env->environment.tonemap = ToneMap::Filmic;
    const Image dull = image("emission_no_glow");
    // The one change between the two pictures, so light gained beside the sphere can only come
    // from the glow.
    env->environment.glow_enabled = true;
    const Image glow = image("emission_glow");
    // Just outside the sphere's edge (radius about 36 px) the halo lights the black background.
    const Rgb off = mean(dull, W / 2 + 44, H / 2 - 3, W / 2 + 50, H / 2 + 3);
    const Rgb on = mean(glow, W / 2 + 44, H / 2 - 3, W / 2 + 50, H / 2 + 3);
    EXPECT_LT(off.r, 5);
    EXPECT_GT(on.r, off.r + 25);
    const Rgb core = mean(glow, W / 2 - 3, H / 2 - 3, W / 2 + 3, H / 2 + 3);
    EXPECT_GT(core.r, 240);
}

TEST_F(Render, FogVeilsDistantGeometry) {
    camera({0, 1, 0}, {0, 1, -1});
    auto m = flat(Color{1, 0, 0});
    scene_->add<MeshInstance3D>(Mesh::box({1, 1, 1}), m)->set_position({-1.0f, 1, -4});
    scene_->add<MeshInstance3D>(Mesh::box({30, 30, 1}), m)->set_position({12, 1, -150});
    auto* env = add_env(scene_);
    env->environment.sky_enabled = false;
    env->environment.fog_enabled = true;
    env->environment.fog_color = Color{0.8f, 0.8f, 0.8f};
    // Density times distance is 0.02 x 3.5 = 0.07 at the near box's front face and 0.02 x 149.5 =
    // 2.99 at the far one's. Both boxes share one unshaded red, so the difference in green comes
    // from the fog alone.
    env->environment.fog_density = 0.02f;
    const Image img = image("fog");
    const Rgb near_box = around(img, {-1.0f, 1, -3.5f});
    const Rgb far_box = around(img, {12, 1, -149.5f});
    EXPECT_GT(near_box.r, 200);
    EXPECT_LT(near_box.g, 60);
    EXPECT_GT(far_box.g, 180) << "almost the fog's grey";
}

// A surface that gives way to the sky (its `sky` at 1) shows exactly what the sky shows there,
// fogged below the horizon as the sky is, over whatever lies behind it; at 0, or with no sky
// to give way to, it shows itself.
TEST_F(Render, ASurfaceGivesWayToTheSkyBehindIt) {
    camera({0, 4, 6}, {0, 0, -20});
    auto* env = add_env(scene_);
    env->environment.fog_enabled = true;
    env->environment.fog_density = 0.01f;
    env->environment.ground_horizon = Color{0.3f, 0.5f, 0.3f};
    add_sun(scene_, {-0.5f, -1.0f, -0.3f});
    // Taken before the wall and sheet are added, with the final camera, fog and sun. A later
    // change to any of those would make this reference useless for the comparison.
    const Image sky_only = image("sky_alone");
    // Behind the surface an opaque wall, which giving way must hide too.
    scene_->add<MeshInstance3D>(Mesh::box({40, 40, 1}), flat(Color{0, 0, 1}))->set_position({0, 0, -60});
    // The sheet gives way where world x is above 0 and stays red elsewhere. Its alpha of 0.9 would
    // let a tenth of the blue wall through in ordinary blending, so the right half matches the sky
    // only if giving way overrides both the alpha and the wall.
    auto m = ShaderMaterial::from_source(
        "#pragma surface transparent cull_none\n"
        "void fragment(inout Surface s) { s.albedo = vec3(1.0, 0.0, 0.0); s.alpha = 0.9;"
        " s.sky = v_world_pos.x > 0.0 ? 1.0 : 0.0; }\n",
        "gives_way");
    auto* sheet = scene_->add<MeshInstance3D>(Mesh::quad({30, 30}), m);
    sheet->set_position({0, 0, -20});
    const Image img = image("gives_way_to_the_sky");
    // A shader that fails to compile is drawn with a plain fallback. Checking here tells that case
    // apart from a wrong sky colour in the comparisons below.
    EXPECT_FALSE(m->shader()->broken());
    // Both points have the wall behind them: the eye's line through (6, 0, -20) reaches z -60 near
    // (15, -6), within the wall's 20 m half width.
    const glm::ivec2 right = pixel_of({6, 0, -20}), left = pixel_of({-6, 0, -20});
    const Rgb want = mean(sky_only, right.x - 3, right.y - 3, right.x + 3, right.y + 3);
    const Rgb got = mean(img, right.x - 3, right.y - 3, right.x + 3, right.y + 3);
    EXPECT_NEAR(got.r, want.r, 2.0f);
    EXPECT_NEAR(got.g, want.g, 2.0f);
    EXPECT_NEAR(got.b, want.b, 2.0f);
    const Rgb itself = mean(img, left.x - 3, left.y - 3, left.x + 3, left.y + 3);
    EXPECT_GT(itself.r, itself.g + 40) << "the half at 0 shows its own red";
    env->environment.sky_enabled = false;
    const Image no_sky = image("gives_way_to_no_sky");
    // Without a sky there is nothing to give way to: both halves show the surface alike.
    const Rgb r = mean(no_sky, right.x - 3, right.y - 3, right.x + 3, right.y + 3);
    const Rgb l = mean(no_sky, left.x - 3, left.y - 3, left.x + 3, left.y + 3);
    EXPECT_NEAR(r.r, l.r, 2.0f);
    EXPECT_NEAR(r.g, l.g, 2.0f);
    EXPECT_NEAR(r.b, l.b, 2.0f);
    EXPECT_GT(r.r, itself.r - 40.0f) << "the surface, not the background";
}

TEST_F(Render, SunShadowsWithinTheShadowDistance) {
    camera({0, 6, 6}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    // The tiny z part keeps the direction from being exactly vertical, where a look-at based on
    // the y axis has no defined sideways direction. The shadow still falls almost straight below
    // the slab.
    auto* sun = add_sun(scene_, {0.0f, -1.0f, -0.0001f});
    sun->shadow_enabled = true;
    scene_->add<MeshInstance3D>(Mesh::box({20, 0.1f, 20}), lit(Color{0.8f, 0.8f, 0.8f}))->set_position({0, -0.05f, 0});
    scene_->add<MeshInstance3D>(Mesh::box({1.5f, 0.2f, 1.5f}), lit(Color{0.8f, 0.8f, 0.8f}))->set_position({2.5f, 2.0f, 0});
    // The sampled ground is about 8.7 m from the eye, well within 50, so the shadow there must be
    // drawn.
    renderer_->settings.shadow_distance = 50.0f;
    const Image img = image("shadow");
    // The ground straight under the floating slab (x 2.5) against open ground at x -2.5.
    const glm::vec3 under(2.5f, 0, 0.3f), open(-2.5f, 0, 0.3f);
    // The eye can see this spot: its line of sight passes the slab's height of 2 at about z 2.2,
    // in front of the slab, which ends at z 0.75. The open spot mirrors it in x, so both have the
    // same distance and viewing angle.
    const Rgb shade = around(img, under);
    const Rgb light = around(img, open);
    EXPECT_LT(shade.r, light.r * 0.6f);
    sun->shadow_enabled = false;
    const Image none = image("shadow_off");
    const Rgb unshaded = around(none, under);
    // With shadows off the two spots must match again, which shows that the darkness came from the
    // shadow and not from the position.
    EXPECT_NEAR(unshaded.r, light.r, 12);
}

TEST_F(Render, PointLightLightsWithinItsRange) {
    camera({0, 8, 0.01f}, {0, 0, 0});
    auto* env = add_env(scene_);
    env->environment.sky_enabled = false;
    env->environment.ambient_energy = 0.0f;
    scene_->add<MeshInstance3D>(Mesh::box({20, 0.1f, 20}), lit(Color{1, 1, 1}));
    auto* omni = scene_->add<OmniLight3D>();
    omni->color = Color{1, 0.2f, 0.2f};
    omni->energy = 3.0f;
    // The light hangs 1 m up, so a range of 3 reaches the ground out to about sqrt(9 - 1) = 2.8 m.
    // The image corner lies beyond that and, with no ambient light, must be black.
    omni->range = 3.0f;
    omni->set_position({0, 1, 0});
    const Image img = image("omni");
    const Rgb centre = mean(img, W / 2 - 4, H / 2 - 4, W / 2 + 4, H / 2 + 4);
    const Rgb corner = mean(img, 0, 0, 20, 20);
    EXPECT_GT(centre.r, 120);
    EXPECT_GT(centre.r, centre.g + 40);
    EXPECT_LT(corner.r, 5);
}

TEST_F(Render, ParticlesAreCameraFacingBillboards) {
    camera({4, 2, 4}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto* p = scene_->add<Particles3D>();
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->amount = 40;
    p->speed_min = p->speed_max = 0.0f;
    p->size_min = p->size_max = 0.6f;
    p->emission_sphere_radius = 1.0f;
    p->gravity = {0, 0, 0};
    p->color = Color{1, 0.8f, 0.2f, 1};
    // Particles come into being as the tree steps, so one step is needed before drawing. With full
    // explosiveness that step releases the burst, and zero speed and gravity keep it within the 1
    // m sphere.
    app_->tree().step();
    const Image img = image("particles");
    int lit_px = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) lit_px += img.pixel(x, y)[0] > 128 ? 1 : 0;
    EXPECT_GT(lit_px, 2000);
    const Rgb centre = mean(img, W / 2 - 10, H / 2 - 10, W / 2 + 10, H / 2 + 10);
    EXPECT_GT(centre.r, 150);
}

TEST_F(Render, SoftParticlesFadeAlongTheirColourRamp) {
    camera({0, 0, 4}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    // White, opaque at the centre and transparent at the rim.
    auto disc = std::make_shared<Image>();
    disc->width = disc->height = 64;
    disc->rgba.assign(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies between pixels 31 and 32, hence 31.5. Pixel (31, 31) has d of about
            // 0.022 and alpha 249; corner (0, 0) has d of about 1.39, which the clamp turns into
            // alpha 0 instead of a negative value.
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            disc->pixel(x, y)[3] = static_cast<std::uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
        }
    auto m = flat(Color{1, 1, 1});
    m->billboard = Billboard::On;
    // Lets the particle's colour and its ramp reach the material, whose own albedo and texture are
    // white. Without it the particle would stay white and the red against blue check would fail.
    m->vertex_color_as_albedo = true;
    m->transparency = Transparency::Alpha;
    m->blend = BlendMode::Add;
    m->cull = CullMode::None;
    m->albedo_texture = disc;
    auto* p = scene_->add<Particles3D>();
    p->material = m;
    p->one_shot = true;
    p->explosiveness = 1.0f;
    p->amount = 1;
    p->lifetime = 1.0f;
    p->speed_min = p->speed_max = 0.0f;
    p->size_min = p->size_max = 2.0f;
    p->gravity = {0, 0, 0};
    p->color = Color{1, 0.5f, 0.1f, 1};
    p->color_ramp = {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
    app_->tree().step();
    const Image young = image("soft_particle_young");
    // Half of the 1 s lifetime brings the ramp's alpha to about 0.5, so the centre must be dimmer
    // than before but not gone.
    app_->tree().advance(0.5);
    const Image old = image("soft_particle_old");
    const Rgb centre = around(young, {0, 0, 0});
    const Rgb halfway = around(young, {0.5f, 0, 0});
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.r, centre.b + 100) << "the particle's own colour";
    EXPECT_LT(halfway.r, centre.r - 30) << "softer away from the centre";
    EXPECT_LT(around(young, {0.9f, 0.9f, 0}).r, 3) << "the square's corner is clear";
    const Rgb faded = around(old, {0, 0, 0});
    EXPECT_LT(faded.r, centre.r - 25) << "fading along the ramp";
    EXPECT_GT(faded.r, 60);
}

TEST_F(Render, LabelsWithOutlineAndWithoutDepthTest) {
    camera({0, 0, 4}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto* wall = scene_->add<MeshInstance3D>(Mesh::box({10, 10, 0.1f}), flat(Color{0.2f, 0.2f, 0.6f}));
    wall->set_position({0, 0, 0});
    auto* shown = scene_->add<Label3D>("88");
    shown->font_size = 48;
    shown->outline_size = 12;
    shown->pixel_size = 0.012f;
    shown->modulate = Color{1, 1, 0.2f};
    shown->set_position({-0.9f, 0, -1});  // behind the wall
    shown->no_depth_test = true;
    auto* hidden = scene_->add<Label3D>("88");
    hidden->font_size = 48;
    hidden->pixel_size = 0.012f;
    hidden->set_position({0.9f, 0, -1});  // behind the wall, depth-tested: unseen
    const Image img = image("labels");
    int yellow = 0, black = 0, white_right = 0;
    for (int y = 60; y < 180; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint8_t* q = img.pixel(x, y);
            // Text colours are told apart by thresholds and by side of the image. The wall's red
            // and green of 0.2 are too dim to count as yellow or white and too bright to count as
            // black, so the black pixels come from the outline.
            if (x < W / 2 && q[0] > 200 && q[1] > 200 && q[2] < 120) ++yellow;
            if (x < W / 2 && q[0] < 20 && q[1] < 20 && q[2] < 20) ++black;
            if (x > W / 2 && q[0] > 200 && q[1] > 200 && q[2] > 200) ++white_right;
        }
    EXPECT_GT(yellow, 150);
    EXPECT_GT(black, 150) << "the outline";
    EXPECT_EQ(white_right, 0);
}

// Rows of `img` holding a pixel that is bright in red and green (yellow text).
int yellow_rows(const Image& img) {
    int rows = 0;
    for (int y = 0; y < img.height; ++y) {
        bool any = false;
        for (int x = 0; x < img.width && !any; ++x) {
            const std::uint8_t* q = img.pixel(x, y);
            // The inner loop stops at the first match, so a row counts once however many digits
            // cross it. The total measures the text's height, not its area.
            any = q[0] > 200 && q[1] > 200 && q[2] < 120;
        }
        rows += any ? 1 : 0;
    }
    return rows;
}

TEST_F(Render, LabelsAreWorldSized) {
    camera({0, 0, 4}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto* l = scene_->add<Label3D>("88");
    l->font_size = 48;
    l->pixel_size = 0.012f;
    l->modulate = Color{1, 1, 0.2f};
    const int near_rows = yellow_rows(image("label_near"));
    l->set_position({0, 0, -4});  // twice as far from the eye
    const int far_rows = yellow_rows(image("label_far"));
    // Digits about 0.7 of the font size tall: 48 x 0.7 x 0.012 m, some 21 pixels at 4 m.
    EXPECT_GT(near_rows, 15);
    EXPECT_LT(near_rows, 30);
    // The max avoids dividing by zero when the far label isn't found; the ratio is then near_rows
    // itself and fails. The tolerance allows for whole pixel rows: 21 near against 10 or 11 far
    // gives 2.1 or 1.9.
    EXPECT_NEAR(static_cast<float>(near_rows) / static_cast<float>(std::max(far_rows, 1)), 2.0f, 0.35f);
}

TEST_F(Render, DoubleSidedSurfacesShowTheirBackFaces) {
    camera({0, 0, 4}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto one = flat(Color{1, 0, 0});
    auto both = flat(Color{0, 1, 0});
    both->cull = CullMode::None;
    // Both turned away from the eye.
    for (const auto& [mat, x] : {std::pair{one, -1.0f}, std::pair{both, 1.0f}}) {
        auto* q = scene_->add<MeshInstance3D>(Mesh::quad({1, 1}), mat);
        q->set_position({x, 0, 0});
        // Half a turn about y points the quads' front faces away from the camera, so the cull mode
        // decides whether they show.
        q->set_rotation({0, 3.14159265f, 0});
    }
    const Image img = image("double_sided");
    EXPECT_LT(around(img, {-1, 0, 0}).r, 3) << "a single-sided back face is culled";
    EXPECT_GT(around(img, {1, 0, 0}).g, 240);
}

const char* SOLID = R"(
uniform vec4 paint = vec4(0.0, 1.0, 0.0, 1.0);
uniform float gain = 1.0;
void fragment(inout Surface s) { s.albedo = paint.rgb * gain; }
)";

TEST_F(Render, ShaderMaterialsFromTextAndFileAndTheirFallback) {
    camera({0, 0, 5}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto a = ShaderMaterial::from_source(std::string("#pragma surface unshaded\n") + SOLID, "solid");
    a->set_param("paint", Color{1, 0, 1, 1});
    scene_->add<MeshInstance3D>(Mesh::quad({1.5f, 1.5f}), a)->set_position({-1.5f, 0, 0});
    // Swaps the last four characters of the path, a dot and a three-letter extension, for .glsl.
    const std::string file = GlScene::path("waves").substr(0, GlScene::path("waves").size() - 4) + ".glsl";
    {
        // The inner block closes the stream, which flushes it, before from_file reads the file.
        // The added vertex function exercises that hook and u_time, but its factor of 0.0 leaves
        // the quad in place.
        std::ofstream out(file);
        out << "#pragma surface unshaded cull_none\n" << SOLID
            << "void vertex(inout Vertex v) { v.position.y += 0.0 * u_time; }\n";
    }
    auto b = ShaderMaterial::from_file(file);
    b->set_param("gain", 0.5f);
    scene_->add<MeshInstance3D>(Mesh::quad({1.5f, 1.5f}), b);
    auto broken = ShaderMaterial::from_source("void fragment(inout Surface s) { s.albedo = nonsense; }\n", "broken");
    scene_->add<MeshInstance3D>(Mesh::quad({1.5f, 1.5f}), broken)->set_position({1.5f, 0, 0});
    // Needed for the broken material only: its fallback is a lit white surface, whereas the other
    // two are unshaded.
    scene_->add<DirectionalLight3D>()->look_at({0, 0, -1});
    const Image img = image("shader_materials");
    const Rgb magenta = around(img, {-1.5f, 0, 0});
    const Rgb green = around(img, {0, 0, 0});
    const Rgb plain = around(img, {1.5f, 0, 0});
    EXPECT_GT(magenta.r, 240);
    EXPECT_GT(magenta.b, 240);
    EXPECT_LT(magenta.g, 10);
    EXPECT_GT(green.g, 150);  // half of 1.0 in linear light
    EXPECT_LT(green.r, 10);
    EXPECT_TRUE(broken->shader()->broken());
    EXPECT_GT(plain.r, 100);
    EXPECT_NEAR(plain.r, plain.g, 3);  // plain white, lit
    // Reached even when checks fail, because EXPECT macros don't leave the test. Turning one above
    // into an ASSERT could leave the file behind.
    std::remove(file.c_str());
}

TEST_F(Render, MaterialsSharingAShaderKeepTheirOwnParameters) {
    camera({0, 0, 5}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    const auto shader = Shader::from_source(std::string("#pragma surface unshaded\n") + SOLID, "shared");
    auto set = std::make_shared<ShaderMaterial>(shader);
    set->set_param("paint", Color{1, 0, 1, 1});
    // Uniform values stay in an OpenGL program until they are set again. Since this material sets
    // nothing, the renderer must restore the default green after the other one has drawn in
    // magenta.
    auto untouched = std::make_shared<ShaderMaterial>(shader);
    scene_->add<MeshInstance3D>(Mesh::quad({1.5f, 1.5f}), set)->set_position({-1.0f, 0, 0});
    scene_->add<MeshInstance3D>(Mesh::quad({1.5f, 1.5f}), untouched)->set_position({1.0f, 0, 0});
    for (const char* name : {"shared_params_a", "shared_params_b"}) {
        const Image img = image(name);  // twice: the second frame starts from the first one's state
        const Rgb left = around(img, {-1.0f, 0, 0});
        const Rgb right = around(img, {1.0f, 0, 0});
        EXPECT_GT(left.r, 240) << name;
        EXPECT_LT(left.g, 10) << name;
        EXPECT_GT(right.g, 240) << name << ": the default, not the other material's colour";
        EXPECT_LT(right.r, 10) << name;
    }
}

// A glowing rim around a body, compiled from text at run time: additive, no depth writes, back
// faces culled, tinted, and as strong as its "strength" says.
const char* RIM = R"(#pragma surface unshaded blend_add no_depth_write
uniform vec4 tint = vec4(0.4, 0.8, 1.0, 1.0);
uniform float strength = 1.0;
void fragment(inout Surface s) {
    float rim = pow(1.0 - clamp(dot(normalize(v_normal), view_dir), 0.0, 1.0), 2.4);
    float bands = 0.75 + 0.25 * sin(9.0 * u_time + 6.0 * v_local_pos.y);
    s.albedo = tint.rgb * 2.2;
    s.alpha = clamp(rim * bands * strength * tint.a, 0.0, 1.0);
}
)";

TEST_F(Render, RimShellFromTextWithTintAndStrength) {
    camera({0, 0, 4}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto shell = ShaderMaterial::from_source(RIM, "rim");
    shell->set_param("tint", Color{1.0f, 0.3f, 0.1f, 1.0f});
    // Strength scales the alpha, so 0 adds nothing to the picture. The second image reuses the
    // same material, so it also shows that a changed parameter takes effect after a first draw.
    shell->set_param("strength", 0.0f);
    auto* body = scene_->add<MeshInstance3D>(Mesh::capsule(0.62f, 2.15f, 20, 6), shell);
    body->cast_shadow = false;
    const Image off = image("rim_shell_off");
    EXPECT_FALSE(shell->shader()->broken());
    EXPECT_LT(mean(off, 0, 0, W, H).r, 1.0f) << "strength 0 shows nothing";
    shell->set_param("strength", 1.0f);
    const Image on = image("rim_shell_on");
    // Near the silhouette the rim glows in the tint; where the surface faces the eye it is dark
    // (a back face drawn there would face away and glow).
    const Rgb edge = around(on, {0.58f, 0, 0.1f}, 2);
    // Here the normal points at the eye, so the rim term is (1 - 1)^2.4 = 0. Towards the
    // silhouette it climbs to 1. The bands factor stays between 0.5 and 1, so the edge remains lit
    // at whatever time the frame is drawn.
    const Rgb centre = around(on, {0, 0, 0.62f});
    EXPECT_GT(edge.r, 120);
    EXPECT_GT(edge.r, edge.b + 60);
    EXPECT_LT(centre.r, 25);
    EXPECT_LT(around(on, {1.3f, 0, 0}).r, 1.0f) << "nothing outside the body";
}

TEST_F(Render, PrimitiveShapesShowTheirSilhouettes) {
    camera({0, 0, 9}, {0, 0, 0}, 50.0f);
    add_env(scene_)->environment.sky_enabled = false;
    struct Shape {
        MeshRef mesh;
        glm::vec3 at;
        Color color;
    };
    const Shape shapes[] = {
        {Mesh::cylinder(0.5f, 0.5f, 1.4f, 10), {-3.0f, 1.0f, 0}, Color{1, 0, 0}},
        {Mesh::cylinder(0.0f, 0.7f, 1.4f, 8), {-1.0f, 1.0f, 0}, Color{0, 1, 0}},  // cone
        {Mesh::sphere(0.5f, 1.5f, 10, 6), {1.0f, 1.0f, 0}, Color{0, 0, 1}},      // stretched
        {Mesh::torus(0.45f, 0.75f, 24, 8), {3.0f, 1.0f, 0}, Color{1, 1, 0}},
        {Mesh::capsule(0.4f, 1.6f, 12, 4), {-2.0f, -1.3f, 0}, Color{0, 1, 1}},
        {Mesh::prism({1.4f, 1.0f, 1.0f}), {0.0f, -1.3f, 0}, Color{1, 0, 1}},
        {Mesh::box({1.0f, 0.6f, 0.8f}), {2.0f, -1.3f, 0}, Color{1, 1, 1}},
    };
    for (const auto& s : shapes) {
        auto* m = scene_->add<MeshInstance3D>(s.mesh, flat(s.color));
        m->set_position(s.at);
        // Finds the torus by its place in the table, index 3, here and in the loop below;
        // reordering the shapes means changing both. Unrotated, it would lie flat and show the
        // camera its edge.
        if (s.mesh == shapes[3].mesh) m->set_rotation({1.5707963f, 0, 0});  // upright, to show its hole
    }
    const Image img = image("primitives");
    const auto is = [&](const glm::vec3& p, const Color& c) {
        const Rgb q = around(img, p, 2);
        // The shapes' colours use channels of 0 or 1 only, expected as 0 or 255, so a tolerance of
        // 40 still tells them apart.
        return std::abs(q.r - c.r * 255) < 40 && std::abs(q.g - c.g * 255) < 40 && std::abs(q.b - c.b * 255) < 40;
    };
    const Color none{0, 0, 0};
    for (const auto& s : shapes) {
        // The torus is left out because its centre is the hole, which is checked against black
        // below.
        if (s.mesh != shapes[3].mesh) {
            EXPECT_TRUE(is(s.at, s.color)) << s.at.x << "," << s.at.y;
        }
    }
    EXPECT_TRUE(is({-3.0f, 1.6f, 0.5f}, Color{1, 0, 0})) << "a cylinder keeps its width to the top";
    EXPECT_TRUE(is({-1.0f, 1.4f, 0}, Color{0, 1, 0})) << "near the cone's tip";
    // The cone runs from y 0.3 to 1.7 with a base radius of 0.7. At y 1.5 its radius is 0.7 x 0.2
    // / 1.4 = 0.1, so 0.45 to the side is empty; at y 0.4 it is 0.65, so 0.55 to the side is
    // covered.
    EXPECT_TRUE(is({-1.45f, 1.5f, 0}, none)) << "beside the tip";
    EXPECT_TRUE(is({-1.55f, 0.4f, 0}, Color{0, 1, 0})) << "the cone's wide base";
    EXPECT_TRUE(is({1.0f, 1.6f, 0.2f}, Color{0, 0, 1})) << "the sphere is 1.5 tall";
    EXPECT_TRUE(is({3.0f, 1.0f, 0}, none)) << "the torus's hole";
    EXPECT_TRUE(is({3.6f, 1.0f, 0}, Color{1, 1, 0})) << "the torus's ring";
    EXPECT_TRUE(is({-2.0f, -0.65f, 0.2f}, Color{0, 1, 1})) << "the capsule's cap";
    // The cap's centre is at y -0.9 with radius 0.4. This point is 0.33 across and 0.35 up from
    // it, about 0.48 away, so a round cap misses it while a square end would cover it.
    EXPECT_TRUE(is({-2.33f, -0.55f, 0.2f}, none)) << "the cap is round";
    EXPECT_TRUE(is({0.0f, -0.9f, 0.5f}, Color{1, 0, 1})) << "the prism's apex";
    // The prism narrows from 1.4 wide at y -1.8 to nothing at -0.8. At y -0.9 it reaches only 0.07
    // to each side, at -1.7 about 0.63.
    EXPECT_TRUE(is({-0.6f, -0.9f, 0.5f}, none)) << "beside the apex";
    EXPECT_TRUE(is({-0.45f, -1.7f, 0.5f}, Color{1, 0, 1})) << "the prism's base";
}

TEST_F(Render, RenderScaleAndMultisamplingKeepTheFrameWhole) {
    camera({0, 0, 3}, {0, 0, 0});
    add_env(scene_)->environment.sky_enabled = false;
    auto* q = scene_->add<MeshInstance3D>(Mesh::quad({1, 1}), flat(Color{1, 1, 1}));
    q->set_rotation({0, 0, 0.5f});
    renderer_->settings.scale = 0.5f;
    renderer_->settings.msaa = 2;  // the high preset
    const Image img = frame("scale_msaa");
    // Half scale applies to the internal rendering only; the finished frame must still have the
    // window's full size.
    ASSERT_EQ(img.width, W);
    ASSERT_EQ(img.height, H);
    const Rgb centre = mean(img, W / 2 - 4, H / 2 - 4, W / 2 + 4, H / 2 + 4);
    EXPECT_GT(centre.r, 240);
    // The tilted edge has in-between shades from multisampling and upscaling.
    int grey = 0;
    for (int x = 0; x < W; ++x) {
        // The quad is turned by 0.5 radians, so this row crosses slanted edges. A hard edge would
        // give only values near 0 or 255, and none would be counted.
        const int v = img.pixel(x, H / 2 + 30)[0];
        grey += v > 30 && v < 220 ? 1 : 0;
    }
    EXPECT_GE(grey, 2);
}

TEST_F(Render, OffscreenImageWithoutEnvironmentIsTransparentAround) {
    camera({0, 0, 3}, {0, 0, 0});
    scene_->add<MeshInstance3D>(Mesh::sphere(0.5f, 1.0f), lit(Color{0.2f, 0.8f, 0.2f}));
    scene_->add<DirectionalLight3D>()->look_at({-0.3f, -0.5f, -1});
    const Image img = image("icon", 96, 96);
    ASSERT_EQ(img.width, 96);
    // With no environment node the background keeps alpha 0 while the sphere is opaque, so the
    // image can be laid over something else.
    EXPECT_EQ(img.pixel(2, 2)[3], 0);
    EXPECT_EQ(img.pixel(48, 48)[3], 255);
    EXPECT_GT(img.pixel(48, 48)[1], img.pixel(48, 48)[0] + 40);
}

TEST_F(Render, DistantSurfacesCentimetresApartDoNotFight) {
    // Two walls 5 cm apart, 1.5 km away, seen with a near plane of 5 cm.
    camera({0, 0, 0}, {0, 0, -1})->near = 0.05f;
    // Must lie beyond both walls, or they would be clipped and the red count would fail.
    cam_->far = 4000.0f;
    add_env(scene_)->environment.sky_enabled = false;
    // The far one draws first, so the near one must win on depth alone.
    scene_->add<MeshInstance3D>(Mesh::quad({2000, 2000}), flat(Color{0, 0, 1}))->set_position({0, 0, -1500.05f});
    scene_->add<MeshInstance3D>(Mesh::quad({2000, 2000}), flat(Color{1, 0, 0}))->set_position({0, 0, -1500});
    const Image img = image("depth_precision");
    int red = 0, blue = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint8_t* q = img.pixel(x, y);
            red += q[0] > 128 ? 1 : 0;
            blue += q[2] > 128 ? 1 : 0;
        }
    EXPECT_GT(red, 500);
    // An ordinary depth value would separate the walls by about 0.05 x 0.05 / 1500², or 1.1e-9,
    // far below a 24-bit step of 6e-8, and they would flicker through each other. At most about 2%
    // of the red count may be blue.
    EXPECT_LT(blue, red / 50);
}

TEST_F(Render, ThousandsOfSharedDrawsCostAFewCalls) {
    camera({0, 5, 9}, {0, 0, 0});
    add_env(scene_);
    add_sun(scene_, {-0.6f, -1, -0.2f})->shadow_enabled = true;
    const MeshRef box = Mesh::box({0.8f, 0.8f, 0.8f});
    auto a = lit(Color{0.8f, 0.6f, 0.2f}), b = lit(Color{0.2f, 0.6f, 0.8f});
    for (int i = 0; i < 2000; ++i)
        scene_->add<MeshInstance3D>(box, i % 2 ? a : b)
            ->set_position({static_cast<float>(i % 50) * 1.5f - 37.0f, 0.4f, static_cast<float>(i / 50) * 1.5f - 52.0f});
    scene_->add<MeshInstance3D>(Mesh::box({200, 0.2f, 200}), lit(Color{0.5f, 0.7f, 0.4f}))->set_position({0, -0.1f, 0});
    const Image img = frame("many_boxes");
    const RenderStats& st = renderer_->stats();
    // Two materials differing only in colour share one batch because the mesh is the same. Giving
    // each box its own mesh would break this.
    EXPECT_EQ(st.batches, 2);  // the boxes in both colours, the ground
    EXPECT_LT(st.draw_calls, 20);
    // Only a lower bound, as the grid of 50 by 40 boxes reaches well outside the view, from x -37
    // to 36.5.
    EXPECT_GT(st.instances, 200);  // those in view
    // Between the boxes the ground lies partly in their shadows: dark and light ground side by side.
    int dark = 0, bright = 0;
    for (int x = 40; x < 280; ++x) {
        const std::uint8_t* q = img.pixel(x, 200);
        // Green is the strongest channel only on the ground: one box colour is strongest in red,
        // the other in blue. The conditional picks which counter to raise, with 110 dividing
        // shadowed ground from sunlit.
        if (q[1] > q[0] + 10 && q[1] > q[2] + 10) (q[1] > 110 ? bright : dark) += 1;
    }
    EXPECT_GT(dark, 5);
    EXPECT_GT(bright, 5);
}

}  // namespace
}  // namespace zd::test
