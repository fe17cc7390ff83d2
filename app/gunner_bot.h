// The "gunner" bot: plays the hero of the "Game" scene in the yard of dummies through the game's
// controls, as a player with mouse and keys would: it runs to the yard's firing place, fires every
// kind of gun at a dummy (the pistol past its cartridge, so that it reloads), throws a grenade and
// fires a rocket among the far dummies and props, runs up to a dummy and strikes it with the bat
// and the fists, and then fires the minigun at the row's far end until the run is over. The
// weapons it does not start with it takes from the shop's items as a temporary equip, which never
// runs out.
#pragma once

#include "app/attack_counter.h"
#include "platform/input.h"
#include "platform/math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class GunnerBot final : public engine::InputDriver {
public:
    // Where a step aims: the row's target from the firing place, the far dummies, the struck
    // dummy, or the row's target from the striking place.
    enum class Aim { Target, Grenade, Rocket, MeleeTarget, Barrage };

    struct Step {
        const char* weapon;  // the weapon's template name under Weapons/
        int slot;            // the hero's slot that holds it; the universal slot for a temporary one
        bool temporary;
        Aim at;
        int attacks;         // attacks to make before the next step
        float seconds;       // the most the firing may take
    };

    static constexpr const char* RoutePath = "BotRoutes/Gunner";
    static constexpr float StartDelay = 1.0f;
    static constexpr float ReachedDistance = 0.5f;
    // Aimed when the crosshair's ray is this close to the point, or after the longest wait.
    static constexpr float AimedDegrees = 0.4f;
    static constexpr float LongestAim = 2.5f;
    static constexpr float PauseAfter = 0.3f;
    // After a launch, the shell's flight and blast belong to its weapon.
    static constexpr float PauseAfterLaunch = 2.5f;

    static const std::vector<Step>& Scenario();

    void Drive(engine::InputSystem& input, double time) override;

    std::size_t stepsDone() const { return step; }

private:
    enum class Phase { Start, Walk, Equip, Aim, Fire, Pause, Done };

    // The route's points; false, with an error logged, when the scene lacks one.
    bool ReadRoute();
    void Release(engine::InputSystem& input);
    void Next(double time);

    Phase phase = Phase::Start;
    std::size_t step = 0;
    double phaseStart = 0;
    AttackCounter counter;
    int attacks = 0;
    bool routeRead = false;
    bool routeOk = false;
    engine::Vector3 firing, target, grenade, rocket, melee, meleeTarget;
};

}  // namespace app
