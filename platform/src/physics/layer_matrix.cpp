/*
 * Answers which layers may touch, from one 32-bit row per layer, and fills those rows from the
 * project settings. Ignore writes a pair into both rows, and the other methods rely on that
 * symmetry: AnyCollide needs to walk only one side's layers. Load can only switch pairs off, on
 * top of what the matrix already holds.
 */
#include "platform/src/physics/layer_matrix.h"

#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/json.h"

#include <bit>
#include <string>

namespace engine::detail {

// Visits the set bits of `layersA` from the lowest up: 0b1010 looks at row 1, then at row 3. An
// empty mask on either side gives false.
bool LayerMatrix::AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
    while (layersA) {
        const int layer = std::countr_zero(layersA);
        if (rows[static_cast<std::size_t>(layer)] & layersB) return true;
        // Clears the lowest set bit: 0b1010 becomes 0b1000, then 0.
        layersA &= layersA - 1;
    }
    return false;
}

void LayerMatrix::Ignore(int a, int b, bool ignore) {
    const std::uint32_t bitA = 1u << Index(a);
    const std::uint32_t bitB = 1u << Index(b);
    if (ignore) {
        rows[Index(a)] &= ~bitB;
        rows[Index(b)] &= ~bitA;
    } else {
        rows[Index(a)] |= bitB;
        rows[Index(b)] |= bitA;
    }
}

namespace {

// A layer by name or by number; -1 when it is neither.
int ReadLayer(std::string_view text) {
    // Two digits at most keep stoi within range: "31" is layer 31, "32" gives -1, and "100" is
    // looked up as a name.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos && text.size() <= 2) {
        const int layer = std::stoi(std::string(text));
        return layer < 32 ? layer : -1;
    }
    return LayerMask::NameToLayer(text);
}

}  // namespace

void LayerMatrix::Load(const Json& settings, std::string_view source) {
    if (!settings.is_object() || !settings.contains("collisionMatrix")) return;
    const Json& matrix = settings["collisionMatrix"];
    const std::string where = std::string(source) + ": collisionMatrix";
    if (!matrix.is_object()) {
        Debug::LogError(where + ": expected an object of layer names to lists of layer names");
        return;
    }
    for (const auto& [name, ignored] : matrix.items()) {
        const int layer = ReadLayer(name);
        if (layer < 0) {
            Debug::LogError(where + "." + name + ": unknown layer");
            continue;
        }
        if (!ignored.is_array()) {
            Debug::LogError(where + "." + name + ": expected a list of layer names");
            continue;
        }
        for (std::size_t i = 0; i < ignored.size(); ++i) {
            // A layer number has to be written as a string here too; a bare JSON number is
            // reported as unknown.
            const int other = ignored[i].is_string() ? ReadLayer(ignored[i].get<std::string>()) : -1;
            if (other < 0) {
                Debug::LogError(where + "." + name + "[" + std::to_string(i) + "]: unknown layer");
                continue;
            }
            // Naming a pair under one of its layers is enough, as both rows change.
            Ignore(layer, other, true);
        }
    }
}

}  // namespace engine::detail
