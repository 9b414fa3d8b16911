#pragma once
// Turns a look record and its overrides into what dressing a body needs. Looks arrive from the
// catalogue, the profile, roster entries and replay clips, so every value is read defensively:
// a colour that does not parse takes the same key of the default skin's look, a style that is
// not a number takes its default.
#include <string>

#include "engine/core/color.h"
#include "engine/core/record.h"

namespace zd::game {

struct Dress {
    Color head, body, pants, shoes, hair;
    Color glow{0, 0, 0, 0};  // alpha 0: no glow
    Color trim;              // the glow, else the body darkened by 0.35
    bool glow_on = false;
    bool rainbow = false;
    int hair_style = 1;
    int shirt_style = 0;
    float width = 1.0f;  // torso and shoulder width factor of the build
    float bulk = 1.0f;   // read by the armour shirt
    std::string hat, back, face, trail, glider;

    bool long_sleeves() const { return shirt_style == 1 || shirt_style == 3 || shirt_style == 4; }
};

// The look of the default skin: the catalogue's "skin_rookie" when the catalogue is up, else the
// same values built in.
Record default_look();

// `look` with every override whose value is not empty laid over it.
Record merged_look(const Record& look, const Record& overrides);

// What the body wears for `look` with `overrides`.
Dress resolve_dress(const Record& look, const Record& overrides = Record::object());

}  // namespace zd::game
