// Which layers touch which: 32 rows of bits, kept symmetric.
#pragma once

#include "platform/json_fwd.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine::detail {

class LayerMatrix {
public:
    LayerMatrix() { rows.fill(~0u); }

    bool Collides(int a, int b) const { return (rows[Index(a)] >> Index(b)) & 1u; }
    // The layers `layer` touches, as a mask.
    std::uint32_t Row(int layer) const { return rows[Index(layer)]; }
    // True when some layer of `layersA` touches some layer of `layersB`.
    bool AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const;
    void Ignore(int a, int b, bool ignore);

    // Reads the settings' "collisionMatrix" member; a bad entry is logged with `source` and its
    // place and skipped, the rest still applies.
    void Load(const Json& settings, std::string_view source);

private:
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer & 31); }
    std::array<std::uint32_t, 32> rows;
};

}  // namespace engine::detail
