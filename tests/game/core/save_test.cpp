/*
 * Checks the profile store through its calls, its record in memory and the files it leaves on
 * disk. Each test gets a temporary folder, a scene tree with a Db and a Save, and a counter of the
 * changed signal. The usual path is to write a profile text, call load_game() and compare the
 * record, the file, the captured diagnostics or the counter. SetUp loads nothing, so a test calls
 * load_game() itself once its files are in place. Where a value has to survive on disk, a second
 * tree on the same path loads it again.
 */
#include "game/core/save.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using ::testing::HasSubstr;

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.root()->add<Db>();
        save = tree.root()->add<Save>(dir.file("save.json"));
        // Connected before any load, so the count includes what load_game() raises: nothing at a
        // first start, one for a corrupt file.
        save->changed.connect(save, [this] { ++changes; });
    }

    void write(const std::string& text) { ASSERT_TRUE(os::write_file_atomic(save->path(), text)); }
    // With exceptions off, a broken text gives a discarded value that is no object, rather than a
    // throw.
    Record file_json() { return Record::parse(os::read_file(save->path()).value_or(""), nullptr, false); }
    std::string load_capturing() {
        ::testing::internal::CaptureStdout();
        save->load_game();
        return ::testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> files_in_folder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        // The order of a directory listing is not specified, so it is sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> strings(const Record& list) {
        std::vector<std::string> out;
        // A value of another kind becomes a marker that matches no expected id, where
        // get<std::string>() would throw and hide the rest of the list.
        for (const auto& v : list) out.push_back(v.is_string() ? v.get<std::string>() : "<not text>");
        return out;
    }

    test::TempDir dir;
    SceneTree tree;
    Save* save = nullptr;
    int changes = 0;
};

TEST_F(SaveTest, FirstStartHasDefaultsAndWritesNothing) {
    save->load_game();
    EXPECT_EQ(save->tokens(), 500);
    for (auto id : Save::STARTER_ITEMS) EXPECT_TRUE(save->owns(std::string(id))) << id;
    EXPECT_EQ(strings(save->loadout()["weapons"]), (std::vector<std::string>{"pistol", "", ""}));
    EXPECT_EQ(strings(save->loadout()["abilities"]), (std::vector<std::string>{"dash", ""}));
    // Indices count from 0, the default names from 1.
    EXPECT_EQ(save->loadout(2)["name"], "Loadout 3");
    // A first start stays in memory; the file appears only with a save.
    EXPECT_FALSE(os::exists(save->path()));
    EXPECT_EQ(changes, 0);
}

TEST_F(SaveTest, WrittenFileIsTabIndentedAndRoundTrips) {
    save->load_game();
    save->add_tokens(25);
    save->give("hat_cap");
    ASSERT_TRUE(save->save_game());
    const std::string text = os::read_file(save->path()).value();
    // 500 to start with plus 25. The line break and single tab pin the indentation of a top-level
    // key.
    EXPECT_THAT(text, HasSubstr("\n\t\"tokens\": 525"));
    EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"save.json", "save.json.lock"})) << "no temporary file left";

    // The first Save is still alive here, so this also shows that a profile in use can be read by
    // another.
    SceneTree other;
    other.root()->add<Db>();
    auto* again = other.root()->add<Save>(save->path());
    again->load_game();
    EXPECT_EQ(again->tokens(), 525);
    EXPECT_TRUE(again->owns("hat_cap"));
    EXPECT_EQ(rec_int(again->data["stats"], "tokens_earned"), 25);
}

class CorruptFileTest : public SaveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptFileTest, WarnsKeepsBackupAndStartsFresh) {
    write(GetParam());
    const std::string out = load_capturing();
    EXPECT_THAT(out, HasSubstr("Save file corrupt, starting fresh (backup kept)."));
    EXPECT_EQ(os::read_file(save->path() + ".corrupt").value(), GetParam());
    EXPECT_EQ(os::read_file(save->path()).value(), GetParam()) << "untouched until the next write";
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(save->save_game());
    EXPECT_TRUE(file_json().is_object()) << "the next write replaces the broken file";
}

// The list and null are valid JSON, so a file has to hold an object, not merely parse.
INSTANTIATE_TEST_SUITE_P(Broken, CorruptFileTest, ::testing::Values("[1, 2, 3]", "", "{\"tokens\": 12", "null"));

TEST_F(SaveTest, UnreadableFileIsNotAFirstStartAndIsNeverReplaced) {
    std::filesystem::create_directories(save->path());  // exists, but reads fail
    const std::string out = load_capturing();
    EXPECT_THAT(out, HasSubstr("Could not read save file"));
    // Blocked, unlike after a corrupt file: there the content was kept in a backup, here it could
    // not even be read.
    EXPECT_TRUE(save->write_blocked());
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(save->save_game());
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Could not write save file: " + save->path()));
    EXPECT_TRUE(std::filesystem::is_directory(save->path()));
}

TEST_F(SaveTest, FailedWriteWarnsRemovesNothingAndKeepsTheOldFile) {
    write("{\"tokens\": 42}");
    save->load_game();
    save->add_tokens(1);
    {
        test::FileSizeLimit full_disk(512);  // the written profile is longer
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(save->save_game());
        EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Could not write save file: " + save->path()));
    }
    EXPECT_EQ(rec_int(file_json(), "tokens"), 42);
    EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"save.json", "save.json.lock"})) << "no temporary file left";
    // A failed write sets no lasting block, and the balance of 43 is still in memory, so a later
    // save can catch up.
    EXPECT_TRUE(save->save_game()) << "the next write tries again";
    EXPECT_EQ(rec_int(file_json(), "tokens"), 43);
}

// A row checks one place only; the rest of the loaded profile is not compared.
struct RepairCase {
    const char* name;
    const char* file;
    const char* pointer;  // JSON pointer into the loaded document
    const char* expected;  // JSON text
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairTest : public SaveTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairTest, LoadRepairsValue) {
    write(GetParam().file);
    save->load_game();
    // at() throws if the place is missing, which fails the test. Numbers compare by value, so 1
    // and 1.0 are equal and a change between whole and floating numbers would not show.
    EXPECT_EQ(save->data.at(Record::json_pointer(GetParam().pointer)), Record::parse(GetParam().expected))
        << GetParam().name;
}

// Numbers out of range are clamped (team size 9 to 5, active loadout 7 to 2) and a fractional
// balance is cut (12.9 to 12), while a text in place of a number gives the default. Unowned ids
// are blanked in place, not removed: pistol, rocket, pistol, x, y becomes pistol, blank, pistol.
// One known soccer ability stays first and a default fills the other place. settings merge key by
// key, whereas mastery is replaced whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairTest,
    ::testing::Values(
        RepairCase{"negative balance", R"({"tokens": -50})", "/tokens", "0"},
        RepairCase{"text balance", R"({"tokens": "lots"})", "/tokens", "500"},
        RepairCase{"fractional balance", R"({"tokens": 12.9})", "/tokens", "12"},
        RepairCase{"huge balance", R"({"tokens": 1e30})", "/tokens", "9007199254740991"},
        RepairCase{"starters owned again", R"({"owned": {"hat_cap": true}})", "/owned",
                   R"({"hat_cap": true, "pistol": true, "dash": true, "skin_rookie": true, "emote_wave": true, "run_default": true})"},
        RepairCase{"third loadout added", R"({"loadouts": [{"name": "A", "weapons": [], "abilities": []}, {"name": "B", "weapons": [], "abilities": []}]})",
                   "/loadouts/2", R"({"name": "Loadout 3", "weapons": ["", "", ""], "abilities": ["", ""]})"},
        RepairCase{"five weapons cut to three after blanking", R"({"loadouts": [{"name": "A", "weapons": ["pistol", "rocket", "pistol", "x", "y"], "abilities": ["dash"]}]})",
                   "/loadouts/0/weapons", R"(["pistol", "", "pistol"])"},
        RepairCase{"loadout that is no record", R"({"loadouts": [7, "x"]})", "/loadouts/1",
                   R"({"name": "Loadout 2", "weapons": ["", "", ""], "abilities": ["", ""]})"},
        RepairCase{"weapons that are no list", R"({"loadouts": [{"name": "A", "weapons": "pistol", "abilities": {"a": 1}}]})",
                   "/loadouts/0", R"({"name": "A", "weapons": ["", "", ""], "abilities": ["", ""]})"},
        RepairCase{"ids that are no texts", R"({"loadouts": [{"name": "A", "weapons": [1, null, true], "abilities": [[], "dash"]}]})",
                   "/loadouts/0/weapons", R"(["", "", ""])"},
        RepairCase{"team size too big", R"({"soccer": {"team_size": 9}})", "/soccer/team_size", "5"},
        RepairCase{"team size zero", R"({"soccer": {"team_size": 0}})", "/soccer/team_size", "1"},
        RepairCase{"team size hugely negative", R"({"soccer": {"team_size": -1e300}})", "/soccer/team_size", "1"},
        RepairCase{"unknown variant", R"({"soccer": {"variant": "beach"}})", "/soccer/variant", R"("classic")"},
        RepairCase{"three unknown abilities", R"({"soccer": {"abilities": ["a", "b", "c"]}})", "/soccer/abilities",
                   R"(["power_shot", "bicycle_kick"])"},
        RepairCase{"one known ability", R"({"soccer": {"abilities": ["freeze"]}})", "/soccer/abilities",
                   R"(["freeze", "bicycle_kick"])"},
        RepairCase{"negative rank points", R"({"ranked": {"rp": -3.5}})", "/ranked/rp", "0"},
        RepairCase{"active loadout past the end", R"({"active_loadout": 7})", "/active_loadout", "2"},
        RepairCase{"unowned equipped item", R"({"equipped": {"hat": "hat_crown", "emote": "emote_wave"}})", "/equipped/hat", R"("")"},
        RepairCase{"equipped id that is no text", R"({"equipped": {"hat": 5}})", "/equipped/hat", R"("")"},
        RepairCase{"value of another kind ignored", R"({"settings": {"volume": "loud", "fov": 90}})", "/settings",
                   R"({"volume": 0.8, "sens": 1.0, "fov": 90, "mode": "br", "touch_mode": "auto", "aim_assist": 0.5, "invert_y": false, "deadzone": 0.2, "pad_sens": 1.0, "vibration": true, "quality": "auto", "player_name": "Player", "touch_scale": 1.0, "show_fps": false, "left_handed": false, "fullscreen": false, "keys": {}})"},
        RepairCase{"unknown keys carried", R"({"last_address": "10.0.0.2:9080", "future": {"a": 1}})", "/future", R"({"a": 1})"},
        RepairCase{"mastery replaced whole", R"({"mastery": {"arc": 12}})", "/mastery", R"({"arc": 12})"}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest accepts only letters, digits and underscores in these names, and no duplicates, so
        // two case names must differ in more than punctuation. The cast is needed because isalnum
        // is undefined for a negative char.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(SaveTest, TokenAccounting) {
    save->load_game();
    // One more than the balance of 500, the smallest sum that must be refused.
    EXPECT_FALSE(save->spend_tokens(501));
    EXPECT_EQ(changes, 0) << "a refused purchase raises nothing";
    EXPECT_TRUE(save->spend_tokens(200));
    EXPECT_EQ(save->tokens(), 300);
    // The loss stops at 0 instead of reaching -700, and it does not lower the tokens_earned
    // statistic.
    save->add_tokens(-1000);
    EXPECT_EQ(save->tokens(), 0);
    EXPECT_EQ(rec_int(save->data["stats"], "tokens_earned"), 0);
    EXPECT_EQ(changes, 2);
}

TEST_F(SaveTest, StatisticsAndMasteryIgnoreAmountsThatAreNoNumbers) {
    save->load_game();
    save->add_stat("damage", 12.5);
    save->add_mastery("arc", 3);
    ::testing::internal::CaptureStdout();
    // JSON has no form for NaN or infinity, and once added to a running total either would stay in
    // it for good.
    save->add_stat("damage", std::nan(""));
    save->add_mastery("arc", INFINITY);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Ignored"));
    EXPECT_DOUBLE_EQ(rec_num(save->data["stats"], "damage"), 12.5);
    EXPECT_DOUBLE_EQ(save->mastery("arc"), 3.0);
    ASSERT_TRUE(save->save_game());
    EXPECT_DOUBLE_EQ(rec_num(file_json()["stats"], "damage"), 12.5) << "the file never holds a null statistic";
}

TEST_F(SaveTest, LoadoutSlotsMoveAnIdAndRefuseBadSlots) {
    save->load_game();
    // pistol starts in slot 0. Putting it in slot 2 clears slot 0, so the id moves and is not
    // doubled.
    save->set_loadout_slot("weapons", 2, "pistol");
    EXPECT_EQ(strings(save->loadout()["weapons"]), (std::vector<std::string>{"", "", "pistol"}));
    ::testing::internal::CaptureStdout();
    save->set_loadout_slot("weapons", 3, "pistol");
    save->set_loadout_slot("abilities", -1, "dash");
    save->set_loadout_slot("hats", 0, "x");
    save->set_loadout_slot("weapons", 0, "pistol", 9);
    // The call returns a reference, so a loadout that does not exist comes back as an empty record
    // rather than as null.
    Record& missing = save->loadout(5);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(missing.empty());
    EXPECT_THAT(out, HasSubstr("Refused loadout slot weapons 3"));
    EXPECT_EQ(strings(save->loadout()["weapons"]), (std::vector<std::string>{"", "", "pistol"}));
    // An index out of range is clamped to the last one, 2, whereas a bad slot above is refused.
    save->set_active_loadout(9);
    EXPECT_EQ(save->active_loadout(), 2);
}

TEST_F(SaveTest, SettingsOutsideTheSixteenAreRefused) {
    save->load_game();
    ::testing::internal::CaptureStdout();
    save->set_setting("bogus", 3);
    const Record v = save->setting("bogus");
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Unknown setting bogus"));
    EXPECT_TRUE(v.is_null());
    EXPECT_FALSE(save->data["settings"].contains("bogus"));
    save->set_setting("fov", 90.0);
    EXPECT_EQ(save->setting("fov"), 90.0);
}

TEST_F(SaveTest, LookColoursAreStoredAsLowerCaseHex) {
    save->load_game();
    // Channels are scaled to 255 and rounded: 1.0 gives ff, 0.5 gives 127.5 and so 80, 0.0 gives
    // 00. The alpha of 0.3 is not stored.
    save->set_look("body", Color(1.0f, 0.5f, 0.0f, 0.3f));
    EXPECT_EQ(save->data["look"]["body"], "#ff8000");
}

TEST_F(SaveTest, TokenFromAnOlderFileMovesToTheCredentialStore) {
    write(R"({"account": {"username": "kai", "token": "s3cret-token", "admin": true}})");
    save->load_game();
    // In memory the token stays where callers look for it; only the profile on disk loses it.
    EXPECT_EQ(save->data["account"]["token"], "s3cret-token");
    ASSERT_TRUE(save->save_game());
    const std::string text = os::read_file(save->path()).value();
    EXPECT_THAT(text, ::testing::Not(HasSubstr("s3cret-token")));
    EXPECT_THAT(text, HasSubstr("\"username\": \"kai\""));
    const std::string cred = save->path() + ".credentials";
    struct stat st {};
    ASSERT_EQ(::stat(cred.c_str(), &st), 0);
    // Only the owner may read and write. The mask drops the file type bits from the mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SceneTree other;
    other.root()->add<Db>();
    auto* again = other.root()->add<Save>(save->path());
    // The profile no longer holds the token, so this load can only have it from the credentials.
    again->load_game();
    EXPECT_EQ(again->data["account"]["token"], "s3cret-token") << "still signed in";
}

TEST_F(SaveTest, ResetSignsOutAndWritesDefaults) {
    write(R"({"tokens": 9000, "account": {"username": "kai", "token": "tok"}})");
    save->load_game();
    // No save has run yet: the load itself moved the token, so reset() has a file to delete.
    ASSERT_TRUE(os::exists(save->path() + ".credentials"));
    // Starts the count anew, so that only signals raised by reset() are compared.
    changes = 0;
    save->reset();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_EQ(save->data["account"]["token"], "");
    EXPECT_FALSE(os::exists(save->path() + ".credentials"));
    // reset() writes the defaults itself, without a call to save_game().
    EXPECT_EQ(rec_int(file_json(), "tokens"), 500);
}

}  // namespace
}  // namespace zd::game
