#include "hero/super_kick.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(SuperKick, Behaviour)

void SuperKick::Describe(TypeBuilder<SuperKick>& t) { t.Field("SuperKickButton", &SuperKick::SuperKickButton); }

void SuperKick::Reset() {
    isInKickState = false;
    if (SuperKickButton) SuperKickButton->SetActive(false);
}

}  // namespace Game::Character
