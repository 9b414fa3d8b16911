// The play page: the hero banner of the selected mode, the mode picker, the career card, PLAY,
// the character plate and the right column of panels.
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/core/soccer_db.h"
#include "game/ui/character_stage.h"
#include "game/ui/kit.h"
#include "game/ui/main_menu.h"
#include "game/ui/mode_card.h"

namespace zd::game {
namespace {

// Builds the three columns of the play page and keeps them in step with one selected mode, held in
// Game. The mode cards and the page builder go through select_mode, which stores the choice, marks
// the card, sets the texts and restyles PLAY; play then reads the same mode to pick the screen to
// open. The hero banner reads it on each draw and needs no update call. The columns must be built
// before select_mode runs, because it reaches their labels and cards through weak members.
constexpr float PI = 3.14159265f;
// The colour the hero banner's bands are blended towards, by up to almost half at the bottom.
constexpr Color NAVY = rgb_hex(0x0a1026);

// The mode table must hold "br", since the fallback is dereferenced without a test.
const ModeInfo& mode_or_br(std::string_view id) {
    const ModeInfo* m = find_mode(id);
    return m ? *m : *find_mode("br");
}

// Changes only a to z, so the bytes of other UTF-8 characters pass through untouched.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Online and arena lead to a further screen and not straight into a match, so their wording
// differs. The cases must match the branches in play.
std::string play_text(const ModeInfo& m) {
    if (m.id == "online") return "OPEN ONLINE LOBBY";
    if (m.id == "arena") return "CHOOSE SOCCER MODE";
    return "PLAY  -  " + upper(m.name);
}

// The hero's moving picture of each mode, centred at `o`.
void draw_hero_art(ui::Canvas& c, std::string_view mode, glm::vec2 o, Color col, float t) {
    if (mode == "br") {
        c.circle(o, 44, rgb_hex(0x2f8f4e));
        c.circle(o + glm::vec2(10, -6), 14, rgb_hex(0x3f8fe0));
        c.circle_outline(o, 56 + 4 * std::sin(t), rgb_hex(0xb871ff), 3);
        for (int i = 0; i < 3; ++i) {
            // The remainder wraps at 130 and the shift centres it, so each bar slides from -65 to
            // 65 and starts again. Offsets of 43, about a third of 130, keep the three spread out:
            // at t = 1 the second is at 30 + 43 - 65 = 8.
            const float x = std::fmod(t * 30 + i * 43.0f, 130.0f) - 65;
            c.rect({o + glm::vec2(x - 7, -40 + i * 14.0f), {14, 6}}, Color(1, 1, 1, 0.85f));
        }
    } else if (mode == "tech") {
        for (int i = 0; i < 6; ++i) {
            // Six spokes 60 degrees apart; at 0.3 radians a second a full turn takes about 21
            // seconds.
            const float a = t * 0.3f + i * PI / 3;
            const glm::vec2 end = o + glm::vec2(std::cos(a), std::sin(a)) * 46.0f;
            c.line(o, end, col, 3);
            c.circle(end, 7, col);
        }
        c.circle(o, 12, Color(1, 1, 1, 1));
    } else if (mode == "ctf") {
        for (int side = 0; side < 2; ++side) {
            const glm::vec2 pole = o + glm::vec2(side ? 30.0f : -40.0f, 40.0f);
            c.line(pole, pole - glm::vec2(0, 80), Color(1, 1, 1, 0.9f), 3);
            // The side is also the phase, so the two flags do not wave in step.
            const float wave = std::sin(t * 3 + side) * 5;
            c.polygon({pole - glm::vec2(0, 80), pole + glm::vec2(34, -72 + wave), pole - glm::vec2(0, 56)},
                      side ? rgb_hex(0xff5d5d) : rgb_hex(0x4aa8ff));
        }
    } else if (mode == "arena") {
        const ui::Rect pitch{o - glm::vec2(70, 40), {140, 80}};
        c.rect(pitch, rgb_hex(0x2f8f4e));
        c.rect_outline(pitch, Color(1, 1, 1, 0.9f), 2);
        c.line(o - glm::vec2(0, 40), o + glm::vec2(0, 40), Color(1, 1, 1, 0.9f), 2);
        // Different speeds across and down make the ball weave instead of following one simple
        // loop. Swings of 46 and 20 plus its radius of 6 stay inside the pitch's half size of 70
        // by 40.
        c.circle(o + glm::vec2(std::sin(1.3f * t) * 46, std::cos(2.1f * t) * 20), 6, Color(1, 1, 1, 1));
    } else if (mode == "practice") {
        // Largest first, because each later disc covers the middle of the one before; the other
        // order would leave a single disc in view.
        const float radii[] = {52, 39, 26, 13};
        for (int i = 0; i < 4; ++i) c.circle(o, radii[i], i % 2 ? col : Color(1, 1, 1, 0.95f));
    } else {
        // Also the picture for any mode without a branch of its own.
        c.circle(o, 6, col);
        for (int i = 0; i < 3; ++i) {
            // The radius grows from 8 to 62 and starts over, with the three arcs a third of the
            // way apart. The alpha falls to 0 at 62, so an arc has faded out when it jumps back:
            // at radius 31 it is half visible.
            const float r = std::fmod(t * 24 + i * 18.0f, 54.0f) + 8;
            c.arc(o, r, -PI * 0.75f, -PI * 0.25f, col.with_alpha(1.0f - r / 62.0f), 4);
        }
    }
}

}  // namespace

std::unique_ptr<ui::Control> MainMenu::build_play_page() {
    auto page = Kit::hbox(0);
    page->set_mouse_filter(ui::MouseFilter::Ignore);
    Kit::put(page.get(), build_left_column());
    Kit::put(page.get(), build_centre_column());
    Kit::put(page.get(), build_right_column());
    friends_poll_ = 0.0;
    const Record saved = Save::get().setting("mode");
    // The saved value counts only if it is a string and names a known mode; anything else gives
    // "br". The type is tested before the string is taken out.
    const std::string mode = saved.is_string() && find_mode(saved.get<std::string>()) ? saved.get<std::string>() : "br";
    // Has to follow the three columns, as it fills in the description, tag line and PLAY button
    // they have just made.
    select_mode(mode);
    return page;
}

std::unique_ptr<ui::Control> MainMenu::build_left_column() {
    auto margin = Kit::margin(Kit::vbox(8), 18);
    margin->set_margins(18, 6, 10, 10);
    margin->set_mouse_filter(ui::MouseFilter::Ignore);
    auto* col = static_cast<ui::VBox*>(margin->child(0));
    col->set_min_size({420, 0});
    col->set_mouse_filter(ui::MouseFilter::Ignore);

    auto* hero = col->add<ui::Control>();
    hero->set_min_size({0, 150});
    hero->set_mouse_filter(ui::MouseFilter::Ignore);
    // The control is passed a second time as the owner that draw_hero names when it begins its
    // parts.
    hero->on_draw = [this, hero](ui::Canvas& c) { draw_hero(c, hero->size(), hero); };
    hero_ = hero;

    Kit::put(col, Kit::label("GAME MODES", 13, Kit::DIM));
    auto* grid = col->add<ui::GridContainer>(2, 8, 8);
    // The entries left from an earlier build watch that build's cards, so the list starts afresh.
    mode_cards_.clear();
    for (std::string_view id : MODE_ORDER) {
        // An id that the mode table lacks gets no card, and the grid closes up.
        if (!find_mode(id)) continue;
        auto* card = grid->add<ModeCard>(std::string(id));
        card->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
        // The first choice of a card selects its mode and choosing it again starts it. Reaching a
        // card by navigation, below, only selects.
        card->on_choose = [this](const std::string& mode, bool was_selected) {
            if (was_selected) play();
            else select_mode(mode);
        };
        card->on_focus_by_navigation = [this](const std::string& mode) { select_mode(mode); };
        mode_cards_.push_back(card);
    }
    // Starts empty on purpose: select_mode takes an empty description as the sign of a freshly
    // built page.
    auto* desc = Kit::put(col, Kit::label("", 14, Kit::TEXT));
    desc->wrap = true;
    desc->set_min_size({380, 40});
    desc_label_ = desc;
    Kit::put(col, build_career_card());
    // Takes up the spare height, which keeps the tag line and PLAY at the bottom of the column.
    Kit::put(col, std::make_unique<ui::Spacer>(glm::vec2(0, 0), true));
    tag_label_ = Kit::put(col, Kit::label("", 13, Kit::DIM));
    auto* play_button = Kit::put(col, Kit::button("PLAY", [this] { play(); }, Kit::ACCENT, true, {0, 62}));
    play_button->set_font_size(28);
    play_button_ = play_button;
    return margin;
}

std::unique_ptr<ui::Control> MainMenu::build_career_card() const {
    const Record& stats = Save::get().data["stats"];
    const long long rp = rec_int(Save::get().data["ranked"], "rp");
    const long long matches = rec_int(stats, "matches");
    // Before the first match there is no best place to show, so the cell gets a dash instead of a
    // number.
    const std::string best = matches > 0 ? "#" + std::to_string(rec_int(stats, "best_place")) : "-";
    const std::tuple<const char*, std::string, Color> cells[] = {
        {"MATCHES", std::to_string(matches), Kit::TEXT},
        {"WINS", std::to_string(rec_int(stats, "wins")), Kit::GOOD},
        {"ELIMS", std::to_string(rec_int(stats, "kills")), Kit::BAD},
        {"GOALS", std::to_string(rec_int(Save::get().data["soccer"], "goals")), rgb_hex(0x4affe8)},
        {"RANK", SoccerDb::rank_name(rp), SoccerDb::rank_color(rp)},
        {"BEST", best, Kit::ACCENT},
    };
    auto panel = Kit::panel(Kit::PANEL, 12, 10);
    auto* grid = panel->add<ui::GridContainer>(3, 12, 6);
    for (const auto& [caption, value, colour] : cells) {
        auto* cell = Kit::put(grid, Kit::vbox(0));
        cell->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
        Kit::put(cell, Kit::label(caption, 11, Kit::DIM));
        Kit::put(cell, Kit::label(value, 18, colour));
    }
    return panel;
}

std::unique_ptr<ui::Control> MainMenu::build_centre_column() {
    auto stage = std::make_unique<CharacterStage>();
    stage->size_flags_h = ui::SIZE_FILL | ui::SIZE_EXPAND;
    // The plate is added through this pointer, and stage_ watches the same object after ownership
    // has gone to the caller.
    CharacterStage* raw = stage.get();
    stage_ = raw;

    auto plate = Kit::panel(Color(0.05f, 0.07f, 0.14f, 0.85f), 12, 12);
    // Anchored to the middle of the bottom edge, 16 above it. Growing both ways sideways keeps the
    // plate centred whatever the length of the names, and growing upwards keeps it on the stage.
    plate->set_anchors(0.5f, 1, 0.5f, 1);
    plate->set_offsets(0, -16, 0, -16);
    plate->grow_h = ui::Grow::Both;
    plate->grow_v = ui::Grow::Begin;
    auto* col = plate->add<ui::VBox>(6);
    const std::string skin = Save::get().equipped("skin");
    const Record& item = Db::get().get_item(skin);
    const std::string name = rec_str(item, "name");
    auto* skin_name = Kit::put(col, Kit::label(upper(name.empty() ? "Rookie" : name), 20,
                                              Db::rarity_color(static_cast<int>(rec_int(item, "rarity"))),
                                              ui::HAlign::Center));
    skin_label_ = skin_name;
    const std::string pet = Save::get().equipped("pet");
    // An empty id is not looked up. No pet and a pet without a name both end in the "Drag to spin"
    // hint.
    const std::string pet_name = pet.empty() ? "" : rec_str(Db::get().get_item(pet), "name");
    Kit::put(col, Kit::label(pet_name.empty() ? "Drag to spin" : "with " + pet_name, 13, Kit::DIM, ui::HAlign::Center));
    auto* buttons = Kit::put(col, Kit::hbox(8));
    buttons->alignment = ui::BoxAlign::Center;
    for (auto [text, screen] : {std::pair{"Customize", "customize"}, std::pair{"Locker", "inventory"}}) {
        // A named copy, because a lambda cannot capture a structured binding in C++17.
        std::string target = screen;
        auto* b = Kit::put(buttons, Kit::button(text, [this, target] { open(target); }, Kit::ACCENT, false, {110, 36}));
        b->set_font_size(16);
    }
    Kit::put(buttons, Kit::button("Emote", [this] {
                 // Read at the press, so a newly equipped emote plays without a rebuild; with none
                 // equipped the wave is used.
                 const std::string emote = Save::get().equipped("emote");
                 if (CharacterStage* s = stage_.get()) s->play_emote(emote.empty() ? "emote_wave" : emote);
             }, Kit::ACCENT, false, {100, 36}))
        ->set_font_size(16);
    Kit::put(raw, std::move(plate));
    return stage;
}

void MainMenu::select_mode(const std::string& mode) {
    Game& game = Game::get();
    const ModeInfo* m = find_mode(mode);
    // An unknown id changes nothing, neither the running mode nor the saved one.
    if (!m) return;
    ui::Label* desc = desc_label_.get();
    // Choosing the current mode again is skipped, unless the description is still empty. A rebuilt
    // page has the same mode but new, blank labels, and without that second test they would stay
    // blank.
    if (game.mode == mode && desc && !desc->text.empty()) return;
    game.mode = mode;
    Save::get().set_setting("mode", mode);
    for (const Weak<ModeCard>& w : mode_cards_)
        if (ModeCard* card = w.get()) card->set_selected(card->mode() == mode);
    if (ui::Label* tag = tag_label_.get()) tag->text = "Click the selected mode again or press PLAY";
    if (desc) desc->text = std::string(m->desc);
    style_play_button();
    // The stage takes the colour once this frame is done, so a rebuild's new stage gets it too.
    if (SceneTree* t = tree())
        t->after_frames(this, 1, [this] {
            // Looks the mode up when it runs, so after two quick selections both calls set the
            // later mode's colour.
            if (CharacterStage* s = stage_.get()) s->set_accent(Color::from_hex(mode_or_br(Game::get().mode).color));
        });
}

// Reads the mode from Game, so select_mode must store the new one before calling this.
void MainMenu::style_play_button() {
    ui::Button* b = play_button_.get();
    if (!b) return;
    const ModeInfo& m = mode_or_br(Game::get().mode);
    play_color_ = Color::from_hex(m.color);
    Kit::style_button(b, play_color_, true);
    b->set_font_size(28);
    b->text = play_text(m);
}

void MainMenu::play() {
    // The same three cases as in play_text: only the last goes straight to a match and passes the
    // mode along.
    const std::string mode = Game::get().mode;
    if (mode == "online") open("lobby");
    else if (mode == "arena") open("soccer");
    else open("match", {{"mode", mode}});
}

void MainMenu::draw_hero(ui::Canvas& c, glm::vec2 size, const void* owner) const {
    const ModeInfo& m = mode_or_br(Game::get().mode);
    const Color col = Color::from_hex(m.color);
    const float t = static_cast<float>(t_);
    c.push_clip({{0, 0}, size});
    // Draws 24 bands that get darker and bluer downwards. Each is one unit taller than its share,
    // 7.25 instead of 6.25 at a height of 150, so that no gaps show between them.
    for (int i = 0; i < 24; ++i) {
        const float f = i / 24.0f;
        const Color band = col.darkened(0.55f + 0.3f * f).lerp(NAVY, 0.5f * f);
        c.rect({{0, size.y * f}, {size.x, size.y / 24.0f + 1}}, band);
    }
    // The moving picture in a part of its own, between the still banner and its text.
    c.begin_part(owner, 2);
    // Puts the picture's centre 78 from the right edge. At 0.8 scale the pitch reaches 56 to each
    // side, which keeps it clear of the text, held to the width less 170.
    c.push_transform(glm::vec2(size.x - 78, size.y * 0.5f), 0.8f);
    draw_hero_art(c, m.id, {0, 0}, col, t);
    c.pop_transform();
    c.begin_part(owner, 3);
    c.rect({{0, 0}, {6, size.y}}, col);
    c.text({22, 34}, "SELECTED MODE", 12, Color(1, 1, 1, 0.6f));
    const std::string name = upper(m.name);
    // Shrinks in steps of 2 until the name fits beside the picture, but not below 16, where a
    // longer name is drawn as it is.
    int font = 28;
    while (font > 16 && c.text_width(name, font) > size.x - 170) font -= 2;
    c.text({22, 72}, name, font, Kit::TEXT);
    c.text({22, 98}, m.tag, 14, col.lightened(0.35f), ui::HAlign::Left, size.x - 170);
    if (m.id == "ctf" || m.id == "arena") {
        // The badge is as wide as its text plus 7 on each side, and its centre at 22 + w / 2 is
        // where the text is centred.
        const float w = c.text_width("NEW", 12) + 14;
        c.style_box({{22, 112}, {w, 20}}, Kit::box(Kit::ACCENT, 5));
        c.text({22 + w * 0.5f, 127}, "NEW", 12, rgb_hex(0x1a1205), ui::HAlign::Center);
    }
    // The clip ends before the frame is drawn, so the outline along the edge is not cut by it.
    c.pop_clip();
    c.rect_outline({{0, 0}, size}, col.with_alpha(0.55f), 2);
}

}  // namespace zd::game
