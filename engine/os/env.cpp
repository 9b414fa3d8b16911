/*
 * Wraps environment lookups, where empty counts as unset, and one process-wide argument list that
 * set_user_args replaces and the other argument functions read.
 */
#include "engine/os/env.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace zd::os {
namespace {
std::vector<std::string>& args_store() {
    // Built on the first call, so it is ready whichever function is used first.
    static std::vector<std::string> args;
    return args;
}
}  // namespace

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

bool env_set(const char* name) { return env(name).has_value(); }

long env_int(const char* name, long def) {
    auto v = env(name);
    if (!v) return def;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    // errno catches numbers too big for long, and an unmoved end catches text without digits.
    // Trailing text is ignored: "12abc" gives 12.
    if (errno != 0 || end == v->c_str()) return def;
    return n;
}

void set_user_args(std::vector<std::string> args) { args_store() = std::move(args); }
const std::vector<std::string>& user_args() { return args_store(); }

bool has_user_arg(const std::string& arg) {
    const auto& a = args_store();
    return std::find(a.begin(), a.end(), arg) != a.end();
}

std::optional<std::string> user_arg_value(const std::string& flag) {
    const auto& a = args_store();
    auto it = std::find(a.begin(), a.end(), flag);
    // A flag in last place has nothing after it and counts as having no value.
    if (it == a.end() || it + 1 == a.end()) return std::nullopt;
    return *(it + 1);
}

}  // namespace zd::os
