#pragma once
// Shows a texture in its rectangle, stretched or kept at its aspect ratio, tinted by `modulate`.
#include "engine/ui/control.h"
#include "engine/ui/texture.h"

namespace zd::ui {

class TextureView : public Control {
public:
    enum class Stretch { Scale, KeepAspectCentered };

    explicit TextureView(TexturePtr texture = nullptr);
    TexturePtr texture;
    Stretch stretch = Stretch::KeepAspectCentered;
    Color modulate{1, 1, 1, 1};
    // Where the picture lands inside the element, in its coordinates.
    Rect picture_rect() const;
    void draw(Canvas& canvas) override;
};

}  // namespace zd::ui
