// The 32 layers and the tags, named by the project settings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    // True when `layer` is in `mask`; an out-of-range layer is in no mask.
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
    static constexpr int kAllLayers = ~0;
};

class Tags {
public:
    // -1 for a tag the project does not define.
    static int IndexOf(std::string_view tag);
    static const std::string& Name(int index);
};

}  // namespace engine
