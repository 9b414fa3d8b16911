/*
 * Reads and writes whole files through POSIX calls so that a reader sees either the old content or
 * the new. The atomic writers share write_atomic_mode, which fills a temporary file beside the
 * target and renames it into place; keep_copy instead creates a fresh name exclusively. Failures
 * travel as a false or empty result with the reason put into an optional string. FileLock stands
 * apart and holds a flock for as long as its descriptor is open.
 */
#include "engine/os/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/os/env.h"

namespace fs = std::filesystem;

namespace zd::os {
namespace {

constexpr int MAX_LINKS = 40;  // as the system follows them

// Reads errno, so it must run before a close or unlink that could change it; callers that clean up
// first save the text.
std::string system_error() { return std::strerror(errno); }

// Always returns false, so a caller can report and leave in one statement; why may be null.
bool fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

bool write_all(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped. A
        // signal that interrupts it before any byte is written is simply retried.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes, flushes to the disk and closes; the file is closed whatever happens.
bool write_and_close(int fd, std::string_view data, std::string* why) {
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    std::string reason = ok ? "" : system_error();
    // An error on close counts as a failed write, but an earlier error keeps its own reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = system_error();
    }
    return ok || fail(why, reason);
}

// Makes what was renamed or created in the folder of `path` last through a power cut.
void sync_folder(const std::string& path) {
    // A rename is an entry in the folder, so the folder itself needs the fsync. Failure is ignored
    // here, as the file is already in place.
    const int fd = ::open(parent_dir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::string_view TEMPORARY_SUFFIX = ".tmp-XXXXXX";

bool write_atomic_mode(const std::string& target, std::string_view data, mode_t mode, std::string* why) {
    struct stat st {};
    // lstat does not follow links, so a link left at the target is refused along with folders and
    // devices. A missing target passes.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(why, "not a regular file");
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string tmp = target + std::string(TEMPORARY_SUFFIX);
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // O_CREAT | O_EXCL: never a planted link
    if (fd < 0) return fail(why, system_error());
    // mkostemp creates the file with mode 0600, and fchmod sets the wanted mode exactly, without
    // the umask taking bits away.
    if (::fchmod(fd, mode) != 0) {
        const std::string reason = system_error();
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why, reason);
    }
    bool ok = write_and_close(fd, data, why);
    // Renaming comes only after the data is flushed and closed; before this line the target has
    // not been touched.
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) ok = fail(why, system_error());
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    sync_folder(target);
    return true;
}

}  // namespace

std::string user_data_dir() {
    std::string dir;
    // env skips empty variables, so an empty one falls through to the next choice. With none set,
    // the folder is relative to the working directory.
    if (auto d = env("ZD_DATA_DIR")) {
        dir = *d;
    } else if (auto x = env("XDG_DATA_HOME")) {
        dir = *x + "/zandrel";
    } else if (auto h = env("HOME")) {
        dir = *h + "/.local/share/zandrel";
    } else {
        dir = "./zandrel_data";
    }
    make_dirs(dir);
    return dir;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

FileText read_regular_file(const std::string& path, std::size_t max_bytes, bool follow_links) {
    FileText out;
    // Drops any text read so far, so a refused result never carries part of a file.
    auto refuse = [&out](std::string why) {
        out.status = ReadStatus::Refused;
        out.text.clear();
        out.why = std::move(why);
        return out;
    };
    struct stat st {};
    if ((follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        if (errno == ENOENT) return out;  // missing, or a link to nothing
        return refuse(system_error());
    }
    // Checked before opening too, so that opening a device has no effect.
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    // The path may have changed since the check above: O_NONBLOCK keeps a pipe from blocking the
    // open, and O_NOFOLLOW refuses a link when links are not wanted.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
    if (fd < 0) return refuse(system_error());
    // This check is on the open file itself, which can no longer be swapped for another.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    const std::string too_large = fmt::format("larger than {} bytes", max_bytes);
    if (static_cast<std::size_t>(st.st_size) > max_bytes) {
        ::close(fd);
        return refuse(too_large);
    }
    out.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = system_error();
            ::close(fd);
            return refuse(reason);
        }
        if (n == 0) break;
        // The size seen earlier is only a first filter, since the file may grow while it is read.
        // With a limit of 10 bytes, 8 read and 4 more arriving, the read is refused.
        if (out.text.size() + static_cast<std::size_t>(n) > max_bytes) {
            ::close(fd);
            return refuse(too_large);
        }
        out.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out.status = ReadStatus::Ok;
    return out;
}

std::optional<std::string> read_file(const std::string& path) {
    FileText f = read_regular_file(path, SIZE_MAX);
    if (f.status != ReadStatus::Ok) return std::nullopt;
    return std::move(f.text);
}

std::string write_target(const std::string& path) {
    std::string p = path;
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // A link's size is the length of its text; some file systems report 0, and then 4096 bytes
        // are offered.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0) return p;
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds it: /a/b pointing to c/d becomes
        // /a/c/d.
        p = link.front() == '/' ? link : parent_dir(p) + "/" + link;
    }
    // Still a link after MAX_LINKS steps, as in a loop; write_atomic_mode then refuses it.
    return p;
}

bool write_file_atomic(const std::string& path, std::string_view data, std::string* why) {
    return write_atomic_mode(write_target(path), data, 0644, why);
}

void remove_temporaries(const std::string& path) {
    const std::string target = write_target(path);
    const std::string prefix = fs::path(target).filename().string() + ".tmp-";
    // Length of a full temporary name: for save.json the prefix has 14 characters and the six
    // random ones make 20. Names of another length are left alone.
    const std::size_t length = prefix.size() + TEMPORARY_SUFFIX.size() - std::string_view(".tmp-").size();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent_dir(target), ec)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file looks through links, so the is_symlink test is needed to spare them.
        if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(ec) &&
            !entry.is_symlink(ec))
            ::unlink(entry.path().c_str());
    }
}

bool write_private_file_atomic(const std::string& path, std::string_view data, std::string* why) {
    return write_atomic_mode(path, data, 0600, why);
}

// The first loop looks at all names before anything is written, so a match at path.3 is used even
// when path.2 is free.
std::optional<std::string> keep_copy(const std::string& path, std::string_view data, int max_count, std::string* why) {
    auto name = [&path](int n) { return n == 1 ? path : fmt::format("{}.{}", path, n); };
    int free_number = 0;
    for (int n = 1; n <= max_count; ++n) {
        // The limit is the size of data, as a larger file cannot match. It comes back as Refused,
        // which still counts as taken.
        const FileText old = read_regular_file(name(n), data.size());
        if (old.status == ReadStatus::Ok && old.text == data) return name(n);
        if (old.status == ReadStatus::Missing && free_number == 0) free_number = n;
    }
    // With no free name free_number is 0 and the loop is skipped. A link to nothing looks Missing
    // above, but the exclusive open reports EEXIST and the next number is tried.
    for (int n = free_number; n >= 1 && n <= max_count; ++n) {
        const std::string candidate = name(n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // taken since it was looked at
            fail(why, system_error());
            return std::nullopt;
        }
        // The descriptor is closed by now, and the file removed on failure is the one this call
        // created.
        if (!write_and_close(fd, data, why)) {
            ::unlink(candidate.c_str());
            return std::nullopt;
        }
        sync_folder(candidate);
        return candidate;
    }
    fail(why, fmt::format("all {} names are taken", max_count));
    return std::nullopt;
}

bool rename_file(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) {
    std::error_code ec;
    // Also false when there was nothing to remove.
    return fs::remove(path, ec) && !ec;
}

bool make_dirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports false for a folder that already exists, so success is judged by
    // the folder being there.
    return !ec && fs::is_directory(path, ec);
}

std::string parent_dir(const std::string& path) {
    const fs::path p = fs::path(path).parent_path();
    // A bare name such as save.json has no parent and gives ".", which open and directory_iterator
    // accept.
    return p.empty() ? std::string(".") : p.string();
}

FileLock::~FileLock() {
    // Closing the descriptor releases the flock; the lock file stays on disk.
    if (fd_ >= 0) ::close(fd_);
}

bool FileLock::acquire(const std::string& path, std::string* why) {
    // An object that already holds a lock says yes without looking at path.
    if (fd_ >= 0) return true;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(why, system_error());
    // LOCK_NB makes a held lock fail at once instead of waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::string reason = errno == EWOULDBLOCK ? "held by another copy of the game" : system_error();
        ::close(fd);
        return fail(why, reason);
    }
    fd_ = fd;
    return true;
}

}  // namespace zd::os
