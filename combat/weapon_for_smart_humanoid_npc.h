// A smart NPC's pooled weapon kit: the weapons under two placeholders that hang into the model's
// hands while the kit is in use.
#pragma once

#include "platform/engine.h"

#include <vector>

namespace Game::Weapons {
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;
class SmartHumanoidWeaponController;

class WeaponForSmartHumanoidNPC : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RightHandWeaponPlaceholder;
    engine::Ref<engine::GameObject> LeftHandWeaponPlaceholder;

    void Init(BaseNPC* controlledNPC, SmartHumanoidWeaponController* parentWeaponController);
    void DeInit();

    static void Describe(engine::TypeBuilder<WeaponForSmartHumanoidNPC>& t);
};

}  // namespace Game::Enemy
