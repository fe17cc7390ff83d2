/*
 * Runs the hero's physics-step loop: it reads the inputs, charges stamina, picks a move state and
 * hands one record of movement, aim and attack to the animation controller. Initialization must
 * come first, since it loads the stats, finds the body's components and hooks up the jump and
 * landing callbacks. defMoveState holds the lasting mode, ground or flight, while state is the
 * choice of the current step; camera, control panel, shake and skill effects follow changes of
 * state. Stamina ties the parts together: sprinting, swimming and jumping spend it, and a swimmer
 * who has none left drowns.
 */
#include "hero/player.h"
#include "hero/player_controller.h"

#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "camera/effect_manager.h"
#include "camera/shake_effects.h"
#include "camera/spring_effects.h"
#include "combat/ammo_manager.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_status.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "core/sound_manager.h"
#include "hero/animation_controller.h"
#include "hero/character_sensor.h"
#include "hero/dont_go_through_things.h"
#include "hero/entity_manager.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_manager.h"
#include "hero/target_manager.h"
#include "hero/weapon_choice.h"
#include "input/controls.h"
#include "input/input_manager.h"

using namespace engine;

namespace Game::Character::CharacterController {

using Extras::EntityManager;
using Stats::StatsList;
using CameraEffects::EffectManager;
using CameraEffects::Fall;
using CameraEffects::SprintShake;

ENGINE_TYPE(Player, Human)

namespace {

// Walking moves at this share of the stick's running speed.
constexpr float kWalkMoveScale = 0.5f;
// The character panel's sub-panels: the ground controls and the flight controls.
constexpr int kGroundSubPanel = 0;
constexpr int kFlightSubPanel = 1;
// The point the hero looks at lies this far along the look direction.
constexpr float kLookDistance = 100;
// A fly press this soon after a toggle does not toggle back.
constexpr float kFlightToggleInterval = 0.3f;
// Stamina regenerates only below this forward amount (a walk).
constexpr float kRestingForwardAmount = 0.5f;
// The low-stamina warning loops below this share of the bar.
constexpr float kLowStaminaShare = 0.15f;
// A hard landing's damage: the squared speed above the threshold times the mass, over this.
constexpr float kFallDamageDivisor = 75;
// The flight loop's pitch rises by this share of the height factor.
constexpr float kFlightPitchPerHeight = 0.75f;
// A hero without a rigid body lands as if it weighed this.
constexpr float kMassWithoutBody = 1;
// The landings of the scene's first seconds (the hero dropping onto its spawn) stay still.
constexpr float kFallEffectGrace = 5;
constexpr float kSuperheroLandingGrace = 2;

}  // namespace

// Each member is registered under a string that is separate from its C++ name, so renaming a
// member does not rename its entry here.
void Player::Describe(TypeBuilder<Player>& t) {
    t.Field("stats", &Player::stats);
    t.Field("StaminaAduioSource", &Player::StaminaAduioSource);
    t.Field("WalkByDefault", &Player::WalkByDefault);
    t.Field("collider", &Player::collider);
    t.Field("rigidbody", &Player::rigidbody);
    t.Field("StaminaPerSprint", &Player::StaminaPerSprint);
    t.Field("StaminaPerFlySprint", &Player::StaminaPerFlySprint);
    t.Field("StaminaPerSwim", &Player::StaminaPerSwim);
    t.Field("StaminaPerJump", &Player::StaminaPerJump);
    t.Field("StaminaRefillDelay", &Player::StaminaRefillDelay);
    t.Field("TriggerSpeed", &Player::TriggerSpeed);
    t.Field("TriggerSpeedMults", &Player::TriggerSpeedMults);
    t.Field("FlySounds", &Player::FlySounds);
    t.Field("agent", &Player::agent);
    t.Field("CharacterSensor", &Player::CharacterSensor);
    t.Field("BlockedLayerMask", &Player::BlockedLayerMask);
    t.Field("DriverStatusPrefab", &Player::DriverStatusPrefab);
    t.Method("DelayedDriverStatusActivator", &Player::DelayedDriverStatusActivator);
}

// --- set-up ---

void Player::Initialization(bool setUpHealth) {
    Human::Initialization(setUpHealth);
    // The stats must be initialised before UpdateStats, which copies health, defence and the
    // flight sprint cost out of them.
    stats.Init();
    UpdateStats();
    EntityManager::Instance().RegisterPlayer(this);
    // The hero's body is its own model: its skeleton hangs right below it.
    if (!rootModel) SetRootModel(gameObject());
    velocityFilter = InputFilter(10, 1);
    dontGoThroughThings = GetComponent<DontGoThroughThings>();
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    if (!collider) collider = GetComponent<Collider>();
    if (!CharacterSensor) CharacterSensor = GetComponentInChildren<::CharacterSensor>(true);
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (agent) {
        agent->SetEnabled(false);
    } else {
        Debug::LogError("Can't find agent", this);
    }
    // The camera transform is kept for the whole loop. It may stay null: LookVector then uses the
    // hero's forward and movement uses the world axes.
    if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->ViewCamera) {
        cam = cameras->ViewCamera->transform();
    }
    inputManager = InputManager::Instance();
    UpdateOnFallImpact();
    state = MoveState::Default;
    if (animController) {
        // Dropping the old subscription first keeps a repeated Initialization from charging
        // stamina twice for one jump.
        animController->JumpEvent.Unsubscribe(jumpSubscription);
        jumpSubscription = animController->JumpEvent.Subscribe([this] { ChangeStaminaForJump(); }, this);
    }
}

void Player::Start() {
    Human::Start();
    if (smallDynamicLayerNumber == -1) smallDynamicLayerNumber = LayerMask::NameToLayer("SmallDynamic");
    playerInteractionsManager = PlayerInteractionsManager::Instance();
}

void Player::OnEnable() {
    Human::OnEnable();
    PlayerEnableEvent.Raise();
}

void Player::OnDisable() {
    // Knocked down or put away mid-sprint: the shake ends, and the next sprint starts it again.
    if (state == MoveState::Sprint) {
        StopSprintShake();
        state = defMoveState;
    }
    PlayerDisableEvent.Raise();
}

// A health stat of zero or less leaves the set-up to the Health object's own values; the
// regeneration rate comes from the stats either way.
void Player::SetUpHealth() {
    const float health = stats.GetPlayerStat(StatsList::Health);
    if (health > 0) {
        Health.Setup(health, health);
    } else {
        Health.Setup();
    }
    Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
}

// Health, defence, the animation and the weapons keep their own copies of stat values, so a
// changed stat reaches them only when this runs again. The two controllers are told last, after
// the stats themselves are refreshed.
void Player::UpdateStats() {
    SetUpHealth();
    StaminaPerFlySprint = stats.GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
    Defence.SetValue(DamageType::Bullet, stats.GetPlayerStat(StatsList::BulletsDefence));
    Defence.SetValue(DamageType::Energy, stats.GetPlayerStat(StatsList::EnergyDefence));
    Defence.SetValue(DamageType::Explosion, stats.GetPlayerStat(StatsList::ExplosionsDefence));
    stats.UpdateStats(true);
    if (animController) animController->UpdatePlayerStats();
    if (weaponController) weaponController->UpdatePlayerStats();
}

// The landing style is chosen here and not at impact, so a change of useSuperheroLandings takes
// effect only after another call. Assigning the callback replaces the one set before.
void Player::UpdateOnFallImpact() {
    if (!animController) return;
    if (animController->useSuperheroLandings) {
        animController->OnFallImpactCallback = [this](Vector3 velocity) { OnFallImpactSuperhero(velocity); };
    } else {
        animController->OnFallImpactCallback = [this](Vector3 velocity) { OnFallImpact(velocity); };
    }
}

// Changes only the lasting mode. The current state follows when ChooseMoveState next falls through
// to its default branch.
void Player::ResetMoveState() { defMoveState = MoveState::Default; }

// Keeps the heading and drops pitch and roll, which stands a tilted body upright.
void Player::ResetRotation() {
    const Vector3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles({0, euler.y, 0});
}

// The clamp covers the hero's own health. The driver status and the ragdoll status each get the
// full amount, since they hold separate health values.
void Player::AddHealth(float amount) {
    Health.Change(amount);
    if (Health.Current > Health.Max) Health.Current = Health.Max;
    if (InitiatedDriverStatus) InitiatedDriverStatus->Health.Change(amount);
    // A knocked-down hero's health lives on its ragdoll until it wakes.
    if (GameObject* ragdoll = CurrentRagdoll()) {
        if (auto* status = ragdoll->GetComponentInChildren<Enemy::RagdollStatus>()) status->Health.Change(amount);
    }
}

// --- properties ---

bool Player::ToHighToFly() const {
    // defMoveState stays Fly during a flight sprint or while aiming in the air, so the ceiling
    // holds there too. The height is the world y, not the distance to the ground.
    return defMoveState == MoveState::Fly && animController && transform()->position().y > animController->MaxHigh;
}

// The reflection flips only the part along the hero's forward and keeps the sideways and vertical
// parts. With the hero facing (0, 0, 1), a camera direction of (0.6, 0, -0.8) becomes (0.6, 0,
// 0.8).
Vector3 Player::LookVector() const {
    const Vector3 heroForward = transform()->forward();
    if (!cam) return heroForward;
    const Vector3 camForwardNow = cam->forward();
    // A camera looking at the hero's front looks back along the hero's forward.
    if (Vector3::Dot(camForwardNow, heroForward) < 0) return Vector3::Reflect(camForwardNow, heroForward);
    return camForwardNow;
}

// --- the input loop ---

void Player::FixedUpdate() {
    Human::FixedUpdate();
    if (!animController) return;
    const float dt = Time::deltaTime();

    if (ToHighToFly()) {
        // Multiplied by the step time, so OverHighDamagePerTic acts as a rate per second: a value
        // of 10 costs 0.2 in a step of 0.02 seconds.
        OnHit(DamageType::Instant, nullptr, animController->OverHighDamagePerTic * dt, Vector3::zero, Vector3::zero, 0);
    }
    // Swimming is settled before drowning, because CheckDrowning reads the fresh IsSwiming. Both
    // run ahead of the remote exit, so a remote hero swims and drowns too, but reads no input.
    IsSwiming = CheckSwiming();
    IsDrowning = CheckDrowning();
    if (Remote()) return;

    CameraManager* cameras = CameraManager::Instance();
    mode = cameras ? cameras->GetCurrentCameraMode() : nullptr;
    // The order matters from here on: ProceedStamina may cancel the sprint or force the forward
    // input, and both the movement vector and the move state must be worked out from the corrected
    // inputs.
    ReadInputs();
    ProceedStamina();
    Health.DoFixedUpdate();
    MoveToCarFunction(inputs.moveInput);
    const ::SurfaceSensor* sensor = animController->SurfaceSensor.Get();
    Footsteps(animController->GetForwardAmount(), animController->GetStrafeAmount(),
              sensor && (sensor->AboveGround() || sensor->InWater()));

    // Forward and sideways together would be faster than either alone: an input of (1, 1) has a
    // length of about 1.41 and is cut to 1. Shorter vectors stay as they are, so a half-pushed
    // stick still moves slowly.
    if (move.magnitude() > 1) move = move.normalized();
    const bool walk = inputManager && inputManager->GetInput<bool>(InputType::Walk, false);
    // The walk input inverts the default: with WalkByDefault set, holding it gives full speed, and
    // without it, holding it slows the hero to a walk.
    if (walk != WalkByDefault) move *= kWalkMoveScale;

    // Requested on each step while dead. The reset branch comes after it, so on the step of a
    // reset the starting camera mode is the one set last.
    if (Dead && cameras) cameras->SetMode(::Type::Dead);
    if (inputs.reset) {
        if (cameras) cameras->SetMode(cameras->ActivateModeOnStart.Get());
        Resurrect();
    }

    const bool fire = inputManager && inputManager->GetInput<bool>(InputType::Fire, false);
    const bool attack = fire && !Dead && animController->CanShootInCurrentState();
    const bool aimInput = inputManager && inputManager->GetInput<bool>(InputType::Aim, false);
    const bool aimByInput = aimInput && !Dead && !inputs.shootRope &&
                            (animController->AnimOnGround() || defMoveState == MoveState::Fly) && HoldsRangedWeapon();
    if (TargetManager* aiming = TargetManager::Instance(); aiming && aiming->UseAutoAim) {
        // While firing the crosshair stays where the shots go.
        aiming->MoveCrosshair = !attack && aiming->AutoAimTarget;
        aiming->ColorCrosshair = aiming->MoveCrosshair;
    }
    // UpdateAttackState also refreshes attackState.Aim, which is combined below with the aim
    // button, so it has to run before the move state is chosen.
    if (UpdateAttackState(attack).CanAttack) Attack();

    const MoveState prev = state;
    ChooseMoveState(attackState.Aim || aimByInput);
    // Entering Fly from a flight sprint or flight aim selects the flight panel again, which is
    // already the one in use. The panel changes when the hero passes between Fly and Default.
    if (prev != MoveState::Fly && state == MoveState::Fly) {
        Controls::SetControlsSubPanel(ControlsType::Character, kFlightSubPanel);
    } else if (prev != MoveState::Default && state == MoveState::Default) {
        Controls::SetControlsSubPanel(ControlsType::Character, kGroundSubPanel);
    }
    if (state != prev) {
        SetCameraConfigOfState();
        if (state == MoveState::Sprint) StartSprintShake();
        if (prev == MoveState::Sprint) StopSprintShake();
        // A sprint on the ground and one in flight both count as sprinting for the previous state,
        // so the skills hear of the start and the end of sprinting and not of a passage from one
        // form to the other.
        if (IsSprinting() != (prev == MoveState::Sprint || prev == MoveState::FlySprint)) {
            if (auto* skills = GetComponent<PlayerController>()) skills->EffectSprint(IsSprinting());
        }
    }

    // Writes the outcome back: a sprint outranks aiming in ChooseMoveState, so a weapon that asked
    // to aim may still be refused here.
    attackState.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
    Aim(attackState.Aim);
    lookPos = transform()->position() + LookVector() * kLookDistance;
    const bool seated = playerInteractionsManager && playerInteractionsManager->inVehicle;
    // The record below carries a pointer to attackState, so the clearing has to happen before Move
    // for the animation to see no attack on the way to a car, in a seat or in the water.
    if (MoveToCar || seated || IsSwiming) {
        attackState.MeleeAttackState = MeleeAttackState::None;
        attackState.RangedAttackState = RangedAttackState::None;
        attackState.Aim = false;
        attackState.CanAttack = false;
    }

    AnimationController::Input record;
    // camMove is relative to the camera, limited in length and slowed for a walk, while inputMove
    // carries the stick values as ProceedStamina left them.
    record.camMove = move;
    record.inputMove = {inputs.moveInput.x, inputs.moveInput.y, 0};
    record.lookPos = lookPos;
    record.crouch = state == MoveState::Crouch;
    record.jump = inputs.jump && !MoveToCar;
    record.die = Dead;
    record.reset = inputs.reset;
    record.sprint = inputs.sprint && !MoveToCar;
    record.shootRope = inputs.shootRope;
    record.fly = defMoveState == MoveState::Fly;
    record.AttackState = &attackState;
    animController->Move(record);
}

// Once a frame: a choice is made once per press or wheel notch, however many steps the frame has.
void Player::Update() {
    if (Remote() || Dead || !weaponController || !inputManager) return;
    // A slot of -1 and a step of 0 mean that nothing was chosen. Slot 0 is a real choice, hence
    // the test for below zero.
    const float slot = inputManager->GetInput<float>(InputType::ChooseWeapon, -1);
    const float step = inputManager->GetInput<float>(InputType::SwitchWeapon, 0);
    if (slot < 0 && step == 0) return;
    // Taken: a frame without a refresh of the records must not choose again.
    inputManager->GetInput(InputType::ChooseWeapon).Valid = false;
    inputManager->GetInput(InputType::SwitchWeapon).Valid = false;
    WeaponChoice::Choose(*weaponController, static_cast<int>(slot), static_cast<int>(step));
}

void Player::ReadInputs() {
    // Cleared first, so without an input manager the hero stands idle instead of repeating its
    // last inputs. Later steps change this copy and leave the manager's records alone.
    inputs = {};
    if (!inputManager) return;
    inputs.crouch = inputManager->GetInput<bool>(InputType::Crouch, false);
    inputs.moveInput = inputManager->GetInput<Vector2>(InputType::Move, Vector2::zero);
    inputs.sprint = inputManager->GetInput<bool>(InputType::Sprint, false);
    inputs.reset = inputManager->GetInput<bool>(InputType::Reset, false);
    inputs.jump = inputManager->GetInput<bool>(InputType::Jump, false);
    inputs.shootRope = inputManager->GetInput<bool>(InputType::ShootRope, false);
    inputs.fly = inputManager->GetInput<bool>(InputType::Fly, false);
}

void Player::AddAmmoForCurrentWeapon() {
    Weapons::Weapon* weapon = weaponController ? weaponController->CurrentWeapon() : nullptr;
    Weapons::AmmoManager* ammo = Weapons::AmmoManager::Instance();
    if (!weapon || !ammo) return;
    ammo->AddAmmo(weapon->AmmoType);
    weaponController->UpdateAmmoText();
}

// The cast of a null weapon gives null, so empty hands and melee weapons both answer false.
bool Player::HoldsRangedWeapon() const {
    return weaponController && dynamic_cast<const Weapons::RangedWeapon*>(weaponController->CurrentWeapon());
}

bool Player::CheckIsPlayerWeapon(const Weapons::Weapon* weapon) const {
    return weaponController && weaponController->CheckIsThisWeaponControllerWeapon(weapon);
}

void Player::MoveToCarFunction(Vector2 moveInput) {
    if (MoveToCar) {
        WalkToCar(moveInput);
        return;
    }
    // Without a game camera the world axes stand in for it.
    const Vector3 forward = cam ? cam->forward() : Vector3::forward;
    const Vector3 right = cam ? cam->right() : Vector3::right;
    // On the ground the camera's pitch is taken out, so looking down does not slow the walk: (0,
    // -0.6, 0.8) becomes (0, 0, 1). In flight the pitch stays, and pushing forward climbs or dives
    // along the view.
    camForward = defMoveState == MoveState::Fly ? forward : Vector3(forward.x, 0, forward.z).normalized();
    move = camForward * moveInput.y + right * moveInput.x;
    MoveToCarTimer = 0;
    // Whenever the hero is not walking to a car, the timer is held at zero and the navigation
    // agent is off, so the next walk starts afresh and the agent does not compete with the
    // player's movement.
    SetAgentEnabled(false);
}

// The branches are in order of priority: sprint, aim, crouch, flight toggle, lasting mode. While
// needToSwitchDefMoveState is set the first three are barred, so after a toggle the state enters
// the new lasting mode before anything else, and FixedUpdate sees the change that swaps the
// control panel.
void Player::ChooseMoveState(bool aiming) {
    if (inputs.sprint && !inputs.fly && !needToSwitchDefMoveState) {
        if (defMoveState == MoveState::Fly) {
            state = MoveState::FlySprint;
        } else {
            // A sprint asked for in mid-air gives the default state until the animation reports
            // ground again.
            state = animController->AnimOnGround() ? MoveState::Sprint : MoveState::Default;
        }
    } else if (aiming && !needToSwitchDefMoveState) {
        state = defMoveState == MoveState::Fly ? MoveState::FlyAim : MoveState::Aim;
    } else if (inputs.crouch && !needToSwitchDefMoveState) {
        state = MoveState::Crouch;
    } else if (animController->UseSuperFly && inputs.fly && animController->CanStartSuperFly()) {
        // The toggle changes defMoveState and leaves state alone. The last branch applies the new
        // mode on a later step, once the fly input is released or flight cannot be started.
        FlightToggle();
    } else {
        state = defMoveState;
        needToSwitchDefMoveState = false;
    }
    // Stored last, because FlightToggle compares against the previous step to tell a new press
    // from a held one.
    flyWasHeld = inputs.fly;
}

void Player::FlightToggle() {
    if (flyWasHeld) return;
    const float now = Time::time();
    // A toggle at 10.0 seconds makes a press at 10.2 count for nothing, while one at 10.4 works.
    // The ignored press still counts as held, so the input must be released before it can toggle.
    if (now - moveStateSwitchTime <= kFlightToggleInterval) return;
    if (defMoveState == MoveState::Fly) {
        ResetMoveState();
        needToSwitchDefMoveState = true;
    } else if (defMoveState == MoveState::Default) {
        defMoveState = MoveState::Fly;
        needToSwitchDefMoveState = true;
    }
    moveStateSwitchTime = now;
}

void Player::SetCameraConfigOfState() {
    if (!mode) return;
    switch (state) {
        case MoveState::Default: mode->SetCameraConfigMode("Default"); break;
        case MoveState::Aim:
        case MoveState::FlyAim:
            // UpdateAttackState has already run in this step, so the ranged state tells whether a
            // ranged or a melee view fits. The choice is made when the state is entered.
            mode->SetCameraConfigMode(attackState.RangedAttackState == RangedAttackState::None ? "MeleeAim" : "Aim");
            break;
        case MoveState::Crouch: mode->SetCameraConfigMode("Crouch"); break;
        case MoveState::Sprint: mode->SetCameraConfigMode("Sprint"); break;
        case MoveState::Fly: mode->SetCameraConfigMode("SuperFly"); break;
        case MoveState::FlySprint: mode->SetCameraConfigMode("SuperFlySprint"); break;
    }
}

// --- stamina ---

void Player::ProceedStamina() {
    Stats::CharacterStat& stamina = stats.stamina;
    const float dt = Time::deltaTime();
    // The cost is a rate per second and also the least stamina a sprint needs. With a cost of 10,
    // a bar at 9 refuses the sprint although one step of 0.02 seconds would take only 0.2.
    const float cost = defMoveState == MoveState::Fly ? StaminaPerFlySprint : StaminaPerSprint;

    StaminaRefillDelay -= dt;
    // Recovery waits until the delay has run out and the hero is at rest. Sprinting with forward
    // motion and jumping restart the delay, so short pauses between sprints give nothing back.
    if (StaminaRefillDelay <= 0 && !inputs.sprint && !inputs.jump && !IsSwiming &&
        animController->GetForwardAmount() < kRestingForwardAmount) {
        stamina.DoFixedUpdate();
    }
    if (IsSwiming) stamina.SetAmount(-StaminaPerSwim * dt);
    if (inputs.sprint && stamina.Current < cost) inputs.sprint = false;
    // Holding sprint is charged only while the body moves forward. The amount is read from the
    // animation controller before this step's Move call.
    if (inputs.sprint && animController->GetForwardAmount() > 0) {
        stamina.SetAmount(-cost * dt);
        StaminaRefillDelay = StaminaRefillDelayTimeout;
    }
    // A sprint always runs fully forward, even with the stick released; sideways input still
    // steers it.
    if (inputs.sprint) inputs.moveInput.y = 1;

    // The playing check keeps the warning from restarting on each step. With a maximum of 100 it
    // sounds at 14 and is silent at 16.
    if (StaminaAduioSource) {
        const bool low = stamina.Current < stamina.Max * kLowStaminaShare;
        if (low && !StaminaAduioSource->isPlaying()) StaminaAduioSource->Play();
        if (!low && StaminaAduioSource->isPlaying()) StaminaAduioSource->Stop();
    }
}

// Called through the animation controller's JumpEvent and not from the jump input, so pressing the
// button does not cost stamina by itself.
void Player::ChangeStaminaForJump() {
    stats.stamina.SetAmount(-StaminaPerJump);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
}

// --- sounds ---

void Player::Footsteps(float forwardAmount, float strafeAmount, bool onGroundOrInWater) {
    if (defMoveState == MoveState::Fly) {
        FlightSound(forwardAmount, strafeAmount);
        return;
    }
    // Footsteps and flight share one audio source. On the first step after flight the loop is
    // stopped and its pitch and volume are undone, or the footsteps would inherit them.
    if (FlyingSound && AudioSource) {
        AudioSource->Stop();
        AudioSource->SetPitch(1);
        AudioSource->SetVolume(SoundManager::instance().GetSoundValue());
        FlyingSound = false;
    }
    Human::Footsteps(forwardAmount, strafeAmount, onGroundOrInWater);
}

void Player::FlightSound(float forwardAmount, float strafeAmount) {
    if (!AudioSource || !animController) return;
    const float a = std::max(std::abs(forwardAmount), std::abs(strafeAmount));
    const float maxHigh = animController->MaxHigh;
    // 0 on the ground plane, 1 at the flight ceiling.
    const float k = Mathf::Pow(1 - (maxHigh - transform()->position().y) / maxHigh, 2);
    // A new clip is picked only when the source has fallen silent, so a sound already playing is
    // not cut off. Pitch and volume below are still updated on each step.
    if (!AudioSource->isPlaying()) {
        // Every hero flies with the sounds of the scene's own hero.
        PlayerManager* manager = PlayerManager::Instance();
        const Player* source = manager && manager->DefaulPlayer ? manager->DefaulPlayer.Get() : this;
        const std::vector<Ref<AudioClip>>& clips = source->FlySounds;
        if (!clips.empty()) {
            if (AudioClip* clip = clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))].Get()) {
                AudioSource->SetClip(clip);
                AudioSource->Play();
                FlyingSound = true;
            }
        }
    }
    // Halfway up to the ceiling the height factor k is 0.5 squared, or 0.25. At full forward speed
    // the pitch is then 1 + 0.75 * 0.25 = 1.1875, and the volume is 1.25 times the sound setting.
    AudioSource->SetPitch(a + kFlightPitchPerHeight * k);
    AudioSource->SetVolume((a + k) * SoundManager::instance().GetSoundValue());
}

// --- water ---

bool Player::CheckSwiming() {
    const ::SurfaceSensor* sensor = animController ? animController->SurfaceSensor.Get() : nullptr;
    if (!sensor || defMoveState == MoveState::Fly || IsTransformer || !IsInWater) return false;
    const float waterHeight = sensor->CurrWaterSurfaceHeight();
    // SwimOffset gives the depth at which wading turns into swimming. With -1.6 and the surface at
    // 10, a body at 8 is 2 deep and swims, while one at 9 does not.
    if (waterHeight - transform()->position().y <= Mathf::Abs(SwimOffset)) return false;
    // The check also moves the body toward its swim height, so it must run once per step and not
    // serve as a plain query.
    Human::Swim(waterHeight);
    return true;
}

bool Player::CheckDrowning() {
    const ::SurfaceSensor* sensor = animController ? animController->SurfaceSensor.Get() : nullptr;
    if (!sensor || !sensor->InWater() || defMoveState == MoveState::Fly) return false;
    // A transformer does not swim, so it drowns as soon as it is in water. Others drown only while
    // swimming with no stamina left, which is why CheckSwiming has to come first.
    if (!IsTransformer && !(IsSwiming && stats.stamina.Current <= 0)) return false;
    OnHit(DamageType::Water, nullptr, DamagePerDrow * Time::deltaTime(), Vector3::zero, Vector3::zero, 0);
    return true;
}

// --- landings and contacts ---

void Player::OnFallImpact(Vector3 velocity) {
    const float a = Mathf::Abs(velocity.y);
    if (a > FallVelocityTreshhold && !IsInWater) {
        const float over = a - FallVelocityTreshhold;
        const float mass = rigidbody ? rigidbody->mass() : kMassWithoutBody;
        // Damage grows with the square of the excess speed: 5 above the threshold with a mass of
        // 60 gives 25 * 60 / 75 = 20.
        OnHit(DamageType::Collision, nullptr, over * over * mass / kFallDamageDivisor, transform()->position(), transform()->up(), 0);
        // Collision immunity is tested only for the fall into a ragdoll; the damage call above is
        // made regardless.
        if (!RDCollInvul()) ReplaceOnRagdoll(true, false);
    }
    if (Time::timeSinceLevelLoad() > kFallEffectGrace) PlayFallEffect(a);
}

// A superhero lands unhurt and stays on its feet; only a hard landing moves the camera.
void Player::OnFallImpactSuperhero(Vector3 velocity) {
    // The multipliers weight each axis before the speed is measured. With (0, 1, 0), a velocity of
    // (3, -20, 4) counts as 20, so only the vertical part matters.
    const float s = Vector3::Scale(velocity, TriggerSpeedMults).magnitude();
    if (Time::timeSinceLevelLoad() > kSuperheroLandingGrace && s >= TriggerSpeed && !IsInWater) PlayFallEffect(s);
}

void Player::PlayFallEffect(float impactVelocity) {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    Fall* fall = effects->Create<Fall>();
    // The strength is set before Play, so the effect starts with the speed of this landing.
    fall->ImpactVelocity = impactVelocity;
    fall->Play();
}

void Player::StartSprintShake() {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    SprintShake* shake = effects->Create<SprintShake>();
    shake->Loop = true;
    shake->Play();
    // The shake loops until it is stopped, so it is kept here for StopSprintShake to reach.
    sprintShake = shake;
}

void Player::StopSprintShake() {
    if (sprintShake) sprintShake->Stop();
}

void Player::OnCollisionEnter(const Collision& collision) {
    const int layer = collision.gameObject ? collision.gameObject->layer() : -1;
    // Small dynamic objects never knock the hero about, and a swimmer ignores all contacts. A
    // collision without an object gets layer -1.
    if (layer == smallDynamicLayerNumber || IsSwiming) return;
    // With superhero landings on, only big dynamic objects reach the base class handling.
    if (animController && animController->useSuperheroLandings && layer != bigDynamicLayerNumber) return;
    Human::OnCollisionEnter(collision);
}

void Player::OnCollisionSpecific(const Collision&) {
    if (IsTransformer) return;
    if (animController && (animController->IsRopeFlying() || animController->IsGliding())) return;
    if (animController && animController->IsSuperFlying && animController->RDCollInvulOnFly) return;
    // The arguments ask for a ragdoll that can wake up and is not drowning. Transformers, rope
    // flight, gliding and a super flight with collision immunity have already returned above and
    // keep their animated body.
    if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Player::VelocityCheck() {
    // Some animation states are exempt from the speed check, and without an animation controller
    // it does not run at all.
    if (animController && animController->NeedSpeedCheckInCurrentState()) Human::VelocityCheck();
}

}  // namespace Game::Character::CharacterController
