/*
 * Plays a fixed list of weapon steps through the input system, advancing a state machine on each
 * call of Drive. A step walks to its stand, equips, aims, fires and pauses, and then the next step
 * begins with its own walk until the list runs out. Elapsed time is measured from phaseStart, so
 * every change of phase must also set phaseStart.
 */
#include "app/gunner_bot.h"

#include "app/bot_steering.h"
#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "hero/entity_manager.h"
#include "hero/target_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "progression/game_item_weapon.h"

#include <string>

using namespace engine;
using Game::Weapons::WeaponController;

namespace app {

namespace {

// The hero's slots: 0 the fists, 1 the bat, 2 the pistol, 3 the rifle, 4 the launcher, 5 the
// universal slot, where the temporary weapons go.
constexpr int kUniversal = 5;
// As many attacks and seconds as a run can hold.
constexpr int kBarrage = 1000000;

WeaponController* HeroWeapons() {
    auto* hero = Game::Character::Extras::EntityManager::Instance().Player();
    return hero ? hero->GetComponent<WeaponController>() : nullptr;
}

}  // namespace

// A row gives the weapon, its slot, whether it is temporary, what to aim at, and the most attacks
// and seconds to fire. The Glock's row ends after 20 attacks or 9 seconds, whichever comes first.
// The list is built on the first call and kept, so references to its steps stay valid.
const std::vector<GunnerBot::Step>& GunnerBot::Scenario() {
    using enum Aim;
    // The pistol fires past its cartridge of 17, so that it reloads.
    static const std::vector<Step> steps = {
        {"Glock", 2, false, Target, 20, 9},
        {"Magnum", kUniversal, true, Target, 3, 4},
        {"Shotgun", kUniversal, true, Target, 2, 4},
        {"Uzi", kUniversal, true, Target, 10, 3},
        {"Ak74", 3, false, Target, 10, 3},
        {"Blaster", kUniversal, true, Target, 3, 3},
        {"Launcher", 4, false, Grenade, 1, 3},
        {"RPG", kUniversal, true, Rocket, 1, 4},
        {"Bat", 1, false, MeleeTarget, 4, 5},
        {"Fists", 0, false, MeleeTarget, 4, 4},
        // Last, the minigun's barrage from beside the row, to the end of the run.
        {"Minigun", kUniversal, true, Barrage, kBarrage, kBarrage},
    };
    return steps;
}

bool GunnerBot::ReadRoute() {
    struct Named {
        const char* name;
        Vector3* to;
    };
    // Each name is paired with the member it fills. The first missing point ends the reading, and
    // Drive then only releases the controls for the rest of the run.
    for (const Named& point : {Named{"Firing", &firing}, Named{"Target", &target}, Named{"Grenade", &grenade}, Named{"Rocket", &rocket},
                               Named{"Melee", &melee}, Named{"MeleeTarget", &meleeTarget}}) {
        const std::string path = std::string(RoutePath) + "/" + point.name;
        const GameObject* found = GameObject::Find(path);
        if (!found) {
            Debug::LogError("gunner bot: the scene has no route point " + path);
            return false;
        }
        *point.to = found->transform()->position();
    }
    return true;
}

// Used wherever the bot stops steering, so that a stick or button set on an earlier call is not
// left pushed.
void GunnerBot::Release(InputSystem& input) {
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}) input.SetAxis(axis, 0);
    for (const char* button : {"Fire", "Aim"}) HoldButton(input, button, false);
}

void GunnerBot::Next(double time) {
    phaseStart = time;
    ++step;
    // After the last step the index equals the list's size, so Drive has to test for Done before
    // it looks the step up.
    phase = step < Scenario().size() ? Phase::Walk : Phase::Done;
}

void GunnerBot::Drive(InputSystem& input, double time) {
    auto* hero = Game::Character::Extras::EntityManager::Instance().Player();
    const Camera* camera = Camera::main();
    auto* aiming = Game::Character::CharacterController::TargetManager::Instance();
    WeaponController* weapons = HeroWeapons();
    if (hero && !routeRead) {
        // Set before the result is known, so a missing point is logged once and not on every call.
        routeRead = true;
        routeOk = ReadRoute();
    }
    if (!hero || !camera || !aiming || !weapons || !routeOk || phase == Phase::Done) {
        Release(input);
        return;
    }
    const Step& current = Scenario()[step];
    // The barrage stands at the melee point but aims at the shooting target; the other ranged
    // steps fire from the firing point.
    const Vector3 stand = current.at == Aim::MeleeTarget || current.at == Aim::Barrage ? melee : firing;
    const Vector3 point = current.at == Aim::Target || current.at == Aim::Barrage ? target
                          : current.at == Aim::Grenade ? grenade
                          : current.at == Aim::Rocket  ? rocket
                                                       : meleeTarget;
    const double elapsed = time - phaseStart;

    switch (phase) {
        case Phase::Start:
            Release(input);
            if (time >= StartDelay) {
                phase = Phase::Walk;
                phaseStart = time;
            }
            return;
        case Phase::Walk:
            if (Flat(stand - hero->transform()->position()).magnitude() < ReachedDistance) {
                Release(input);
                phase = Phase::Equip;
                phaseStart = time;
                return;
            }
            StickTowards(input, *camera, hero->transform()->position(), stand);
            return;
        case Phase::Equip: {
            // Only temporary weapons are loaded by name, the Magnum from "Items/Weapon_Magnum" for
            // example. For the rest the slot alone decides what is drawn. A missing item skips its
            // step and the run goes on.
            if (current.temporary) {
                const GameObject* item = Resources::Load<GameObject>(std::string("Items/Weapon_") + current.weapon);
                auto* weapon = item ? item->GetComponent<Game::Items::GameItemWeapon>() : nullptr;
                if (!weapon) {
                    Debug::LogError(std::string("gunner bot: no weapon item Items/Weapon_") + current.weapon);
                    Next(time);
                    return;
                }
                weapons->EquipWeapon(weapon, current.slot, true);
            }
            weapons->ChooseSlot(current.slot);
            // The result is dropped on purpose: this look takes in the newly drawn weapon, so that
            // the looks while firing count from here.
            counter.Look(weapons->CurrentWeapon());
            attacks = 0;
            phase = Phase::Aim;
            phaseStart = time;
            return;
        }
        case Phase::Aim: {
            HoldButton(input, "Aim", true);
            const float off = TurnRayTowards(input, aiming->GetCameraScreenPointToRay(), point);
            // The time limit lets the step go on to fire even when the ray never comes close
            // enough to the point. Aim stays held across the change of phase.
            if (off < AimedDegrees || elapsed > LongestAim) {
                phase = Phase::Fire;
                phaseStart = time;
            }
            return;
        }
        case Phase::Fire: {
            HoldButton(input, "Aim", true);
            // The aim is corrected throughout the firing; how far off it is no longer matters
            // here.
            TurnRayTowards(input, aiming->GetCameraScreenPointToRay(), point);
            const Game::Weapons::Weapon* held = weapons->CurrentWeapon();
            attacks += counter.Look(held);
            // For the barrage both limits are a million, so neither is met within a run. Fire is
            // let go on the same call that reaches a limit.
            const bool done = attacks >= current.attacks || elapsed > current.seconds;
            HoldButton(input, "Fire", !done);
            if (done) {
                Release(input);
                phase = Phase::Pause;
                phaseStart = time;
            }
            return;
        }
        case Phase::Pause:
            Release(input);
            if (elapsed > (current.at == Aim::Grenade || current.at == Aim::Rocket ? PauseAfterLaunch : PauseAfter)) Next(time);
            return;
        case Phase::Done:
            return;
    }
}

}  // namespace app
