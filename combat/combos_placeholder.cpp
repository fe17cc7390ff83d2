/*
 * Start goes through Instance(), which can also search the scene; with no manager the object keeps
 * its parent.
 */
#include "combat/combos_placeholder.h"

#include "combat/combo_manager.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(CombosPlaceholder, Behaviour)

void CombosPlaceholder::Start() {
    if (ComboManager* manager = ComboManager::Instance()) transform()->SetParent(manager->transform());
}

}  // namespace Game::Character
