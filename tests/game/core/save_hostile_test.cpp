// Profiles and texts that a hostile file, a paste or a script can hand the profile store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/record_io.h"
#include "engine/core/scene_tree.h"
#include "engine/core/utf8.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string REPLACEMENT = "\xEF\xBF\xBD";

std::string fixture(const std::string& name) {
    return os::read_file(std::string(ZD_PROFILE_FIXTURES) + "/" + name).value_or("");
}

class HostileProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.root()->add<Db>();
        save = tree.root()->add<Save>(dir.file("save.json"));
    }
    void write(const std::string& text) { ASSERT_TRUE(os::write_file_atomic(save->path(), text)); }
    std::string load_capturing() {
        ::testing::internal::CaptureStdout();
        save->load_game();
        return ::testing::internal::GetCapturedStdout();
    }
    Record file_json() { return parse_record(os::read_file(save->path()).value_or("")); }

    test::TempDir dir;
    SceneTree tree;
    Save* save = nullptr;
};

TEST_F(HostileProfileTest, BrokenUtf8InTheFileIsRepairedAndTheRestKept) {
    write(fixture("broken_utf8.json"));
    const std::string out = load_capturing();
    EXPECT_THAT(out, Not(HasSubstr("corrupt")));
    EXPECT_EQ(save->tokens(), 77);
    EXPECT_TRUE(save->owns("hat_cap"));
    EXPECT_EQ(save->setting("player_name"), "Bad" + REPLACEMENT + REPLACEMENT + REPLACEMENT + REPLACEMENT + "name");
    ASSERT_TRUE(save->save_game());
    EXPECT_EQ(rec_int(file_json(), "tokens"), 77);
}

TEST_F(HostileProfileTest, TextThatIsNoUtf8NeverBreaksTheWrite) {
    save->load_game();
    save->set_setting("player_name", std::string("Kai\xED\xA0\x80\xFF"));
    save->data["owned"][std::string("\xF4\x90\x80\x80")] = true;
    bool ok = false;
    EXPECT_NO_THROW(ok = save->save_game());
    EXPECT_TRUE(ok);
    const std::string text = os::read_file(save->path()).value_or("");
    EXPECT_TRUE(utf8_valid(text));
    EXPECT_EQ(rec_str(file_json()["settings"], "player_name").substr(0, 3), "Kai");
}

TEST_F(HostileProfileTest, NestingPastTheCapIsCorruptBackedUpAndStartedFresh) {
    // 52,500 nested arrays, 105 KB: deeper than any profile and than a recursive copy survives.
    const std::string deep = "{\"tokens\": 5, \"mastery\": " + std::string(52500, '[') + std::string(52500, ']') + "}";
    write(deep);
    const std::string out = load_capturing();
    EXPECT_THAT(out, HasSubstr("nested deeper than 64 levels"));
    EXPECT_THAT(out, HasSubstr("Save file corrupt, starting fresh (backup kept)."));
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_EQ(os::read_file(save->path() + ".corrupt").value_or(""), deep);
}

TEST_F(HostileProfileTest, NumbersBeyondRangeAreRepairedLikeValuesOfTheWrongKind) {
    write(fixture("number_overflow.json"));
    const std::string out = load_capturing();
    EXPECT_THAT(out, Not(HasSubstr("corrupt")));
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_EQ(save->setting("fov"), 75.0);
    EXPECT_EQ(save->setting("sens"), 0.0) << "too small to tell from zero";
    EXPECT_EQ(save->setting("player_name"), "Kai");
    EXPECT_TRUE(save->owns("hat_cap"));
    EXPECT_EQ(rec_int(save->data["stats"], "kills"), 12);
}

TEST_F(HostileProfileTest, ABalanceOfTenThousandDigitsKeepsTheRest) {
    write("{\"tokens\": " + std::string(10000, '7') + ", \"owned\": {\"hat_cap\": true}, \"ranked\": {\"rp\": 18446744073709551615}}");
    save->load_game();
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_TRUE(save->owns("hat_cap"));
    EXPECT_EQ(rec_int(save->data["ranked"], "rp"), Save::MAX_TOKENS);
}

TEST_F(HostileProfileTest, LoneSurrogateEscapesBecomeReplacementCharacters) {
    write(fixture("lone_surrogate.json"));
    const std::string out = load_capturing();
    EXPECT_THAT(out, Not(HasSubstr("corrupt")));
    EXPECT_EQ(save->tokens(), 42);
    EXPECT_EQ(save->setting("player_name"), "K" + REPLACEMENT + "ai");
    EXPECT_TRUE(save->owns("hat_cap"));
    EXPECT_TRUE(save->owns(REPLACEMENT));
}

TEST_F(HostileProfileTest, OneHundredThousandKeysInOneRecordLoad) {
    // Owned items replace the default whole, upgrade levels merge key by key, and unknown keys
    // at the top are carried over: each path meets 100,000 keys.
    std::string owned, levels, extra;
    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        owned += ",\"item_" + n + "\": true";
        levels += (i ? ",\"item_" : "\"item_") + n + "\": 2";
        extra += ",\"key_" + n + "\": " + n;
    }
    write("{\"owned\": {\"hat_cap\": true" + owned + "}, \"ability_levels\": {" + levels + "}" + extra + "}");
    save->load_game();
    EXPECT_EQ(save->data["owned"].size(), 100000u + 1u + Save::STARTER_ITEMS.size());
    EXPECT_TRUE(save->owns("item_99999"));
    EXPECT_EQ(save->data["ability_levels"].size(), 100000u);
    EXPECT_EQ(rec_int(save->data, "key_77777"), 77777);
    EXPECT_EQ(save->data.size(), Save::default_data().size() + 100000u);
}

}  // namespace
}  // namespace zd::game
