// Bullet's heap. Every block goes through the free lists: broadphase proxies and nodes, shapes,
// collision objects and pair caches come and go as objects are switched on and off, and reuse
// the blocks of those that went before.
#include "platform/src/physics/bullet_heap.h"

#include "platform/src/free_lists.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <mutex>

namespace engine::detail {
namespace {

// Each block starts with its class, kept apart from the caller's bytes by a full alignment unit.
constexpr std::size_t kHeader = 16;

// Constant-initialized with no destructor: Bullet objects of static lifetime may free at exit.
constinit FreeLists heap;

void* Allocate(std::size_t size) {
    const std::size_t total = size + kHeader;
    const int cls = FreeLists::ClassOf(total);
    void* block = heap.Take(cls, total);
    *static_cast<int*>(block) = cls;
    return static_cast<char*>(block) + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    void* block = static_cast<char*>(memory) - kHeader;
    heap.Give(*static_cast<int*>(block), block);
}

}  // namespace

void StockBulletHeap() {
    // The first contacts of new pairs of bodies (a ragdoll's first fall) make pair caches, child
    // algorithm lists and longer island lists all in one step: room for them is made with the
    // first world, so that the step takes it from the lists. 32 KiB a class holds the pair cache's
    // growth when a knocked-down body's ragdoll meets a scene that already has one lying in it,
    // beside the wheel lists of a city's worth of driven cars.
    static std::once_flag stocked;
    std::call_once(stocked, [] { heap.Stock(32 * 1024, 8 * 1024); });
}

namespace {

// Set while the program starts, before anything reaches Bullet: a block must go back to the heap
// that gave it. (The platform is an object library, so this unit is always linked.)
[[maybe_unused]] const bool installed = (btAlignedAllocSetCustom(&Allocate, &Free), true);

}  // namespace
}  // namespace engine::detail
