#include "progression/shop_manager.h"

#include "core/base_profile.h"

namespace Game::Shop {

void ShopManager::ClearBI(bool coinsOnly) {
    BaseProfile::ClearArray(BoughtItemsKeys);
    if (!coinsOnly) BaseProfile::ClearArray(GemsBoughtItemsKeys);
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearBoughtItems,
                                                    [] { ShopManager::ClearBI(false); });
}  // namespace

}  // namespace Game::Shop
