// The game's programs count heap allocations through their own operator new; every form of it
// must count and hand out blocks that its matching delete frees (the asan build checks the pair).
#include "platform/allocations.h"

#include <gtest/gtest.h>

#include <new>

namespace {

struct alignas(64) Wide {
    char bytes[64];
};

TEST(AllocationCounter, EveryFormOfNewCountsAndPairsWithItsDelete) {
    const std::uint64_t before = engine::AllocationCount();
    delete new int(1);
    delete[] new int[3];
    ::operator delete(::operator new(16, std::nothrow), std::nothrow);
    ::operator delete[](::operator new[](16, std::nothrow), std::nothrow);
    delete new Wide;
    ::operator delete(::operator new(sizeof(Wide), std::align_val_t{64}, std::nothrow), std::align_val_t{64}, std::nothrow);
    // A no-throw block may also be freed by the plain delete, as the standard library does.
    ::operator delete(::operator new(8, std::nothrow));
    EXPECT_EQ(engine::AllocationCount() - before, 7u);
}

}  // namespace
