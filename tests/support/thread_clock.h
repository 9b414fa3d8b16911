#pragma once
// CPU time of the calling thread, for benchmarks whose figure must hold on a busy machine too.
#include <ctime>

namespace zd::test {

inline double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace zd::test
