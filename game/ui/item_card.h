#pragma once
// The clickable card of an item in the shop and locker grids: its picture, name, rarity and a
// state line the grid sets ("Owned", a price...). `draw_icon` draws any item's picture, glyph
// or portrait by category, for every other place that shows items.
#include <string>

#include "engine/core/record.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace zd::game {

class ItemCard : public ui::Control {
public:
    static constexpr glm::vec2 MIN_SIZE{150, 168};
    static constexpr float POP_DECAY = 3.0f;  // per second: the purchase pulse lasts a third of one

    ItemCard();

    std::string item_id;
    std::string state_text;
    Color state_color{1, 1, 1, 1};
    bool selected = false;
    // Emitted with the id on a left click.
    Signal<const std::string&> picked;

    void setup(const std::string& id);
    // The purchase pulse.
    void pop();
    bool hovered() const { return hover_; }
    float pop_amount() const { return pop_; }
    // How much larger than its rectangle the card draws now.
    float draw_scale() const { return 1.0f + 0.06f * pop_ + (hover_ ? 0.03f : 0.0f); }

    static void draw_icon(ui::Canvas& canvas, const Record& item, const ui::Rect& r);
    // The Rookie in style 0: the player's own saved colours and styles.
    static Record base_look();
    // The part of portrait keys that follows the player's saved look.
    static std::string saved_look_hash();

    void draw(ui::Canvas& canvas) override;
    bool gui_input(const ui::InputEvent& ev) override;
    void process(double dt) override;

private:
    bool hover_ = false;
    float pop_ = 0.0f;
};

}  // namespace zd::game
