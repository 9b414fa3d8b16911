/*
 * Draws a texture, if there is one, into the rectangle that picture_rect() works out from the
 * element's current size.
 */
#include "engine/ui/texture_view.h"

#include <algorithm>

namespace zd::ui {

TextureView::TextureView(TexturePtr tex) : texture(std::move(tex)) {
    set_mouse_filter(MouseFilter::Pass);
}

Rect TextureView::picture_rect() const {
    const glm::vec2 s = size();
    if (stretch == Stretch::Scale || !texture || texture->width() <= 0 || texture->height() <= 0)
        return {{0, 0}, s};
    // The smaller ratio makes both sides fit: a 50x50 texture in 200x100 gets k = 2, so it is
    // 100x100 at x = 50. The test above keeps zero sizes out of the division.
    const float k = std::min(s.x / texture->width(), s.y / texture->height());
    const glm::vec2 p{texture->width() * k, texture->height() * k};
    return {(s - p) * 0.5f, p};
}

void TextureView::draw(Canvas& canvas) {
    if (texture) canvas.texture(texture, picture_rect(), modulate);
}

}  // namespace zd::ui
