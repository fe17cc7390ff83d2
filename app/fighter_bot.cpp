#include "app/fighter_bot.h"

#include "app/bot_steering.h"
#include "combat/base_status_npc.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/target_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <string>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::TargetManager;
using Game::Enemy::BaseStatusNPC;
using Game::GlobalComponent::PoolManager;

namespace app {

namespace {

using enum FighterBot::Leg;

// The most each leg may take, in seconds, by leg; the pistol's lasts to the end of the run.
constexpr float kLongestLeg[] = {
    0,     // Start
    8,     // FlyUp
    15,    // Corner
    20,    // Over
    6,     // Drop
    5,     // Land
    25,    // Civilians
    15,    // ToBlock
    50,    // Fists
    1e9f,  // Pistol
    0,     // Done
};
static_assert(std::size(kLongestLeg) == static_cast<std::size_t>(Done) + 1);

constexpr const char* kPointNames[] = {"Civilians", "FlyUp", "Corner", "Over", "Drop", "Block"};

// The hero's slots: 0 the fists, 2 the pistol.
constexpr int kFists = 0, kPistol = 2;
// The pistol is fired from no farther than this; farther, the hero walks nearer first.
constexpr float kPistolRange = 20;

Vector3 Chest(const BaseStatusNPC& npc) { return npc.transform()->position() + Vector3(0, FighterBot::ChestHeight, 0); }

}  // namespace

void FighterBot::Apply(InputSystem& input) const {
    HoldButton(input, "Fire", buttons.fire);
    HoldButton(input, "Aim", buttons.aim);
    HoldButton(input, "Sprint", buttons.sprint);
    HoldButton(input, "Fly", buttons.fly);
}

void FighterBot::Next(double time) {
    current = static_cast<Leg>(static_cast<int>(current) + 1);
    legStart = time;
    press.Reset();
    target = nullptr;
}

BaseStatusNPC* FighterBot::Nearest(Faction faction, bool skipStruck) {
    PoolManager* pools = PoolManager::TryInstance();
    const Player* hero = BotHero();
    if (!pools || !hero) return nullptr;
    const Vector3 from = hero->transform()->position();
    const int count = pools->GetItemInUse<BaseStatusNPC>(std::span(inUse));
    BaseStatusNPC* best = nullptr;
    float bestDistance = SearchRadius;
    for (BaseStatusNPC* npc : std::span(inUse).first(static_cast<std::size_t>(count))) {
        // A knocked-down NPC's own object waits switched off while its ragdoll lies.
        if (npc->Faction != faction || npc->IsDead() || !npc->gameObject()->activeInHierarchy()) continue;
        if (skipStruck && std::find(struck.begin(), struck.end(), Ref<BaseStatusNPC>(npc)) != struck.end()) continue;
        const float distance = Flat(npc->transform()->position() - from).magnitude();
        if (distance < bestDistance) {
            best = npc;
            bestDistance = distance;
        }
    }
    return best;
}

void FighterBot::Choose(int wanted) {
    if (slot == wanted) return;
    Player* hero = BotHero();
    auto* weapons = hero ? hero->GetComponent<Game::Weapons::WeaponController>() : nullptr;
    if (!weapons) return;
    weapons->ChooseSlot(wanted);
    slot = wanted;
}

void FighterBot::Aim(BaseStatusNPC* npc) {
    if (npc == target.Get()) return;
    target = npc;
    targetHealth = npc ? npc->Health.Current : 0;
}

Vector3 FighterBot::WayTo(const BaseStatusNPC& npc) const {
    const Player* hero = BotHero();
    const Vector3 at = npc.transform()->position(), block = At(Point::Block);
    // The guards stand along the block's north-south alley: the hero turns into it at the
    // crossing, not through the lots' corners.
    const bool inAlley = hero && std::abs(hero->transform()->position().x - block.x) < AlleyHalfWidth;
    return std::abs(at.x - block.x) < AlleyHalfWidth && !inAlley ? block : at;
}

void FighterBot::Strike(InputSystem& input, BaseStatusNPC& npc) {
    const Player* hero = BotHero();
    const TargetManager* aiming = TargetManager::Instance();
    if (!hero || !aiming) return;
    Choose(kFists);
    if (Flat(npc.transform()->position() - hero->transform()->position()).magnitude() > StrikeDistance) {
        Walk(input, WayTo(npc));
        return;
    }
    buttons.aim = true;
    TurnRayTowards(input, aiming->GetCameraScreenPointToRay(), Chest(npc));
    buttons.fire = true;
}

void FighterBot::Shoot(InputSystem& input, BaseStatusNPC& npc) {
    const Player* hero = BotHero();
    const TargetManager* aiming = TargetManager::Instance();
    if (!hero || !aiming) return;
    Choose(kPistol);
    const Vector3 way = WayTo(npc);
    if (way != npc.transform()->position() || Flat(way - hero->transform()->position()).magnitude() > kPistolRange) {
        Walk(input, way);
        return;
    }
    buttons.aim = true;
    buttons.fire = TurnRayTowards(input, aiming->GetCameraScreenPointToRay(), Chest(npc)) < AimedDegrees;
}

void FighterBot::Drive(InputSystem& input, double time) {
    static_assert(std::size(kPointNames) == PointCount);
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}) input.SetAxis(axis, 0);
    buttons = {};
    if (!heroChoice.Ready()) {
        Apply(input);
        return;
    }
    Player* hero = BotHero();
    if (hero && !routeRead) {
        routeRead = true;
        routeOk = ReadRoutePoints("fighter", RoutePath, kPointNames, points);
    }
    auto* body = hero ? hero->GetComponent<AnimationController>() : nullptr;
    // A knocked-down hero lies until it gets up.
    if (!body || !routeOk || current == Done || hero->CurrentRagdoll()) {
        Apply(input);
        return;
    }
    const double elapsed = time - legStart;
    if (current != Start && elapsed > kLongestLeg[static_cast<std::size_t>(current)]) {
        Apply(input);
        Next(time);
        return;
    }
    // A target that fell, died or went back to its pool is given up for the next; a civilian
    // that lost health has been struck.
    BaseStatusNPC* held = target.Get();
    if (current == Civilians && held && held->Health.Current < targetHealth) {
        struck[static_cast<std::size_t>(struckCount++)] = held;
        held = nullptr;
    }
    if (held && (held->IsDead() || !held->gameObject()->activeInHierarchy())) held = nullptr;
    bool over = false;
    switch (current) {
        case Start:
            // The pistol drawn once at the start, so that the reserves it reads are set up before
            // the fight, then the fists.
            Choose(time < StartDelay / 2 ? kPistol : kFists);
            over = time >= StartDelay;
            break;
        case Civilians:
            over = struckCount == CiviliansToStrike;
            if (over) break;
            if (!held) held = Nearest(Faction::Civilian, true);
            Aim(held);
            if (held) {
                Strike(input, *held);
            } else {
                Walk(input, At(Point::Civilians));
            }
            break;
        case FlyUp:
            buttons.fly = PressOnce(!body->IsSuperFlying, elapsed);
            over = body->IsSuperFlying && FlyTo(input, At(Point::FlyUp));
            break;
        case Corner:
            buttons.sprint = true;
            over = FlyTo(input, At(Point::Corner));
            break;
        case Over:
            buttons.sprint = true;
            over = FlyTo(input, At(Point::Over));
            break;
        case Drop:
            over = FlyTo(input, At(Point::Drop));
            break;
        case Land: {
            // Flight off a little above the street once the hover has slowed: a short fall, no
            // hard landing.
            const auto* rigidbody = hero->GetComponent<Rigidbody>();
            const bool still = !rigidbody || rigidbody->velocity().magnitude() < HoverSpeed;
            buttons.fly = PressOnce(body->IsSuperFlying && still, elapsed);
            over = !body->IsSuperFlying && body->AnimOnGround();
            break;
        }
        case ToBlock:
            over = Walk(input, At(Point::Block));
            break;
        case Fists:
        case Pistol:
            if (!held) held = Nearest(Faction::Gang, false);
            Aim(held);
            if (!held) {
                Walk(input, At(Point::Block));
            } else if (current == Fists) {
                Strike(input, *held);
            } else {
                Shoot(input, *held);
            }
            break;
        case Done:
            break;
    }
    Apply(input);
    if (over) Next(time);
}

}  // namespace app
