// Freed blocks kept by size class for the next block of that class, so that what comes and goes
// (Bullet's objects, routine frames) reuses the blocks of those that went before. Blocks come
// from operator new, so the process's allocation count sees the first of each.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>

namespace engine::detail {

class FreeLists {
public:
    // Up to this size the classes are 16 bytes apart, above it a power of two apart.
    static constexpr std::size_t kFineLimit = 1024;
    static constexpr int kFineClasses = static_cast<int>(kFineLimit / 16);
    // Larger blocks (big arrays, which keep their capacity anyway) go straight back to the heap.
    static constexpr int kCoarseShifts = 10;
    static constexpr std::size_t kPooledLimit = kFineLimit << kCoarseShifts;
    static constexpr int kUnpooled = -1;

    // The class of a block of `size` bytes, or kUnpooled.
    static int ClassOf(std::size_t size) {
        if (size > kPooledLimit) return kUnpooled;
        if (size <= kFineLimit) return static_cast<int>((size + 15) / 16) - 1;
        int shift = 1;
        while ((kFineLimit << shift) < size) ++shift;
        return kFineClasses + shift - 1;
    }

    // The bytes of a block of that class (the size itself when unpooled).
    static std::size_t BlockSize(int cls, std::size_t size) {
        if (cls == kUnpooled) return size;
        return cls < kFineClasses ? static_cast<std::size_t>(cls + 1) * 16 : kFineLimit << (cls - kFineClasses + 1);
    }

    // A kept block of the class, or a new one.
    void* Take(int cls, std::size_t size) {
        if (cls != kUnpooled) {
            std::lock_guard guard(lock);
            if (FreeBlock* head = heads[cls]) {
                heads[cls] = head->next;
                return head;
            }
        }
        return ::operator new(BlockSize(cls, size));
    }

    // Every class up to `largest` bytes a block gets `bytes` of blocks, and at least one, on its list.
    void Stock(std::size_t bytes, std::size_t largest) {
        for (int cls = 0; cls < kClasses && BlockSize(cls, 0) <= largest; ++cls) {
            const std::size_t size = BlockSize(cls, 0);
            for (std::size_t count = 0; count == 0 || (count + 1) * size <= bytes; ++count) Give(cls, ::operator new(size));
        }
    }

    void Give(int cls, void* block) {
        if (cls == kUnpooled) {
            ::operator delete(block);
            return;
        }
        auto* freed = static_cast<FreeBlock*>(block);
        std::lock_guard guard(lock);
        freed->next = heads[cls];
        heads[cls] = freed;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr int kClasses = kFineClasses + kCoarseShifts;

    std::mutex lock;
    FreeBlock* heads[kClasses] = {};
};

}  // namespace engine::detail
