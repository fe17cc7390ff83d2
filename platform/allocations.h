// Heap allocations counted since the program started.
//
// Only programs that link the `allocation_counter` library (the game and the benchmarks) count;
// it replaces the global operator new, so the figure covers every allocation of the process.
#pragma once

#include <cstdint>

namespace engine {

std::uint64_t AllocationCount();

}  // namespace engine
