#pragma once
// A map of the island seen from above, north up: the corner minimap that follows the player
// and the big map of the whole island. It draws from the HUD's state of the frame: the island
// image, the storm circles, the places, the chest the player's Loot Drone marks, the bus,
// revealed fighters and the player's arrow; in the ball arena a diagram of the pitch; in
// capture the flag the teams' bases and flags.
#include <glm/vec2.hpp>

#include "engine/render/image.h"
#include "engine/ui/control.h"
#include "engine/ui/texture.h"

namespace zd::game {

struct HudState;

// The world-to-map transform: metres on the ground plane (x right, z down) to widget pixels.
struct MapTransform {
    glm::vec2 center{0.0f};  // the widget's centre, pixels
    glm::vec2 origin{0.0f};  // the world point shown there
    float k = 1.0f;          // pixels per metre

    glm::vec2 to_map(glm::vec2 world) const { return center + (world - origin) * k; }
};

class MiniMap : public ui::Control {
public:
    static constexpr float ISLAND_HALF = 800.0f;  // m: the image covers -800..800 on both axes

    MiniMap();

    float span = 520.0f;  // metres across the widget
    bool follow_player = true;
    bool show_names = false;
    const HudState* state = nullptr;  // the HUD's state of this frame

    // The transform for a widget `size` pixels across, following `followed` or the centre.
    MapTransform transform(glm::vec2 size, glm::vec2 followed) const;

    void draw(ui::Canvas& canvas) override;
    bool has_texture() const { return texture_ != nullptr; }

private:
    void draw_island(ui::Canvas& c, const HudState& st, const MapTransform& xf, glm::vec2 size);
    void draw_pitch(ui::Canvas& c, const HudState& st, glm::vec2 size);

    ui::TexturePtr texture_;
};

}  // namespace zd::game
