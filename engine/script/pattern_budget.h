#pragma once
// Bounds for the scripts' pattern searches. Lua's matcher runs in C, where the instruction
// hook that enforces a script's time limit never fires, so a search is first tried as a dry run
// that counts its steps; one that would not end in good time is refused before the real one runs.
#include <cstddef>
#include <string_view>

namespace zd::script {

enum class DryRun { fits, too_long, malformed };

// string.find and string.match from byte `init` (0-based), anchored on a leading '^'. A
// malformed pattern is left to the real search, which raises the error on the same path.
DryRun dry_run_find(std::string_view subject, std::string_view pattern, std::size_t init, long long budget);
// string.gmatch and string.gsub (at most `max_subs` replacements) from byte `init`.
DryRun dry_run_all(std::string_view subject, std::string_view pattern, std::size_t init, bool gsub,
                   long long max_subs, long long budget);

// True when string.find would search for the pattern as plain text.
bool no_specials(const char* p, std::size_t len);
// Repetitions in a pattern: '*', '+', '-' or '?' after a single-character class. In gmatch a
// leading '^' is an ordinary character.
int pattern_repeats(std::string_view pat, bool leading_anchor);

}  // namespace zd::script
