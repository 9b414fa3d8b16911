// Which parts of a layer the renderer keeps as pictures, frame after frame.
#include "engine/ui/layer_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace zd::ui {
namespace {

constexpr glm::ivec2 WINDOW{1280, 720};

// A frame of three owners stacked in order: a panel, a middle element and a label-sized block.
struct Frame {
    float middle_x = 100;                  // moves the middle element
    std::function<void(Canvas&)> middle;   // or draws something else there
};

void paint(Canvas& c, const Frame& f) {
    static char panel, middle, top;
    c.clear();
    c.begin_part(&panel);
    c.rect({{0, 0}, {600, 400}}, {0.1f, 0.1f, 0.2f, 1});
    for (int i = 0; i < 20; ++i) c.text({20, 20.0f + i * 19}, "A panel of still lines of text, line after line", 14, {1, 1, 1, 1});
    c.begin_part(&middle);
    if (f.middle)
        f.middle(c);
    else
        c.circle({f.middle_x, 100}, 30, {1, 0.5f, 0, 1});
    c.begin_part(&top);
    c.rect({{300, 300}, {200, 40}}, {0.3f, 0.3f, 0.5f, 1});
    for (int i = 0; i < 10; ++i) c.circle({310.0f + i * 18, 320}, 6, {1, 1, 1, 1});
}

int bands(const std::vector<LayerCache::Step>& steps) {
    int n = 0;
    for (const auto& s : steps) n += s.band;
    return n;
}

TEST(LayerCacheTest, StillPartsSettleIntoBandsAndMovingOnesStayDirect) {
    LayerCache cache;
    Canvas canvas;
    Frame still;
    // At first everything is drawn directly, as one stretch.
    paint(canvas, still);
    ASSERT_EQ(cache.plan(canvas, WINDOW).size(), 1u);
    EXPECT_FALSE(cache.steps()[0].band);
    EXPECT_EQ(cache.steps()[0].end_index, canvas.indices().size());
    for (int i = 1; i < LayerCache::SETTLE_FRAMES; ++i) {
        paint(canvas, still);
        EXPECT_EQ(bands(cache.plan(canvas, WINDOW)), 0) << i;
    }
    // Held still long enough: one band over the whole drawing, and the same one every frame.
    paint(canvas, still);
    ASSERT_EQ(cache.plan(canvas, WINDOW).size(), 1u);
    const LayerCache::Step kept = cache.steps()[0];
    EXPECT_TRUE(kept.band);
    EXPECT_EQ(kept.box.x, 0);
    EXPECT_EQ(kept.box.y, 0);
    EXPECT_GE(kept.box.w, 600);
    EXPECT_GE(kept.box.h, 400);
    paint(canvas, still);
    EXPECT_EQ(cache.plan(canvas, WINDOW)[0].signature, kept.signature);

    // The middle element starts moving: drawn directly between two bands, in stacking order.
    Frame moving;
    for (int i = 0; i < 3; ++i) {
        moving.middle_x = 110.0f + i;
        paint(canvas, moving);
        cache.plan(canvas, WINDOW);
    }
    const auto& steps = cache.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].band);
    EXPECT_FALSE(steps[1].band);
    EXPECT_TRUE(steps[2].band);
    EXPECT_EQ(steps[0].end_index, steps[1].first_index);
    EXPECT_EQ(steps[1].end_index, steps[2].first_index);
    EXPECT_EQ(steps[2].end_index, canvas.indices().size());
    EXPECT_NE(steps[0].signature, kept.signature);
    // It stops: after settling the one band is back, with the new content's name.
    for (int i = 0; i < LayerCache::SETTLE_FRAMES; ++i) {
        paint(canvas, moving);
        cache.plan(canvas, WINDOW);
    }
    ASSERT_EQ(cache.steps().size(), 1u);
    EXPECT_TRUE(cache.steps()[0].band);
    EXPECT_NE(cache.steps()[0].signature, kept.signature);
}

TEST(LayerCacheTest, LivePicturesAndSparseRunsAreDrawnDirectly) {
    struct Case {
        const char* what;
        std::function<void(Canvas&)> middle;
        int bands;
    };
    auto live = std::make_shared<Texture>();
    live->set_gpu_picture(7, 64, 64);
    auto image = std::make_shared<Texture>(Image{2, 2, std::vector<std::uint8_t>(16, 255)});
    const Case cases[] = {
        {"a live 3D picture changes without notice", [&](Canvas& c) { c.texture(live, {{100, 50}, {64, 64}}); },
         2},
        {"an image is kept like any still drawing", [&](Canvas& c) { c.texture(image, {{100, 50}, {64, 64}}); },
         1},
        // Two dots far apart cover a box far larger than themselves: cheaper drawn.
        {"sparse dots", [](Canvas& c) {
             c.circle({5, 5}, 2, {1, 1, 1, 1});
             c.circle({1270, 710}, 2, {1, 1, 1, 1});
         },
         0},
    };
    for (const Case& k : cases) {
        LayerCache cache;
        Canvas canvas;
        Frame f{0, k.middle};
        const bool sparse = k.bands == 0;
        for (int i = 0; i <= LayerCache::SETTLE_FRAMES; ++i) {
            canvas.clear();
            static char only;
            if (sparse) {
                canvas.begin_part(&only);
                k.middle(canvas);
            } else {
                paint(canvas, f);
            }
            cache.plan(canvas, WINDOW);
        }
        EXPECT_EQ(bands(cache.steps()), k.bands) << k.what;
    }
    // A new image in the same texture is new content.
    Canvas canvas;
    LayerCache cache;
    Frame f{0, [&](Canvas& c) { c.texture(image, {{100, 50}, {64, 64}}); }};
    for (int i = 0; i <= LayerCache::SETTLE_FRAMES; ++i) {
        paint(canvas, f);
        cache.plan(canvas, WINDOW);
    }
    ASSERT_EQ(bands(cache.steps()), 1);
    image->set_image(Image{2, 2, std::vector<std::uint8_t>(16, 0)});
    paint(canvas, f);
    EXPECT_EQ(cache.plan(canvas, WINDOW).size(), 3u);
}

TEST(LayerCacheTest, AnOpaqueRectangleOverTheWindowClearsItAndHidesWhatCameBefore) {
    static char below, sheet, above;
    Canvas canvas;
    canvas.begin_part(&below);
    canvas.circle({100, 100}, 50, {1, 0, 0, 1});
    canvas.begin_part(&sheet);
    canvas.rect({{0, 0}, {1280, 720}}, {0.2f, 0.3f, 0.4f, 1});
    canvas.circle({300, 300}, 20, {1, 1, 1, 1});
    canvas.begin_part(&above);
    canvas.rect({{10, 10}, {100, 50}}, {1, 1, 1, 1});
    LayerCache cache;
    const auto& steps = cache.plan(canvas, WINDOW);
    ASSERT_TRUE(cache.clear_color().has_value());
    EXPECT_FLOAT_EQ(cache.clear_color()->b, 0.4f);
    ASSERT_EQ(steps.size(), 1u);
    // Drawing starts after the sheet's own rectangle: the disc beneath it is never drawn.
    EXPECT_EQ(steps[0].first_index, canvas.parts()[1].first_index + 6);
    EXPECT_EQ(steps[0].end_index, canvas.indices().size());

    // Translucent, or short of the window's edge: drawn as it is.
    for (const ui::Rect r : {ui::Rect{{0, 0}, {1280, 719}}, ui::Rect{{0, 0}, {1280, 720}}}) {
        const float a = r.size.y < 720 ? 1.0f : 0.5f;
        canvas.clear();
        canvas.begin_part(&sheet);
        canvas.rect(r, {0.2f, 0.3f, 0.4f, a});
        cache.plan(canvas, WINDOW);
        EXPECT_FALSE(cache.clear_color().has_value()) << a;
        EXPECT_EQ(cache.steps()[0].first_index, 0u);
    }
}

}  // namespace
}  // namespace zd::ui

namespace zd::ui {
namespace {

bool damaged(const LayerCache::Damage& d, glm::vec2 p) {
    const int tx = static_cast<int>(p.x) / LayerCache::Damage::TILE, ty = static_cast<int>(p.y) / LayerCache::Damage::TILE;
    return d.all || d.tiles[static_cast<std::size_t>(ty) * d.cols + tx] != 0;
}

TEST(LayerCacheTest, DamageIsWhereAPartWasAndIsAfterItChanged) {
    LayerCache cache;
    Canvas canvas;
    Frame f;
    paint(canvas, f);
    cache.plan(canvas, WINDOW);
    EXPECT_TRUE(cache.damage().all);  // nothing shown before
    paint(canvas, f);
    cache.plan(canvas, WINDOW);
    EXPECT_FALSE(cache.damage().any());

    f.middle_x = 400;  // the circle moves from x 100 to 400
    paint(canvas, f);
    cache.plan(canvas, WINDOW);
    const LayerCache::Damage& d = cache.damage();
    ASSERT_FALSE(d.all);
    EXPECT_TRUE(damaged(d, {100, 100}));  // where it was
    EXPECT_TRUE(damaged(d, {400, 100}));  // where it is
    EXPECT_FALSE(damaged(d, {250, 100}));
    EXPECT_FALSE(damaged(d, {20, 380}));  // the panel held still

    f.middle = [](Canvas&) {};  // the middle part draws nothing: it is gone
    paint(canvas, f);
    cache.plan(canvas, WINDOW);
    EXPECT_FALSE(cache.damage().all);
    EXPECT_TRUE(damaged(cache.damage(), {400, 100}));
    EXPECT_FALSE(damaged(cache.damage(), {100, 100}));

    paint(canvas, f);
    cache.plan(canvas, {1000, 700});
    EXPECT_TRUE(cache.damage().all);  // a new window size
    paint(canvas, f);
    cache.plan(canvas, {1000, 700});
    EXPECT_FALSE(cache.damage().any());
    cache.invalidate();
    paint(canvas, f);
    cache.plan(canvas, {1000, 700});
    EXPECT_TRUE(cache.damage().all);
}

TEST(LayerCacheTest, WhatChangesUnderAnOpaqueRectangleThatHoldsStillIsHidden) {
    static char mover, cover;
    float x = 200;
    const auto draw = [&](Canvas& c) {
        c.clear();
        c.begin_part(&mover);
        c.circle({x, 200}, 20, {1, 0, 0, 1});
        c.begin_part(&cover);
        c.rect({{100, 100}, {300, 300}}, {0.2f, 0.2f, 0.2f, 1});
    };
    LayerCache cache;
    Canvas canvas;
    draw(canvas);
    cache.plan(canvas, WINDOW);
    x = 230;
    draw(canvas);
    cache.plan(canvas, WINDOW);
    EXPECT_FALSE(cache.damage().any());  // all of it under the rectangle
    x = 390;  // now sticking out on the right
    draw(canvas);
    cache.plan(canvas, WINDOW);
    EXPECT_FALSE(damaged(cache.damage(), {230, 200}));
    EXPECT_TRUE(damaged(cache.damage(), {405, 200}));
}

TEST(LayerCacheTest, PartsThatTradePlacesDamageTheWholeWindow) {
    static char a, b;
    const auto draw = [](Canvas& c, bool a_first) {
        c.clear();
        const std::array<const char*, 2> order = a_first ? std::array<const char*, 2>{&a, &b} : std::array<const char*, 2>{&b, &a};
        for (const char* owner : order) {
            c.begin_part(owner);
            c.rect({{owner == &a ? 0.0f : 50.0f, 0}, {100, 100}}, {1, 1, 1, 0.5f});
        }
    };
    LayerCache cache;
    Canvas canvas;
    draw(canvas, true);
    cache.plan(canvas, WINDOW);
    draw(canvas, true);
    cache.plan(canvas, WINDOW);
    EXPECT_FALSE(cache.damage().any());
    draw(canvas, false);  // the same shapes, stacked the other way
    cache.plan(canvas, WINDOW);
    EXPECT_TRUE(cache.damage().all);
}

}  // namespace
}  // namespace zd::ui
