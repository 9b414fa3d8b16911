#pragma once
// A fresh folder for one test, under ZD_TEST_TMP (set by CTest) or the system's temp folder,
// removed when the test ends.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zd::test {

class TempDir {
public:
    // `root`, when it names a folder, instead: "/dev/shm" keeps a test that writes thousands
    // of files from waiting on the disk at every sync.
    explicit TempDir(const std::string& root_wanted = "") {
        static std::atomic<int> counter{0};
        const char* base = std::getenv("ZD_TEST_TMP");
        std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
        std::error_code ec;
        if (!root_wanted.empty() && std::filesystem::is_directory(root_wanted, ec)) root = root_wanted;
        path_ = root / ("t" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace zd::test
