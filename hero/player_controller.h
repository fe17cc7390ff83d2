// The hero's skill: the ground slam for four heroes, a timed attack of its own for the six others.
// While a skill winds up the game camera moves to the slam view and comes back at its finish; every
// strike hands what it reaches to the shared strike reaction, which throws it away from the hero.
// The same controller shows the landing effect with its camera shake, and the sprint effect.
#pragma once

#include "combat/explosion.h"
#include "hero/herodata.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/tween.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class CameraManager;

namespace Game::Character {
struct Strike;
}
namespace Game::Character::CharacterController {
class Player;
}

enum class PlayerState : std::int32_t { Idle = 0, Skill = 1, Die = 2 };

class PlayerController : public engine::Behaviour {
public:
    static constexpr std::string_view SLAM = "Slam";
    static constexpr std::string_view TAG_PLAYER = "Player";
    // Colliders one strike can reach; more are left out of that strike.
    static constexpr std::size_t StrikeRoom = 256;
    // A slam whose impact moment never comes (the clip was cut short) gives the hero back after this.
    static constexpr float SlamImpactTimeout = 3;

    // The controller of the hero that was enabled last.
    static PlayerController* instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Starts the skill of this hero's type.
    void SlamSkill();
    // The ground slam's impact, called by the slam animation.
    void GroundedSlamSkill();
    void IESlamSkill(std::span<engine::Collider* const> colliders);
    void SlamPerEnity(engine::GameObject* target);
    void Push(engine::Rigidbody* r, float multiplier, engine::GameObject* target);
    // The landing effect and its shake.
    void Grounded();
    void EffectSprint(bool check);
    float GetDistancePlayer(engine::Vector3 point) const;

    static void Describe(engine::TypeBuilder<PlayerController>& t);

    PlayerState playerState = PlayerState::Idle;
    engine::Ref<engine::GameObject> groudEffect;
    engine::Ref<engine::GameObject> slamSkillEffect;
    engine::Ref<engine::GameObject> sprintEffect;
    engine::Ref<engine::GameObject> chargeEffect;
    float speedSprintMul = 1.5f;
    float speedOrg = 1;
    float speedSprint = 1;
    engine::Ref<engine::Animator> animator;
    int layerCanAttack = 0;
    float radiusSlam = 10;
    float dmgSlam = 100;
    engine::Ref<engine::Transform> cameraMain;
    engine::Ref<engine::Transform> targetCamSlam;
    float timeCamSlam = 0.5f;
    engine::Ref<CameraManager> camManager;
    Game::Effects::ForceMultipliers multipliers;
    bool IgnoreMass = true;
    float HorizontalPushForce = 700;
    float VerticalPushForce = 250;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<Game::Character::CharacterController::Player> player;
    float currentMultipler = 0;
    engine::Vector3 hitPosition;
    engine::Vector3 position;
    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 cachePos;
    engine::Quaternion cacheRot;
    bool isSlaming = false;
    // Set on each hero template: the hero being played, not the stored choice.
    HERODATA::CHARACTER_TYPE characterTYpe = HERODATA::CHARACTER_TYPE::SPIDER;

    struct SkillPlan;

private:
    engine::Routine HeroSkill(const SkillPlan& plan);
    engine::Routine HideSprintEffect();
    void GroundSlam();
    // Takes the camera to the slam view, saving where it was.
    void TakeCamera();
    // The camera back to the saved pose; at the end of the move the camera manager has it again.
    void GiveCameraBack();
    void ReleaseHero();
    void FinishSkill(std::string_view closing);
    // Ends any skill at once and gives back everything it held.
    void AbortSkill();
    void PlayAnimation(std::string_view state);
    engine::GameObject* CreateEffect(const SkillPlan& plan);
    void DestroyEffect();
    void StrikeSphere(float radius);
    void StrikeBox(engine::Vector3 centre, engine::Vector3 halfExtents, engine::Quaternion orientation);
    Game::Character::Strike MakeStrike();

    static inline engine::Ref<PlayerController> current;
    std::array<engine::Collider*, StrikeRoom> struck{};
    engine::Ref<engine::GameObject> effect;
    engine::Coroutine skillRoutine;
    engine::Coroutine sprintHide;
    engine::Tween cameraMove;
    engine::Tween cameraTurn;
    bool slamPending = false;
    float slamTimer = 0;
};
