/*
 * Lays out the look editor: a column of part, colour and style controls beside a live character
 * stage. The profile's `look` record holds the state, and the controls are restyled from it rather
 * than from values of their own. An edit writes the record with set_look(), then changed() saves
 * the file and dresses the stage again. part_ only tells which part the next swatch click colours.
 */
#include "game/ui/customize_screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/ui/character_stage.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

constexpr float COLUMN_WIDTH = 470.0f;
constexpr float MARGIN = 26.0f;

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

CustomizeScreen::CustomizeScreen() { set_name("CustomizeScreen"); }

int CustomizeScreen::shown_style(const Record& saved) {
    // The stored number may be fractional, out of range or not finite: 0.4 and -3 both show style
    // 0. NaN would pass through the clamp, and casting it to int is undefined, so it is replaced
    // first.
    const double v = num_or(saved, 0.0);
    return static_cast<int>(std::clamp(std::round(std::isfinite(v) ? v : 0.0), 0.0, STYLE_COUNT - 1.0));
}

int CustomizeScreen::stepped_style(const Record& saved, int delta) {
    // The remainder keeps the sign in C++, so adding STYLE_COUNT makes it positive: one step back
    // from style 0 gives -1, then STYLE_COUNT - 1. One step on from the last style gives 0.
    return ((shown_style(saved) + delta) % STYLE_COUNT + STYLE_COUNT) % STYLE_COUNT;
}

void CustomizeScreen::enter_tree() {
    ui::Control::enter_tree();
    if (built_) return;
    built_ = true;
    // Time and frame count vary the random looks from run to run; without a tree the seed is 0 and
    // the sequence repeats.
    rng_.seed(tree() ? tree()->ticks_msec() + tree()->frame_count() : 0);
    Save& save = Save::get();
    // The screen edits the Rookie's colours: wear it.
    if (save.equipped("skin") != "skin_rookie") {
        // Done before build(), because the stage dresses itself from the profile. Saved at once,
        // so the skin stays on even if nothing is edited.
        save.equip("skin", "skin_rookie");
        save.save_game();
    }
    build();
}

void CustomizeScreen::build() {
    set_full_rect();
    Kit::put(this, Kit::backdrop());

    auto* left = Kit::put(this, Kit::vbox(12));
    left->set_anchors(0, 0, 0, 1);
    // Pinned to the left edge at full height: the column runs from x = 26 to 26 + 470 = 496, with
    // the margin kept at top and bottom.
    left->set_offsets(MARGIN, MARGIN, MARGIN + COLUMN_WIDTH, -MARGIN);
    left->set_min_size({COLUMN_WIDTH, 0});
    Kit::put(left, Kit::label("CUSTOMIZE", 40, Kit::ACCENT));
    Kit::put(left, Kit::label("Your free Rookie - change every part. Saved automatically.", 14, Kit::DIM));

    auto* parts = Kit::put(left, Kit::hbox(6));
    for (std::size_t i = 0; i < PARTS.size(); ++i) {
        const std::string key(PARTS[i].key);
        part_buttons_[i] = Kit::put(parts, Kit::button(std::string(PARTS[i].button), [this, key] { select_part(key); },
                                                       Kit::ACCENT, false, {0, 40}));
        part_buttons_[i]->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    }
    swatches_ = left->add<ui::GridContainer>(6, 8, 8);
    swatches_->size_flags_h = ui::SIZE_SHRINK_CENTER;

    build_style_row(left, "Hair style", styles_[0]);
    build_style_row(left, "Shirt style", styles_[1]);
    Kit::put(left, Kit::spacer(4));
    auto* actions = Kit::put(left, Kit::hbox(10));
    auto action = [actions](const char* text, std::function<void()> fn, bool filled) {
        auto* b = Kit::put(actions, Kit::button(text, std::move(fn), Kit::ACCENT, filled));
        b->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    };
    action("Randomize", [this] { randomize(); }, false);
    action("Inventory", [] { Game::get().go_to("inventory"); }, false);
    action("Done", [] {
        Save::get().save_game();
        Game::get().go_to("menu");
    }, true);

    stage_ = add<CharacterStage>();
    stage_->set_anchors(0, 0, 1, 1);
    // Starts one margin to the right of the column, at 2 × 26 + 470 = 522, and fills the rest of
    // the screen.
    stage_->set_offsets(2 * MARGIN + COLUMN_WIDTH, 0, 0, 0);

    // These calls come last because they write into the buttons, labels and grid made above.
    restyle_part_buttons();
    update_style_names();
    build_swatches();
}

void CustomizeScreen::build_style_row(ui::Control* column, const char* title, StyleRow& row) {
    auto* line = Kit::put(column, Kit::hbox(8));
    auto* name = Kit::put(line, Kit::label(title, 16));
    name->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    name->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // The button handlers run long after this call returns, so they capture their own copy of the
    // key.
    const std::string key = row.key;
    Kit::put(line, Kit::button("<", [this, key] { step_style(key, -1); }, Kit::ACCENT, false, {46, 40}));
    // Left empty here and kept in the row, so that update_style_names() can fill it in. `row` must
    // therefore be the screen's own entry, not a copy.
    row.value = Kit::put(line, Kit::label("", 16, Kit::ACCENT, ui::HAlign::Center));
    row.value->set_min_size({90, 0});
    row.value->size_flags_v = ui::SIZE_SHRINK_CENTER;
    Kit::put(line, Kit::button(">", [this, key] { step_style(key, 1); }, Kit::ACCENT, false, {46, 40}));
}

// Lower case, to match the palette whichever way the colour was written. Without a `look` record
// the result is empty and no swatch is marked.
std::string CustomizeScreen::saved_colour(const std::string& key) const {
    const Record* look = rec_find(Save::get().data, "look");
    return look ? lower(rec_str(*look, key)) : "";
}

// Adds one button for each palette colour, so a second call would double the grid. The "normal"
// style is left to restyle_swatches(), because its border depends on the chosen colour.
void CustomizeScreen::build_swatches() {
    for (std::string_view hex : PALETTE) {
        const Color c = Color::from_hex(hex, Color(1, 1, 1, 1));
        auto* b = swatches_->add<ui::Button>("");
        b->set_min_size(SWATCH);
        b->focus_mode = ui::FocusMode::None;
        b->set_style("hover", Kit::box(c.lightened(0.15f), 6, Color(1, 1, 1, 1), 2.0f));
        b->set_style("pressed", Kit::box(c.darkened(0.10f), 6, Color(1, 1, 1, 1), 2.0f));
        const std::string text(hex);
        b->pressed.connect(b, [this, text] { pick_colour(text); });
    }
    restyle_swatches();
}

void CustomizeScreen::restyle_swatches() {
    const std::string current = saved_colour(part_);
    for (std::size_t i = 0; i < PALETTE.size() && i < swatches_->child_count(); ++i) {
        // Relies on the grid holding nothing but the swatch buttons, in palette order: child i
        // shows colour i, and the cast is unchecked.
        auto* b = static_cast<ui::Button*>(swatches_->child(i));
        const Color c = Color::from_hex(PALETTE[i], Color(1, 1, 1, 1));
        const bool chosen = lower(std::string(PALETTE[i])) == current;
        b->set_style("normal", Kit::box(c, 6, chosen ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0.4f), chosen ? 3.0f : 1.0f));
    }
}

void CustomizeScreen::restyle_part_buttons() {
    for (std::size_t i = 0; i < PARTS.size(); ++i)
        if (part_buttons_[i]) Kit::style_button(part_buttons_[i], Kit::ACCENT, PARTS[i].key == part_);
}

void CustomizeScreen::update_style_names() {
    const Record* look = rec_find(Save::get().data, "look");
    for (StyleRow& row : styles_) {
        const Record* v = look ? rec_find(*look, row.key) : nullptr;
        // A missing value is passed as an empty Record, which counts as 0 and shows the first
        // style's name.
        if (row.value) row.value->text = std::string((*row.names)[shown_style(v ? *v : Record())]);
    }
}

// Nothing is saved here. The swatches are restyled because the mark has to move to the colour
// stored for the new part.
void CustomizeScreen::select_part(const std::string& key) {
    part_ = key;
    restyle_part_buttons();
    restyle_swatches();
}

void CustomizeScreen::pick_colour(std::string_view hex) {
    // Stored first, since the stage and the swatches both read the colour back from the profile.
    Save::get().set_look(part_, Record(std::string(hex)));
    Kit::play("ui_click", -4.0f);
    changed();
    restyle_swatches();
}

void CustomizeScreen::step_style(const std::string& key, int delta) {
    const Record* look = rec_find(Save::get().data, "look");
    const Record* v = look ? rec_find(*look, key) : nullptr;
    // Steps from the stored value, not from the label, so a number out of range is first brought
    // to the style on show.
    Save::get().set_look(key, Record(stepped_style(v ? *v : Record(), delta)));
    update_style_names();
    changed();
    Kit::play("ui_click");
}

void CustomizeScreen::randomize() {
    Save& save = Save::get();
    // All parts and styles are set before the one call of changed(), so the file is written and
    // the stage dressed once. Colours are drawn independently, so two parts may match.
    for (const Part& p : PARTS) save.set_look(std::string(p.key), Record(std::string(PALETTE[rng_.below(PALETTE.size())])));
    for (const StyleRow& row : styles_) save.set_look(row.key, Record(static_cast<int>(rng_.below(STYLE_COUNT))));
    update_style_names();
    changed();
    restyle_swatches();
    Kit::play("pickup");
}

void CustomizeScreen::changed() {
    Save::get().save_game();
    // The stage reads the profile in memory, so changed() belongs after set_look(); called earlier
    // it would show the old look.
    if (stage_) stage_->refresh_from_save();
}

}  // namespace zd::game
