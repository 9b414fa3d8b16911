#pragma once
// Counts heap allocations made by this thread while a counter is alive, for tests that code
// under test allocates nothing. The executable links alloc_count.cpp, which replaces the global
// operator new.
#include <cstddef>

namespace zd::test {

class AllocCount {
public:
    AllocCount();
    ~AllocCount();
    AllocCount(const AllocCount&) = delete;
    AllocCount& operator=(const AllocCount&) = delete;
    // Allocations since this counter started.
    std::size_t count() const;

private:
    std::size_t start_;
};

}  // namespace zd::test
