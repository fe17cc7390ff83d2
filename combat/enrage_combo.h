// A plain buff: the base timing and visual effect, nothing of its own.
#pragma once

#include "combat/base_buff.h"

namespace Game::Character {

class EnrageCombo : public BaseBuff {};

}  // namespace Game::Character
