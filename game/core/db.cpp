/*
 * Builds the item catalogue once at construction and answers lookups by id, category and
 * subcategory from it. It also puts together a character's look: the skin's entry, then the
 * profile's edits for a custom skin, then colour repair, then the style's hue turn. The profile is
 * fetched at each call and may be absent, in which case defaults are used.
 */
#include "game/core/db.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/core/db_rows.h"
#include "game/core/save.h"

namespace zd::game {

const std::array<ShopTab, 7> Db::SHOP_TABS = {{
    {"featured", "Daily Deals", {"featured"}},
    {"weapons", "Weapons", {"standard", "evolved", "tracker", "special", "power"}},
    {"abilities", "Abilities", {"mobility", "defense", "utility"}},
    {"character", "Characters", {"skin", "hat", "back", "face"}},
    {"cosmetics", "Cosmetics", {"trail", "emote", "run", "glider", "pickaxe"}},
    {"pets", "Pets", {"pet"}},
    {"tokens", "Token Packs", {}},
}};

namespace {

// Hue turn of each colour style; Neon also strengthens and brightens.
constexpr std::array<float, 4> STYLE_HUE_SHIFT = {0.0f, 0.08f, -0.35f, 0.5f};
constexpr int NEON = 3;
// The part of a look that the player edits and the profile keeps.
constexpr std::array<const char*, 7> SAVED_LOOK_KEYS = {"head", "body",       "pants",      "shoes",
                                                        "hair", "hair_style", "shirt_style"};
constexpr std::array<const char*, 5> BASE_COLOUR_KEYS = {"head", "body", "pants", "shoes", "hair"};
constexpr std::array<const char*, 5> STYLED_KEYS = {"body", "pants", "shoes", "hair", "glow"};
constexpr std::array<const char*, 5> OVERRIDE_SLOTS = {"hat", "back", "face", "trail", "glider"};

// False for a missing key, a value that is not a string, and text that does not parse as a colour.
bool is_colour(const Record& look, const char* key) {
    const Record* v = rec_find(look, key);
    return v && v->is_string() && Color::parse(v->get<std::string>()).has_value();
}

// Broken colours go back to the base look's; a broken glow means no glow.
void repair_colours(Record& look, const std::string& skin_id) {
    static const Record base = catalog::base_look();
    for (const char* key : BASE_COLOUR_KEYS) {
        if (is_colour(look, key)) continue;
        logf("Look of {}: colour {} is not a colour, using {}", skin_id, key, base[key].get<std::string>());
        look[key] = base[key];
    }
    if (look.contains("glow") && !is_colour(look, "glow")) {
        logf("Look of {}: glow is not a colour, leaving it out", skin_id);
        look.erase("glow");
    }
}

// Holds the stored number in 0..4; a missing one gives def.
std::int64_t whole_style(const Record& look, const char* key, std::int64_t def) {
    return std::clamp<std::int64_t>(rec_int(look, key, def), 0, 4);
}

// Expects colours that parse, so skin_look repairs the look first. Head is not among the styled
// keys and keeps its colour.
void shift_colours(Record& look, int style) {
    const float shift = STYLE_HUE_SHIFT[static_cast<std::size_t>(std::clamp(style, 0, NEON))];
    for (const char* key : STYLED_KEYS) {
        if (!look.contains(key)) continue;
        Hsv hsv = Color::from_hex(look[key].get<std::string>()).to_hsv();
        hsv.h += shift;
        // Wraps the hue back into one turn: 0.1 shifted by -0.35 is -0.25, less its floor of -1
        // gives 0.75.
        hsv.h -= std::floor(hsv.h);
        if (style == NEON) {
            hsv.s = std::min(1.0f, hsv.s + 0.3f);
            hsv.v = std::min(1.0f, hsv.v + 0.15f);
        }
        look[key] = Color::from_hsv(hsv).to_hex();
    }
}

}  // namespace

// Built at creation rather than on entering the tree: the profile's repair at load, right
// after, asks which items are free.
Db::Db() : Node("Db") {
    set_process(false);
    set_physics_process(false);
    build();
}

void Db::build() {
    // Starting from an empty table keeps a second build from adding to the first one's entries.
    table_.clear();
    catalog::build_weapons(table_);
    catalog::build_abilities(table_);
    catalog::build_skins(table_);
    catalog::build_cosmetics(table_);
    catalog::build_more_skins(table_);
    catalog::build_more_cosmetics(table_);
    catalog::build_tools(table_);
    catalog::build_pets(table_);
    catalog::build_internal(table_);
}

// An unknown id gives a shared empty object, so callers can read fields with defaults and need no
// null check. The reference points into the table, so it should not be held across a build.
const Record& Db::get_item(const std::string& id) const {
    static const Record empty = Record::object();
    const Record* entry = table_.find(id);
    return entry ? *entry : empty;
}

bool Db::is_back_gadget(const std::string& id) const {
    const Record& def = get_item(id);
    const Record* stats = rec_find(def, "stats");
    // The flag may stand on the item itself or inside its stats; either is enough.
    return rec_bool(def, "passive") || (stats && rec_bool(*stats, "passive"));
}

// Walks the ids in catalogue order, so results keep that order. The pointers lead into the table
// and are not copies.
std::vector<const Record*> Db::entries_where(const char* key, const std::string& value) const {
    std::vector<const Record*> out;
    for (const std::string& id : order()) {
        const Record& e = *table_.find(id);
        if (rec_str(e, key) == value) out.push_back(&e);
    }
    return out;
}

std::vector<const Record*> Db::of_cat(const std::string& cat) const { return entries_where("cat", cat); }

std::vector<const Record*> Db::of_sub(const std::string& sub) const { return entries_where("sub", sub); }

Color Db::rarity_color(int rarity) {
    return Color::from_hex(RARITY_COLORS[std::clamp(rarity, 0, 5)]);
}

std::string_view Db::rarity_name(int rarity) {
    return RARITY_NAMES[std::clamp(rarity, 0, 5)];
}

// An unknown id, or the id of something other than a skin, falls back to the rookie skin. The look
// is a copy, so edits, repair and styling never reach the catalogue.
Record Db::skin_look(const std::string& skin_id, int style) const {
    const Record* entry = table_.find(skin_id);
    if (!entry || rec_str(*entry, "cat") != "skin") entry = table_.find("skin_rookie");
    Record look = entry->at("look");
    if (rec_bool(*entry, "custom")) {
        if (const Save* save = Save::ptr())
            if (const Record* saved = rec_find(save->data, "look"))
                for (const char* key : SAVED_LOOK_KEYS)
                    if (const Record* v = rec_find(*saved, key)) look[key] = *v;
        // Saved values may be out of range, so both styles are clamped after the profile's edits
        // are laid over the entry.
        look["hair_style"] = whole_style(look, "hair_style", 1);
        look["shirt_style"] = whole_style(look, "shirt_style", 0);
    }
    // Has to run before the shift, which reads the colours as hex strings, and after the saved
    // edits, which may hold broken ones.
    repair_colours(look, rec_str(*entry, "id"));
    if (style > 0) shift_colours(look, style);
    return look;
}

Record Db::player_look() const {
    const Save* save = Save::ptr();
    if (!save) return skin_look("skin_rookie");
    const std::string skin = save->equipped("skin");
    std::int64_t style = 0;
    if (const Record* styles = rec_find(save->data, "skin_styles")) style = rec_int(*styles, skin, 0);
    // Clamped while still 64 bits wide, so a huge saved number becomes 3 instead of being cut down
    // to some other int.
    return skin_look(skin, static_cast<int>(std::clamp<std::int64_t>(style, 0, 3)));
}

Record Db::player_overrides() const {
    const Save* save = Save::ptr();
    Record over = Record::object();
    // Each slot is written even without a profile, as an empty string, so readers find all the
    // keys.
    for (const char* slot : OVERRIDE_SLOTS) over[slot] = save ? save->equipped(slot) : "";
    return over;
}

}  // namespace zd::game
