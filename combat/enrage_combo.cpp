/*
 * Registers the buff with the engine under BaseBuff.
 */
#include "combat/enrage_combo.h"

namespace Game::Character {

ENGINE_TYPE(EnrageCombo, BaseBuff)

}  // namespace Game::Character
