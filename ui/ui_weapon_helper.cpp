/*
 * Binds a button to one weapon slot through the hero's weapon controller. The slot is looked up
 * afresh on every call, so the button follows the current weapon set. `UpdateImage` derives icon,
 * watermark and clickability from the slot's state, and `OnClick` either chooses the slot or
 * offers its unlock item through the shop and the yes/no dialog.
 */
#include "ui/ui_weapon_helper.h"

#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_manager.h"
#include "hero/player_manager.h"
#include "platform/ui.h"
#include "progression/game_item.h"
#include "progression/shop_manager.h"
#include "ui/ui_game.h"
#include "ui/universal_yes_no_panel.h"

#include <string>

using namespace engine;

namespace Game::UI {

using Shop::ShopManager;

Weapons::WeaponController* UIWeaponHelper::Controller() {
    auto* players = Character::CharacterController::PlayerManager::Instance();
    return players ? players->WeaponController.Get() : nullptr;
}

Weapons::WeaponSlot* UIWeaponHelper::RelatedSlot() const {
    Weapons::WeaponController* controller = Controller();
    // The index is checked before it is used. A null result covers a missing player manager, a
    // missing controller and an index outside the set, and callers then do nothing.
    if (!controller || !controller->WeaponSet.HasSlot(RelatedSlotIndex)) return nullptr;
    return &controller->WeaponSet.Slots[static_cast<std::size_t>(RelatedSlotIndex)];
}

bool UIWeaponHelper::SlotLocked() const {
    const Weapons::WeaponSlot* slot = RelatedSlot();
    // A slot without an unlock item, or no slot at all, counts as unlocked.
    return slot && slot->BuyToUnlock && !ShopManager::BoughtAlredy(slot->BuyToUnlock.Get());
}

void UIWeaponHelper::Awake() {
    // References that are already set are kept; only empty ones are filled from this object.
    if (!Button) Button = GetComponent<engine::Button>();
    if (!ButtonIcon) ButtonIcon = GetComponent<Image>();
    if (Button) Button->onClick.AddListener([this] { OnClick(); });
}

void UIWeaponHelper::UpdateImage() {
    const Weapons::WeaponSlot* slot = RelatedSlot();
    if (!slot) return;
    Image* icon = WeaponIcon ? WeaponIcon.Get() : ButtonIcon.Get();
    if (!slot->WeaponPrefab) {
        const bool locked = SlotLocked();
        // An empty slot is clickable only while locked, when a click can offer the purchase. Once
        // unlocked there is nothing in it to choose.
        if (Button) Button->SetInteractable(locked);
        ShopManager* shop = ShopManager::Instance();
        // The lock picture comes from the shop, so without a shop even a locked slot shows the
        // empty icon.
        if (icon) icon->sprite = locked && shop ? shop->ShopIcons.LockedSlotSprite : EmptySlotIcon;
        if (WaterMark) WaterMark->SetActive(true);
    } else {
        if (Button) Button->SetInteractable(true);
        if (icon) icon->sprite = slot->WeaponPrefab->image;
        if (WaterMark) WaterMark->SetActive(false);
    }
}

void UIWeaponHelper::OnClick() {
    Weapons::WeaponSlot* slot = RelatedSlot();
    if (!slot) return;
    if (!SlotLocked()) {
        // `Controller()` needs no check here: `RelatedSlot` has just returned a slot through it.
        Controller()->ChooseSlot(RelatedSlotIndex);
        if (auto* weapons = Weapons::WeaponManager::Instance()) {
            weapons->CloseWeaponPanel();
        } else if (auto* screen = UIGame::Instance()) {
            screen->Resume();
        }
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    UniversalYesNoPanel* dialog = UniversalYesNoPanel::Instance();
    // Not null, because `SlotLocked` is true only with an unlock item.
    Items::GameItem* item = slot->BuyToUnlock.Get();
    if (!shop || !dialog) {
        Debug::LogError("UIWeaponHelper: no shop or dialog to buy the slot", this);
        return;
    }
    // The offer appears even when the item is unavailable or too dear, but with "Yes" disabled, so
    // the player still sees the price.
    const bool cannotBuy = !shop->ItemAvailableForBuy(item) || !shop->EnoughMoneyToBuyItem(item);
    const std::string message = "Do you realy want to buy " + item->ShopVariables.Name + " for " +
                                std::to_string(item->ShopVariables.price) + " gems?";
    // A checked handle, since the answer comes later and the item may be gone by then.
    Ref<Items::GameItem> bought = item;
    dialog->DisplayOffer("Buy slot?", message,
                         [this, bought] {
                             if (ShopManager* seller = ShopManager::Instance(); seller && bought) seller->Buy(bought.Get());
                             // Reads the lock again after the purchase: a slot still without a
                             // weapon then loses its lock picture and its button is disabled.
                             UpdateImage();
                         },
                         nullptr, cannotBuy);
}

void UIWeaponHelper::Describe(TypeBuilder<UIWeaponHelper>& t) {
    t.Field("RelatedSlotIndex", &UIWeaponHelper::RelatedSlotIndex);
    t.Field("Button", &UIWeaponHelper::Button);
    t.Field("ButtonIcon", &UIWeaponHelper::ButtonIcon);
    t.Field("WeaponIcon", &UIWeaponHelper::WeaponIcon);
    t.Field("EmptySlotIcon", &UIWeaponHelper::EmptySlotIcon);
    t.Field("WaterMark", &UIWeaponHelper::WaterMark);
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UIWeaponHelper, engine::Behaviour)
