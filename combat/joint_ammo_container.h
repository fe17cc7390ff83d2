// One shared reserve of the hero's ammunition of one kind; its count is stored as the ammunition
// item's bought amount, so bought, picked-up, rewarded and fired ammunition meet in one number.
//
// The count is stored whenever it changes through SetAmmoCount, and by the manager at a pause.
// A purchase raises the stored amount; UpdateAmmo adds that rise to the count in hand.
#pragma once

#include "combat/ammo_types.h"
#include "platform/engine.h"

namespace Game::Items {
class GameItemAmmo;
}

namespace Game::Weapons {

class JointAmmoContainer : public engine::Behaviour {
public:
    engine::Ref<Items::GameItemAmmo> GameItemAmmo;
    // The kind; the item's kind when an item is set.
    Weapons::AmmoTypes AmmoType = Weapons::AmmoTypes::None;
    int ammoCount = 0;

    // What was written straight into the count is stored when the scene goes.
    void OnDestroy() override { SaveAmmo(); }

    int AmmoCount() const { return GetAmmoCount(); }
    // Sets the count and stores it.
    void SetAmmoCount(int value);
    virtual int GetAmmoCount() const { return ammoCount; }
    // The amount of one pack of the item; 1 without an item.
    int PerStackAmount() const;

    // Stores the count as the item's bought amount, when it differs from what is stored.
    void SaveAmmo();
    // Takes the stored amount: the first time as the count, later what the store gained since
    // (a purchase) is added to the count. Then the held gun's ammunition text.
    void UpdateAmmo();
    // The item's kind into AmmoType, the stored count in; one pack when nothing is stored yet.
    void LoadFromItem();

    static void Describe(engine::TypeBuilder<JointAmmoContainer>& t);

private:
    // What the store holds for the item as far as this container knows; -1 before the first read.
    int storedCount = -1;
};

}  // namespace Game::Weapons
