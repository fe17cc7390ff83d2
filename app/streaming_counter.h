// Counts, for the run report, the sector changes of the scene's grid and the objects its stash
// switches on and off.
#pragma once

#include <cstdint>

namespace app {

class StreamingCounter {
public:
    // Listens to the scene's grid, when it has one, once per scene the run goes through. The
    // grid keeps its listeners as long as it lives, so the counter must outlive the scene's
    // objects or the runtime.
    void Attach();

    std::uint64_t sectorChanges = 0;
    std::uint64_t stashActivated = 0;
    std::uint64_t stashDeactivated = 0;

private:
    // The grid listened to; compared, never called.
    const void* listened = nullptr;
};

}  // namespace app
