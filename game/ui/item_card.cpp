/*
 * Draws a catalogue item as a card and turns a left press on it into a signal carrying the item's
 * id. setup() stores the id, and each draw looks the record up again by it, so the card keeps no
 * copy of the item. draw_icon chooses a glyph or an off-screen portrait from the record's
 * category; where a portrait depends on the player's saved look, its key carries a hash of that
 * look, so a colour change asks for a new picture. Hover and the purchase pulse alter what is
 * drawn, not the size the layout works with.
 */
#include "game/ui/item_card.h"

#include <algorithm>

#include "game/core/db.h"
#include "game/core/save.h"
#include "game/ui/glyphs.h"
#include "game/ui/icons.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

const Color CARD{0.09f, 0.12f, 0.22f, 1};
const Color CARD_SELECTED{0.14f, 0.19f, 0.34f, 1};
const Color OUTLINE_SELECTED{1.0f, 0.9f, 0.4f, 0.95f};

Color item_color(const Record& item, const char* key, Color fallback) {
    const std::string hex = rec_str(item, key);
    return hex.empty() ? fallback : Color::from_hex(hex, fallback);
}

// The colour is read from the nested `stats` record here, whereas trails, emotes and the like
// carry it on the item itself.
Color stats_color(const Record& item, Color fallback) {
    const Record* stats = rec_find(item, "stats");
    return stats ? item_color(*stats, "color", fallback) : fallback;
}

// A portrait `w` x `h`, centred across `r` and aligned with its top.
void portrait(ui::Canvas& canvas, const ui::TexturePtr& tex, const ui::Rect& r, float w, float h) {
    canvas.texture(tex, {{r.pos.x + (r.size.x - w) * 0.5f, r.pos.y}, {w, h}});
}

}  // namespace

ItemCard::ItemCard() {
    set_name("ItemCard");
    // Frames are asked for only while a pulse runs: pop() turns processing on and process() turns
    // it off again at zero.
    set_process(false);
    mouse_entered.connect(this, [this] {
        hover_ = true;
        Kit::play("ui_hover", -14.0f);
    });
    mouse_exited.connect(this, [this] { hover_ = false; });
}

void ItemCard::setup(const std::string& id) {
    item_id = id;
    set_min_size(MIN_SIZE);
    set_mouse_filter(ui::MouseFilter::Stop);
}

void ItemCard::pop() {
    // A second call during a pulse starts it over at full strength; pulses do not add up.
    pop_ = 1.0f;
    set_process(true);
}

void ItemCard::process(double dt) {
    // The clamp matters on a long frame: at dt 0.5 a full pulse would fall to -0.5 and shrink the
    // card below its normal size.
    pop_ = std::max(0.0f, pop_ - POP_DECAY * static_cast<float>(dt));
    if (pop_ <= 0.0f) set_process(false);
}

bool ItemCard::gui_input(const ui::InputEvent& ev) {
    if (ev.type != ui::InputEvent::Type::MouseButton || ev.button != ui::MOUSE_LEFT || !ev.pressed) return false;
    Kit::play("ui_click", -6.0f);
    picked.emit(item_id);
    return true;
}

Record ItemCard::base_look() { return Db::get().skin_look("skin_rookie", 0); }

std::string ItemCard::saved_look_hash() {
    const Record* saved = rec_find(Save::get().data, "look");
    // A save without a look hashes as an empty record, so the key is still well formed.
    return Icons::record_hash(saved ? *saved : Record::object());
}

void ItemCard::draw_icon(ui::Canvas& canvas, const Record& item, const ui::Rect& r) {
    const float h = r.size.y;
    const glm::vec2 mid = r.pos + r.size * 0.5f;
    const std::string cat = rec_str(item, "cat");
    const std::string id = rec_str(item, "id");
    const std::string kind = rec_str(item, "kind");
    const Color rarity = Db::rarity_color(static_cast<int>(rec_int(item, "rarity", 0)));
    Icons& icons = Icons::get();
    auto backdrop = [&](Color c, float alpha) { canvas.circle(mid, 0.42f * h, c.with_alpha(alpha)); };

    // Tests for the prefix "power_". It has to come before the plain weapon branch, which would
    // otherwise ask for a model portrait of these too.
    if (cat == "weapon" && kind.rfind("power_", 0) == 0) {
        backdrop(rarity, 0.18f);
        Glyphs::draw(canvas, kind, mid, 0.3f * h, stats_color(item, rarity));
    } else if (cat == "weapon") {
        canvas.texture(icons.weapon(id), r);
    } else if (cat == "ability") {
        backdrop(rarity, 0.18f);
        Glyphs::draw(canvas, kind, mid, 0.28f * h, stats_color(item, rarity));
    } else if (cat == "skin") {
        std::string key = "skin_" + id;
        // Only a custom skin's key follows the saved look; the others keep one portrait through
        // colour changes.
        if (rec_bool(item, "custom")) key += "_c" + saved_look_hash();
        portrait(canvas, icons.character(Db::get().skin_look(id, 0), Record::object(), key), r, 0.84f * h, h);
    } else if (cat == "hat" || cat == "face" || cat == "back") {
        const std::string key = "cos_" + id + "_" + saved_look_hash();
        // The category doubles as the name of the overridden field, so a hat gives {"hat": id}
        // laid over the base look.
        const Record over = {{cat, id}};
        // Back items are shown full length at yaw 0.35, over half a turn from DEFAULT_YAW (about
        // 3.64), to bring the other side into view. The widths 0.84 and 1.1 of the height stay
        // near the shapes of CHARACTER_SIZE (220/260) and CLOSE_SIZE (220/200).
        if (cat == "back") portrait(canvas, icons.character(base_look(), over, key, false, 0.35f), r, 0.84f * h, h);
        else portrait(canvas, icons.character(base_look(), over, key, true), r, 1.1f * h, h);
    } else if (cat == "pet") {
        backdrop(rarity, 0.16f);
        portrait(canvas, icons.pet(id), r, h, h);
    } else if (cat == "trail" || cat == "emote" || cat == "run" || cat == "glider" || cat == "pickaxe") {
        const Color c = item_color(item, "color", rarity);
        backdrop(c, 0.18f);
        Glyphs::draw(canvas, cat, mid, 0.3f * h, c);
    } else {
        // An unknown category still gets a picture, a weapon glyph in the rarity colour.
        Glyphs::draw(canvas, "weapon", mid, 0.3f * h, rarity);
    }
}

void ItemCard::draw(ui::Canvas& canvas) {
    const Record& item = Db::get().get_item(item_id);
    if (item.empty()) return;
    const float sc = draw_scale();
    const glm::vec2 full = size();
    const glm::vec2 sz = full * sc;
    // Half the difference keeps the scaled card centred. At scale 1.06 a 150 wide card draws 159
    // wide from x = -4.5, so it spills 4.5 past each side of its rectangle.
    const glm::vec2 o = (full - sz) * 0.5f;
    const float w = sz.x, h = sz.y;
    const Color rarity = Db::rarity_color(static_cast<int>(rec_int(item, "rarity", 0)));

    canvas.rect({o, sz}, selected ? CARD_SELECTED : CARD);
    canvas.rect({o, {w, 5}}, rarity);
    canvas.circle(o + glm::vec2(0.5f * w, 0.42f * h), 0.34f * w, rarity.with_alpha(hover_ ? 0.16f : 0.10f));
    // At 150 x 168 and scale 1 the picture gets 130 x 94, which leaves the bottom 62 for the three
    // lines of text.
    draw_icon(canvas, item, {o + glm::vec2(10, 12), {w - 20, h - 74}});
    canvas.text(o + glm::vec2(8, h - 38), rec_str(item, "name"), 15, Color(1, 1, 1, 1), ui::HAlign::Left, w - 16);
    const std::string rarity_name(Db::rarity_name(static_cast<int>(rec_int(item, "rarity", 0))));
    canvas.text(o + glm::vec2(8, h - 21), Kit::caps(rarity_name), 11, rarity);
    canvas.text(o + glm::vec2(8, h - 6), state_text, 14, state_color, ui::HAlign::Left, w - 16);
    if (selected) canvas.rect_outline({o, sz}, OUTLINE_SELECTED, 2.5f);
    else canvas.rect_outline({o, sz}, Color(1, 1, 1, hover_ ? 0.30f : 0.08f), 1.0f);
}

}  // namespace zd::game
