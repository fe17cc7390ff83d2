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

    // The weapons and their reserves are found as the kit is made (the weapons still awake with
    // it), so that its first fight allocates nothing.
    void Awake() override;
    // Hangs the placeholders into the model's hands and hands the weapons to the controller.
    void Init(BaseNPC* controlledNPC, SmartHumanoidWeaponController* parentWeaponController);
    // Takes the weapons back from the controller and both placeholders back under the kit.
    void DeInit();
    // Refills the reserves and puts every weapon away until one is drawn.
    void WeaponsInitialize();
    // Keeps the placeholder's local pose, so a grip offset authored under the kit holds in the hand.
    static void MovePlaceholder(engine::GameObject* placeHolder, engine::Transform* toTransform);

    const std::vector<engine::Ref<Game::Weapons::Weapon>>& WeaponsInCase() const { return weaponsInCase; }

    static void Describe(engine::TypeBuilder<WeaponForSmartHumanoidNPC>& t);

private:
    std::vector<engine::Ref<Game::Weapons::Weapon>> weaponsInCase;
    std::vector<int> weaponsStartAmmo;
    engine::Ref<SmartHumanoidWeaponController> currentWeaponController;
};

}  // namespace Game::Enemy
