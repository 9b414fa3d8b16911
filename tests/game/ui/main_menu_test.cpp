// The main menu on a headless tree with the game's services: pages, claims, settings, keys,
// the reset dialog and what the web service's replies may and may not do.
#include "game/ui/main_menu.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/input/actions.h"
#include "engine/os/files.h"
#include "engine/ui/option_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"
#include "game/actors/pet.h"
#include "game/core/credential_store.h"
#include "game/core/input_setup.h"
#include "game/core/progress.h"
#include "game/core/save.h"
#include "game/core/services_fixture.h"
#include "game/ui/character_stage.h"
#include "game/ui/key_button.h"

namespace zd::game {
namespace {

// Runs the real menu inside the game's own screen switching, with the services booted and no
// window. Tests change the profile in memory, open a page, press buttons by caption and then look
// at the profile, the saved file or the page.
class MainMenuTest : public test::ServicesTest {
protected:
    void SetUp() override {
        boot(Record::object(), false);
        gui->set_viewport_size({1280, 720});
        auto* screens = tree.root()->add<ui::CanvasLayer>(ui::layers::SCREENS)->add<ui::Control>();
        screens->set_full_rect();
        // The game puts its screens under this control, so it has to exist and fill the viewport
        // first.
        game->start(screens);
        // The frames let the first screen be put in place before a test asks for it.
        steps(3);
    }
    void TearDown() override { Progress::fake_today(""); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }
    // Looked up on each call, because a switch of screen replaces the menu. The result is null
    // while another screen is current, such as the match.
    MainMenu* menu() const { return dynamic_cast<MainMenu*>(game->current); }
    // Opens a fresh menu on the profile as it is now.
    void reopen() {
        game->go_to("menu", Record::object(), true);
        steps(3);
        // An ASSERT in a helper returns from the helper alone; the test that called it carries on.
        ASSERT_NE(menu(), nullptr);
    }
    // Gives null when no button has the text, which is how the tests check that a button is
    // absent.
    ui::Button* button(const std::string& text) const { return ui::find_button_by_text(menu(), text); }
    void show(const std::string& page) {
        menu()->show_page(page);
        steps(2);
    }
    // This is the live record, not a copy. Writes take effect in memory at once, but reach the
    // file only when something saves.
    Record& profile() { return Save::get().data; }
    // Collects the nodes of type T under root, root itself included, parents before children and
    // siblings in order. Callers that pick results by index rely on that order. A null root gives
    // an empty list.
    template <class T>
    static std::vector<T*> all_of(Node* root) {
        std::vector<T*> out;
        if (!root) return out;
        if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
        for (std::size_t i = 0; i < root->child_count(); ++i)
            for (T* t : all_of<T>(root->child(i))) out.push_back(t);
        return out;
    }
    bool has_label(const std::string& text) const {
        // Text of a page on its way out may still be in the tree, so hidden labels and those
        // queued for deletion do not count.
        for (ui::Label* l : all_of<ui::Label>(menu()))
            if (l->text == text && l->is_visible_in_tree() && !l->is_queued_for_deletion()) return true;
        return false;
    }
};

TEST_F(MainMenuTest, OpensOnThePlayPageAndPicksTheSavedMode) {
    EXPECT_EQ(menu()->page(), "play");
    ASSERT_TRUE(button("PLAY  -  BATTLE ROYALE"));
    // The menu is built anew after the setting changes, so this checks what is read at opening.
    Save::get().set_setting("mode", "ctf");
    reopen();
    EXPECT_EQ(game->mode, "ctf");
    EXPECT_TRUE(button("PLAY  -  CAPTURE THE FLAG"));
    // A stored mode the game does not know falls back to "br" and does not leave the menu without
    // a mode.
    Save::get().set_setting("mode", "no_such_mode");
    reopen();
    EXPECT_EQ(game->mode, "br");
    menu()->show_page("nowhere");
    // A request for an unknown page is ignored and the current page stays.
    EXPECT_EQ(menu()->page(), "play");
}

TEST_F(MainMenuTest, TheStageShowsTheEquippedPetIdlingBesideTheCharacter) {
    Save::get().equip("pet", "pet_owl");
    reopen();
    const std::vector<CharacterStage*> stages = all_of<CharacterStage>(menu());
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0]->pet_shown(), "pet_owl");
    // The pet lives in the stage's own 3D scene, so the search starts from that root and not from
    // the menu.
    const std::vector<Pet*> pets = all_of<Pet>(stages[0]->root3d());
    ASSERT_EQ(pets.size(), 1u);
    EXPECT_TRUE(pets[0]->display);
    EXPECT_EQ(pets[0]->kind, "owl");
    const glm::vec3 spot = pets[0]->position();
    // Half a second at 60 frames a second. A pet on display must stand still where a pet in play
    // would be free to move.
    steps(30);
    EXPECT_EQ(pets[0]->position(), spot);
    EXPECT_TRUE(has_label("with Hoot"));
}

TEST_F(MainMenuTest, EveryFrameThePlayButtonPulsesAndTheNewsTurnOver) {
    ui::Button* play = button("PLAY  -  BATTLE ROYALE");
    ASSERT_TRUE(play);
    // Kept by value, because the pulse changes the style of this same button.
    const Color before = play->style("normal").bg;
    steps(20);  // a third of a second: the pulse has moved
    EXPECT_NE(play->style("normal").bg.g, before.g);
    const std::size_t news = menu()->news_index();
    // One news period in frames, with five more so that rounding cannot leave the count just short
    // of the change.
    steps(static_cast<int>(MainMenu::NEWS_SECONDS * 60) + 5);
    EXPECT_NE(menu()->news_index(), news);
}

TEST_F(MainMenuTest, AModeCardSelectsFirstAndPlaysOnTheSecondPress) {
    ASSERT_TRUE(button("Tech Battle"));
    // The first press changes the mode, stores it and renames the large button, but stays on the
    // menu.
    button("Tech Battle")->press();
    EXPECT_EQ(game->mode, "tech");
    EXPECT_EQ(Save::get().setting("mode"), "tech");
    EXPECT_TRUE(button("PLAY  -  TECH BATTLE"));
    EXPECT_EQ(game->current_name, "menu");
    button("Tech Battle")->press();
    // Forty frames are two thirds of a second, time for the switch of screens to finish.
    steps(40);
    EXPECT_EQ(game->current_name, "match");
}

TEST_F(MainMenuTest, ScreensThatAreNotThereYetStayOnTheMenu) {
    for (const char* text : {"LOCKER", "REPLAYS", "SHOP", "FRIENDS", "+"}) {
        ASSERT_TRUE(button(text)) << text;
        button(text)->press();
        steps(40);
        EXPECT_EQ(game->current_name, "menu") << text;
        // The name alone could still read "menu" in the middle of a switch, so this checks that
        // none is under way.
        EXPECT_FALSE(game->switching()) << text;
    }
    // For this mode the large button asks for a choice in place of offering to play.
    button("Ball Arena")->press();
    ASSERT_TRUE(button("CHOOSE SOCCER MODE"));
    button("CHOOSE SOCCER MODE")->press();
    steps(40);
    EXPECT_EQ(game->current_name, "menu");
}

TEST_F(MainMenuTest, SeasonClaimsPayOnlyReachedTiers) {
    profile()["progress"]["xp"] = 810;  // level 3
    // With level 3 reached and tiers 1 and 3 claimed, tier 2 is the one left to pay. That is the 1
    // in "Claim 1".
    profile()["progress"]["claimed_tiers"] = Record::array({1, 3});
    reopen();
    EXPECT_TRUE(button("Claim 1"));
    show("season");
    const std::int64_t before = Save::get().tokens();
    ASSERT_TRUE(button("Claim all available"));
    button("Claim all available")->press();
    steps(2);
    EXPECT_TRUE(Progress::is_claimed(2));
    EXPECT_FALSE(Progress::is_claimed(4));
    // The exact sum shows that tier 2 paid once and that the claimed tiers did not pay again.
    EXPECT_EQ(Save::get().tokens(), before + Progress::reward_for_tier(2).tokens);
    EXPECT_FALSE(button("Claim")) << "every reached tier is claimed";
}

TEST_F(MainMenuTest, ADoneQuestIsClaimedOnceFromTheQuestsPage) {
    // A copy, so its reward can still be compared after the claim has changed the quests.
    const Progress::QuestStatus first = Progress::quests().front();
    // Progress equal to the target already counts as done.
    profile()["progress"]["quest_progress"][first.id] = first.target;
    show("quests");
    const std::int64_t before = Save::get().tokens();
    ASSERT_TRUE(button("Claim"));
    button("Claim")->press();
    steps(2);
    EXPECT_EQ(Save::get().tokens(), before + first.reward);
    // With the button gone, the reward cannot be taken a second time from this page.
    EXPECT_FALSE(button("Claim"));
}

TEST_F(MainMenuTest, TheNameEntryStoresOneLineOfAtMostFourteenCharacters) {
    show("settings");
    // The entry is found by its node name, so renaming the node breaks this test.
    auto* entry = dynamic_cast<ui::TextEntry*>(menu()->find_child("Player name"));
    ASSERT_NE(entry, nullptr);
    // The entry and the profile may differ. Spaces around the name stay in the entry while the
    // player types and are trimmed in what is stored; an empty entry is stored as "Player".
    struct Case {
        const char* typed;
        const char* shown;  // what the entry holds
        const char* stored;
    };
    // Some literals are split because B is also a hex digit, and "\x85B" would be read as one
    // longer escape. The limit counts characters, not bytes: fifteen é are 30 bytes and are cut to
    // fourteen, which are 28.
    const Case cases[] = {
        {"  Zed  ", "  Zed  ", "Zed"},
        {"", "", "Player"},
        {"Zoë\xE2\x80\xA8Zoë", "ZoëZoë", "ZoëZoë"},                // a line separator
        {"Zoë\xE2\x80\xA9Zoë", "ZoëZoë", "ZoëZoë"},                // a paragraph separator
        {"A\xC2\x85" "B\xC2\x80\xC2\x9F\x7F", "AB", "AB"},          // C1 controls (next line, the ends) and DEL
        {"A\xC2\xA0" "B", "A\xC2\xA0" "B", "A\xC2\xA0" "B"},          // a no-break space is no control
        {"ééééééééééééééé", "éééééééééééééé", "éééééééééééééé"},     // 15 two-byte characters
        {"\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE",
         "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE"},  // four-byte ones
    };
    for (const Case& c : cases) {
        // Clearing the entry this way goes through the same editing calls as a player, and keeps
        // one case from adding to the last.
        entry->select_all();
        entry->backspace();
        entry->insert_text(c.typed);
        EXPECT_EQ(entry->text(), c.shown) << c.typed;
        EXPECT_EQ(Save::get().setting("player_name"), c.stored) << c.typed;
    }
    EXPECT_LE(entry->length(), 14u);
    // A hostile stored name is shown cleaned.
    Save::get().set_setting("player_name", "Bad\nName\xC2\x9B");
    // Showing the page again builds a new entry, so the old pointer must not be used and the
    // lookup is repeated.
    show("settings");
    entry = dynamic_cast<ui::TextEntry*>(menu()->find_child("Player name"));
    EXPECT_EQ(entry->text(), "BadName");
}

TEST_F(MainMenuTest, SettingsTakeEffectAndSaveAndClose) {
    show("settings");
    // In page order: volume, field of view, mouse, pad, dead zone, aim assist, touch size.
    const std::vector<ui::Slider*> sliders = all_of<ui::Slider>(menu());
    // The sliders are picked by position, so the count is checked first. A slider added to the
    // page has to be worked into the indexes below.
    ASSERT_EQ(sliders.size(), 7u);
    sliders[4]->set_value(0.35);
    for (std::string_view action : STICK_ACTIONS)
        EXPECT_FLOAT_EQ(input::Actions::get().deadzone(std::string(action)), 0.35f) << action;
    // The change shows at once in the label beside the slider, with two decimals.
    sliders[1]->set_value(60);
    EXPECT_TRUE(has_label("60.00"));
    const std::vector<ui::OptionList*> lists = all_of<ui::OptionList>(menu());
    ASSERT_EQ(lists.size(), 2u);  // quality, touch controls
    // Choice 1 turns touch on and choice 2 turns it off. Trying both shows that the setting
    // follows the list in each direction.
    lists[1]->choose(1);
    EXPECT_TRUE(game->use_touch);
    EXPECT_EQ(Save::get().setting("touch_mode"), "on");
    lists[1]->choose(2);
    EXPECT_FALSE(game->use_touch);
    button("Save & close")->press();
    steps(2);
    EXPECT_EQ(menu()->page(), "play");
    // Reads the file back, since the settings in memory would look right even if nothing had been
    // written.
    const Record saved = Record::parse(*os::read_file(Save::get().path()));
    EXPECT_EQ(saved["settings"]["fov"], 60.0);
    EXPECT_EQ(saved["settings"]["touch_mode"], "off");
}

TEST_F(MainMenuTest, AChosenKeyReplacesTheOldOneAndIsKept) {
    show("controls");
    const auto key_button = [this](const std::string& caption) -> KeyButton* {
        // Matches the start of the text. The colon is part of it, so a caption cannot match a
        // longer one that begins with the same word.
        for (KeyButton* b : all_of<KeyButton>(menu()))
            if (b->text.rfind(caption + ":", 0) == 0) return b;
        return nullptr;
    };
    // Plays the part of the user: press the button, see that it waits, then send a key. The key is
    // given by its scancode alone, with the key itself unknown, so the binding has to come from
    // the scancode.
    const auto choose = [&](const std::string& caption, SDL_Scancode code) {
        KeyButton* b = key_button(caption);
        ASSERT_NE(b, nullptr) << caption;
        b->press();
        EXPECT_TRUE(b->listening());
        ui::InputEvent key = ui::InputEvent::key_press(ui::Key::Unknown);
        key.scancode = code;
        gui->dispatch(key);
        steps(2);
    };
    input::Actions& actions = input::Actions::get();
    choose("Jump", SDL_SCANCODE_K);
    EXPECT_TRUE(actions.has_binding("jump", input::key(SDL_SCANCODE_K)));
    EXPECT_FALSE(actions.has_binding("jump", input::key(SDL_SCANCODE_SPACE)));
    // The setting holds just the actions that differ from the defaults, under the name of the key.
    EXPECT_EQ(Save::get().setting("keys"), Record({{"jump", "K"}}));
    ASSERT_NE(key_button("Jump"), nullptr);
    EXPECT_EQ(key_button("Jump")->text, "Jump:  K");
    // Interact's E given to jump: interact takes jump's K, so no key is lost or doubled.
    choose("Jump", SDL_SCANCODE_E);
    EXPECT_TRUE(actions.has_binding("jump", input::key(SDL_SCANCODE_E)));
    EXPECT_TRUE(actions.has_binding("interact", input::key(SDL_SCANCODE_K)));
    EXPECT_FALSE(actions.has_binding("interact", input::key(SDL_SCANCODE_E)));
    // The file is read without pressing "Save & close", so a chosen key must be saved by itself.
    const Record saved = Record::parse(*os::read_file(Save::get().path()));
    // Jump went from Space to K and then to E; interact started on E and got the K that jump gave
    // up.
    EXPECT_EQ(saved["settings"]["keys"], Record({{"jump", "E"}, {"interact", "K"}}));
    // Escape keeps the key.
    KeyButton* b = key_button("Jump");
    b->press();
    // While the button listens, Escape ends the wait and is not taken as the new key.
    gui->dispatch(ui::InputEvent::key_press(ui::Key::Escape));
    EXPECT_FALSE(b->listening());
    EXPECT_TRUE(actions.has_binding("jump", input::key(SDL_SCANCODE_E)));
    button("Default keys")->press();
    steps(2);
    EXPECT_TRUE(actions.has_binding("jump", input::key(SDL_SCANCODE_SPACE)));
    EXPECT_TRUE(actions.has_binding("interact", input::key(SDL_SCANCODE_E)));
    // The defaults are restored by emptying the record, not by storing the default keys in it.
    EXPECT_EQ(Save::get().setting("keys"), Record::object());
}

TEST_F(MainMenuTest, ErasingEverythingSignsThePlayerOut) {
    profile()["account"]["username"] = "zed";
    profile()["account"]["token"] = "secret-token";
    Save::get().add_tokens(5000);
    // Saving is what brings the token into the credential store, which is found by the path of the
    // save file.
    ASSERT_TRUE(Save::get().save_game());
    const CredentialStore store(Save::get().path());
    // Proves the token was there, so that finding it empty at the end means something.
    ASSERT_EQ(store.token(), "secret-token");
    reopen();
    show("settings");
    button("Reset all progress...")->press();
    steps(2);
    ASSERT_TRUE(button("Cancel"));
    button("Cancel")->press();
    steps(2);
    // The 500 a new profile starts with and the 5000 added above.
    EXPECT_EQ(Save::get().tokens(), 5500) << "Cancel leaves the profile alone";
    button("Reset all progress...")->press();
    steps(2);
    button("Erase everything")->press();
    // Erasing leads to a freshly opened menu, so the switch needs time before menu() is used
    // again.
    steps(40);
    EXPECT_EQ(Save::get().tokens(), 500);
    EXPECT_EQ(rec_str(profile()["account"], "username"), "");
    EXPECT_EQ(store.token(), "") << "the sign-in token leaves with the profile";
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->page(), "play");
    EXPECT_TRUE(button("FRIENDS"));
}

TEST_F(MainMenuTest, FriendsRepliesAreCheckedFieldByField) {
    profile()["account"]["username"] = "zed";
    reopen();
    const Record reply = Record::parse(R"j({"ok": true, "incoming": [{"name": "x"}, {"name": "y"}], "friends": [
        {"name": "Ada", "online": true, "room": "rtc:AB12C"},
        {"name": "Bea", "online": true, "room": "javascript:alert(1)"},
        {"name": "Cy", "online": "yes", "room": "rtc:AB12C"},
        {"name": ["not", "text"], "online": true},
        {"name": "[color=red]Dee[/color]", "online": true, "room": "10.0.0.2:9080"},
        {"name": "Eve\nLine", "online": true, "room": "host:70000"},
        {"name": "Fay", "online": false, "room": "rtc:ZZZZZ"},
        7, "text", null]})j");
    // The reply is handed straight to the menu, so no web service is involved. Entries that are
    // not records, and the one whose name is a list, are dropped, which leaves six friends for
    // five rows.
    menu()->fill_friends(reply);
    steps(1);
    // Online: Ada, Bea, Dee and Eve; Cy's "yes" is no yes. The first five rows, online first.
    EXPECT_TRUE(button("FRIENDS  4  (+2)"));
    // Markup in a name is shown as plain text, and the line break in Eve's name is taken out.
    for (const char* name : {"Ada", "Bea", "[color=red]Dee[/color]", "EveLine", "Cy"})
        EXPECT_TRUE(has_label(name)) << name;
    EXPECT_FALSE(has_label("Fay")) << "a sixth row";
    // Join only for a room of the right form: Ada's room code and Dee's address.
    int joins = 0;
    // Bea's room has neither form, Eve's port 70000 is above 65535, and Cy has a good room code
    // but does not count as online.
    for (ui::Button* b : all_of<ui::Button>(menu()->friends_box())) joins += b->text == "Join";
    EXPECT_EQ(joins, 2);
    // A failed reply leaves the box as it was.
    menu()->fill_friends(Record{{"ok", false}, {"friends", Record::array()}});
    // The "ok" flag is not enough: friends must also be a list, so this text in its place changes
    // nothing.
    menu()->fill_friends(Record{{"ok", true}, {"friends", "none"}});
    steps(1);
    EXPECT_TRUE(has_label("Ada"));
}

TEST_F(MainMenuTest, RepliesForAPageThatHasGoneDoNothing) {
    profile()["account"]["username"] = "zed";
    reopen();
    ui::VBox* box = menu()->friends_box();
    ASSERT_NE(box, nullptr);
    MainMenu* m = menu();
    // The handler is tied to the box, not to the menu, so it can be called after the page with the
    // box has gone.
    const ReplyHandler on_friends = owned_reply(box, [m](const Record& r) { m->fill_friends(r); });
    // Another page replaces the one with the friends box while the menu itself stays, so m is
    // still good.
    show("settings");
    steps(2);
    EXPECT_EQ(menu()->friends_box(), nullptr);
    const Record reply = Record::parse(R"({"ok": true, "friends": [{"name": "Ada", "online": true}]})");
    on_friends(reply);
    // Called without the handler's guard, the menu itself has to cope with having no box.
    menu()->fill_friends(reply);
    menu()->show_announcement(Record{{"text", "Servers restart at noon"}});
    EXPECT_TRUE(button("FRIENDS  0")) << "the button keeps its text when no box takes the reply";
}

}  // namespace
}  // namespace zd::game
