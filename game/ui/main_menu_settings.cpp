// The settings page (every setting of the profile), the controls page (the reference table and
// the keys the player chooses) and the dialog that erases the whole profile.
#include <array>
#include <cstdio>
#include <functional>

#include "engine/input/actions.h"
#include "engine/ui/check_button.h"
#include "engine/ui/option_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "game/core/game.h"
#include "game/core/input_setup.h"
#include "game/core/save.h"
#include "game/core/sfx.h"
#include "game/ui/counted_text.h"
#include "game/ui/key_button.h"
#include "game/ui/kit.h"
#include "game/ui/main_menu.h"

namespace zd::game {
namespace {

// One slider row as add_slider takes it. The key names the profile setting that the slider reads
// and writes, min, max and step bound the values it offers, and action may be left empty when
// storing the value is all that has to happen.
struct SliderRow {
    const char* caption;
    const char* key;
    double min, max, step;
    std::function<void(double)> action;
};

// A pair for one entry of an option list: name is shown to the player, key is the string stored in
// the profile. Renaming a shown name is harmless, but changing a key makes profiles that hold the
// old one fall back to the first choice in add_option.
struct Choice {
    const char* name;
    const char* key;
};

struct OptionRow {
    const char* caption;
    const char* key;
    std::vector<Choice> choices;
    std::function<void(const std::string&)> action;
};

// Reads a setting that must be a number. A stored value of another type is replaced by the profile
// default, so a damaged entry cannot break the page. The default itself is not checked, so each
// key passed here needs a numeric entry under "settings" in Save::default_data().
double number_setting(const char* key) {
    const Record v = Save::get().setting(key);
    return v.is_number() ? v.get<double>() : Save::default_data()["settings"][key].get<double>();
}

// The same fallback as number_setting, for true or false. A stored 1 or "true" is not a boolean,
// so it gives the default.
bool bool_setting(const char* key) {
    const Record v = Save::get().setting(key);
    return v.is_boolean() ? v.get<bool>() : Save::default_data()["settings"][key].get<bool>();
}

std::string two_decimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Starts a row with a caption at least 300 wide, so that the controls of successive rows line up,
// and returns the row for the caller to add its control to.
ui::HBox* row_of(ui::Control* col, const char* caption) {
    auto* row = Kit::put(col, Kit::hbox(12));
    auto* label = Kit::put(row, Kit::label(caption, 17));
    label->set_min_size({300, 0});
    label->size_flags_v = ui::SIZE_SHRINK_CENTER;
    return row;
}

void add_slider(ui::Control* col, const SliderRow& r) {
    auto* row = row_of(col, r.caption);
    auto* slider = row->add<ui::Slider>(r.min, r.max, r.step, number_setting(r.key));
    slider->focus_mode = ui::FocusMode::All;
    slider->set_min_size({280, 32});
    // The text comes from the slider and not from the setting, so the number shown and the
    // slider's position agree from the start.
    auto* value = Kit::put(row, Kit::label(two_decimals(slider->value()), 15, Kit::ACCENT));
    value->set_min_size({60, 0});
    value->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // The callback outlives this call, and the callers pass a temporary SliderRow, so the key is
    // copied into a string and the action is captured by value. A captured reference to r would
    // dangle by the time the slider moves.
    const std::string key = r.key;
    slider->value_changed.connect(slider, [value, key, action = r.action](double v) {
        value->text = two_decimals(v);
        // The value is stored before the action runs. The volume action ignores its argument, so
        // anything it looks up in the profile has to be the new value already.
        Save::get().set_setting(key, v);
        if (action) action(v);
    });
}

// Adds a check button that carries its own caption, so it needs no row_of. Each switch is stored
// at once, and no further action can be attached as with sliders and options.
void add_toggle(ui::Control* col, const char* caption, const char* key) {
    auto check = std::make_unique<ui::CheckButton>(caption, bool_setting(key));
    check->set_font_size(17);
    check->focus_mode = ui::FocusMode::All;
    check->size_flags_h = 0;
    const std::string k = key;
    check->toggled.connect(check.get(), [k](bool on) { Save::get().set_setting(k, on); });
    Kit::put(col, std::move(check));
}

// Adds a row with a list of choices and preselects the stored one. For "quality" stored as
// "medium" the loop stops matching at nothing else and selected becomes 2. If the stored value is
// not a string or matches no key, the first choice is shown, but the profile is left as it is
// until the player picks something.
void add_option(ui::Control* col, const OptionRow& r) {
    auto* row = row_of(col, r.caption);
    std::vector<std::string> names;
    const Record stored = Save::get().setting(r.key);
    int selected = 0;
    for (std::size_t i = 0; i < r.choices.size(); ++i) {
        names.emplace_back(r.choices[i].name);
        if (stored.is_string() && stored.get<std::string>() == r.choices[i].key) selected = static_cast<int>(i);
    }
    auto* list = row->add<ui::OptionList>(names, selected);
    list->focus_mode = ui::FocusMode::All;
    list->set_min_size({240, 36});
    const std::string key = r.key;
    // The choices are copied into the callback because it turns the index back into a key long
    // after r is gone.
    list->item_selected.connect(list, [key, choices = r.choices, action = r.action](int i) {
        // The index is checked before it is used on the vector, so a report of "nothing selected"
        // such as -1 stores nothing and runs no action.
        if (i < 0 || i >= static_cast<int>(choices.size())) return;
        Save::get().set_setting(key, choices[i].key);
        if (action) action(choices[i].key);
    });
}

void section(ui::Control* col, const char* title) {
    Kit::put(col, Kit::spacer(8));
    Kit::put(col, Kit::label(title, 14, Kit::ACCENT2));
    col->add<ui::Separator>(false, 1.0f, 2.0f);
}

// The controls reference: what each action is on each kind of device.
constexpr std::array<std::array<const char*, 4>, 16> CONTROL_TABLE = {{
    {"Action", "Keyboard / mouse", "Xbox", "PlayStation"},
    {"Move", "WASD", "Left stick", "Left stick"},
    {"Look / aim", "Mouse", "Right stick", "Right stick"},
    {"Fire", "Left click", "RT", "R2"},
    {"Aim down sights", "Right click", "LT", "L2"},
    {"Jump / fly up", "Space", "A", "Cross"},
    {"Sprint", "Shift", "L3", "L3"},
    {"Descend (flight)", "Ctrl / C", "B", "Circle"},
    {"Reload / land", "R", "X", "Square"},
    {"Interact / pick up", "E", "Y", "Triangle"},
    {"Ability 1 / 2", "Q / F", "LB / RB", "L1 / R1"},
    {"Select item", "1-7 / wheel", "D-pad left/right", "D-pad left/right"},
    {"Build mode", "B", "D-pad up", "D-pad up"},
    {"Emote", "G", "D-pad down", "D-pad down"},
    {"Map / scoreboard", "M / Tab", "View", "Touchpad"},
    {"Pause", "Esc", "Menu", "Options"},
}};

// What the player calls each action whose key can be chosen.
constexpr std::pair<std::string_view, const char*> KEY_CAPTIONS[] = {
    {"move_forward", "Forward"},  {"move_back", "Back"},         {"move_left", "Left"},
    {"move_right", "Right"},      {"jump", "Jump"},              {"sprint", "Sprint"},
    {"descend", "Descend"},       {"reload", "Reload"},          {"interact", "Interact"},
    {"ability1", "Ability 1"},    {"ability2", "Ability 2"},     {"build_toggle", "Build mode"},
    {"emote", "Emote"},           {"map", "Map"},                {"scoreboard", "Scoreboard"},
};

std::unique_ptr<ui::Control> bullets(const char* title, std::initializer_list<const char*> lines) {
    auto col = Kit::vbox(4);
    Kit::put(col.get(), Kit::label(title, 18, Kit::ACCENT2));
    for (const char* line : lines) Kit::put(col.get(), Kit::label(std::string("•  ") + line, 15));
    return col;
}

// Builds the scrolling frame that both pages share. The caller gets ownership of the scroll
// container, while column is set to a plain pointer into it. That pointer stays good when the
// unique_ptr is moved or returned, but only for as long as the container lives.
std::unique_ptr<ui::ScrollContainer> page_scroll(float margin, float min_width, ui::VBox** column) {
    auto scroll = std::make_unique<ui::ScrollContainer>(false, true);
    auto* m = scroll->add<ui::MarginContainer>(margin);
    m->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    *column = m->add<ui::VBox>(8);
    (*column)->set_min_size({min_width, 0});
    (*column)->size_flags_h = ui::SIZE_SHRINK_CENTER;
    return scroll;
}

}  // namespace

// Builds the page from the profile's values at the time of the call. Each control writes its own
// setting as soon as it changes, so there is no separate set of pending edits to apply or throw
// away. The button at the end adds the call to save_game.
std::unique_ptr<ui::Control> MainMenu::build_settings_page() {
    ui::VBox* col = nullptr;
    auto scroll = page_scroll(30, 760, &col);
    auto* head = Kit::put(col, Kit::hbox(12));
    auto* title = Kit::put(head, Kit::label("SETTINGS", 34, Kit::ACCENT));
    title->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    Kit::put(head, Kit::button("Controls reference", [this] { show_page("controls"); }, Kit::ACCENT, false, {220, 40}))
        ->size_flags_v = ui::SIZE_SHRINK_CENTER;

    section(col, "PROFILE");
    auto* name_row = row_of(col, "Player name");
    auto* name = name_row->add<ui::TextEntry>("Player name");
    name->set_name("Player name");
    name->max_length = static_cast<int>(PLAYER_NAME_MAX);
    name->focus_mode = ui::FocusMode::All;
    name->set_min_size({240, 38});
    const Record stored = Save::get().setting("player_name");
    // Stored and typed names go through the same player_name_of, so the field opens with the form
    // that an edit would store. While typing, only the stored value is converted; the text in the
    // field is not rewritten.
    name->set_text(player_name_of(stored.is_string() ? stored.get<std::string>() : ""));
    name->text_changed.connect(name, [](const std::string& text) {
        Save::get().set_setting("player_name", player_name_of(text));
    });

    section(col, "AUDIO");
    // Sfx::ptr() may be null, in which case only the stored volume changes.
    add_slider(col, {"Master volume", "volume", 0, 1, 0.05, [](double) {
                         if (Sfx* sfx = Sfx::ptr()) sfx->apply_volume();
                     }});
    section(col, "GRAPHICS");
    add_option(col, {"Quality", "quality",
                     {{"Auto (adaptive)", "auto"}, {"Low", "low"}, {"Medium", "medium"}, {"High", "high"}},
                     [](const std::string&) { Game::get().apply_quality(); }});
    add_toggle(col, "Show FPS counter", "show_fps");
    add_slider(col, {"Field of view", "fov", 60, 105, 1, nullptr});
    section(col, "CONTROLS");
    add_slider(col, {"Mouse sensitivity", "sens", 0.3, 2.5, 0.05, nullptr});
    add_slider(col, {"Gamepad sensitivity", "pad_sens", 0.4, 2.5, 0.05, nullptr});
    // Besides being stored, the dead zone is handed to every action in STICK_ACTIONS straight
    // away, so the sticks follow the slider while it is moved. The lower end is 0.05, so the
    // player cannot remove the dead zone altogether.
    add_slider(col, {"Stick dead zone", "deadzone", 0.05, 0.5, 0.01, [](double v) {
                         for (std::string_view action : STICK_ACTIONS)
                             input::Actions::get().set_deadzone(std::string(action), static_cast<float>(v));
                     }});
    add_slider(col, {"Aim assist (gamepad / touch)", "aim_assist", 0, 1, 0.05, nullptr});
    add_toggle(col, "Invert Y axis", "invert_y");
    add_toggle(col, "Controller vibration", "vibration");
    // Only "on" passes true to set_touch. Both "auto" and "off" pass false, so the difference
    // between those two lies in the stored key alone.
    add_option(col, {"Touch controls", "touch_mode", {{"Auto", "auto"}, {"Always on", "on"}, {"Off", "off"}},
                     [](const std::string& key) { Game::get().set_touch(key == "on"); }});
    add_slider(col, {"Touch button size", "touch_scale", 0.7, 1.5, 0.05, nullptr});
    add_toggle(col, "Left-handed touch layout", "left_handed");

    Kit::put(col, Kit::spacer(12));
    Kit::put(col, Kit::button("Save & close", [this] {
                 Save::get().save_game();
                 show_page("play");
             }, Kit::GOOD, true, {220, 46}))
        ->size_flags_h = 0;
    Kit::put(col, Kit::spacer(16));
    section(col, "DANGER ZONE");
    Kit::put(col, Kit::button("Reset all progress...", [this] { open_reset_dialog(); }, Kit::ACCENT, false, {240, 42}))
        ->size_flags_h = 0;
    return scroll;
}

// Builds the reference table, the key buttons and the hint lists. The table is fixed text and does
// not follow the player's own keys; those appear on the buttons, whose names are read from the
// live input actions.
std::unique_ptr<ui::Control> MainMenu::build_controls_page() {
    ui::VBox* col = nullptr;
    auto scroll = page_scroll(30, 760, &col);
    Kit::put(col, Kit::label("CONTROLS", 34, Kit::ACCENT));
    Kit::put(col, Kit::label("Keyboard + mouse, any gamepad (Xbox / PlayStation / Switch / generic), or touch.", 15,
                             Kit::DIM));
    // The 4 columns must match the width of a CONTROL_TABLE row, because the cells are added one
    // after another, row by row. Row 0 holds the headings and gets the accent colour.
    auto* grid = col->add<ui::GridContainer>(4, 34, 6);
    for (std::size_t r = 0; r < CONTROL_TABLE.size(); ++r)
        for (const char* cell : CONTROL_TABLE[r]) Kit::put(grid, Kit::label(cell, 15, r == 0 ? Kit::ACCENT2 : Kit::TEXT));

    Kit::put(col, Kit::spacer(8));
    auto* head = Kit::put(col, Kit::hbox(12));
    auto* title = Kit::put(head, Kit::label("KEYBOARD KEYS", 18, Kit::ACCENT2));
    title->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    title->size_flags_v = ui::SIZE_SHRINK_CENTER;
    // The live keys go back to their defaults first, then the saved "keys" record is emptied so
    // that no earlier choice remains in the profile. The page is shown again last, because the
    // buttons take their key names when they are built.
    Kit::put(head, Kit::button("Default keys", [this] {
                 reset_keys(input::Actions::get());
                 Save::get().set_setting("keys", Record::object());
                 Save::get().save_game();
                 show_page("controls");
             }, Kit::ACCENT, false, {180, 36}))
        ->set_font_size(16);
    Kit::put(col, Kit::label("Press an action, then the key you want for it. Esc keeps the old key.", 14, Kit::DIM));
    auto* keys = col->add<ui::GridContainer>(3, 10, 8);
    // One button for each rebindable action, filling 5 rows of 3 from the 15 captions. The action
    // names must be ones that the input actions know, since they are passed on as they stand to
    // key_names and rebind_key.
    for (const auto& [action, caption] : KEY_CAPTIONS) {
        auto* b = keys->add<KeyButton>(caption, key_names(input::Actions::get(), std::string(action)));
        Kit::style_button(b, Kit::ACCENT, false);
        b->set_font_size(15);
        b->set_min_size({240, 38});
        b->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
        b->align = ui::HAlign::Left;
        const std::string name(action);
        b->on_key = [this, name](int scancode) {
            input::Actions& actions = input::Actions::get();
            // A refused key ends here, before the profile, the save file, the message or the page
            // is touched.
            if (!rebind_key(actions, name, scancode)) return;
            // The whole set of keys is taken from the live actions after the rebind, so this has
            // to follow rebind_key; taken earlier, it would save the old key.
            Save::get().set_setting("keys", saved_keys(actions));
            Save::get().save_game();
            toast("Key set: " + key_names(actions, name), Kit::GOOD);
            show_page("controls");
        };
    }

    Kit::put(col, Kit::spacer(8));
    Kit::put(col, bullets("TOUCH", {"Left thumb: floating move stick (push to the edge to sprint)",
                                    "Right side: drag to look; hold FIRE and drag to aim while shooting",
                                    "Tap the hotbar to switch items; buttons for jump, aim, reload, use and abilities",
                                    "Aim assist gently sticks to enemies near your crosshair"}));
    Kit::put(col, bullets("POWERS", {"Flight: fly toward where you look, Space up, Ctrl down, Shift boost, R to land",
                                     "Speed: steer with wide turns; sharp turns cost speed; walls make you stumble",
                                     "Strength: LMB punch (hold to charge), hold RMB to charge a ground smash, RMB in "
                                     "the air to slam"}));
    return scroll;
}

// Opens the confirmation on a modal layer of its own, above the page. While reset_overlay_ is set,
// a further call returns at once, so two dialogs cannot be stacked.
void MainMenu::open_reset_dialog() {
    if (reset_overlay_) return;
    auto* layer = add<ui::CanvasLayer>(ui::layers::MODAL);
    auto* overlay = layer->add<ui::Control>();
    overlay->set_full_rect();
    reset_overlay_ = overlay;
    auto* dim = overlay->add<ui::ColorRect>();
    dim->color = Color(0, 0, 0, 0.7f);
    dim->set_full_rect();
    auto panel = Kit::panel(Kit::PANEL, 14, 24, Kit::BAD);
    // All four anchors sit at the centre of the overlay and the panel grows both ways from there,
    // so it stays centred whatever size its contents need.
    panel->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    panel->grow_h = panel->grow_v = ui::Grow::Both;
    auto* col = panel->add<ui::VBox>(14);
    Kit::put(col, Kit::label("Reset ALL progress?", 26, Kit::BAD));
    Kit::put(col, Kit::label("Tokens, purchases, loadouts and stats will be erased. This cannot be undone.", 15));
    auto* buttons = Kit::put(col, Kit::hbox(12));
    buttons->alignment = ui::BoxAlign::End;
    // Both buttons share this. It holds a weak handle, so a second press after the layer is gone
    // does nothing, and freeing the layer takes the overlay, the dimming and the panel with it.
    const auto close = [layer = Weak<Node>(layer)] {
        if (Node* l = layer.get()) l->queue_free();
    };
    Kit::put(buttons, Kit::button("Cancel", close, Kit::ACCENT, false, {160, 44}));
    // The profile is reset before the change to "menu", so the menu that comes up next reads the
    // erased profile and not the old one.
    Kit::put(buttons, Kit::button("Erase everything", [close] {
                 Save::get().reset();
                 close();
                 Game::get().go_to("menu");
             }, Kit::BAD, true, {200, 44}));
    Kit::put(overlay, std::move(panel));
    // This has to come after the panel is attached: the search starts at the overlay, which holds
    // no buttons until then. Focus lets a keyboard or gamepad user answer the dialog.
    if (ui::Button* first = ui::first_focusable_button(overlay)) first->grab_focus();
}

}  // namespace zd::game
