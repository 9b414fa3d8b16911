#pragma once
// Decides which parts of a layer's drawing are kept as pictures. An idle screen draws the same
// triangles frame after frame, and most of a software renderer's time goes into filling them
// again; so a run of parts that has held still for a while is drawn once into an off-screen
// picture of its own (a band) and each frame covers its box with that picture instead. Parts
// that keep changing (an animation, a live 3D preview) are drawn directly, in their place
// between the bands, so the stacking order stays as drawn.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/canvas.h"

namespace zd::ui {

// Whole pixels of the window: x, y of the top left, width and height.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class LayerCache {
public:
    // Frames a part must stay the same before it joins a band: what changes often stays direct,
    // so a blinking or ticking element does not redraw its band over and over.
    static constexpr int SETTLE_FRAMES = 10;

    // A stretch of the layer's index stream, drawn either directly or through a band's picture.
    static constexpr int MAX_AREAS = 16;

    struct Step {
        std::size_t first_index = 0, end_index = 0;
        bool band = false;
        PixelBox box;                 // the window pixels it draws in (band: those its picture holds)
        std::vector<PixelBox> areas;  // band: the parts of `box` it covers, apart from each other
        std::uint64_t signature = 0;  // band: names its content (the same content, the same name)
    };

    // Where this frame's drawing may differ from the last frame's: squares of TILE pixels of the
    // window, row by row. `all` when that cannot be told (the first frame, a new window size, a
    // change of stacking or of the kept pictures).
    struct Damage {
        static constexpr int TILE = 16;
        bool all = true;
        int cols = 0, rows = 0;
        std::vector<std::uint8_t> tiles;  // cols x rows, 1 where the drawing changed
        bool any() const;
        // Whether any square that `box` reaches changed.
        bool touches(const PixelBox& box) const;
    };

    // The steps of this frame's drawing in `canvas` (stream order) in a window of `viewport` pixels.
    const std::vector<Step>& plan(const Canvas& canvas, glm::ivec2 viewport);
    const std::vector<Step>& steps() const { return steps_; }
    const Damage& damage() const { return damage_; }
    // The next frame's damage is the whole window (what was shown is no longer known).
    void invalidate() { invalid_ = true; }
    // When set, the frame's steps begin with the window cleared to this colour.
    const std::optional<Color>& clear_color() const { return clear_color_; }

private:
    struct Key {
        const void* owner;
        int slot;
        bool operator==(const Key& o) const { return owner == o.owner && slot == o.slot; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.owner) * 31u + static_cast<std::size_t>(k.slot);
        }
    };
    struct Seen {
        std::uint64_t hash = 0;
        int still = 0;  // frames in a row it was the same
        int cols = 0;   // of the grid `tiles` was found on
        std::vector<std::uint32_t> tiles;  // of the damage grid its triangles touch
    };
    void mark(const std::vector<std::uint32_t>& tiles);
    // Clears the damage of the squares wholly inside the window pixels [lo, hi).
    void unmark_under(glm::vec2 lo, glm::vec2 hi);

    std::unordered_map<Key, Seen, KeyHash> seen_, seen_next_;
    std::vector<Step> steps_;
    std::optional<Color> clear_color_;
    Damage damage_;
    std::vector<std::uint8_t> scratch_;  // a grid like damage_'s, all 0 between uses
    glm::ivec2 viewport_{0, 0};
    std::vector<Key> order_;    // of the parts, the last frame
    std::uint64_t layout_ = 0;  // names the steps and whether the frame began with a clear
    bool invalid_ = true;
};

}  // namespace zd::ui
