/*
 * Turns drop requests into pooled pickups and tracks them until they are taken or pushed out.
 * Awake sorts the templates by kind; the Generate methods choose one and hand it to
 * PlacePickupPrefab, which registers the copy. Registration enforces the cap by returning the
 * oldest entry. Two lists carry the state: the placed pickups in order of age, and the taken ones,
 * which are cleared again when a copy is reused.
 */
#include "combat/pick_up_manager.h"

#include "combat/bullets_pickup.h"
#include "combat/energy_pickup.h"
#include "combat/health_pickup.h"
#include "combat/money_pickup.h"
#include "combat/pick_up.h"
#include "combat/quest_pick_up.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "platform/math.h"

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace engine;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;

namespace Game::PickUps {

namespace {
// Gives the words for the error text below; a value outside the enum yields an empty name.
const char* PackName(PickUpManager::HealthPackType type) {
    switch (type) {
        case PickUpManager::HealthPackType::Random: return "Random";
        case PickUpManager::HealthPackType::Small: return "Small";
        case PickUpManager::HealthPackType::Medium: return "Medium";
        case PickUpManager::HealthPackType::Large: return "Large";
    }
    return "";
}

template <class Kind>
void SortInto(std::vector<Ref<Kind>>& list, PickUp* pickup) {
    // A template counts for every kind it carries.
    if (Kind* kind = pickup->GetComponent<Kind>()) list.emplace_back(kind);
}
}  // namespace

// Room for the full cap and one more keeps registration from growing the list.
PickUpManager::PickUpManager() { dropedPickup.reserve(MaxPlacedPickups + 1); }

PickUpManager& PickUpManager::Instance() {
    // A manager made here has no templates, so the Generate methods throw, while PlacePickupPrefab
    // still works with a prefab passed in.
    return *instance.GetOr([] { return GameObject::Create("PickUpManager")->AddComponent<PickUpManager>(); });
}

void PickUpManager::Awake() {
    instance.Register(this);
    constexpr std::size_t kRoomForTaken = 64;
    takedPickup.reserve(kRoomForTaken);
    for (const Ref<PickUp>& pickup : Pickups) {
        // Empty slots in the list are skipped.
        if (!pickup) continue;
        SortInto(moneyPickupPrefabs, pickup.Get());
        SortInto(bulletsPickupPrefabs, pickup.Get());
        SortInto(healthPackPrefabs, pickup.Get());
        SortInto(energyPackPrefabs, pickup.Get());
    }
}

void PickUpManager::OnDestroy() { instance.Clear(this); }

void PickUpManager::GenerateMoneyOnPoint(Vector3 position) {
    // Only the first money template is ever placed.
    if (moneyPickupPrefabs.empty() || !moneyPickupPrefabs.front()) throw std::runtime_error("Pickup Money not assigned!");
    PlacePickupPrefab(moneyPickupPrefabs.front()->gameObject(), position);
}

void PickUpManager::GenerateBulletsOnPoint(Vector3 position, Weapons::AmmoTypes ammoType) {
    for (const Ref<BulletsPickup>& pickup : bulletsPickupPrefabs) {
        // The first template with the wanted ammo type wins; later duplicates are not reached.
        if (pickup && pickup->BulletType == ammoType) return PlacePickupPrefab(pickup->gameObject(), position);
    }
    throw std::runtime_error("Pickup bullets for weapon " + std::string(GlobalComponent::EnumName(ammoType)) + " not assigned!");
}

void PickUpManager::GenerateHealthPackOnPoint(Vector3 position, HealthPackType packType) {
    // The upper bound is exclusive: the draw is 0, 1 or 2, which are Small, Medium and Large.
    if (packType == HealthPackType::Random) packType = static_cast<HealthPackType>(Random::Range(0, 3));
    for (const Ref<HealthPickup>& pickup : healthPackPrefabs) {
        if (pickup && pickup->HealthPackType == packType) return PlacePickupPrefab(pickup->gameObject(), position);
    }
    throw std::runtime_error(std::string("Pickup for Helathpack type of ") + PackName(packType) + " not assigned!");
}

void PickUpManager::GenerateEnergyOnPoint(Vector3 position) {
    // Energy uses the last template, unlike money, which uses the first.
    if (energyPackPrefabs.empty() || !energyPackPrefabs.back()) throw std::runtime_error("Energy prefab not assigned!");
    PlacePickupPrefab(energyPackPrefabs.back()->gameObject(), position);
}

void PickUpManager::PlacePickupPrefab(GameObject* prefab, Vector3 position) {
    // The copy is taken before the cap is applied, so the pickup pushed out to make room is a
    // different object.
    GameObject* copy = PoolManager::Instance().GetFromPool(prefab, position, Quaternion::identity);
    if (PickUp* pickup = copy ? copy->GetComponent<PickUp>() : nullptr) RegisterPickup(pickup);
}

void PickUpManager::RegisterPickup(PickUp* pickup) {
    if (!pickup) return;
    // Makes room before adding, so the list never passes the cap through this method.
    ControllPickupsCount();
    dropedPickup.emplace_back(pickup);
    // The taken list holds addresses, and a pooled copy keeps its address, so an old mark would
    // make this new pickup look taken.
    ForgetTaken(pickup);
    ++droppedTotal;
}

void PickUpManager::ControllPickupsCount() {
    // With 20 placed, registering another first removes the oldest; with 19 nothing is removed.
    if (static_cast<int>(dropedPickup.size()) < MaxPlacedPickups) return;
    // Copied before the erase, which would otherwise destroy the reference still needed below.
    Ref<PickUp> oldest = dropedPickup.front();
    dropedPickup.erase(dropedPickup.begin());
    // A pickup destroyed meanwhile only frees its slot.
    if (!oldest) return;
    // A pickup pushed out is marked as taken too, though takenTotal does not rise and no sound
    // plays.
    MarkTaken(oldest.Get());
    oldest->ReturnPickup();
}

void PickUpManager::OnTakedPickup(PickUp* pickup) {
    if (!pickup) return;
    // Needs the pickup still in its place, as the sound is played at its position.
    PickupSound(pickup);
    MarkTaken(pickup);
    ForgetPlaced(pickup);
    ++takenTotal;
}

bool PickUpManager::PickupWasTaked(const PickUp* pickup) const {
    // Compares addresses only, so a pointer to an object already gone is never followed.
    return pickup && std::find(takedPickup.begin(), takedPickup.end(), pickup) != takedPickup.end();
}

void PickUpManager::MarkTaken(const PickUp* pickup) {
    // Keeps each address in the list once, however often it is marked.
    if (!PickupWasTaked(pickup)) takedPickup.push_back(pickup);
}

void PickUpManager::ForgetPlaced(PickUp* pickup) {
    // A pickup missing from the list is no error: taking one removes it here, and its return then
    // asks again.
    auto found = std::find_if(dropedPickup.begin(), dropedPickup.end(), [pickup](const Ref<PickUp>& p) { return p.Get() == pickup; });
    if (found != dropedPickup.end()) dropedPickup.erase(found);
}

void PickUpManager::PickupSound(PickUp* pickup) {
    AudioClip* clip = nullptr;
    // The first matching kind decides, so an object carrying both money and bullets sounds like
    // money.
    if (pickup->GetComponent<MoneyPickup>()) clip = MoneyPickupSound.Get();
    else if (pickup->GetComponent<BulletsPickup>()) clip = BulletsPickupSound.Get();
    else if (pickup->GetComponent<HealthPickup>()) clip = HealthPackPickupSound.Get();
    else if (pickup->GetComponent<QuestPickUp>()) clip = QuestItemPickupSound.Get();
    // A kind not tested above, such as energy, or one whose clip is unset, is taken silently.
    if (!clip) return;
    if (auto* sounds = PointSoundManager::Instance()) sounds->PlayCustomClipAtPoint(pickup->transform()->position(), clip, nullptr);
}

void PickUpManager::Describe(TypeBuilder<PickUpManager>& t) {
    // Only the template list and the clips are described; the sorted lists are built from Pickups
    // in Awake.
    t.Field("Pickups", &PickUpManager::Pickups);
    t.Field("MoneyPickupSound", &PickUpManager::MoneyPickupSound);
    t.Field("BulletsPickupSound", &PickUpManager::BulletsPickupSound);
    t.Field("HealthPackPickupSound", &PickUpManager::HealthPackPickupSound);
    t.Field("QuestItemPickupSound", &PickUpManager::QuestItemPickupSound);
    t.Field("WeaponItemPickupSound", &PickUpManager::WeaponItemPickupSound);
}

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::PickUpManager, engine::Behaviour)
