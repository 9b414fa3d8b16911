/*
 * Gives interface code its rectangle arithmetic as small value operations that return new
 * rectangles and leave the operands unchanged.
 */
#pragma once
// An axis-aligned rectangle in interface pixels, y growing downward.
#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace zd::ui {

struct Rect {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 end() const { return pos + size; }
    glm::vec2 center() const { return pos + size * 0.5f; }
    // The right and bottom edges are excluded, so a point on the border of two adjoining
    // rectangles belongs to one of them, and an empty rectangle contains nothing.
    bool contains(glm::vec2 p) const {
        return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
    }
    // Edges may touch here, so a rectangle encloses itself.
    bool encloses(const Rect& o) const {
        return o.pos.x >= pos.x && o.pos.y >= pos.y && o.end().x <= end().x && o.end().y <= end().y;
    }
    // Without overlap the size is clamped to 0: x ranges 0..10 and 20..30 give position 20, width
    // 0.
    Rect intersection(const Rect& o) const {
        const glm::vec2 a{std::max(pos.x, o.pos.x), std::max(pos.y, o.pos.y)};
        const glm::vec2 b{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
        return {a, glm::vec2(std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y))};
    }
    // Shrunk by the given amounts on each side (negative grows).
    Rect inset(float left, float top, float right, float bottom) const {
        // The position moves by the full amount even when the size bottoms out: insetting a width
        // of 10 by 8 on both sides gives width 0, shifted by 8.
        return {pos + glm::vec2(left, top),
                glm::vec2(std::max(0.0f, size.x - left - right), std::max(0.0f, size.y - top - bottom))};
    }
    Rect inset(float all) const { return inset(all, all, all, all); }
    bool operator==(const Rect&) const = default;
};

}  // namespace zd::ui
