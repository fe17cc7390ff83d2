#include "combat/pick_up.h"

namespace Game::PickUps {

void PickUp::TakePickUp() {}
void PickUp::ReturnPickup() {}

void PickUp::Describe(engine::TypeBuilder<PickUp>& t) { t.Field("RotateCenter", &PickUp::RotateCenter); }

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::PickUp, engine::Behaviour)
