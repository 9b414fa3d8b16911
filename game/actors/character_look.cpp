/*
 * Resolves a look in layers, then reads it key by key. resolve_dress drives the path: it lays the
 * overrides over a copy of the look, fetches the default look once as the base for colours, and
 * passes each field through a reader with its own fallback. No state is kept between calls, so the
 * result depends only on the arguments and the catalogue.
 */
#include "game/actors/character_look.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/core/db.h"

namespace zd::game {

// The catalogue row counts only if it holds a look object with something in it; otherwise the
// built-in record is used. That record has no glow, rainbow, trail or glider key, so those take
// the defaults in resolve_dress.
Record default_look() {
    if (const Db* db = Db::ptr()) {
        const Record* look = rec_find(db->get_item("skin_rookie"), "look");
        if (look && look->is_object() && !look->empty()) return *look;
    }
    return Record{{"head", "#f2c9a0"}, {"body", "#3d8bff"}, {"pants", "#2b3a55"}, {"shoes", "#e8e8ee"},
                  {"hair", "#3b2a1e"}, {"hair_style", 1},   {"shirt_style", 0},   {"hat", ""},
                  {"back", ""},        {"face", ""},        {"build", "normal"}};
}

Record merged_look(const Record& look, const Record& overrides) {
    Record l = look.is_object() ? look : Record::object();
    if (!overrides.is_object()) return l;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const Record& v = it.value();
        // Null and empty text mean "no override", so an override of "" for the hat keeps the
        // look's hat. Zero and false do replace: a shirt_style of 0 overrides a 3.
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) continue;
        l[it.key()] = v;
    }
    return l;
}

namespace {

// The look's colour at `key`, else the default look's, else `def`.
Color colour_of(const Record& l, const Record& base, const char* key, const Color& def) {
    // A missing key falls back silently, since looks may be partial; a value that is present but
    // does not parse is logged first. Both then try the base look and last `def`.
    const Record* v = rec_find(l, key);
    if (!v) {
        if (auto c = Color::parse(rec_str(base, key))) return *c;
        return def;
    }
    if (auto c = Color::parse(v->is_string() ? v->get<std::string>() : "")) return *c;
    logf("character: look colour \"{}\" does not parse; wearing the default skin's", key);
    if (auto c = Color::parse(rec_str(base, key))) return *c;
    return def;
}

int style_of(const Record& l, const char* key, int def) {
    const Record* v = rec_find(l, key);
    if (!v) return def;
    // Infinity and NaN are refused along with text, because converting them to int has no defined
    // result.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        logf("character: look style \"{}\" is not a number; using {}", key, def);
        return def;
    }
    return static_cast<int>(rec_int(l, key, def));
}

}  // namespace

Dress resolve_dress(const Record& look, const Record& overrides) {
    const Record l = merged_look(look, overrides);
    const Record base = default_look();
    Dress d;
    const Color white(1, 1, 1, 1);
    d.head = colour_of(l, base, "head", white);
    d.body = colour_of(l, base, "body", white);
    d.pants = colour_of(l, base, "pants", white);
    d.shoes = colour_of(l, base, "shoes", white);
    d.hair = colour_of(l, base, "hair", white);
    // Glow gets an empty base on purpose: a bad value must end as alpha 0, meaning no glow, and
    // not borrow one from the default skin.
    d.glow =
        rec_find(l, "glow") ? colour_of(l, Record::object(), "glow", Color(0, 0, 0, 0)) : Color(0, 0, 0, 0);
    d.glow_on = d.glow.a > 0.0f;
    d.trim = d.glow_on ? d.glow : d.body.darkened(0.35f);
    d.rainbow = rec_bool(l, "rainbow", false);
    d.hair_style = style_of(l, "hair_style", 1);
    d.shirt_style = style_of(l, "shirt_style", 0);
    const std::string build = rec_str(l, "build", "normal");
    // Any other build, known or not, keeps the factors of 1.0 that Dress starts with.
    if (build == "bulky") {
        d.width = 1.22f, d.bulk = 1.15f;
    } else if (build == "slim") {
        d.width = 0.86f, d.bulk = 0.92f;
    }
    // Accessory ids read only the merged look, not the base: a look without a hat key wears no
    // hat, while one without a body colour takes the default skin's.
    d.hat = rec_str(l, "hat");
    d.back = rec_str(l, "back");
    d.face = rec_str(l, "face");
    d.trail = rec_str(l, "trail");
    d.glider = rec_str(l, "glider");
    return d;
}

}  // namespace zd::game
