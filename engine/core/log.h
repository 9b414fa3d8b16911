#pragma once
// Diagnostics are plain lines on standard output, flushed at once so that a crash or a kill
// never swallows the last lines.
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

namespace zd {

inline void log_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

template <class... A>
void logf(fmt::format_string<A...> format, A&&... args) {
    log_line(fmt::format(format, std::forward<A>(args)...));
}

}  // namespace zd
