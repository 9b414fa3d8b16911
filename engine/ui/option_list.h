#pragma once
// A drop-down list: a button showing the selected entry; pressing it opens a pop-up list of
// the entries on the pop-up layer, and choosing one selects it.
#include <string>
#include <vector>

#include "engine/ui/button.h"

namespace zd::ui {

class OptionList : public Button {
public:
    explicit OptionList(std::vector<std::string> items = {}, int selected = -1);

    const std::vector<std::string>& items() const { return items_; }
    void set_items(std::vector<std::string> items, int selected = 0);
    void add_item(std::string item);
    int selected() const { return selected_; }
    // Selects an entry (-1: none) without firing `item_selected`.
    void select(int index);
    // Selects an entry as the player's choice: `item_selected` fires when it changes.
    void choose(int index);
    Signal<int> item_selected;

    // Opens the pop-up list (a press does this).
    void press() override;
    bool is_open() const;

    glm::vec2 content_min_size() const override;
    void draw(Canvas& canvas) override;

private:
    std::vector<std::string> items_;
    int selected_ = -1;
    Weak<Control> popup_;
};

}  // namespace zd::ui
