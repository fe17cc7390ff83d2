/*
 * Follows an NPC through the same knock-down, get-up and hand-back, where its body sits inactive
 * and takes over the ragdoll's health only at the end. The fixture builds pools, a street and an
 * NPC that counts its deaths; a knock-down swaps in the ragdoll and hangs a pooled wake-up object
 * under its hips. Death runs from the status to the body, which then ends its own ragdoll. Several
 * tests reuse one NPC for a table of cases, so they restore health, activity or pooled objects
 * between passes.
 */
#include "combat/ragdoll_world.h"

#include "combat/enemy_skin_ragdoll.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_damage_reciever.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "core/pool_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace hero_test;
using Game::Enemy::EnemySkinRagdoll;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::RagdollDamageReciever;
using Game::Enemy::RagdollDrowning;
using Game::Enemy::RagdollMark;
using Game::Enemy::RagdollState;
using Game::Enemy::RagdollStatus;
using Game::Enemy::RagdollWakeUper;
using Game::GlobalComponent::PoolManager;

namespace {

// An NPC body that counts its deaths; dying, it ends its ragdoll as the dead's, as the NPC status
// does, and drops nothing.
class DyingNPC : public HumanoidStatusNPC {
public:
    int deaths = 0;
    // Set at each knock-down, so that a death can end the ragdoll lying at that time.
    Ref<Game::Enemy::RagdollWakeUper> lying;
    void OnDie() override {
        // A death reported again for an already dead body is not counted, so the count shows one
        // per life.
        if (Dead) return;
        ++deaths;
        if (lying) lying->DeInitRagdoll(true, false, false);
        // Calls the base entity's step directly, passing over the NPC status's own version.
        HitEntity::OnDie();
    }
    void DropPickup() override {}
};

// An NPC of the city's rig on a street, with the NPC ragdoll and wake-up templates and the pools.
class NpcRagdollTest : public ragdoll_test::RagdollWorld {
protected:
    NpcRagdollTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject* street = GameObject::Create("Street");
        street->SetLayer(LayerMask::NameToLayer("Terrain"));
        // The box is 1 high and centred at -0.5, so its top, the ground, is at height 0.
        street->transform()->SetPosition({0, -0.5f, 0});
        street->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        npc = Make<DyingNPC>("Gangster", Faction::Gang, {3, 0, 2});
        npc->Ragdoll = runtime.LoadTemplate("Ragdolls/NPCRagdoll");
        npc->RagdollWakeUper = runtime.LoadTemplate("Ragdolls/NPCWakeUper");
        Step(5);
    }

    // The knock-down the NPC's status does: the ragdoll swapped in, the wake-up object under its
    // hips set up with the body's health.
    void KnockDown() {
        // Filled in by the call below, which hands the new ragdoll back through this argument.
        GameObject* copy = nullptr;
        npc->ReplaceOnRagdoll(true, copy);
        ASSERT_NE(copy, nullptr);
        ragdoll = copy;
        wakeUper = npc->CurrentWakeUper();
        // A wake-up object is fetched and set up only if the swap did not already bring one;
        // setting it up twice would be needless.
        if (!wakeUper) {
            GameObject* object = pools->GetFromPool(npc->RagdollWakeUper.Get());
            // Placed under the hips first, with zero offset and no turn, so it moves with the body
            // before it is initialised.
            object->transform()->SetParent(npc->GetRagdollHips());
            object->transform()->SetLocalPosition(Vector3::zero);
            object->transform()->SetLocalRotation(Quaternion::identity);
            wakeUper = object->GetComponent<RagdollWakeUper>();
            // Passes maximum and current health separately, so a body already hurt does not lie
            // down with full health.
            wakeUper->Init(npc->gameObject(), npc->Health.Max, npc->Health.Current, npc->Defence, npc->Faction);
        }
        status = wakeUper->status.Get();
        npc->lying = wakeUper;
    }

    Transform* Bone(HumanBodyBones bone) const { return wakeUper->Anim()->GetBoneTransform(bone); }

    RagdollDamageReciever* Reciever(std::string_view bone) const { return RagdollWorld::Reciever(*status, bone); }

    // An object out of the pool has a prefab on record. Both tests are needed: one that is merely
    // switched off still has its record and is not back.
    bool InPool(GameObject* object) const { return !object->activeSelf() && pools->PrefabOf(object) == nullptr; }

    void StandUp() {
        Step(75);
        wakeUper->SetRagdollWakeUpStatus(true);
        StepUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1);
        // A failure here leaves only this helper; the calling test still goes on.
        ASSERT_EQ(wakeUper->CurrentState, RagdollState::Animated);
    }

    PoolManager* pools = nullptr;
    DyingNPC* npc = nullptr;
    GameObject* ragdoll = nullptr;
    RagdollWakeUper* wakeUper = nullptr;
    RagdollStatus* status = nullptr;
};

TEST_F(NpcRagdollTest, ItGetsUpFromChestOrBackAndIsHandedBackWithTheRagdollsHealth) {
    const struct {
        const char* what;
        float pitch;
        const char* clip;
        float length;
    } cases[] = {
        {"face down", 90, "GetUpFromChest", 2.0f},
        {"face up", -90, "GetUpFromBack", 2.4f},
    };
    for (const auto& c : cases) {
        // The pass before leaves the body at 70, so it is refilled for the next.
        npc->Health.Current = 100;
        KnockDown();
        EXPECT_FALSE(npc->gameObject()->activeSelf()) << c.what;
        status->OnHit(DamageType::Bullet, nullptr, 30, Vector3::zero, Vector3::forward, 0);
        // Unlike the hero's, this body keeps its old health until the ragdoll gives it back.
        EXPECT_FLOAT_EQ(npc->Health.Current, 100) << c.what << ": the body's health waits for the hand-back";
        Step(10);
        Bone(HumanBodyBones::Hips)->SetRotation(Quaternion::Euler(c.pitch, 30, 0));
        const float start = Time::time();
        wakeUper->SetRagdollWakeUpStatus(true);
        EXPECT_TRUE(wakeUper->Anim()->GetBool(c.clip)) << c.what;
        EXPECT_FLOAT_EQ(wakeUper->CurrentReplaceTime(), c.length) << c.what;
        StepUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1);
        // Taken while the ragdoll is still out, since it is back in its pool once the body is
        // active.
        const Vector3 stands = ragdoll->transform()->position();

        const float back = StepUntil([&] { return npc->gameObject()->activeSelf(); }, 5);
        // 0.05 s of delay, 0.5 s of blend and the clip: 2.55 s from the chest, 2.95 s from the
        // back.
        EXPECT_NEAR(back - start, 0.55f + c.length, 0.05f) << c.what;
        ASSERT_TRUE(npc->gameObject()->activeSelf()) << c.what;
        EXPECT_FLOAT_EQ(npc->Health.Current, 70) << c.what;
        EXPECT_LT(Vector3::Distance(npc->transform()->position(), stands), 0.1f) << c.what;
        EXPECT_TRUE(InPool(ragdoll)) << c.what << ": the ragdoll is back in its pool";
        EXPECT_EQ(npc->CurrentRagdoll(), nullptr) << c.what;
        EXPECT_TRUE(InPool(wakeUper->gameObject())) << c.what;
        EXPECT_EQ(npc->deaths, 0) << c.what;
        Step();
    }
}

TEST_F(NpcRagdollTest, AHitWhileItStandsKnocksItDownAgain) {
    KnockDown();
    StandUp();
    // The hit alone lays it down, with no call to the wake-up component; the 5 it costs leaves the
    // 95 checked below.
    status->OnHit(DamageType::MeleeHit, nullptr, 5, Vector3::zero, Vector3::forward, 0);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    EXPECT_FALSE(wakeUper->Anim()->enabled());
    // Held moving past the first clip's end: that hand-back does not come.
    for (int i = 0; i < 150; ++i) {
        // Renewed each frame so that the body never counts as still and starts no new get-up
        // during the wait.
        Bone(HumanBodyBones::Hips)->GetComponent<Rigidbody>()->SetVelocity({0.5f, 0, 0});
        Step();
    }
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(status->Health.Current, 95);
    // Left alone, it gets up anew.
    StepUntil([&] { return wakeUper->CurrentState != RagdollState::Ragdolled; }, 3);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim);
}

TEST_F(NpcRagdollTest, TheChestCarriesAPooledSensorWhileItLies) {
    KnockDown();
    RagdollDamageReciever* chest = Reciever("chest");
    ASSERT_NE(chest, nullptr);
    GameObject* sensor = chest->RecieverSensor.Get();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->transform()->parent(), chest->transform());
    EXPECT_EQ(sensor->transform()->localPosition(), Vector3::zero);
    EXPECT_TRUE(sensor->CompareTag("Untweakable")) << "the get-up leaves it alone";
    EXPECT_EQ(sensor->layer(), LayerMask::NameToLayer("Sensor"));
    // A prefab on record means the sensor came from a pool and is out of it.
    EXPECT_NE(pools->PrefabOf(sensor), nullptr);
    for (std::string_view bone : {"hips", "head", "shin.L"}) {
        ASSERT_NE(Reciever(bone), nullptr) << bone;
        EXPECT_EQ(Reciever(bone)->RecieverSensor.Get(), nullptr) << bone;
    }
    // The sensor must go back along with the ragdoll, or each knock-down would leave one behind.
    wakeUper->DeInitRagdoll(false, false, true);
    EXPECT_TRUE(InPool(sensor));
}

TEST_F(NpcRagdollTest, ADeadNpcsRagdollStaysForItsDestroyTime) {
    // A destroy time of 0 means the ragdoll is left lying, not removed at once; with 2 it is gone
    // after 2 s.
    const struct {
        float destroyTime;
        bool returned;  // within 3 s
    } cases[] = {{0, false}, {2, true}};
    for (const auto& c : cases) {
        npc->RagdollDestroyTime = c.destroyTime;
        npc->Health.Current = 100;
        // The same NPC dies once in each pass, so it is made alive again before the next
        // knock-down.
        npc->Dead = false;
        KnockDown();
        Step(10);
        // The status's own death step.
        wakeUper->DeInitRagdoll(true, false, false);
        EXPECT_NE(npc->GetRagdollHips()->GetComponent<RagdollMark>(), nullptr);
        EXPECT_TRUE(InPool(wakeUper->gameObject()));
        EXPECT_FALSE(npc->gameObject()->activeSelf()) << "the dead are not handed back";
        // The destroy time counts from the ragdoll's end, so the clock is read right after that
        // call.
        const float start = Time::time();
        const float gone = StepUntil([&] { return !ragdoll->activeSelf(); }, 3);
        EXPECT_EQ(!ragdoll->activeSelf(), c.returned) << c.destroyTime;
        if (c.returned) {
            EXPECT_NEAR(gone - start, c.destroyTime, 0.05f);
        } else {
            // With no destroy time nothing returns the ragdoll, so the test does it before the
            // next pass.
            pools->ReturnToPool(ragdoll);
        }
        // The dead are not handed back, so the body is switched on by hand for the next
        // knock-down.
        npc->gameObject()->SetActive(true);
        Step();
    }
}

TEST_F(NpcRagdollTest, ALethalHitOnTheRagdollKillsTheNpc) {
    KnockDown();
    // The damage goes from the bone's receiver to the status and on to the body, whose death ends
    // the ragdoll in turn.
    Reciever("head")->OnHit(DamageType::Bullet, nullptr, 1000, Vector3::zero, Vector3::forward, 0);
    EXPECT_EQ(npc->deaths, 1);
    EXPECT_TRUE(npc->IsDead());
    EXPECT_EQ(wakeUper->RootObject(), nullptr);
    EXPECT_FALSE(status->IsInitialized());
    // Only the wake-up part is over; the ragdoll itself stays as the corpse.
    EXPECT_TRUE(ragdoll->activeSelf()) << "the dead one lies";
}

TEST_F(NpcRagdollTest, DrowningKillsAtOnceAndTheBodyLiesStill) {
    KnockDown();
    Step(5);
    status->Drowning(-0.5f, 1);
    EXPECT_EQ(npc->deaths, 1);
    EXPECT_EQ(wakeUper->RootObject(), nullptr);
    EXPECT_FALSE(status->IsInitialized());
    EXPECT_TRUE(InPool(wakeUper->gameObject()));
    for (Rigidbody* body : ragdoll->GetComponentsInChildren<Rigidbody>()) {
        // Read before another frame runs, so gravity has not yet moved the bodies again.
        EXPECT_EQ(body->velocity(), Vector3::zero) << body->gameObject()->name();
    }
    // The floating went with the wake-up object; a second drowning call reaches nothing.
    Step();
    EXPECT_EQ(npc->GetRagdollHips()->GetComponent<RagdollDrowning>(), nullptr);
    status->Drowning(-0.5f, 1);
    // The status was torn down with the first call, so the death is not counted twice.
    EXPECT_EQ(npc->deaths, 1);
}

// Knocked down in water (as the status does when its body is in water), then lost from sight: the
// body it stands for must not wait inactive for ever.
TEST_F(NpcRagdollTest, AFloatingRagdollOutOfSightEndsTheBodyThenGoesBackToItsPool) {
    // The wall at x = 1.5 stands between the onlooker at x = 0 and the NPC at x = 3; at x = 40 it
    // is beyond both. The lost case comes last because it kills the NPC, which is not revived
    // here.
    const struct {
        const char* what;
        float wallX;  // between the hero and the ragdoll, or far away
        bool lost;
    } cases[] = {{"in sight", 40, false}, {"behind a wall", 1.5f, true}};
    PlayerManager* onlooker = MakeOnlooker({0, 1, 2});
    GameObject* wall = MakeWall(0);
    for (const auto& c : cases) {
        wall->transform()->SetPosition({c.wallX, 0, 0});
        npc->Health.Current = 100;
        KnockDown();
        // Attached to the ragdoll itself, with 0.5 as the water height it is held near.
        ragdoll->AddComponent<RagdollDrowning>()->Init(npc->GetRagdollHips(), 0.5f);
        Step(50);
        EXPECT_EQ(wakeUper->RootObject() == nullptr, c.lost) << c.what;
        EXPECT_EQ(npc->deaths, c.lost ? 1 : 0) << c.what;
        EXPECT_EQ(InPool(ragdoll), c.lost) << c.what;
        if (!c.lost) {
            EXPECT_NEAR(npc->GetRagdollHips()->position().y, 0.5f, 0.75f) << "held near the water height";
            // Still in sight, the ragdoll is not ended by itself, so it is handed back here for
            // the next case.
            wakeUper->DeInitRagdoll(false, false, true);
        }
        // The ragdoll is pooled with this component still on it; left there, it would act on the
        // next knock-down too.
        Destroy(ragdoll->GetComponent<RagdollDrowning>());
        Step();
    }
    EXPECT_NE(onlooker, nullptr);
}

TEST_F(NpcRagdollTest, TheSkinIsAnEntryOfTheTextureList) {
    GameObject* body = GameObject::Create("Body");
    auto* skin = body->AddComponent<EnemySkinRagdoll>();
    skin->mesh = body->AddComponent<MeshRenderer>();
    std::vector<Ref<Texture2D>> textures{Texture2D::Create(1, 1), Texture2D::Create(1, 1)};
    skin->SetSkin(1, textures);
    EXPECT_EQ(skin->mesh->material()->mainTexture(), textures[1].Get());
    skin->SetSkin(2, textures);
    // With two textures the valid entries are 0 and 1, so 2 is one past the end and -1 lies before
    // the start; both leave entry 1 in place.
    skin->SetSkin(-1, textures);
    EXPECT_EQ(skin->mesh->material()->mainTexture(), textures[1].Get()) << "outside the list: unchanged";
}

}  // namespace
