// What a headless run did: frames, steps, timings, objects, memory and allocations.
#pragma once

#include "platform/engine.h"
#include "platform/json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class RunReport {
public:
    // The lists grow as the run goes, outside the frame's measured allocations.
    void AddFrame(const engine::RuntimeStats& stats, std::uint64_t allocations);
    std::string ToJson() const;

    std::string scene;
    double wallSeconds = 0;
    std::uint64_t fixedSteps = 0;
    std::size_t objectsAlive = 0;
    std::uint64_t peakMemoryBytes = 0;
    std::uint64_t residentMemoryBytes = 0;
    // The objects alive and the resident memory once the first game minute has run, against
    // which the end's show growth; only in a longer run.
    bool tookFirstMinute = false;
    std::size_t firstMinuteObjectsAlive = 0;
    std::uint64_t firstMinuteResidentMemoryBytes = 0;
    int errors = 0;
    // The sector grid's changes and the objects the stash switched on and off.
    std::uint64_t sectorChanges = 0;
    std::uint64_t stashActivated = 0;
    std::uint64_t stashDeactivated = 0;
    // What the hero did, in a scene with a hero.
    engine::Json hero;
    // What the hero's weapons did, in a scene with an armed hero.
    engine::Json combat;
    // What the hero's powers did, in a scene with a hero.
    engine::Json powers;
    // What the city's people did, in a scene with a hero and pools.
    engine::Json npcs;
    // What the hero drove, in a scene where the hero can get into vehicles.
    engine::Json vehicles;
    // What the city's traffic did, in a scene with a traffic manager.
    engine::Json traffic;
    // What the heroes did, in a scene with heroes.
    engine::Json heroes;
    // What the quests did, in a scene with quests.
    engine::Json quests;

private:
    std::vector<double> frameSeconds;
    std::vector<double> stepSeconds;
    std::vector<std::uint64_t> frameAllocations;
};

}  // namespace app
