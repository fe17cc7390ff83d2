/*
 * Runs the hero's area attacks and the effects of sprinting and landing. SlamSkill starts either a
 * timed skill, a coroutine driven by a constant plan, or a ground slam, which waits for
 * GroundedSlamSkill to report the impact and is given up by Update if that never comes. Both
 * switch off the main collider and borrow the camera; FinishSkill, GiveCameraBack or AbortSkill
 * hand them back. Strikes query colliders around the cached position into one shared buffer and
 * build a fresh Strike for each collider hit.
 */
#include "hero/player_controller.h"

#include "camera/camera_manager.h"
#include "camera/camera_shake.h"
#include "core/brontel_pool_manager.h"
#include "core/brontel_sound_manager.h"
#include "hero/effect_gravity.h"
#include "hero/effect_helper.h"
#include "hero/player.h"
#include "hero/strike_reaction.h"
#include "platform/render.h"

using namespace engine;
using Game::Character::Strike;
using Game::Character::CharacterController::Player;
using HERO = HERODATA::CHARACTER_TYPE;

// The six timed skills: their clips, effect and how they strike.
struct PlayerController::SkillPlan {
    // Decides both where CreateEffect puts the effect and which strike sequence HeroSkill runs.
    enum class Kind { Spheres, FireBall, Flame, Gravity };
    Kind kind;
    std::string_view opening;
    std::string_view effect;
    std::string_view closing;
    // Of each sphere strike.
    float radius;
};

namespace {

using Plan = PlayerController::SkillPlan;
using Kind = Plan::Kind;

constexpr Plan kSpider{Kind::Spheres, "Energy_5_START", "Skills/EffectSpider", "Energy_5_END", 40};
constexpr Plan kSpider3{Kind::Spheres, "Energy_5_START", "Skills/EffectSpider1", "Energy_5_END", 40};
constexpr Plan kFlame{Kind::Flame, "Energy_3_START", "Skills/FlameDestroyer", "Energy_3_END", 40};
constexpr Plan kFireBall{Kind::FireBall, "Energy_5_START", "Skills/EffectFireBall", "Energy_5_END", 0};
constexpr Plan kStorm{Kind::Spheres, "Storm_1_START", "Skills/EffectStorm", "Storm_1_THROW", 30};
constexpr Plan kGravity{Kind::Gravity, "Energy_5_START", "Skills/EffectGravity", "Energy_5_END", 0};

// The fire-ball skill's reach: a long box ahead of the hero, then a narrower one.
constexpr float kFireBallAhead = 20;
// Half extents. With the centre 20 ahead, the wide box spans from 40 behind the hero to 80 ahead,
// the narrow one from 20 behind to 60 ahead.
const Vector3 kFireBallWide{20, 20, 60};
const Vector3 kFireBallNarrow{10, 20, 40};
// Sphere strikes after the first pair, a second apart.
constexpr int kLaterStrikes = 4;
constexpr float kFlameHold = 4;
constexpr float kSprintEffectLinger = 2;
constexpr float kGroundEffectTime = 2.5f;
// The slam's dust has settled by then.
constexpr float kSlamEffectTime = 2;
// Bullet damage a struck vehicle's entity takes: it is wrecked.
constexpr float kVehicleDamage = 10000;

// Null means the type has no timed skill and gets the ground slam. The plans have static lifetime,
// so HeroSkill may keep its reference across waits.
const Plan* PlanOf(HERO type) {
    switch (type) {
    case HERO::SPIDER: return &kSpider;
    case HERO::SPIDER3: return &kSpider3;
    case HERO::ZAZORUZ: return &kFlame;
    case HERO::DOCTOR: return &kFireBall;
    case HERO::SCARLET: return &kStorm;
    case HERO::ZIDEVOZI: return &kGravity;
    default: return nullptr;
    }
}

void PlayClip(std::string_view name) {
    if (auto* sounds = Game::GlobalComponent::BrontelSoundManager::Instance()) sounds->PlayClip(name);
}

}  // namespace

ENGINE_TYPE(PlayerController, Behaviour)

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.Field("groudEffect", &PlayerController::groudEffect);
    t.Field("slamSkillEffect", &PlayerController::slamSkillEffect);
    t.Field("sprintEffect", &PlayerController::sprintEffect);
    t.Field("chargeEffect", &PlayerController::chargeEffect);
    t.Field("speedSprintMul", &PlayerController::speedSprintMul);
    t.Field("speedOrg", &PlayerController::speedOrg);
    t.Field("speedSprint", &PlayerController::speedSprint);
    t.Field("animator", &PlayerController::animator);
    t.Field("layerCanAttack", &PlayerController::layerCanAttack);
    t.Field("radiusSlam", &PlayerController::radiusSlam);
    t.Field("dmgSlam", &PlayerController::dmgSlam);
    t.Field("targetCamSlam", &PlayerController::targetCamSlam);
    t.Field("timeCamSlam", &PlayerController::timeCamSlam);
    t.Field("multipliers", &PlayerController::multipliers);
    t.Field("IgnoreMass", &PlayerController::IgnoreMass);
    t.Field("HorizontalPushForce", &PlayerController::HorizontalPushForce);
    t.Field("VerticalPushForce", &PlayerController::VerticalPushForce);
    t.Field("characterTYpe", &PlayerController::characterTYpe);
    t.Method("GroundedSlamSkill", &PlayerController::GroundedSlamSkill);
}

// Disabling doesn't clear the registration, so a switched-off hero is still returned until another
// one is enabled.
PlayerController* PlayerController::instance() { return current.Get(); }

void PlayerController::Awake() {
    m_Transform = transform();
    mainCollider = GetComponent<Collider>();
    position = m_Transform->position();
}

// Registered on enable: a hero switched back in without a new wake is the current one again.
void PlayerController::OnEnable() { current = this; }

// A routine dies with a deactivated hero (a teleport, a ragdoll swap): nothing it held stays held.
void PlayerController::OnDisable() { AbortSkill(); }

// When an EffectHelper exists, its two effects replace whatever these fields held before.
void PlayerController::Start() {
    player = GetComponent<Player>();
    camManager = CameraManager::Instance();
    if (camManager && camManager->ViewCamera) cameraMain = camManager->ViewCamera->transform();
    if (auto* helper = FindObjectOfType<EffectHelper>()) {
        groudEffect = helper->effectGround;
        slamSkillEffect = helper->effectSlamSkill;
    }
}

// Refreshes the position that strikes and effects use, then watches a slam still waiting for its
// impact. Running out of time, dying or entering water ends it, since otherwise the collider and
// the camera manager would stay off.
void PlayerController::Update() {
    position = m_Transform->position();
    if (!slamPending) return;
    slamTimer -= Time::deltaTime();
    const Player* hero = player.Get();
    if (slamTimer <= 0 || (hero && (hero->IsDead() || hero->IsSwiming))) AbortSkill();
}

void PlayerController::SlamSkill() {
    // A skill under way ends any new one at once.
    if (playerState == PlayerState::Skill) return;
    if (const Plan* plan = PlanOf(characterTYpe)) {
        skillRoutine = StartCoroutine(HeroSkill(*plan));
    } else {
        GroundSlam();
    }
}

// Starts the state from its beginning, even if it is already playing. An empty name plays nothing.
void PlayerController::PlayAnimation(std::string_view state) {
    if (animator && !state.empty()) animator->Play(state, 0, 0);
}

// Remembers the camera's pose for GiveCameraBack, then moves it to the slam view. Without a target
// the pose is still stored, so the way back has valid values. Older tweens are killed first so
// that two never pull on the same transform.
void PlayerController::TakeCamera() {
    Transform* camera = cameraMain.Get();
    if (!camera) return;
    cachePos = camera->position();
    cacheRot = camera->rotation();
    if (!targetCamSlam) return;
    cameraMove.Kill();
    cameraTurn.Kill();
    cameraMove = Tweens::MoveTo(camera, targetCamSlam->position(), timeCamSlam).SetEase(Ease::InQuad);
    cameraTurn = Tweens::RotateTo(camera, targetCamSlam->rotation(), timeCamSlam).SetEase(Ease::InQuad);
}

// Only sets fixed values, so the several paths that reach it may call it twice without harm.
void PlayerController::ReleaseHero() {
    if (camManager) camManager->SetEnabled(true);
    isSlaming = false;
    if (mainCollider) mainCollider->SetEnabled(true);
}

// Sends the camera back to the stored pose and releases the hero when the movement completes, or
// immediately when there is no camera.
void PlayerController::GiveCameraBack() {
    Transform* camera = cameraMain.Get();
    cameraMove.Kill();
    cameraTurn.Kill();
    if (!camera) {
        ReleaseHero();
        return;
    }
    cameraTurn = Tweens::RotateTo(camera, cacheRot, timeCamSlam).SetEase(Ease::InQuad);
    // The callback holds a Ref and not a bare this, because the controller may be gone before the
    // tween ends.
    cameraMove = Tweens::MoveTo(camera, cachePos, timeCamSlam).SetEase(Ease::InQuad).OnComplete([self = Ref<PlayerController>(this)] {
        if (PlayerController* controller = self.Get()) controller->ReleaseHero();
    });
}

// Unlike the ground slam, a timed skill doesn't wait for the camera: collider and camera manager
// are on again while the tween back has just begun.
void PlayerController::FinishSkill(std::string_view closing) {
    GiveCameraBack();
    ReleaseHero();
    playerState = PlayerState::Idle;
    PlayAnimation(closing);
}

// Ends whatever is under way from any stage, and is harmless to call when nothing is. After
// FinishSkill only the remaining strikes and the effect are left to stop, so the camera and
// collider are then not touched.
void PlayerController::AbortSkill() {
    if (skillRoutine) StopCoroutine(skillRoutine);
    skillRoutine = {};
    // Read before the flags are cleared. isSlaming covers the time after a slam's impact, when
    // playerState is already Idle but the camera is still on its way back.
    const bool held = slamPending || playerState == PlayerState::Skill || isSlaming;
    slamPending = false;
    DestroyEffect();
    if (!held) return;
    cameraMove.Kill();
    cameraTurn.Kill();
    ReleaseHero();
    playerState = PlayerState::Idle;
    if (chargeEffect) chargeEffect->SetActive(false);
}

// Returns null when the prefab can't be loaded; the skill then goes on and strikes without a
// visible effect.
GameObject* PlayerController::CreateEffect(const Plan& plan) {
    auto* source = Resources::Load<GameObject>(plan.effect);
    if (!source) {
        Debug::LogError(std::string("Skill effect missing: ") + std::string(plan.effect));
        return nullptr;
    }
    const Vector3 forward = m_Transform->forward();
    GameObject* made = nullptr;
    switch (plan.kind) {
    case Kind::Spheres:
        // Recognised by address, so the plan must be passed by reference all the way; a copy of
        // kStorm would be placed like the other sphere skills. As a child, the storm moves with
        // the hero.
        if (&plan == &kStorm) {
            made = Instantiate(source, m_Transform.Get());
            made->transform()->SetLocalScale(Vector3::one * 0.5f);
            made->transform()->SetLocalPosition(Vector3(0, -1, 0));
        } else {
            made = Instantiate(source, position + Vector3::up + forward * 5, Quaternion::identity);
        }
        break;
    case Kind::FireBall:
        made = Instantiate(source, position + Vector3::up * 5,
                           Quaternion::Euler(90, m_Transform->rotation().eulerAngles().y, 0));
        break;
    case Kind::Flame: {
        // Hangs on the parent of the charge effect, or on the hero itself when there is none.
        Transform* holder = chargeEffect && chargeEffect->transform()->parent() ? chargeEffect->transform()->parent()
                                                                                : m_Transform.Get();
        made = Instantiate(source, holder);
        made->transform()->SetLocalScale(Vector3::one * 0.5f);
        made->transform()->SetLocalRotation(Quaternion::Euler(-20, 0, 0));
        made->transform()->SetLocalPosition(Vector3(0, 0, 1));
        break;
    }
    case Kind::Gravity:
        made = Instantiate(source, position + Vector3::up + forward * 10, Quaternion::identity);
        break;
    }
    return made;
}

void PlayerController::DestroyEffect() {
    if (GameObject* made = effect.Get()) Destroy(made);
    effect = nullptr;
}

// One second of opening, then the effect, then a second later the first strike. The hero is held
// until FinishSkill, but the routine may run on after that, and AbortSkill can still stop it
// through skillRoutine.
Routine PlayerController::HeroSkill(const Plan& plan) {
    if (mainCollider) mainCollider->SetEnabled(false);
    isSlaming = true;
    playerState = PlayerState::Skill;
    PlayAnimation(plan.opening);
    TakeCamera();
    co_await WaitForSeconds(1);
    effect = CreateEffect(plan);
    co_await WaitForSeconds(1);
    switch (plan.kind) {
    case Kind::Spheres:
        StrikeSphere(plan.radius);
        FinishSkill(plan.closing);
        StrikeSphere(plan.radius);
        // Counted from the start, spheres strike twice at 2 s and once each at 3, 4, 5 and 6 s,
        // and the effect goes at 7 s. Each is centred on the current position, so the later ones
        // follow the hero.
        for (int i = 0; i < kLaterStrikes; ++i) {
            co_await WaitForSeconds(1);
            StrikeSphere(plan.radius);
        }
        co_await WaitForSeconds(1);
        break;
    case Kind::FireBall: {
        // Taken once, so every later box strikes where the ball was cast, even if the hero walks
        // off or turns.
        const Quaternion turn = m_Transform->rotation();
        const Vector3 centre = position + m_Transform->forward() * kFireBallAhead;
        StrikeBox(centre, kFireBallWide, turn);
        FinishSkill(plan.closing);
        StrikeBox(centre, kFireBallNarrow, turn);
        for (int i = 0; i < kLaterStrikes; ++i) {
            co_await WaitForSeconds(1);
            StrikeBox(centre, kFireBallNarrow, turn);
        }
        co_await WaitForSeconds(1);
        break;
    }
    case Kind::Flame:
        StrikeSphere(plan.radius);
        // FinishSkill comes only after this wait, so the hero stays held between the strikes at 2
        // s and 6 s.
        co_await WaitForSeconds(kFlameHold);
        StrikeSphere(plan.radius);
        DestroyEffect();
        FinishSkill(plan.closing);
        break;
    case Kind::Gravity:
        // The effect strikes from here on, and ends itself.
        if (auto* gravity = effect ? effect->GetComponent<EffectGravity>() : nullptr) gravity->controller = this;
        // Letting go of the reference keeps the DestroyEffect below, and a later AbortSkill, from
        // destroying the handed-over effect.
        effect = nullptr;
        FinishSkill(plan.closing);
        break;
    }
    DestroyEffect();
    co_await NextFrame{};
    skillRoutine = {};
}

// First half of the slam: nothing is struck yet. The hero stays held until GroundedSlamSkill or
// AbortSkill.
void PlayerController::GroundSlam() {
    if (mainCollider) mainCollider->SetEnabled(false);
    playerState = PlayerState::Skill;
    PlayAnimation(SLAM);
    if (chargeEffect) chargeEffect->SetActive(true);
    PlayClip("Start Slam");
    if (camManager) camManager->SetEnabled(false);
    isSlaming = true;
    TakeCamera();
    slamPending = true;
    slamTimer = SlamImpactTimeout;
}

// Second half, at the impact. The pending flag lets each slam strike once, and an impact arriving
// after an abort or timeout does nothing.
void PlayerController::GroundedSlamSkill() {
    if (!slamPending) return;
    slamPending = false;
    auto giveBack = [self = Ref<PlayerController>(this)] {
        if (PlayerController* controller = self.Get()) controller->GiveCameraBack();
    };
    if (CameraShake* shake = CameraShake::instance()) {
        // The camera's return is handed to the shake as its callback; without a shake it starts at
        // once. Until that return completes, isSlaming stays true and the collider off, although
        // playerState is Idle below.
        shake->Shake("Slam Skill", giveBack);
    } else {
        giveBack();
    }
    playerState = PlayerState::Idle;
    if (chargeEffect) chargeEffect->SetActive(false);
    PlayClip("Slamming");
    if (auto* source = Resources::Load<GameObject>("Skills/EffectSlam")) {
        GameObject* dust = Instantiate(source, position, Quaternion::identity);
        dust->transform()->SetLocalScale(Vector3::one);
        Destroy(dust, kSlamEffectTime);
    }
    StrikeSphere(radiusSlam);
}

// The query writes into the shared buffer and returns how many it found, so the span covers just
// those and holds only until the next query. Colliders beyond the buffer's size are not struck.
void PlayerController::StrikeSphere(float radius) {
    const int found = Physics::OverlapSphereNonAlloc(position, radius, struck, layerCanAttack);
    IESlamSkill(std::span<Collider* const>(struck.data(), static_cast<std::size_t>(found)));
}

void PlayerController::StrikeBox(Vector3 centre, Vector3 halfExtents, Quaternion orientation) {
    const int found = Physics::OverlapBoxNonAlloc(centre, halfExtents, struck, orientation, layerCanAttack);
    IESlamSkill(std::span<Collider* const>(struck.data(), static_cast<std::size_t>(found)));
}

// After FinishSkill the hero's main collider is on again during the later strikes; the tag test
// keeps colliders tagged as player out of them.
void PlayerController::IESlamSkill(std::span<Collider* const> colliders) {
    for (Collider* collider : colliders) {
        if (collider && !collider->CompareTag(TAG_PLAYER)) SlamPerEnity(collider->gameObject());
    }
}

// Built anew for each target, so it carries the hero's position at that moment.
Strike PlayerController::MakeStrike() {
    Strike strike = Game::Character::StrikeOf(*this, dmgSlam, player.Get(), m_Transform.Get(), position);
    strike.pushAway = true;
    strike.vehicleDamage = kVehicleDamage;
    return strike;
}

void PlayerController::SlamPerEnity(GameObject* target) {
    if (target) Game::Character::StrikeObject(*target, MakeStrike());
}

// Pushes a single body with the same strike values, measured from the target object's position; a
// null body or target is ignored.
void PlayerController::Push(Rigidbody* r, float multiplier, GameObject* target) {
    if (r && target) Game::Character::PushBody(*r, multiplier, target->transform()->position(), MakeStrike());
}

void PlayerController::Grounded() {
    if (CameraShake* shake = CameraShake::instance()) {
        // Switched off only when there is a shake, because its callback is what switches the
        // manager on again. The callback captures the manager alone and so doesn't depend on this
        // controller.
        if (camManager) camManager->SetEnabled(false);
        shake->Shake("Grounded", [manager = camManager] {
            if (CameraManager* cameras = manager.Get()) cameras->SetEnabled(true);
        });
    }
    GameObject* ground = groudEffect.Get();
    if (!ground) return;
    // One ground effect object is moved and reused, not instantiated for each landing.
    ground->transform()->SetPosition(position);
    ground->SetActive(true);
    if (auto* pools = BrontelPoolManager::Instance()) pools->DestroyObject(ground, kGroundEffectTime);
}

// Starting to sprint cancels a pending hide. Without that, stopping at 0 s and sprinting again at
// 1 s would lose the effect at 2 s, in mid-sprint. When sprinting ends, the speed value changes at
// once and the effect lingers.
void PlayerController::EffectSprint(bool check) {
    if (check) {
        if (sprintHide) StopCoroutine(sprintHide);
        sprintHide = {};
        if (sprintEffect) sprintEffect->SetActive(true);
        // Assigned as it is, not multiplied with speedOrg.
        speedSprint = speedSprintMul;
        return;
    }
    speedSprint = speedOrg;
    sprintHide = StartCoroutine(HideSprintEffect());
}

Routine PlayerController::HideSprintEffect() {
    co_await WaitForSeconds(kSprintEffectLinger);
    if (sprintEffect) sprintEffect->SetActive(false);
    sprintHide = {};
}

// The squared distance: a point 3 and 4 away on two axes gives 25, not 5. Compare it with squared
// ranges.
float PlayerController::GetDistancePlayer(Vector3 point) const { return (point - position).sqrMagnitude(); }
