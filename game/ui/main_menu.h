#pragma once
// The main menu, the first screen and the hub between matches: a backdrop with moving
// decoration, a top bar, one page at a time (play, quests, season, settings, controls) and a
// footer. Each page's parts are rebuilt whenever the page is shown; everything the menu keeps
// of a page is held weakly and checked before use.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/record.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "game/core/mode_info.h"
#include "game/core/screen.h"
#include "game/ui/web_reply.h"

namespace zd::game {

class CharacterStage;
class ModeCard;

class MainMenu : public ui::Control, public Screen {
public:
    static constexpr std::array<std::string_view, 5> PAGES = {"play", "quests", "season", "settings", "controls"};
    static constexpr std::array<std::string_view, 6> MODE_ORDER = {"br", "tech", "ctf", "arena", "practice", "online"};
    static constexpr float NARROW_WIDTH = 1500.0f;
    static constexpr float RIGHT_COLUMN_WIDTH = 1180.0f;
    static constexpr double NEWS_SECONDS = 6.0;
    static constexpr double FRIENDS_POLL_SECONDS = 30.0;

    MainMenu();
    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;

    void show_page(const std::string& page);
    const std::string& page() const { return page_; }
    void select_mode(const std::string& mode);
    void play();
    void toast(const std::string& text, Color color = Color(0.91f, 0.925f, 0.965f, 1.0f));
    // Opens another screen, or says that it is not open yet when the game has none by that name.
    void open(const std::string& screen, const Record& args = Record::object());

    // What the web service answers, each checked field by field; a reply for a page or box
    // that has gone does nothing.
    void show_announcement(const Record& reply);
    void fill_friends(const Record& reply);
    void gift_notice(const Record& gift);
    void ban_notice(const std::string& message);
    // The friends box of the play page, while it exists.
    ui::VBox* friends_box() const { return friends_box_.get(); }
    std::size_t news_index() const { return news_index_; }

private:
    // The shell.
    void build_top_bar(ui::Control* column);
    void build_footer(ui::Control* column);
    void refresh_header();
    void adapt();
    // `owner` names the element drawn on: what moves goes in a part of its own (see Canvas::begin_part).
    void draw_backdrop(ui::Canvas& c, const void* owner) const;
    void draw_level_ring(ui::Canvas& c, glm::vec2 size) const;
    void clear_content();

    // The play page (main_menu_play.cpp).
    std::unique_ptr<ui::Control> build_play_page();
    std::unique_ptr<ui::Control> build_left_column();
    std::unique_ptr<ui::Control> build_centre_column();
    std::unique_ptr<ui::Control> build_career_card() const;
    void draw_hero(ui::Canvas& c, glm::vec2 size, const void* owner) const;
    void style_play_button();

    // The right column and the progression pages (main_menu_panels.cpp).
    std::unique_ptr<ui::Control> build_right_column();
    std::unique_ptr<ui::Control> build_news_card();
    std::unique_ptr<ui::Control> build_deals();
    std::unique_ptr<ui::Control> build_season_card();
    std::unique_ptr<ui::Control> build_quest_row(const std::string& quest_id, bool compact);
    std::unique_ptr<ui::Control> build_quests_page();
    std::unique_ptr<ui::Control> build_season_page();
    std::unique_ptr<ui::Control> build_tier_card(int tier);
    void fill_friends_box(const FriendsList& list, bool signed_in);
    void news_action(std::string_view action);
    void step_news(double dt);
    void poll_friends();
    void claim_all_tiers();

    // The settings and controls pages and the reset dialog (main_menu_settings.cpp).
    std::unique_ptr<ui::Control> build_settings_page();
    std::unique_ptr<ui::Control> build_controls_page();
    void open_reset_dialog();

    std::string page_ = "play";
    double t_ = 0.0;
    Weak<ui::Control> content_;
    std::map<std::string, Weak<ui::Button>, std::less<>> page_buttons_;
    std::vector<Weak<ui::Button>> nav_buttons_;
    Weak<ui::Label> logo_;
    Weak<ui::Label> tokens_label_, name_label_, rank_label_;
    Weak<ui::Control> level_ring_;
    Weak<ui::Button> friends_button_;
    Weak<ui::Button> fullscreen_button_;

    std::vector<Weak<ModeCard>> mode_cards_;
    Weak<ui::Button> play_button_;
    Color play_color_ = Color(1, 0.69f, 0.18f, 1);
    Weak<ui::Label> desc_label_, tag_label_, skin_label_;
    Weak<ui::Control> hero_, right_column_;
    Weak<CharacterStage> stage_;
    Weak<ui::VBox> announce_holder_;

    Weak<ui::Control> news_card_;
    std::size_t news_index_ = 0;
    double news_timer_ = NEWS_SECONDS;
    Weak<ui::VBox> friends_box_;
    double friends_poll_ = 0.0;
    Weak<ui::Control> reset_overlay_;
    bool built_ = false;
};

}  // namespace zd::game
