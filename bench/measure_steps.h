// Times one step of a world after warming it up, and counts the allocations of a steady step.
#pragma once

#include "platform/allocations.h"

#include <benchmark/benchmark.h>

namespace bench {

template <class Step>
void MeasureSteps(benchmark::State& state, int warmSteps, Step step) {
    for (int i = 0; i < warmSteps; ++i) step();
    const auto before = engine::AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(engine::AllocationCount() - before) / static_cast<double>(steps);
}

}  // namespace bench
