#pragma once
// Files: the per-user data folder and the few operations the game needs. Every operation
// reports failure as a value (false, or an empty optional); none throws.
#include <optional>
#include <string>
#include <string_view>

namespace zd::os {

// The per-user data folder ($XDG_DATA_HOME/zandrel, else ~/.local/share/zandrel), created on
// first use. ZD_DATA_DIR overrides it (tests and portable installs).
std::string user_data_dir();

bool exists(const std::string& path);
// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> read_file(const std::string& path);
// Writes `data` to `tmp_path` (write, flush, fsync, close, each checked), then renames it onto
// `path`. On any failure the temporary file is removed and `path` stays as it was.
bool write_file_atomic(const std::string& path, std::string_view data, const std::string& tmp_path);
bool write_file_atomic(const std::string& path, std::string_view data);
// Like write_file_atomic, and the file is readable and writable by its owner only.
bool write_private_file_atomic(const std::string& path, std::string_view data);
bool copy_file(const std::string& from, const std::string& to);
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool make_dirs(const std::string& path);
std::string parent_dir(const std::string& path);

}  // namespace zd::os
