#pragma once
// The environment and the command line's user arguments (those after the program name).
#include <optional>
#include <string>
#include <vector>

namespace zd::os {

// The variable's value when it is set to a non-empty text; an empty value counts as unset.
std::optional<std::string> env(const char* name);
bool env_set(const char* name);
// A whole number from the environment, or `def` when unset or not a number.
long env_int(const char* name, long def);

void set_user_args(std::vector<std::string> args);
const std::vector<std::string>& user_args();
bool has_user_arg(const std::string& arg);
// The argument after `flag`, when present.
std::optional<std::string> user_arg_value(const std::string& flag);

}  // namespace zd::os
