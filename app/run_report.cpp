/*
 * Collects timings and allocation counts frame by frame, then writes them out as one JSON text
 * together with the totals and sections set on the public fields. AddFrame only appends to three
 * lists that keep the order of the run, and ToJson reduces each list to a median and a maximum.
 * ToJson changes nothing, so it can be called more than once.
 */
#include "app/run_report.h"

#include "platform/json.h"

#include <algorithm>

namespace app {
namespace {

// Takes its list by value because sorting reorders it: the members must stay in run order, or the
// steady half would no longer be the later frames.
template <class T>
engine::Json Summary(std::vector<T> values) {
    // Indexing and back() below need at least one element.
    if (values.empty()) return engine::Json{{"median", 0}, {"max", 0}};
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: for 1, 2, 3, 4 index 2 is read,
    // giving 3.
    return engine::Json{{"median", values[values.size() / 2]}, {"max", values.back()}};
}

}  // namespace

void RunReport::AddFrame(const engine::RuntimeStats& stats, std::uint64_t allocations) {
    frameSeconds.push_back(stats.lastFrameSeconds);
    stepSeconds.insert(stepSeconds.end(), stats.lastStepSeconds.begin(), stats.lastStepSeconds.end());
    frameAllocations.push_back(allocations);
}

std::string RunReport::ToJson() const {
    // Steady state: the second half of the run, after pools and caches have warmed up.
    std::vector<std::uint64_t> steady(frameAllocations.begin() + static_cast<std::ptrdiff_t>(frameAllocations.size() / 2),
                                      frameAllocations.end());
    engine::Json out{
        {"scene", scene},
        {"frames", frameSeconds.size()},
        {"fixedSteps", fixedSteps},
        {"wallSeconds", wallSeconds},
        {"frameSeconds", Summary(frameSeconds)},
        {"fixedStepSeconds", Summary(stepSeconds)},
        {"allocationsPerFrame", Summary(frameAllocations)},
        {"steadyAllocationsPerFrame", Summary(steady)},
        {"objectsAlive", objectsAlive},
        {"peakMemoryBytes", peakMemoryBytes},
        {"residentMemoryBytes", residentMemoryBytes},
        {"errors", errors},
        {"sectorChanges", sectorChanges},
        {"stashActivated", stashActivated},
        {"stashDeactivated", stashDeactivated},
    };
    if (tookFirstMinute) {
        out["firstMinute"] = engine::Json{{"objectsAlive", firstMinuteObjectsAlive},
                                          {"residentMemoryBytes", firstMinuteResidentMemoryBytes}};
    }
    // A section left null is omitted, not written as null.
    if (!hero.is_null()) out["hero"] = hero;
    if (!combat.is_null()) out["combat"] = combat;
    if (!powers.is_null()) out["powers"] = powers;
    if (!npcs.is_null()) out["npcs"] = npcs;
    if (!vehicles.is_null()) out["vehicles"] = vehicles;
    if (!traffic.is_null()) out["traffic"] = traffic;
    if (!heroes.is_null()) out["heroes"] = heroes;
    if (!quests.is_null()) out["quests"] = quests;
    return out.dump(2);
}

}  // namespace app
