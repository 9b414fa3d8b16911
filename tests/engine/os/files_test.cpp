/*
 * Tests the file helpers against real links, pipes and folders, each test inside its own temporary
 * directory. Writes that follow links, private writes that do not, size-limited reads and the lock
 * file are tried both on targets they accept and on targets they must turn down. Refusals come
 * back as false or as a status, and some checks also read the reason as text.
 */
#include "engine/os/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zd::os {
namespace {

TEST(Files, WritingFollowsLinksToTheFileTheyName) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("a/b"));
    // The chain runs from first to a/second to b/real. The last step is relative and counts from
    // a, so it ends at a/b/real, which does not exist yet.
    ASSERT_EQ(::symlink("b/real", dir.file("a/second").c_str()), 0);      // relative to its folder
    ASSERT_EQ(::symlink(dir.file("a/second").c_str(), dir.file("first").c_str()), 0);  // a link to a link
    EXPECT_EQ(write_target(dir.file("first")), dir.file("a/b/real"));
    EXPECT_EQ(write_target(dir.file("plain")), dir.file("plain"));
    ASSERT_TRUE(write_file_atomic(dir.file("first"), "one"));
    EXPECT_EQ(read_file(dir.file("a/b/real")).value_or(""), "one");
    // Renaming a temporary file over first would replace the link itself, so the target has to be
    // resolved before the write.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("first")));
    EXPECT_EQ(read_file(dir.file("first")).value_or(""), "one");
}

TEST(Files, WritingRefusesATargetThatIsNoRegularFile) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    std::string why;
    // Nothing reads the pipe, so a plain blocking open for writing would hang here instead of
    // failing.
    EXPECT_FALSE(write_file_atomic(dir.file("pipe"), "x", &why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(write_private_file_atomic(dir.path(), "x", &why)) << "a folder";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

TEST(Files, PrivateFilesAreTheOwnersFromTheStartAndNeverGoThroughALink) {
    test::TempDir dir;
    ASSERT_TRUE(write_private_file_atomic(dir.file("secret"), "token"));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::symlink(dir.file("secret").c_str(), dir.file("link").c_str()), 0);
    EXPECT_FALSE(write_private_file_atomic(dir.file("link"), "other"));
    EXPECT_EQ(read_file(dir.file("secret")).value_or(""), "token");
    // The third argument says whether a link may be followed: false refuses it, and when it is
    // left out the read goes through to the target.
    EXPECT_EQ(read_regular_file(dir.file("link"), 100, false).status, ReadStatus::Refused);
    EXPECT_EQ(read_regular_file(dir.file("link"), 100).text, "token");
}

TEST(Files, ReadingTellsMissingFromRefused) {
    test::TempDir dir;
    EXPECT_EQ(read_regular_file(dir.file("none"), 10).status, ReadStatus::Missing);
    ASSERT_EQ(::symlink(dir.file("none").c_str(), dir.file("dangling").c_str()), 0);
    // The link itself exists, but its target does not, and that counts as missing rather than
    // refused.
    EXPECT_EQ(read_regular_file(dir.file("dangling"), 10).status, ReadStatus::Missing);
    ASSERT_TRUE(write_file_atomic(dir.file("ten"), "0123456789"));
    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9, which returns no
    // partial text.
    const FileText ten = read_regular_file(dir.file("ten"), 10);
    EXPECT_EQ(ten.status, ReadStatus::Ok);
    EXPECT_EQ(ten.text, "0123456789");
    const FileText nine = read_regular_file(dir.file("ten"), 9);
    EXPECT_EQ(nine.status, ReadStatus::Refused);
    EXPECT_EQ(nine.why, "larger than 9 bytes");
    EXPECT_TRUE(nine.text.empty());
}

TEST(Files, ALockIsHeldOnceUntilItGoes) {
    test::TempDir dir;
    const std::string path = dir.file("profile.lock");
    auto first = std::make_unique<FileLock>();
    ASSERT_TRUE(first->acquire(path));
    EXPECT_TRUE(first->acquire(path)) << "asking again keeps it";
    FileLock second;
    std::string why;
    // Both locks live in one process, so the refusal must work between objects; fcntl record
    // locks, which belong to the process, would let the second in.
    EXPECT_FALSE(second.acquire(path, &why));
    EXPECT_EQ(why, "held by another copy of the game");
    EXPECT_FALSE(second.held());
    // Destroying the first lock is what frees the path, which is why it is held by a pointer.
    first.reset();
    EXPECT_TRUE(second.acquire(path));
    ASSERT_EQ(::symlink(path.c_str(), dir.file("planted.lock").c_str()), 0);
    FileLock through_link;
    EXPECT_FALSE(through_link.acquire(dir.file("planted.lock"))) << "never opened through a link";
}

}  // namespace
}  // namespace zd::os
