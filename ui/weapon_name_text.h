// The name of the weapon in the hero's hand, shown on the HUD beside the ammunition text.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace Game::Weapons {
class Weapon;
}

class WeaponNameText : public engine::Behaviour {
public:
    // The text on this object when unset.
    engine::Ref<engine::Text> Text;

    void Start() override;
    // Written only when the hero takes another weapon.
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<WeaponNameText>& t);

private:
    engine::Ref<Game::Weapons::Weapon> shown;
    bool written = false;
};
