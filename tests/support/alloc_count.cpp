/*
 * Replaces global operator new and delete with versions built on malloc and free, where each new
 * defined here adds one to a per-thread counter. An AllocCount remembers the counter at
 * construction and reports the difference. Deletes leave the counter alone, so the figure is
 * allocations made, not blocks still held.
 */
#include "support/alloc_count.h"

#include <cstdlib>
#include <new>

namespace {
// Kept per thread, so other threads cannot disturb a test's count and no lock is needed.
thread_local std::size_t t_allocs = 0;

void* counted(std::size_t n) {
    ++t_allocs;
    // malloc(0) may return null, but new must not, so a zero size asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* counted_aligned(std::size_t n, std::align_val_t a) {
    ++t_allocs;
    const std::size_t align = static_cast<std::size_t>(a);
    // Rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at alignment
    // 32 become 64.
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return counted_aligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return counted_aligned(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // The attempt counts even if malloc then fails and null is returned.
    ++t_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++t_allocs;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace zd::test {

// Nothing is reset, so counters can be nested and each keeps its own start.
AllocCount::AllocCount() : start_(t_allocs) {}
AllocCount::~AllocCount() = default;
std::size_t AllocCount::count() const {
    return t_allocs - start_;
}

}  // namespace zd::test
