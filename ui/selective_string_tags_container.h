// The mark-type names a quest task may choose for its on-screen marks.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace Game::UI {

struct SelectiveStringTagsContainer {
    static constexpr std::array<std::string_view, 6> MarkType{"None", "Pickup", "Kill", "Enter", "Exit", "Use"};

    static bool IsMarkType(std::string_view name) {
        return std::find(MarkType.begin(), MarkType.end(), name) != MarkType.end();
    }
};

}  // namespace Game::UI
