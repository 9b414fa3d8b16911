#pragma once
// Files: the per-user data folder and the few operations the game needs. Every operation
// reports failure as a value (false, or an empty optional, with the reason where one helps);
// none throws.
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zd::os {

// The per-user data folder ($XDG_DATA_HOME/zandrel, else ~/.local/share/zandrel), created on
// first use. ZD_DATA_DIR overrides it (tests and portable installs).
std::string user_data_dir();

bool exists(const std::string& path);

enum class ReadStatus { Ok, Missing, Refused };
struct FileText {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string why;  // when refused: "not a regular file", "larger than N bytes", the system's error
};
// A whole file that the game reads as a record. Only a regular file is read (a link is
// followed to it unless `follow_links` is false, when a link is refused), and only up to
// `max_bytes`: a pipe, a device or a folder at the path is refused without waiting on it, and
// so is a file that is, or grows, larger.
FileText read_regular_file(const std::string& path, std::size_t max_bytes, bool follow_links = true);
// The whole regular file, or nothing when it is missing or refused.
std::optional<std::string> read_file(const std::string& path);

// Where writing `path` lands: a symbolic link is followed to the file it names (a link to a
// link too), so a file kept elsewhere through a link is updated there.
std::string write_target(const std::string& path);
// Writes `data` to a temporary file beside the target of `path` that has a name of its own and
// is created exclusively, never through a link (write, fsync, close, each checked); renames it
// onto the target and syncs the folder. The target must be a regular file or missing. On any
// failure the temporary file is removed, the target stays as it was, and `why` says what failed.
bool write_file_atomic(const std::string& path, std::string_view data, std::string* why = nullptr);
// Removes the temporary files that writes of `path` left behind when the program was stopped
// mid-write (regular files only; links are left alone). Only for the one writer of `path`.
void remove_temporaries(const std::string& path);
// Like write_file_atomic, and the file is readable and writable by its owner only; a link at
// `path` is refused, never written through, so a secret cannot be sent elsewhere by one.
bool write_private_file_atomic(const std::string& path, std::string_view data, std::string* why = nullptr);
// Keeps `data` in a file of its own beside `path`: named `path`, else `path.2`, `path.3` and
// on up to `path.<max_count>`. A file among them that already holds exactly `data` serves;
// otherwise the first free name is created exclusively (never through a link), so no earlier
// file is ever replaced. Gives the name kept, or nothing with `why`.
std::optional<std::string> keep_copy(const std::string& path, std::string_view data, int max_count,
                                     std::string* why = nullptr);
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool make_dirs(const std::string& path);
std::string parent_dir(const std::string& path);

// An advisory lock on a file of its own (created when missing, never through a link), held
// until the object goes. Another lock on the same file, in another process or in this one,
// is refused while it is held.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False, with `why`, when the lock is held elsewhere or its file cannot be opened.
    bool acquire(const std::string& path, std::string* why = nullptr);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace zd::os
