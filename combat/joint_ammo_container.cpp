#include "combat/joint_ammo_container.h"

namespace Game::Weapons {

void JointAmmoContainer::SaveAmmo() {}

void JointAmmoContainer::UpdateAmmo() {}

void JointAmmoContainer::Describe(engine::TypeBuilder<JointAmmoContainer>& t) {
    t.Field("AmmoType", &JointAmmoContainer::AmmoType);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::JointAmmoContainer, engine::Behaviour)
