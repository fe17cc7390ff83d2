// Times one step of a world after warming it up, and counts the allocations of a steady step;
// and holds two worlds' steps against each other.
#pragma once

#include "platform/allocations.h"

#include <benchmark/benchmark.h>

#include <chrono>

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

// Both worlds warmed up, then stepped side by side in turns of 50 steps, so that the machine's
// load falls on both alike: the counter `name` is the first's time over the second's.
template <class First, class Second>
void MeasureStepRatio(benchmark::State& state, int warmSteps, const char* name, First& first, Second& second) {
    for (int i = 0; i < warmSteps; ++i) {
        first.Step();
        second.Step();
    }
    double firstTime = 0;
    double secondTime = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) first.Step();
        const auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) second.Step();
        const auto end = std::chrono::steady_clock::now();
        firstTime += std::chrono::duration<double>(middle - start).count();
        secondTime += std::chrono::duration<double>(end - middle).count();
    }
    state.counters[name] = firstTime / secondTime;
}

}  // namespace bench
