#pragma once
// Flat symbols drawn with 2D primitives at any size and colour: abilities, power cores, the
// back gadget, consumables, the pickaxe and cosmetic categories. No state, no textures.
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/ui/canvas.h"

namespace zd::game {

class Glyphs {
public:
    Glyphs() = delete;
    // Draws the symbol of `kind` centred on `center`, `r` pixels in radius; a kind without a
    // symbol of its own draws a disc of radius 0.6 r.
    static void draw(ui::Canvas& canvas, std::string_view kind, glm::vec2 center, float r, Color color);
};

}  // namespace zd::game
