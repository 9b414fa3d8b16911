#pragma once
// The screen "customize": recolour the free Rookie part by part, pick its hair and shirt
// styles, beside a live stage. Every change is saved at once.
#include <array>
#include <string_view>

#include "engine/core/record.h"
#include "engine/core/rng.h"
#include "engine/ui/control.h"
#include "game/core/screen.h"

namespace zd::ui {
class Button;
class GridContainer;
class Label;
}  // namespace zd::ui

namespace zd::game {

class CharacterStage;

class CustomizeScreen : public ui::Control, public Screen {
public:
    struct Part {
        std::string_view key, button;
    };
    static constexpr std::array<Part, 5> PARTS = {{
        {"head", "Skin"}, {"body", "Shirt"}, {"pants", "Pants"}, {"shoes", "Shoes"}, {"hair", "Hair"}}};
    static constexpr std::array<std::string_view, 5> HAIR_NAMES = {"Bald", "Short", "Spiky", "Long", "Mohawk"};
    static constexpr std::array<std::string_view, 5> SHIRT_NAMES = {"Tee", "Hoodie", "Stripes", "Armor", "Suit"};
    static constexpr std::array<std::string_view, 24> PALETTE = {
        "#f8d7b8", "#f2c9a0", "#d9a066", "#b57a48", "#8a5a34", "#5a3a22",
        "#ff5d5d", "#ff8a3d", "#ffd24a", "#6ddc6d", "#20e6c8", "#4aa8ff",
        "#3d5bff", "#b871ff", "#ff4fa3", "#ffffff", "#b8c2d0", "#4b5361",
        "#1b1e2a", "#3b2a1e", "#7a5a2e", "#e8dcc0", "#2b3a55", "#8a2b2b"};
    static constexpr int STYLE_COUNT = 5;
    static constexpr glm::vec2 SWATCH{56, 44};

    CustomizeScreen();
    void enter_tree() override;

    // The style shown for a saved value: the nearest of 0..4 (a number that is none reads 0).
    static int shown_style(const Record& saved);
    // The value a step of `delta` from the style shown stores, wrapped into 0..4.
    static int stepped_style(const Record& saved, int delta);

    const std::string& selected_part() const { return part_; }
    void select_part(const std::string& key);
    void pick_colour(std::string_view hex);
    void step_style(const std::string& key, int delta);
    void randomize();

    CharacterStage* stage() const { return stage_; }
    const ui::GridContainer* swatches() const { return swatches_; }
    const ui::Button* part_button(std::size_t i) const { return part_buttons_[i]; }

private:
    struct StyleRow {
        const char* key;
        const std::array<std::string_view, 5>* names;
        ui::Label* value = nullptr;
    };

    void build();
    void build_style_row(ui::Control* column, const char* title, StyleRow& row);
    void build_swatches();
    // The border marks the selected part's saved colour.
    void restyle_swatches();
    void restyle_part_buttons();
    void update_style_names();
    // Saves the profile and shows the new look on the stage.
    void changed();
    std::string saved_colour(const std::string& key) const;

    bool built_ = false;
    std::string part_ = "body";
    std::array<ui::Button*, 5> part_buttons_{};
    ui::GridContainer* swatches_ = nullptr;
    std::array<StyleRow, 2> styles_{{{"hair_style", &HAIR_NAMES}, {"shirt_style", &SHIRT_NAMES}}};
    CharacterStage* stage_ = nullptr;
    Pcg32 rng_;
};

}  // namespace zd::game
