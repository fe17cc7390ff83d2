/*
 * Counts heap allocations by replacing the global operator new in its plain, array, aligned and
 * no-throw forms. They share two allocators, one plain and one aligned, that add one to a counter
 * and take memory from the C heap; the delete forms hand it back with free. Deleting does not
 * lower the count, so AllocationCount gives allocations made, not blocks alive, and the cost of a
 * stretch of code is the difference between two readings.
 */
#include "platform/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made by static constructors elsewhere are counted too.
// Relaxed order is enough, as no other data is published through the count.
std::atomic<std::uint64_t> allocations{0};

void* AllocateOrNull(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which Allocate would take for a failure and throw.
    return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
    if (void* p = AllocateOrNull(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAlignedOrNull(std::size_t size, std::align_val_t alignment) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 20 bytes at 16
    // become (20 + 15) / 16 * 16 = 32.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAlignedOrNull(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace engine {

std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace engine

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// The no-throw forms too: the standard library's temporary buffers use them, and a block from
// another allocator must not reach our delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}
// free takes blocks from malloc and aligned_alloc alike, and ignores null, so the size and
// alignment arguments go unused in all these forms.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
