// Follows the fighting in the "Game" scene for the run report: the attacks of the hero by weapon
// kind, the hits and damage they dealt to the yard's dummies (by the kind in hand when the damage
// landed), reloads, explosions, dummies knocked over, props turned into bodies and the ammunition
// left in the hero's reserves.
#pragma once

#include "app/attack_counter.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/json_fwd.h"

#include <array>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
class Player;
}  // namespace Game::Character::CharacterController
namespace Game::GlobalComponent {
class PseudoDynamicObject;
}
namespace Game::Weapons {
class Weapon;
class WeaponController;
}  // namespace Game::Weapons

namespace app {

class CombatRecorder {
public:
    // The ranged kinds by their number, then melee.
    static constexpr std::size_t KindCount = 11;

    // Finds the hero, the dummies (every damageable entity but the hero) and the props, once per
    // scene; the dummies' damage events keep the recorder's listener, so it must outlive them.
    void Attach();
    // Once per frame.
    void Sample();
    // Whether the scene had a hero with weapons.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    std::array<int, KindCount> shots{};
    std::array<int, KindCount> hits{};
    float damage = 0;
    int reloads = 0;
    int explosions = 0;
    int knockedDown = 0;
    int propsDynamic = 0;

private:
    // The kind of the weapon the hero holds, or none.
    int HeldKind() const;

    engine::Ref<Game::Character::CharacterController::Player> hero;
    engine::Ref<Game::Weapons::WeaponController> weapons;
    std::vector<engine::Ref<Game::Character::CharacterController::HitEntity>> dummies;
    std::vector<bool> dummyDown;
    std::vector<engine::Ref<Game::GlobalComponent::PseudoDynamicObject>> props;
    engine::Ref<Game::Weapons::Weapon> lastWeapon;
    AttackCounter attacks;
    bool wasRecharging = false;
    // A strike while the hero can smash is a smash, seen as the animator's "Smash" state.
    engine::Ref<engine::Animator> animator;
    bool wasSmashing = false;
    // The explosions' fire copies in use last frame.
    static constexpr std::size_t kFiresKept = 16;
    engine::Ref<engine::GameObject> fire;
    std::array<const engine::GameObject*, kFiresKept> burning{};
    int burningCount = 0;
    bool seen = false;
};

}  // namespace app
