/*
 * Finds the label a player sees for an action's button in two fixed tables, one for touch and one
 * for keyboard and pads. pad_family_of reduces a pad's name to the family that hint_text uses to
 * pick a column. An action without a row shows its own name, so a new action needs a row in both
 * tables.
 */
#include "game/core/hints.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace zd::game {
namespace {

// The pad columns name the same button in each family's lettering: jump is A, Cross or B. The kb
// column is fixed text and does not follow a rebound key.
struct HintRow {
    std::string_view action;
    std::string_view kb, xbox, ps, nintendo;
};

constexpr HintRow HINTS[] = {
    {"interact", "E", "Y", "Triangle", "X"},
    {"fire", "LMB", "RT", "R2", "ZR"},
    {"aim", "RMB", "LT", "L2", "ZL"},
    {"jump", "Space", "A", "Cross", "B"},
    {"reload", "R", "X", "Square", "Y"},
    {"ability1", "Q", "LB", "L1", "L"},
    {"ability2", "F", "RB", "R1", "R"},
    {"build_toggle", "B", "D-pad Up", "D-pad Up", "D-pad Up"},
    {"emote", "G", "D-pad Down", "D-pad Down", "D-pad Down"},
    {"descend", "Ctrl", "B", "Circle", "A"},
    {"sprint", "Shift", "L3", "L3", "L3"},
    {"map", "M", "View", "Touchpad", "-"},
    {"pause", "Esc", "Menu", "Options", "+"},
};

struct TouchHint {
    std::string_view action, label;
};

constexpr TouchHint TOUCH_HINTS[] = {
    {"interact", "USE"},
    {"fire", "FIRE"},
    {"aim", "AIM"},
    {"jump", "JUMP"},
    {"reload", "R"},
    {"ability1", "Q"},
    {"ability2", "F"},
    {"build_toggle", "BUILD"},
    {"emote", "EMOTE"},
    {"descend", "DOWN"},
    {"sprint", "push stick fully"},
    {"map", "MAP"},
    {"pause", "II"},
};

bool contains_any(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

}  // namespace

std::string pad_family_of(std::string_view pad_name) {
    std::string name(pad_name);
    // std::tolower is undefined for negative values, which bytes outside ASCII can be as plain
    // char, hence the unsigned parameter.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The search words must be lower case, as the name now is: "PS5 Controller" matches "ps5" and
    // gives "ps".
    if (contains_any(name, {"playstation", "ps4", "ps5", "dualsense", "dualshock", "sony"})) return "ps";
    if (contains_any(name, {"nintendo", "switch", "joy-con", "pro controller"})) return "switch";
    return "xbox";
}

std::string hint_text(std::string_view action, std::string_view device, std::string_view family) {
    if (device == "touch") {
        for (const TouchHint& t : TOUCH_HINTS)
            if (t.action == action) return std::string(t.label);
        return std::string(action);
    }
    const auto* row = std::find_if(std::begin(HINTS), std::end(HINTS),
                                   [&](const HintRow& r) { return r.action == action; });
    if (row == std::end(HINTS)) return std::string(action);
    if (device == "pad") {
        if (family == "ps") return std::string(row->ps);
        if (family == "switch") return std::string(row->nintendo);
        return std::string(row->xbox);
    }
    // Any device other than "touch" and "pad" gets the keyboard label.
    return std::string(row->kb);
}

}  // namespace zd::game
