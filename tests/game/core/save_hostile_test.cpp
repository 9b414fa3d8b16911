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

}  // namespace
}  // namespace zd::game
