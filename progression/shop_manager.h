// The shop. For now only the clear of the stored bought-item tables that the progress reset runs.
#pragma once

#include <string_view>

namespace Game::Shop {

class ShopManager {
public:
    // Item IDs and counts of the items bought with money, and of those bought with gems.
    static constexpr std::string_view BoughtItemsKeys = "BoughtItemsKeys";
    static constexpr std::string_view GemsBoughtItemsKeys = "GemsBoughtItemsKeys";

    // Clears the key arrays: a table read back afterwards is empty.
    static void ClearBI(bool coinsOnly);
};

}  // namespace Game::Shop
