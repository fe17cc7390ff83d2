/*
 * Tallies the hero's fighting in two ways: the dummies' damage events add hits and damage as they
 * happen, while Sample compares polled state with what it stored on the frame before. Attach has
 * to find an armed hero first, since Sample returns at once without one. HeldKind supplies the
 * index that shots, hits and the kind names share. ToJson reports the tallies, but reads the
 * ammunition at the moment it is called.
 */
#include "app/combat_recorder.h"

#include "combat/ammo_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "core/pseudo_dynamic_object.h"
#include "hero/player.h"
#include "platform/json.h"

#include <algorithm>
#include <array>
#include <span>

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Player;
using Game::GlobalComponent::PseudoDynamicObject;
using Game::Weapons::AmmoTypes;
using Game::Weapons::RangedWeapon;

namespace app {

namespace {

// HeldKind uses RangedWeaponType's number as the index here, so the order has to follow that enum,
// with melee last.
constexpr std::array<const char*, CombatRecorder::KindCount> kKindNames = {
    "Pistol", "Revolver", "Shotgun", "SemiRiffle", "AssaultRifle", "Launcher", "Lasergun", "RocketLauncher", "Minigun", "FireEyes", "Melee"};
constexpr std::size_t kMelee = CombatRecorder::KindCount - 1;
// ToJson casts the index to AmmoTypes, so these names have to stay in that enum's order.
constexpr std::array<const char*, 10> kAmmoNames = {"mm9", "Magnum357", "NATO556mm", "mm762", "cal12",
                                                    "Rocket", "HomingRocket", "Grenade", "Battery", "HVBattery"};
constexpr const char* kFireTemplate = "Effects/ExplosionFx";
const int kSmashState = Animator::StringToHash("Smash");
constexpr std::size_t kInUseLooked = 256;
// A dummy leaning further than this from upright lies on the ground.
constexpr float kDownCosine = 0.5f;

Json ByKind(const std::array<int, CombatRecorder::KindCount>& counts) {
    Json out = Json::object();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Kinds with a zero count are left out: 3 pistol shots and nothing else give {"Pistol":
        // 3}.
        if (counts[i] > 0) out[kKindNames[i]] = counts[i];
    }
    return out;
}

}  // namespace

void CombatRecorder::Attach() {
    Player* found = FindObjectOfType<Player>();
    auto* controller = found ? found->GetComponent<Game::Weapons::WeaponController>() : nullptr;
    // A repeated call with the same hero stops here, which keeps a second listener off every
    // dummy.
    if (!controller || found == hero.Get()) return;
    hero = found;
    weapons = controller;
    seen = true;
    dummies.clear();
    for (HitEntity* entity : FindObjectsOfType<HitEntity>()) {
        if (entity == found) continue;
        dummies.emplace_back(entity);
        entity->DamageEvent.Subscribe([this](float dealt, HitEntity* owner) {
            if (owner != hero.Get()) return;
            const int kind = HeldKind();
            // With neither a gun nor a melee weapon in hand the hit is not counted, but its damage
            // still is.
            if (kind >= 0) ++hits[static_cast<std::size_t>(kind)];
            damage += dealt;
        });
    }
    // Runs parallel to `dummies`, index by index.
    dummyDown.assign(dummies.size(), false);
    fire = Resources::Load<GameObject>(kFireTemplate);
    animator = found->GetComponent<Animator>();
    props.clear();
    if (const GameObject* city = GameObject::Find("RootCity")) {
        for (PseudoDynamicObject* prop : city->GetComponentsInChildren<PseudoDynamicObject>(true)) props.emplace_back(prop);
    }
}

// An empty hand fails both casts and gives -1, which callers must check before using the result as
// an index.
int CombatRecorder::HeldKind() const {
    const Game::Weapons::Weapon* held = weapons ? weapons->CurrentWeapon() : nullptr;
    if (const auto* gun = dynamic_cast<const RangedWeapon*>(held)) return static_cast<int>(gun->RangedWeaponType);
    if (dynamic_cast<const Game::Weapons::MeleeWeapon*>(held)) return static_cast<int>(kMelee);
    return -1;
}

void CombatRecorder::Sample() {
    if (!hero || !weapons) return;
    // Every explosion shows its fire for a second: a fire copy not in use last frame is a new one.
    if (auto* pools = Game::GlobalComponent::PoolManager::TryInstance(); pools && fire) {
        std::array<Transform*, kInUseLooked> inUse{};
        const int count = pools->GetItemInUse(std::span<Transform*>(inUse));
        std::array<const GameObject*, kFiresKept> now{};
        int fires = 0;
        for (int i = 0; i < count && fires < static_cast<int>(now.size()); ++i) {
            const GameObject* object = inUse[static_cast<std::size_t>(i)]->gameObject();
            if (pools->PrefabOf(const_cast<GameObject*>(object)) != fire.Get()) continue;
            // A copy is matched by address alone. If A burned last frame and A and B burn now,
            // only B adds an explosion.
            if (std::find(burning.begin(), burning.begin() + burningCount, object) == burning.begin() + burningCount) ++explosions;
            now[static_cast<std::size_t>(fires++)] = object;
        }
        burning = now;
        // The list is replaced each frame, so a copy that went back to the pool counts again when
        // it is reused.
        burningCount = fires;
    }

    Game::Weapons::Weapon* held = weapons->CurrentWeapon();
    if (held != lastWeapon.Get()) {
        lastWeapon = held;
        // Forgetting the old weapon's state lets a swap between two recharging guns count the
        // second one's reload.
        wasRecharging = false;
    }
    if (const int kind = HeldKind(); kind >= 0) shots[static_cast<std::size_t>(kind)] += attacks.Look(held);
    const bool smashing = animator && animator->GetCurrentAnimatorStateInfo(0).shortNameHash == kSmashState;
    // Counted on entering the state, so a smash lasting many frames adds one.
    if (smashing && !wasSmashing) ++shots[kMelee];
    wasSmashing = smashing;
    const auto* gun = dynamic_cast<const RangedWeapon*>(held);
    const bool recharging = gun && gun->IsRecharging;
    if (recharging && !wasRecharging) ++reloads;
    wasRecharging = recharging;

    for (std::size_t i = 0; i < dummies.size(); ++i) {
        if (dummyDown[i] || !dummies[i]) continue;
        // The dot product of two unit up vectors is the cosine of the lean, so 0.5 means more than
        // 60 degrees. The flag above is never taken back during sampling, so a dummy that rises
        // and falls again counts once.
        if (Vector3::Dot(dummies[i]->transform()->up(), Vector3::up) < kDownCosine) {
            dummyDown[i] = true;
            ++knockedDown;
        }
    }
    // Props go back to standing when their sector is stashed: the most seen at once counts.
    int dynamic = 0;
    for (const auto& prop : props) dynamic += prop && prop->alreadyDynamic() ? 1 : 0;
    // Keeps the peak: 5 in one frame and 3 in the next leave 5.
    if (dynamic > propsDynamic) propsDynamic = dynamic;
}

Json CombatRecorder::ToJson() const {
    Json ammunition = Json::object();
    if (auto* reserves = Game::Weapons::AmmoManager::Instance()) {
        for (std::size_t i = 0; i < kAmmoNames.size(); ++i) {
            // Ammunition types without a container are left out, and without a manager the object
            // stays empty.
            if (const auto* container = reserves->GetContainer(static_cast<AmmoTypes>(i))) ammunition[kAmmoNames[i]] = container->AmmoCount();
        }
    }
    return Json{{"shots", ByKind(shots)},           {"hits", ByKind(hits)},
                {"damage", damage},                 {"reloads", reloads},
                {"explosions", explosions},         {"knockedDown", knockedDown},
                {"propsDynamic", propsDynamic},     {"ammunition", ammunition}};
}

}  // namespace app
