// The collectibles. For now only the stored taken flags, which the progress reset clears.
#pragma once

#include <string_view>

class CollectionPickUpsManager {
public:
    // One flag per collectible, in the container's child order.
    static constexpr std::string_view Collections = "Collections";

    static void ClearTakenCollections();
};
