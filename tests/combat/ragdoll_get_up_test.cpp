/*
 * Takes a knocked-down hero through its ragdoll's states: lying, blending to the animated pose,
 * standing while the get-up clip plays, and the hand-back to the hero. The fixture wires a camera
 * rig and a hero on a street; a knock-down then swaps in the ragdoll and fetches its wake-up
 * component and status, which the tests drive directly. Damage goes through the bones' receivers
 * or the status and shows on the hero at once. Other tests cover death, blasts, pushes, contacts,
 * a stuck body and allocations. The ragdoll pointers are null until the first knock-down, so that
 * call comes before any bone helper.
 */
#include "combat/ragdoll_world.h"

#include "camera/camera_manager.h"
#include "combat/explosion.h"
#include "combat/ragdoll_damage_reciever.h"
#include "combat/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "core/pool_manager.h"
#include "platform/allocations.h"
#include "platform/animation.h"
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace hero_test;
using Game::Enemy::RagdollDamageReciever;
using Game::Enemy::RagdollMark;
using Game::Enemy::RagdollState;
using Game::Enemy::RagdollStatus;
using Game::Enemy::RagdollWakeUper;
using Game::GlobalComponent::PoolManager;

namespace ragdoll_get_up_test {

// A camera mode that remembers the configuration mode it was last given.
class RecordingMode : public CameraMode {
public:
    static void Describe(TypeBuilder<RecordingMode>&) {}
    ::Type Type() const override { return kind; }
    void SetCameraConfigMode(const std::string& name) override { configMode = name; }

    ::Type kind = ::Type::ThirdPerson;
    std::string configMode;
};

}  // namespace ragdoll_get_up_test

// Stands at global scope after the namespace is closed, and names the mode by its full name
// together with its base.
ENGINE_TYPE(ragdoll_get_up_test::RecordingMode, CameraMode)

namespace {

using ragdoll_get_up_test::RecordingMode;

// The hero's template on a street, its pools and a camera rig whose start mode is not current.
class GetUpTest : public ragdoll_test::RagdollWorld {
protected:
    GetUpTest() {
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject* rig = GameObject::Create("Rig");
        // The rig stays inactive until the modes, the start mode and the target are set, so the
        // camera manager wakes fully wired.
        rig->SetActive(false);
        GameObject* lens = GameObject::Create("Camera", rig->transform());
        lens->AddComponent<Camera>();
        cameras = lens->AddComponent<CameraManager>();
        startMode = GameObject::Create("ThirdPerson", rig->transform())->AddComponent<RecordingMode>();
        deadMode = GameObject::Create("Dead", rig->transform())->AddComponent<RecordingMode>();
        // The kind defaults to third person, so only this mode needs changing for a switch to the
        // dead mode to find it.
        deadMode->kind = ::Type::Dead;
        cameras->ActivateModeOnStart = startMode;
        cameras->CameraTarget = GameObject::Create("Target")->transform();
        rig->SetActive(true);

        hero = HeroOnStreet(runtime)->GetComponent<Player>();
        hero->Faction = Faction::Player;
        Step(40);
    }

    // Knocks the hero down where it stands.
    void KnockDown() {
        hero->ReplaceOnRagdoll(true, false);
        ragdoll = hero->CurrentRagdoll();
        // A failing ASSERT leaves only this helper, not the calling test, which would go on with
        // whatever pointers it has.
        ASSERT_NE(ragdoll, nullptr);
        wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>();
        ASSERT_NE(wakeUper, nullptr);
        // Fetched anew at each knock-down, since the wake-up object goes back to its pool when a
        // ragdoll ends.
        status = wakeUper->status.Get();
    }

    // Goes through the animator's humanoid mapping, so it needs a knock-down first and gives null
    // for a bone the rig does not map.
    Transform* Bone(HumanBodyBones bone) const { return wakeUper->Anim()->GetBoneTransform(bone); }
    Rigidbody* BoneBody(HumanBodyBones bone) const { return Bone(bone)->GetComponent<Rigidbody>(); }

    // Hides the base class's function of the same name, hence the qualified call; the name is the
    // rig's own, such as "shin.L".
    RagdollDamageReciever* Reciever(std::string_view bone) const { return RagdollWorld::Reciever(*status, bone); }

    // A contact of `impact` along the normal with `other`, as physics reports it.
    static void Touch(RagdollDamageReciever& reciever, GameObject* other, float impact) {
        // The contact list is only a view of this local point, so the collision is valid just for
        // the duration of the call.
        ContactPoint point;
        point.normal = Vector3::up;
        Collision hit;
        hit.gameObject = other;
        hit.collider = other->GetComponent<Collider>();
        // Lies along the normal, so the strength is exactly the given number, and a negative one
        // stands for a normal pointing the other way.
        hit.relativeVelocity = Vector3::up * impact;
        hit.contactCount = 1;
        hit.contacts = std::span<const ContactPoint>(&point, 1);
        reciever.OnCollisionEnter(hit);
    }

    CameraManager* cameras = nullptr;
    RecordingMode* startMode = nullptr;
    RecordingMode* deadMode = nullptr;
    Player* hero = nullptr;
    GameObject* ragdoll = nullptr;
    RagdollWakeUper* wakeUper = nullptr;
    RagdollStatus* status = nullptr;
};

TEST_F(GetUpTest, AFaceDownBodyGetsUpFromTheChestAFaceUpOneFromTheBack) {
    const struct {
        const char* what;
        float pitch;  // of the hips: forward turned down for a positive pitch
        const char* clip;
        float length;
    } cases[] = {
        {"face down", 90, "GetUpFromChest", 2.0f},
        {"face up", -90, "GetUpFromBack", 2.4f},
        {"on its side counts as face down", 0, "GetUpFromChest", 2.0f},
    };
    // A pass ends with the hero active again, which the next knock-down needs.
    for (const auto& c : cases) {
        KnockDown();
        Step(10);
        // Turned right before the wake-up call, which picks the clip from the hips' direction at
        // that moment; falling further could change it.
        Bone(HumanBodyBones::Hips)->SetRotation(Quaternion::Euler(c.pitch, 30, 0));
        const float start = Time::time();
        wakeUper->SetRagdollWakeUpStatus(true);

        EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim) << c.what;
        EXPECT_TRUE(wakeUper->Anim()->enabled()) << c.what;
        EXPECT_TRUE(wakeUper->Anim()->GetBool(c.clip)) << c.what;
        EXPECT_FLOAT_EQ(wakeUper->CurrentReplaceTime(), c.length) << c.what;
        // The flag is set at once, but the animator needs a frame to enter the clip's state.
        Step();
        EXPECT_TRUE(wakeUper->Anim()->GetCurrentAnimatorStateInfo(0).IsName(c.clip)) << c.what;

        // Handed back once the blend (0.05 + 0.5 s) and then the clip are over.
        const float back = StepUntil([&] { return hero->gameObject()->activeSelf(); }, 5);
        // Face down that is 0.55 + 2.0 = 2.55 s after the call, face up 0.55 + 2.4 = 2.95 s, both
        // well inside the 5 s limit.
        EXPECT_NEAR(back - start, 0.55f + c.length, 0.05f) << c.what;
        EXPECT_FALSE(wakeUper->Anim()->hasController()) << c.what;
    }
}

TEST_F(GetUpTest, TheBonesReachTheAnimatedPoseAfterTheBlend) {
    KnockDown();
    // The pose the ragdoll got at the knock-down is the pose the get-up ends in.
    std::vector<std::pair<Transform*, Quaternion>> rest;
    // The rig need not map every humanoid bone, so those that give null are left out.
    for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b) {
        if (Transform* t = Bone(static_cast<HumanBodyBones>(b))) rest.emplace_back(t, t->localRotation());
    }
    Transform* hips = Bone(HumanBodyBones::Hips);
    // Read before any frame runs, while the ragdoll still has the pose it was given.
    const Vector3 restHips = hips->localPosition();
    Step(75);  // falls and lies
    const Vector3 lyingHips = hips->position();
    // Without this distance the later checks would pass even if nothing were blended.
    ASSERT_GT(Vector3::Distance(hips->localPosition(), restHips), 0.3f) << "the ragdoll must lie to blend from it";

    const float start = Time::time();
    wakeUper->SetRagdollWakeUpStatus(true);
    // The condition is never true, so this simply runs 0.3 s.
    StepUntil([] { return false; }, 0.3f);
    // The blend began at 0.05 s and lasts 0.5 s, so by now (0.3 - 0.05) / 0.5 = half of it is
    // done.
    EXPECT_GT(Vector3::Distance(hips->localPosition(), restHips), 0.05f) << "half way at 0.3 s";
    StepUntil([&] { return Time::time() - start >= 0.5f; }, 1);
    // At 0.5 s only 0.45 s of the blend has passed, so a blend without the late start would
    // already be over here.
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim) << "the blend starts 0.05 s late";
    StepUntil([&] { return Time::time() - start >= 0.56f; }, 1);

    // By 0.56 s the end at 0.55 s has passed, and the pose must match the stored one almost
    // exactly.
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Animated);
    EXPECT_LT(Vector3::Distance(hips->localPosition(), restHips), 1e-4f);
    for (const auto& [bone, rotation] : rest) {
        EXPECT_LT(Quaternion::Angle(bone->localRotation(), rotation), 0.05f) << bone->gameObject()->name();
    }
    // The root stands on the street under where the hips lay, turned about the vertical only.
    const Transform* root = ragdoll->transform();
    // The root is moved to the body's new place, while the hips keep their rest offset from their
    // parent.
    EXPECT_NEAR(root->position().y, 0, 1e-3f);
    EXPECT_NEAR(Vector2::Distance({root->position().x, root->position().z}, {lyingHips.x, lyingHips.z}), 0, 0.05f);
    EXPECT_NEAR(root->eulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(root->eulerAngles().z, 0, 1e-3f);
    EXPECT_TRUE(BoneBody(HumanBodyBones::Hips)->isKinematic()) << "standing, the bones follow the animation";
}

TEST_F(GetUpTest, TheHandBackRestoresHealthPlaceRotationAndCamera) {
    KnockDown();
    // Switched away from the start mode first, so that its return at the hand-back is a visible
    // change.
    cameras->SetMode(::Type::Dead);
    // Hits the status itself, so no bone multiplier applies: 100 - 30 leaves the 70 expected
    // below.
    status->OnHit(DamageType::Bullet, nullptr, 30, Vector3::zero, Vector3::zero, 0);
    Step(75);
    wakeUper->SetRagdollWakeUpStatus(true);
    StepUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1);
    // Place and turn are taken while the ragdoll stands, because after the hand-back it is
    // inactive and no longer marks the spot.
    const Vector3 stands = ragdoll->transform()->position();
    const float yaw = ragdoll->transform()->eulerAngles().y;
    StepUntil([&] { return hero->gameObject()->activeSelf(); }, 3);

    ASSERT_TRUE(hero->gameObject()->activeSelf());
    EXPECT_TRUE(hero->enabled());
    EXPECT_FLOAT_EQ(hero->Health.Current, 70);
    EXPECT_LT(Vector3::Distance(hero->transform()->position(), stands), 0.1f);
    // DeltaAngle compares the short way round, so 359 and 1 degrees differ by 2, not 358.
    EXPECT_NEAR(Mathf::DeltaAngle(hero->transform()->eulerAngles().y, yaw), 0, 1);
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(ragdoll->activeSelf());
    EXPECT_EQ(cameras->GetCurrentCameraMode(), startMode);
    EXPECT_EQ(cameras->CameraTarget.Get(), hero->transform());
    EXPECT_EQ(startMode->configMode, "Default");
    EXPECT_EQ(wakeUper->RootObject(), nullptr);
    EXPECT_FALSE(wakeUper->gameObject()->activeInHierarchy()) << "back in its pool";
    EXPECT_FALSE(BoneBody(HumanBodyBones::Hips)->isKinematic()) << "the next knock-down falls again";

    // Late calls of a handed-back ragdoll change nothing.
    wakeUper->DeInitRagdoll(true, true, true);
    // The root object was cleared at the hand-back, so even a call with all three flags set leaves
    // the hero alive.
    EXPECT_FALSE(hero->IsDead());
}

TEST_F(GetUpTest, ALethalHitOnALyingHeroEndsTheRagdollAndStopsThere) {
    KnockDown();
    Step(10);
    RagdollDamageReciever* head = Reciever("head");
    ASSERT_NE(head, nullptr);
    std::vector<std::pair<Rigidbody*, Vector3>> speeds;
    // Speeds are noted just before the hit, and no frame runs before the comparison, so any
    // difference would come from the hit itself.
    for (Rigidbody* body : ragdoll->GetComponentsInChildren<Rigidbody>()) speeds.emplace_back(body, body->velocity());

    // Far more than the hero's health, which must stop at 0 rather than go below.
    head->OnHit(DamageType::Bullet, nullptr, 1000, Vector3::zero, Vector3::forward, 0);

    EXPECT_TRUE(hero->IsDead());
    EXPECT_FLOAT_EQ(hero->Health.Current, 0);
    EXPECT_TRUE(status->IsDead());
    EXPECT_FALSE(status->IsInitialized());
    EXPECT_TRUE(status->DamageRecievers().empty());
    // The receiver component stays on its bone and only its link to the status is cleared, which
    // is why it can be hit again below.
    EXPECT_EQ(head->RdStatus.Get(), nullptr);
    EXPECT_EQ(wakeUper->RootObject(), nullptr);
    for (const auto& [body, speed] : speeds) {
        EXPECT_EQ(body->velocity(), speed) << body->gameObject()->name() << ": no push after the teardown";
    }
    // The mark goes on the hips, the same bone that carries the wake-up object during a
    // knock-down.
    EXPECT_NE(Bone(HumanBodyBones::Hips)->GetComponent<RagdollMark>(), nullptr);
    EXPECT_EQ(hero->CurrentRagdoll(), ragdoll) << "the dead hero's ragdoll stays in the world";
    EXPECT_FALSE(wakeUper->gameObject()->activeInHierarchy()) << "back in its pool";
    // The bones' receivers stay idle: a later hit reaches nothing.
    head->OnHit(DamageType::Bullet, nullptr, 1000, Vector3::zero, Vector3::forward, 0);
    for (const auto& [body, speed] : speeds) EXPECT_EQ(body->velocity(), speed) << body->gameObject()->name();
    EXPECT_FALSE(status->IsInitialized());
}

// The bone's factor and the defence multiply: 8 on the head is 8 * 5 * 0.5 = 20, while 8 on the
// shin is 8 * 0.5 = 4. Without a bone, 40 * 0.5 = 20.
TEST_F(GetUpTest, TheHeroLosesWhatTheRagdollLostAfterDefenceAndNothingWhileImmortal) {
    const struct {
        const char* what;
        bool immortal;
        const char* bone;  // receiving the hit; none hits the status itself
        float damage;
        float lost;
    } cases[] = {
        {"a bullet through half defence", false, nullptr, 40, 20},
        {"the head takes five times", false, "head", 8, 20},
        {"a limb takes it as it comes", false, "shin.L", 8, 4},
        {"immortal", true, "head", 8, 0},
    };
    for (const auto& c : cases) {
        // Immortality, defence and health are set before the knock-down, so the ragdoll starts
        // from them and from a full 100.
        hero->Immortal = c.immortal;
        hero->Defence.SetValue(DamageType::Bullet, 0.5f);
        hero->Health.Current = 100;
        KnockDown();
        if (c.bone) {
            Reciever(c.bone)->OnHit(DamageType::Bullet, nullptr, c.damage, Vector3::zero, Vector3::forward, 0);
        } else {
            status->OnHit(DamageType::Bullet, nullptr, c.damage, Vector3::zero, Vector3::forward, 0);
        }
        EXPECT_FLOAT_EQ(100 - status->Health.Current, c.lost) << c.what;
        // The hero's health follows the ragdoll's at once; it does not wait for the hand-back.
        EXPECT_FLOAT_EQ(100 - hero->Health.Current, c.lost) << c.what;
        // Hands the hero back at once, without a get-up, so the next row finds it standing.
        wakeUper->DeInitRagdoll(false, false, true);
        // The loss has already reached the hero, so the hand-back must not take it a second time.
        EXPECT_FLOAT_EQ(100 - hero->Health.Current, c.lost) << c.what << ": no jump at the hand-back";
    }
}

// Every bone of the lying hero is in the blast's reach; the hero loses one blast's damage.
TEST_F(GetUpTest, ABlastHitsTheLyingHeroOnceNotOnceABone) {
    hero->Health.Current = 100;
    // No defence against explosions, so the loss compared below is undiminished by it.
    hero->Defence.SetValue(DamageType::Explosion, 0);
    KnockDown();
    Step();
    GameObject* blast = GameObject::Create("Blast");
    blast->transform()->SetPosition(Bone(HumanBodyBones::Hips)->position() + Vector3::up * 0.2f);
    auto* explosion = blast->AddComponent<Game::Effects::Explosion>();
    // Minus one has each bit set, so no layer is left out of the blast.
    explosion->AffectedLayerMask = -1;
    explosion->DamageType = DamageType::Explosion;
    explosion->Init(nullptr, 10, 50);
    const float lost = 100 - hero->Health.Current;
    EXPECT_GT(lost, 0);
    // The head takes five times the damage, so one hit costs at most 10 * 5 = 50; adding up the
    // bones' shares could exceed that.
    EXPECT_LE(lost, 10 * RagdollStatus::HeadDamageMultiplier) << "at most one bone's share, the head's";
}

TEST_F(GetUpTest, AHitPushesTheWholeRagdollAndTheHitBoneMost) {
    KnockDown();
    // Afloat, so that only the push moves it; the joints pass speed between bones but keep the sum.
    Physics::SetGravity(Vector3::zero);
    // Lifted clear of the street, since a contact would add momentum that is not the push's.
    ragdoll->transform()->SetPosition(ragdoll->transform()->position() + Vector3::up * 5);
    float mass = 0;
    for (Rigidbody* body : ragdoll->GetComponentsInChildren<Rigidbody>()) {
        // Clears the speeds left from the knock-down, so the sum measured later is the push alone.
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        mass += body->mass();
    }
    // Hands the moved transforms to physics before the hit.
    Physics::SyncTransforms();
    // The direction has length 3, yet only where it points counts: the expected speed is 0.5, not
    // 1.5.
    Reciever("head")->OnHit(DamageType::Bullet, nullptr, 10, Vector3::zero, Vector3::forward * 3, 0);
    Step();
    Vector3 momentum;
    for (Rigidbody* body : ragdoll->GetComponentsInChildren<Rigidbody>()) momentum += body->velocity() * body->mass();
    // min(10, 15) / 20 along the hit for every bone, half as much again for the head.
    const float head = BoneBody(HumanBodyBones::Head)->mass();
    // Each body gains 0.5 and the head 0.25 more, 0.75 in all. Summing speed times mass gives 0.5
    // * mass + 0.25 * head, however the joints share it out.
    EXPECT_NEAR(momentum.z, 0.5f * mass + 0.25f * head, 0.01f * mass);
    EXPECT_NEAR(momentum.x, 0, 0.01f * mass);
    EXPECT_GT(BoneBody(HumanBodyBones::Head)->velocity().z, BoneBody(HumanBodyBones::Hips)->velocity().z);
    // Gravity belongs to the whole physics world, not to this ragdoll, so it is put back at the
    // end.
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(GetUpTest, ContactsHurtByTheirStrengthAndTheGroundOnlyWhileLying) {
    // Ties the receiver's fixed layer number to the project's layer list; renumbering the layers
    // would otherwise go unnoticed.
    EXPECT_EQ(LayerMask::LayerToName(RagdollDamageReciever::CharacterLayerNumber), "Character");
    const auto onLayer = [](const char* layer) {
        GameObject* other = GameObject::Create(layer);
        other->SetLayer(LayerMask::NameToLayer(layer));
        // The reported contact takes its collider from this object, so each one needs a collider.
        other->AddComponent<BoxCollider>();
        return other;
    };
    GameObject* street = onLayer("Terrain");
    GameObject* car = onLayer("BigDynamic");
    GameObject* walker = onLayer("Character");
    // Below the threshold nothing is lost; above it the full strength is, so 5 costs 0 and 7 costs
    // 7, whichever way the normal points. The getting-up rows come last because the loop does not
    // lay the ragdoll down again.
    const struct {
        const char* what;
        GameObject* other;
        float impact;
        bool gettingUp;
        float damage;
    } cases[] = {
        {"a soft landing", street, 5, false, 0},
        {"a hard landing", street, 7, false, 7},
        {"a hard landing, normal the other way", street, -7, false, 7},
        {"a character", walker, 9, false, 0},
        {"the ground while getting up", street, 7, true, 0},
        {"a car while getting up", car, 7, true, 7},
    };
    KnockDown();
    RagdollDamageReciever* chest = Reciever("chest");
    ASSERT_NE(chest, nullptr);
    for (const auto& c : cases) {
        // Wakes the ragdoll once, at the first such row; no frame runs in the loop, so it is still
        // getting up at the next.
        if (c.gettingUp && wakeUper->CurrentState == RagdollState::Ragdolled) wakeUper->SetRagdollWakeUpStatus(true);
        // Damage adds up over the rows, so a row is measured against the health just before it.
        const float before = status->Health.Current;
        Touch(*chest, c.other, c.impact);
        EXPECT_FLOAT_EQ(before - status->Health.Current, c.damage) << c.what;
    }
    // The ragdoll's own parts never hurt it.
    const float before = status->Health.Current;
    // The strength of 20 is well above what hurt in the rows above, so only belonging to the same
    // ragdoll can spare it.
    Touch(*chest, Bone(HumanBodyBones::Head)->gameObject(), 20);
    EXPECT_FLOAT_EQ(status->Health.Current, before);
}

TEST_F(GetUpTest, KnockedDownAgainWhileStandingItLiesAndGetsUpAnew) {
    KnockDown();
    Step(75);
    wakeUper->SetRagdollWakeUpStatus(true);
    StepUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1);
    // The wait above may also end by its time limit, so the state is checked before going on.
    ASSERT_EQ(wakeUper->CurrentState, RagdollState::Animated);

    // Goes back to lying at once from the standing state: the animator is off and the bones are
    // given back to physics.
    wakeUper->SetRagdollWakeUpStatus(false);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    EXPECT_FALSE(wakeUper->Anim()->enabled());
    EXPECT_FALSE(BoneBody(HumanBodyBones::Hips)->isKinematic());
    // Held moving past the clip's end: the hand-back of the first get-up does not come.
    for (int i = 0; i < 150; ++i) {
        // Set anew each frame, because friction and joints would slow the body until it counted as
        // still.
        BoneBody(HumanBodyBones::Hips)->SetVelocity({0.5f, 0, 0});
        Step();
    }
    EXPECT_FALSE(hero->gameObject()->activeSelf());
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    // Left alone, the still-check gets it up again.
    StepUntil([&] { return wakeUper->CurrentState != RagdollState::Ragdolled; }, 3);
    // Shows that the first get-up left the still-check working for another one.
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim);
}

TEST_F(GetUpTest, AStuckHeroIsPushedFreeAfterTenSecondsAndLosesHealth) {
    GameObject* car = GameObject::Create("Car");
    car->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    car->transform()->SetPosition({4, 1, 0});
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(10);
    // Without gravity the car hangs where it is put, so its speed stays exactly zero until the
    // push.
    body->SetUseGravity(false);
    KnockDown();
    const float start = Time::time();
    // Rocked to and fro, too fast to get up.
    int frame = 0;
    // Start time and frame count are shared between the calls, so the second call carries on the
    // rocking and takes its limit from the knock-down.
    const auto stuck = [&](float until) {
        while (Time::time() - start < until) {
            // Changes direction after 25 frames: frames 0 to 24 go one way, 25 to 49 the other.
            // The speed stays 1, but the body hardly leaves its place.
            BoneBody(HumanBodyBones::Hips)->SetVelocity({0, 0, (frame++ / 25) % 2 ? 1.0f : -1.0f});
            Step();
        }
    };
    stuck(9.9f);
    EXPECT_EQ(body->velocity(), Vector3::zero);
    EXPECT_FLOAT_EQ(status->Health.Current, 100);
    stuck(12.5f);
    // The car stands at x = 4, on the positive side of the ragdoll, so away from it means a
    // positive speed.
    EXPECT_GT(body->velocity().x, 0.5f) << "pushed away from the ragdoll";
    // Checks at 11 and 12 s: 10 each.
    EXPECT_FLOAT_EQ(status->Health.Current, 80);
    EXPECT_FLOAT_EQ(hero->Health.Current, 80);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
}

TEST_F(GetUpTest, NoFrameOfAKnockDownAndGetUpAllocates) {
    // The first knock-down makes the ragdoll's copy, as the hero's manager does at load.
    KnockDown();
    Step(75);
    wakeUper->SetRagdollWakeUpStatus(true);
    StepUntil([&] { return hero->gameObject()->activeSelf(); }, 4);
    // Lets the hero run some frames on its feet, so the counted knock-down starts from an ordinary
    // state.
    Step(10);

    // The counter is a running total, so it is read anew before each phase; one phase's
    // allocations, or those of a failed check's message, are then not charged to the next.
    std::uint64_t before = AllocationCount();
    KnockDown();
    EXPECT_EQ(AllocationCount() - before, 0u) << "the knock-down";
    before = AllocationCount();
    Step(75);
    EXPECT_EQ(AllocationCount() - before, 0u) << "lying";
    before = AllocationCount();
    wakeUper->SetRagdollWakeUpStatus(true);
    EXPECT_EQ(AllocationCount() - before, 0u) << "the get-up";
    before = AllocationCount();
    StepUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1);
    EXPECT_EQ(AllocationCount() - before, 0u) << "blending";
    before = AllocationCount();
    StepUntil([&] { return hero->gameObject()->activeSelf(); }, 4);
    EXPECT_EQ(AllocationCount() - before, 0u) << "standing and the hand-back";
}

}  // namespace
