// One button of the weapon-choice panel, bound to a slot of the hero's current weapon set: a
// filled slot is chosen on a click, a locked one offers to buy its unlock item.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Game::Weapons {
struct WeaponSlot;
class WeaponController;
}  // namespace Game::Weapons

namespace Game::UI {

class UIWeaponHelper : public engine::Behaviour {
public:
    int RelatedSlotIndex = 0;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> ButtonIcon;
    engine::Ref<engine::Image> WeaponIcon;
    engine::Ref<engine::Sprite> EmptySlotIcon;
    engine::Ref<engine::GameObject> WaterMark;

    void Awake() override;
    void OnEnable() override { UpdateImage(); }

    void UpdateImage();
    void OnClick();
    // The slot's unlock item exists and is not bought yet.
    bool SlotLocked() const;

    static void Describe(engine::TypeBuilder<UIWeaponHelper>& t);

private:
    static Weapons::WeaponController* Controller();
    Weapons::WeaponSlot* RelatedSlot() const;
};

}  // namespace Game::UI
