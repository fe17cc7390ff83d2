// Bullet's heap. Every block goes through operator new, so the process's allocation count sees
// Bullet too, and a freed block waits on a free list of its size for the next block of that
// size: broadphase proxies and nodes, shapes, collision objects and pair caches come and go as
// objects are switched on and off, and reuse the blocks of those that went before.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <mutex>
#include <new>

namespace engine::detail {
namespace {

// Each block starts with its class, kept apart from the caller's bytes by a full alignment unit.
constexpr std::size_t kHeader = 16;
// Up to this size the classes are 16 bytes apart, above it a power of two apart.
constexpr std::size_t kFineLimit = 1024;
constexpr int kFineClasses = static_cast<int>(kFineLimit / 16);
// Larger blocks (big arrays, which keep their capacity anyway) go straight back to the heap.
constexpr int kCoarseShifts = 10;
constexpr std::size_t kPooledLimit = kFineLimit << kCoarseShifts;
constexpr int kClasses = kFineClasses + kCoarseShifts;
constexpr std::size_t kUnpooled = ~std::size_t{0};

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialized with no destructor: Bullet objects of static lifetime may free at exit.
constinit std::mutex heapLock;
constinit FreeBlock* freeLists[kClasses] = {};

int ClassOf(std::size_t total) {
    if (total <= kFineLimit) return static_cast<int>((total + 15) / 16) - 1;
    int shift = 1;
    while ((kFineLimit << shift) < total) ++shift;
    return kFineClasses + shift - 1;
}

std::size_t ClassSize(int cls) {
    return cls < kFineClasses ? static_cast<std::size_t>(cls + 1) * 16 : kFineLimit << (cls - kFineClasses + 1);
}

void* Allocate(std::size_t size) {
    const std::size_t total = size + kHeader;
    std::size_t tag = kUnpooled;
    std::size_t blockSize = total;
    void* block = nullptr;
    if (total <= kPooledLimit) {
        const int cls = ClassOf(total);
        tag = static_cast<std::size_t>(cls);
        blockSize = ClassSize(cls);
        std::lock_guard lock(heapLock);
        if (FreeBlock* head = freeLists[cls]) {
            freeLists[cls] = head->next;
            block = head;
        }
    }
    if (!block) block = ::operator new(blockSize);
    *static_cast<std::size_t*>(block) = tag;
    return static_cast<char*>(block) + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    void* block = static_cast<char*>(memory) - kHeader;
    const std::size_t tag = *static_cast<std::size_t*>(block);
    if (tag == kUnpooled) {
        ::operator delete(block);
        return;
    }
    const int cls = static_cast<int>(tag);
    auto* freed = static_cast<FreeBlock*>(block);
    std::lock_guard lock(heapLock);
    freed->next = freeLists[cls];
    freeLists[cls] = freed;
}

// Set while the program starts, before anything reaches Bullet: a block must go back to the heap
// that gave it. (The platform is an object library, so this unit is always linked.)
[[maybe_unused]] const bool installed = (btAlignedAllocSetCustom(&Allocate, &Free), true);

}  // namespace
}  // namespace engine::detail
