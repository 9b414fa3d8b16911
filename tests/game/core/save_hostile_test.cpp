// Profiles and texts that a hostile file, a paste or a script can hand the profile store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/record_io.h"
#include "engine/core/scene_tree.h"
#include "engine/core/utf8.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// UTF-8 for U+FFFD, the character that stands in for text that could not be decoded.
const std::string REPLACEMENT = "\xEF\xBF\xBD";

std::string fixture(const std::string& name) {
    // A fixture that cannot be read comes back empty and then shows as failed expectations in the
    // test that asked for it.
    return os::read_file(std::string(ZD_PROFILE_FIXTURES) + "/" + name).value_or("");
}

// SetUp loads nothing, so each test can first plant files or links round the profile's path and
// then call load_game(). The folder is declared before the tree and thus outlives the Save in it.
class HostileProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.root()->add<Db>();
        save = tree.root()->add<Save>(dir.file("save.json"));
    }
    // ASSERT_TRUE leaves only this helper; the test that called it runs on.
    void write(const std::string& text) { ASSERT_TRUE(os::write_file_atomic(save->path(), text)); }
    // gtest allows one stdout capture at a time, so this closes its own before returning and must
    // not be called while a test has one open.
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
    // The repair costs only the damaged part: the letters on either side stay, with four
    // replacement characters between them.
    EXPECT_EQ(save->setting("player_name"), "Bad" + REPLACEMENT + REPLACEMENT + REPLACEMENT + REPLACEMENT + "name");
    ASSERT_TRUE(save->save_game());
    EXPECT_EQ(rec_int(file_json(), "tokens"), 77);
}

TEST_F(HostileProfileTest, TextThatIsNoUtf8NeverBreaksTheWrite) {
    save->load_game();
    save->set_setting("player_name", std::string("Kai\xED\xA0\x80\xFF"));
    // Put straight into the record, past set_setting(), and as a key: the write itself has to cope
    // with broken text in either place.
    save->data["owned"][std::string("\xF4\x90\x80\x80")] = true;
    bool ok = false;
    EXPECT_NO_THROW(ok = save->save_game());
    EXPECT_TRUE(ok);
    const std::string text = os::read_file(save->path()).value_or("");
    EXPECT_TRUE(utf8_valid(text));
    // Only the sound start of the name is compared; what the broken bytes turn into is left open.
    EXPECT_EQ(rec_str(file_json()["settings"], "player_name").substr(0, 3), "Kai");
}

TEST_F(HostileProfileTest, NestingPastTheCapIsCorruptBackedUpAndStartedFresh) {
    // 52,500 nested arrays, 105 KB: deeper than any profile and than a recursive copy survives.
    const std::string deep = "{\"tokens\": 5, \"mastery\": " + std::string(52500, '[') + std::string(52500, ']') + "}";
    write(deep);
    const std::string out = load_capturing();
    EXPECT_THAT(out, HasSubstr("nested deeper than 64 levels"));
    EXPECT_THAT(out, HasSubstr("Save file corrupt, starting fresh (backup kept)."));
    // The 500 of a new profile, not the 5 in the text: nothing is taken over from a file that is
    // turned down.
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

// Ten thousand digits overflow even a double, so the balance falls back to the default 500. The
// rank points, 18446744073709551615, still fit an unsigned 64-bit integer and are cut to
// MAX_TOKENS instead of being reset.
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
    // Keys in the file are repaired like values, so the id is owned under its repaired name.
    EXPECT_TRUE(save->owns(REPLACEMENT));
}

TEST_F(HostileProfileTest, OneHundredThousandKeysInOneRecordLoad) {
    // Owned items replace the default whole, upgrade levels merge key by key, and unknown keys
    // at the top are carried over: each path meets 100,000 keys.
    std::string owned, levels, extra;
    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        // hat_cap stands before this list in the file, so each entry starts with a comma; levels
        // opens its own object and leaves the first one out.
        owned += ",\"item_" + n + "\": true";
        levels += (i ? ",\"item_" : "\"item_") + n + "\": 2";
        extra += ",\"key_" + n + "\": " + n;
    }
    write("{\"owned\": {\"hat_cap\": true" + owned + "}, \"ability_levels\": {" + levels + "}" + extra + "}");
    save->load_game();
    // hat_cap from the file and the starter items, which a load adds back, come on top of the
    // 100,000.
    EXPECT_EQ(save->data["owned"].size(), 100000u + 1u + Save::STARTER_ITEMS.size());
    EXPECT_TRUE(save->owns("item_99999"));
    EXPECT_EQ(save->data["ability_levels"].size(), 100000u);
    EXPECT_EQ(rec_int(save->data, "key_77777"), 77777);
    // owned and ability_levels are default keys already, so only the key_ entries add to the top
    // level.
    EXPECT_EQ(save->data.size(), Save::default_data().size() + 100000u);
}

struct PathCase {
    const char* name;
    // Puts the obstacle at the path. An ASSERT in it only leaves the lambda; the first lstat check
    // in the test catches a path where nothing was made.
    std::function<void(const std::string& path)> make;
    // The start of the reason in the message: the test expects the opening bracket but not the
    // closing one, so more text may follow.
    const char* why;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class HostilePathTest : public HostileProfileTest, public ::testing::WithParamInterface<PathCase> {};

// What stands at the profile's path is left as it is: no read hangs on it or fills memory from
// it, and no write replaces it.
TEST_P(HostilePathTest, ReadingRefusesWithAReasonAndNothingReplacesIt) {
    const std::string path = save->path();
    GetParam().make(path);
    struct stat before {};
    // lstat describes the link itself; stat would describe the device behind it.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    const std::string out = load_capturing();
    EXPECT_THAT(out, HasSubstr("Could not read save file " + path + " (" + GetParam().why));
    EXPECT_THAT(out, HasSubstr("it stays untouched for this run"));
    EXPECT_EQ(save->tokens(), 500);
    EXPECT_TRUE(save->write_blocked());
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(save->save_game());
    ::testing::internal::GetCapturedStdout();
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Together with the mode this shows the same object is still there: a file renamed over the
    // path would bring an inode of its own.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostilePathTest,
    ::testing::Values(
        PathCase{"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        PathCase{"link_to_dev_zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
                 "not a regular file"},
        PathCase{"link_to_dev_null", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); },
                 "not a regular file"},
        PathCase{"folder", [](const std::string& p) { std::filesystem::create_directories(p); }, "not a regular file"},
        PathCase{"too_large",
                 [](const std::string& p) {
                     std::ofstream(p) << "{\"tokens\": 1}";
                     // One byte over the limit, the smallest size that is refused. The text in
                     // front is a valid profile, and the expected reason names the size.
                     std::filesystem::resize_file(p, Save::MAX_FILE_BYTES + 1);
                 },
                 "larger than 8388608 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileProfileTest, ALinkedProfileIsReadAndWrittenAtItsTarget) {
    std::filesystem::create_directories(dir.file("elsewhere"));
    const std::string target = dir.file("elsewhere/real.json");
    ASSERT_TRUE(os::write_file_atomic(target, "{\"tokens\": 321}"));
    // A relative target counts from the link's own folder, not from the working directory.
    ASSERT_EQ(::symlink("elsewhere/real.json", save->path().c_str()), 0);
    save->load_game();
    EXPECT_EQ(save->tokens(), 321);
    save->add_tokens(4);
    ASSERT_TRUE(save->save_game());
    EXPECT_TRUE(std::filesystem::is_symlink(save->path())) << "the link stays a link";
    EXPECT_EQ(rec_int(parse_record(os::read_file(target).value_or("")), "tokens"), 325);
    save->add_tokens(5);
    ASSERT_TRUE(save->save_game());
    EXPECT_EQ(rec_int(parse_record(os::read_file(target).value_or("")), "tokens"), 330) << "and the target keeps being updated";
}

TEST_F(HostileProfileTest, LinksPlantedAtTheOldTemporaryNamesAreNeverWrittenThrough) {
    const std::string victim = dir.file("victim.txt");
    ASSERT_TRUE(os::write_file_atomic(victim, "precious"));
    // Opening either name for writing would follow the link and overwrite victim.txt.
    for (const std::string& planted : {save->path() + ".tmp", save->path() + ".credentials.tmp"})
        ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    save->load_game();
    save->data["account"]["token"] = "s3cret-token";
    ASSERT_TRUE(save->save_game());
    EXPECT_EQ(os::read_file(victim).value_or(""), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(save->path() + ".tmp"));
    EXPECT_THAT(os::read_file(save->path() + ".credentials").value_or(""), HasSubstr("s3cret-token"));
}

TEST_F(HostileProfileTest, ASecondCopyOfTheGameOnOneProfileWarnsAndDoesNotWrite) {
    write("{\"tokens\": 10, \"account\": {\"token\": \"first-token\"}}");
    // This load claims the profile for the first copy and moves the token to the credentials,
    // before any save.
    save->load_game();
    const std::string credentials = save->path() + ".credentials";
    ASSERT_THAT(os::read_file(credentials).value_or(""), HasSubstr("first-token"));
    // An atomic write puts a new file in place, so an unchanged inode shows that the credentials
    // were not rewritten, even with equal content. A failed stat gives 0.
    const auto inode_of = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t credentials_inode = inode_of(credentials);
    // The first copy has not saved yet, so the profile file still carries the token.
    write("{\"tokens\": 10, \"account\": {\"token\": \"stale-token\"}}");
    // Left by a copy that was killed mid-write; the second copy must not take it from under the first.
    ASSERT_TRUE(os::write_file_atomic(save->path() + ".tmp-Ab12Cd", "{"));
    SceneTree other_tree;
    other_tree.root()->add<Db>();
    // A second Save in the same process has to be refused as well. Classic POSIX record locks
    // belong to the process and would let it through.
    auto* other = other_tree.root()->add<Save>(save->path());
    ::testing::internal::CaptureStdout();
    other->load_game();
    other->add_tokens(1000);
    EXPECT_FALSE(other->save_game());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("The profile " + save->path() + " is in use"));
    EXPECT_EQ(other->tokens(), 1010) << "it still reads the profile";
    EXPECT_TRUE(os::exists(save->path() + ".tmp-Ab12Cd"));
    EXPECT_EQ(rec_str(other->data["account"], "token"), "stale-token") << "it keeps the file's token in memory";
    ::testing::internal::CaptureStdout();
    // In the copy that holds the profile, reset() deletes the credentials; here it must leave them
    // to the first copy.
    other->reset();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(inode_of(credentials), credentials_inode) << "neither its load nor its reset wrote the credentials";
    EXPECT_THAT(os::read_file(credentials).value_or(""), HasSubstr("first-token"));
    save->add_tokens(5);
    ASSERT_TRUE(save->save_game());
    // The first copy still counts from the 10 it loaded, so 10 + 5, with nothing of the other
    // copy's 1010.
    EXPECT_EQ(rec_int(file_json(), "tokens"), 15);
}

TEST_F(HostileProfileTest, ABackupThatFailsSaysSoAndTheCorruptFileOutlivesTheRun) {
    // 4,011 bytes, well above the 1,024 allowed below, so the backup cannot be written in full.
    const std::string broken = "{\"tokens\": " + std::string(4000, '[');
    write(broken);
    ASSERT_TRUE(os::write_file_atomic(save->path() + ".corrupt", "earlier backup"));
    std::string out;
    {
        // The limit holds for this block only. After it a write could succeed again, which is what
        // gives the last refusal its meaning.
        test::FileSizeLimit full_disk(1024);
        out = load_capturing();
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(save->save_game());
        out += ::testing::internal::GetCapturedStdout();
    }
    EXPECT_THAT(out, Not(HasSubstr("backup kept")));
    EXPECT_THAT(out, HasSubstr("no backup could be made"));
    EXPECT_THAT(out, HasSubstr("stays untouched for this run"));
    EXPECT_EQ(os::read_file(save->path()).value_or(""), broken);
    EXPECT_EQ(os::read_file(save->path() + ".corrupt").value_or(""), "earlier backup");
    EXPECT_FALSE(os::exists(save->path() + ".corrupt.2")) << "no partial copy left";
    // A failed backup blocks saving for the whole run, because a write now would destroy the only
    // copy of the broken file.
    EXPECT_FALSE(save->save_game()) << "not later in the run either";
    EXPECT_EQ(os::read_file(save->path()).value_or(""), broken);
}

TEST_F(HostileProfileTest, BackupsAreNumberedAndNeverReplaced) {
    ASSERT_TRUE(os::write_file_atomic(save->path() + ".corrupt", "earlier backup"));
    // A list is valid JSON but no profile, so it counts as corrupt. With .corrupt taken, it goes
    // to .corrupt.2.
    write("[\"first\"]");
    save->load_game();
    write("[\"second\"]");
    save->load_game();
    save->load_game();  // the same broken file again: it is kept once
    EXPECT_EQ(os::read_file(save->path() + ".corrupt").value_or(""), "earlier backup");
    EXPECT_EQ(os::read_file(save->path() + ".corrupt.2").value_or(""), "[\"first\"]");
    EXPECT_EQ(os::read_file(save->path() + ".corrupt.3").value_or(""), "[\"second\"]");
    EXPECT_FALSE(os::exists(save->path() + ".corrupt.4"));
    // The link points at nothing. A search for a free name that followed it would find .corrupt.4
    // unused and create victim through it; number 5 is used instead.
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), (save->path() + ".corrupt.4").c_str()), 0);
    write("[\"third\"]");
    save->load_game();
    EXPECT_FALSE(os::exists(dir.file("victim"))) << "a planted link is passed over";
    EXPECT_EQ(os::read_file(save->path() + ".corrupt.5").value_or(""), "[\"third\"]");
}

TEST_F(HostileProfileTest, TheTokenLeavesTheProfileOnlyOnceTheCredentialsHoldIt) {
    // A folder with something in it cannot be replaced by a file, so the credentials cannot be
    // written.
    std::filesystem::create_directories(save->path() + ".credentials/in_the_way");
    save->load_game();
    save->data["account"]["token"] = "s3cret-token";
    ::testing::internal::CaptureStdout();
    // Failing to store the token apart is not a failed save: the result is true, and the token
    // stays in the profile so that the sign-in is not lost.
    EXPECT_TRUE(save->save_game()) << "the profile itself was written";
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("The sign-in token stays in " + save->path()));
    EXPECT_EQ(rec_str(file_json()["account"], "token"), "s3cret-token");

    std::filesystem::remove_all(save->path() + ".credentials");
    ASSERT_TRUE(save->save_game());
    EXPECT_FALSE(file_json()["account"].contains("token")) << "moved once the credentials can be written";
    EXPECT_THAT(os::read_file(save->path() + ".credentials").value_or(""), HasSubstr("s3cret-token"));
}

TEST_F(HostileProfileTest, ALinkAtTheCredentialsIsNeitherReadNorWrittenThrough) {
    const std::string planted = dir.file("planted.json");
    ASSERT_TRUE(os::write_file_atomic(planted, "{\"token\": \"someone-elses\"}"));
    ASSERT_EQ(::symlink(planted.c_str(), (save->path() + ".credentials").c_str()), 0);
    const std::string out = load_capturing();
    EXPECT_THAT(out, HasSubstr("Could not read the sign-in credentials (not a regular file)"));
    EXPECT_EQ(save->data["account"]["token"], "") << "no one else's sign-in";
    save->data["account"]["token"] = "s3cret-token";
    ::testing::internal::CaptureStdout();
    // The link counts as credentials that cannot be written, so the token falls back to the
    // profile and the save still succeeds.
    EXPECT_TRUE(save->save_game());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(os::read_file(planted).value_or(""), "{\"token\": \"someone-elses\"}");
    EXPECT_EQ(rec_str(file_json()["account"], "token"), "s3cret-token") << "kept in the profile instead";
}

TEST_F(HostileProfileTest, TemporaryFilesOfAKilledWriteAreClearedAtTheNextStart) {
    write("{\"tokens\": 10}");
    const std::string victim = dir.file("victim");
    ASSERT_TRUE(os::write_file_atomic(victim, "keep"));
    // Both names end in six characters after .tmp-, the form a write uses.
    for (const char* name : {"save.json.tmp-Q1w2E3", "save.json.credentials.tmp-zzzzzz"})
        ASSERT_TRUE(os::write_file_atomic(dir.file(name), "half"));
    // "linked" has six characters too, so the name alone would match; being a link is what spares
    // it.
    ASSERT_EQ(::symlink(victim.c_str(), dir.file("save.json.tmp-linked").c_str()), 0);
    ASSERT_TRUE(os::write_file_atomic(dir.file("save.json.tmp-longer-name"), "other"));
    save->load_game();
    EXPECT_EQ(save->tokens(), 10);
    EXPECT_FALSE(os::exists(dir.file("save.json.tmp-Q1w2E3")));
    EXPECT_FALSE(os::exists(dir.file("save.json.credentials.tmp-zzzzzz")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("save.json.tmp-linked"))) << "links are left alone";
    EXPECT_EQ(os::read_file(victim).value_or(""), "keep");
    EXPECT_TRUE(os::exists(dir.file("save.json.tmp-longer-name"))) << "not a name a write uses";
}

}  // namespace
}  // namespace zd::game
