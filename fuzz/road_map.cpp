// The road-map reader: any text either loads or is refused with an error; what loads is written
// again and reads back to the same number of points.
#include "core/sorvale_text.h"
#include "fuzz/fuzz_support.h"
#include "vehicles/road_map.h"

#include <cstdlib>

using namespace Game::Traffic;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RoadMap map;
    try {
        map = RoadMap::Read(fuzz::Text(data, size), "fuzz");
    } catch (const Game::GlobalComponent::SorvaleError&) {
        return 0;
    }
    std::vector<const RoadPoint*> points(map.points.begin(), map.points.end());
    const RoadMap again = RoadMap::Read(RoadMap::Write(points), "written");
    if (again.points.size() != map.points.size()) std::abort();
    return 0;
}
