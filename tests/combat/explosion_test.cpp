/*
 * Sets off pooled blasts at chosen places and checks the damage, pushes, knock-downs and visuals
 * that result. Each test builds its targets, takes a copy from the pool with Take and starts it
 * with Init, which does its damage within the call and sends the copy back. Damage and force share
 * one linear falloff, so a target whose near face is 5 m from a blast of range 10 gets half of
 * both. Pushes on rigid bodies show up after a physics step, which is why velocities are read
 * after Step. The blasts cover layer 0 and are stopped by layer 8.
 */
#include "combat/body_part_damage_reciever.h"
#include "combat/explosion.h"
#include "combat/explosion_sfx.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "core/pool_manager.h"
#include "core/pseudo_dynamic_object.h"
#include "hero/hero_fixture.h"
#include "platform/json.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

#include <cmath>
#include <string>
#include <vector>

using namespace hero_test;
using Game::Effects::Explosion;
using Game::Effects::ExplosionSFX;
using Game::Enemy::BodyPartDamageReciever;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::RagdollMark;
using Game::Enemy::RagdollStatus;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::PseudoDynamicObject;
using Game::Vehicle::DrivableTank;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

namespace blast_test {

// The knock-downs a blast asks for, with their push.
struct KnockDown {
    // Tells a living body's knock-down from that of a dead one, whose ragdoll does not get up
    // again.
    bool canWakeUp;
    Vector3 force;
};

// Records the request in place of swapping in a ragdoll, so the human stays active where it stood
// and its health can still be read.
class FallingHuman : public Human {
public:
    std::vector<KnockDown> knocks;
    void ReplaceOnRagdoll(bool canWakeUp, Vector3 force, bool isDrowning) override { knocks.push_back({canWakeUp, force}); }
};

// Overrides the form that takes a force. The base's other form, which hands back the ragdoll
// object, is hidden by this declaration for calls made through this type.
class FallingNPC : public HumanoidStatusNPC {
public:
    std::vector<KnockDown> knocks;
    void ReplaceOnRagdoll(bool canWakeUp, Vector3 force) override { knocks.push_back({canWakeUp, force}); }
};

}  // namespace blast_test

// Used at global scope with full names, which is why the two classes sit in a named namespace and
// not in the unnamed one below.
ENGINE_TYPE(blast_test::FallingHuman, Game::Character::CharacterController::Human)
ENGINE_TYPE(blast_test::FallingNPC, Game::Enemy::HumanoidStatusNPC)

namespace {

using blast_test::FallingHuman;
using blast_test::FallingNPC;

constexpr int kTargetLayer = 0;

// A blast at the origin of range 10, damage 100 and force 1000 (the defaults), blocked by walls.
class ExplosionTest : public HeroWorld {
protected:
    ExplosionTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        // The masks are bit sets: 1 is layer 0 and 256 is 1 << 8, layer 8. A target has to be on
        // the first to be hit, and a wall on the second to give cover.
        blast = runtime.CreateTemplate(Json::parse(R"({"name":"Blast","components":[{"type":"Game::Effects::Explosion",
            "AffectedLayerMask":1,"ExplosionBlockerLayerMask":256}]})"), "test");
        // Without gravity, the velocities read after a step come from the blast alone.
        Physics::SetGravity(Vector3::zero);
    }

    // The copy does nothing until Init is called, so a test can still change its fields. The
    // knock-down flag is written on each take, whatever an earlier user of the copy had set.
    Explosion* Take(Vector3 at = Vector3::zero, bool knockDown = false) {
        auto* copy = pools->GetFromPool(blast, at, Quaternion::identity)->GetComponent<Explosion>();
        copy->ChangeHumanOnRagdoll = knockDown;
        return copy;
    }

    // A 1 m box whose face nearest the origin is `distance` away along x.
    template <class T = HitEntity>
    T* Target(const std::string& name, float distance) {
        // The box reaches half a metre from its centre, so a distance of 5 puts the centre at 5.5.
        // Tests that move a target afterwards use 5.5 for the same reason.
        T* entity = Make<T>(name, Faction::Civilian, {distance + 0.5f, 0, 0});
        entity->gameObject()->template AddComponent<BoxCollider>();
        return entity;
    }

    Rigidbody* LooseBody(const std::string& name, float distance, float mass) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetPosition({distance + 0.5f, 0, 0});
        part->AddComponent<BoxCollider>();
        // The mark is what makes this body count as a loose ragdoll part, since it has no entity
        // to take damage.
        part->AddComponent<RagdollMark>();
        auto* body = part->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    // A vehicle body of 1000 kg whose damage entity is a child collider.
    template <class V>
    Rigidbody* Vehicle(const std::string& name, float distance) {
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition({distance + 0.5f, 0, 0});
        root->AddComponent<V>();
        auto* body = root->AddComponent<Rigidbody>();
        body->SetMass(1000);
        // Collider and status sit on the child and the rigid body on the root, so a blast that
        // finds the hull has to look up the hierarchy for the body to push.
        GameObject* hull = GameObject::Create("Hull", root->transform());
        hull->transform()->SetLocalPosition(Vector3::zero);
        hull->AddComponent<BoxCollider>();
        hull->AddComponent<VehicleStatus>()->Initialization(true);
        return body;
    }

    PoolManager* pools = nullptr;
    GameObject* blast = nullptr;
};

TEST_F(ExplosionTest, DamageFallsOffLinearlyToNothingAtTheRange) {
    struct Case {
        float distance;
        float damage;
    };
    // Damage is 100 × (1 − distance / 10): 50 at 5 m and 80 at 2 m. At exactly 10 m the result is
    // 0 and no hit is reported at all, just as beyond the range.
    const Case cases[] = {{5, 50}, {2, 80}, {10, 0}, {12, 0}};
    for (const Case& c : cases) {
        HitEntity* target = Target("Target", c.distance);
        int hits = 0;
        target->OnHitEvent.Subscribe([&](HitEntity*) { ++hits; });
        Take()->Init(nullptr);
        EXPECT_FLOAT_EQ(target->Health.Current, 100 - c.damage) << c.distance;
        EXPECT_EQ(hits, c.damage > 0 ? 1 : 0) << c.distance;
        if (c.damage > 0) {
            // The hit vector points from the blast to the target, and the target lies along
            // positive x.
            EXPECT_EQ(target->LastHitVector, Vector3::right);
        }
        // Each case removes its target, because the next one may stand in the same place and would
        // otherwise share the blast with it.
        Destroy(target->gameObject());
        Step();
    }
}

TEST_F(ExplosionTest, ABlastCentredInsideABoxHitsInFullWithNoDirection) {
    HitEntity* target = Make("Target", Faction::Civilian, {0.2f, 0, 0});
    // The box runs from −0.8 to 1.2 along x and so contains the blast's centre. The distance is
    // then 0, which gives the full 100 damage and no direction to push in.
    target->gameObject()->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    target->Health.Setup(500, 500);
    Take()->Init(nullptr);
    EXPECT_FLOAT_EQ(target->Health.Current, 400);
    EXPECT_EQ(target->LastHitVector, Vector3::zero);
}

TEST_F(ExplosionTest, AWallOnTheBlockerLayersShieldsEntitiesAndVehicles) {
    MakeWall(3);
    HitEntity* target = Target("Target", 5);
    Rigidbody* car = Vehicle<DrivableVehicle>("Car", 5);
    // Moved aside to z = 4 so that it does not overlap the target, while still standing behind the
    // wall.
    car->transform()->SetPosition({5.5f, 0, 4});
    Take(Vector3::zero, true)->Init(nullptr);
    // The step gives a push the chance to show, so a velocity of zero means that none was made.
    Step();
    EXPECT_FLOAT_EQ(target->Health.Current, 100);
    EXPECT_EQ(car->velocity(), Vector3::zero);
    EXPECT_FLOAT_EQ(car->GetComponentInChildren<VehicleStatus>()->Health.Current, 100);
}

TEST_F(ExplosionTest, AnEntityWithSeveralCollidersIsHitOnce) {
    HitEntity* target = Target("Target", 5);
    target->gameObject()->AddComponent<SphereCollider>();
    GameObject* arm = GameObject::Create("Arm", target->transform());
    arm->transform()->SetLocalPosition({0, 0.5f, 0});
    arm->AddComponent<BoxCollider>();
    // The entity can now be found through three colliders: its box, its sphere and the arm that
    // forwards to it. One hit of 50 is expected, where counting per collider would have killed it.
    arm->AddComponent<BodyPartDamageReciever>()->RerouteEntity = target;
    int hits = 0;
    target->OnHitEvent.Subscribe([&](HitEntity*) { ++hits; });
    Take()->Init(nullptr);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(target->Health.Current, 50);
}

TEST_F(ExplosionTest, IgnoredObjectsAndTheirChildrenAreLeftAlone) {
    HitEntity* thrower = Make("Thrower", Faction::Player, {1.5f, 0, 0});
    GameObject* hand = GameObject::Create("Hand", thrower->transform());
    hand->transform()->SetLocalPosition(Vector3::zero);
    hand->AddComponent<BoxCollider>();
    // The hand has an entity of its own, so it is not covered by merely skipping the thrower's
    // entity. It is spared because it is a child of the one ignored object.
    hand->AddComponent<HitEntity>()->Initialization(true);
    HitEntity* victim = Target("Victim", 5);
    GameObject* ignored[] = {thrower->gameObject()};
    Take()->Init(thrower, ignored);
    EXPECT_FLOAT_EQ(hand->GetComponent<HitEntity>()->Health.Current, 100);
    EXPECT_FLOAT_EQ(victim->Health.Current, 50);
    EXPECT_EQ(victim->LastHitOwner.Get(), thrower);
}

TEST_F(ExplosionTest, HumansAndNPCsAreKnockedDownOnlyWhenTheBlastSaysSo) {
    for (bool knockDown : {false, true}) {
        auto* human = Target<FallingHuman>("Human", 5);
        auto* npc = Target<FallingNPC>("Npc", 5);
        npc->transform()->SetPosition({0, 0, 5.5f});
        auto* protectedHuman = Target<FallingHuman>("Protected", 5);
        protectedHuman->transform()->SetPosition({0, 0, -5.5f});
        // Protected refuses knock-downs by this flag and Stiff by Ragdollable below. Both stand at
        // the same distance as the other two, so distance cannot explain the difference.
        protectedHuman->SetRDExpInvul(true);
        auto* stiff = Target<FallingNPC>("Stiff", 5);
        stiff->transform()->SetPosition({-5.5f, 0, 0});
        stiff->Ragdollable = false;
        Take(Vector3::zero, knockDown)->Init(nullptr);

        EXPECT_FLOAT_EQ(human->Health.Current, 50);
        EXPECT_FLOAT_EQ(npc->Health.Current, 50);
        EXPECT_TRUE(protectedHuman->knocks.empty());
        EXPECT_TRUE(stiff->knocks.empty());
        if (!knockDown) {
            EXPECT_TRUE(human->knocks.empty());
            EXPECT_TRUE(npc->knocks.empty());
        } else {
            // 1000 × 0.5 × 5 along the direction, and a lift of 1.
            ASSERT_EQ(human->knocks.size(), 1u);
            EXPECT_TRUE(human->knocks[0].canWakeUp);
            // The factor 0.5 is the falloff at 5 m and the 5 is the factor for ragdolls. The human
            // lies along x and the NPC along z, so the same push appears on different axes.
            EXPECT_EQ(human->knocks[0].force, Vector3(2500, 1, 0));
            ASSERT_EQ(npc->knocks.size(), 1u);
            EXPECT_EQ(npc->knocks[0].force, Vector3(0, 1, 2500));
        }
        // The list's type is spelled out because the pointers have different types, from which the
        // compiler cannot deduce a common one.
        for (HitEntity* e : std::initializer_list<HitEntity*>{human, npc, protectedHuman, stiff}) Destroy(e->gameObject());
        Step();
    }
}

TEST_F(ExplosionTest, ADeadNPCIsNotKnockedDown) {
    auto* npc = Target<FallingNPC>("Npc", 5);
    // The blast does 50 damage against 40 health, so the NPC dies from the hit itself. Damage is
    // dealt before the knock-down is considered, and a dead NPC is passed over.
    npc->Health.Setup(40, 100);
    Take(Vector3::zero, true)->Init(nullptr);
    EXPECT_TRUE(npc->IsDead());
    EXPECT_TRUE(npc->knocks.empty());
}

TEST_F(ExplosionTest, ALyingRagdollIsPushedAtItsBody) {
    // Hips with a body, a bone that forwards its hits, and the ragdoll's entity under the hips.
    GameObject* hips = GameObject::Create("Hips");
    hips->transform()->SetPosition({5.5f, 0, 0});
    auto* body = hips->AddComponent<Rigidbody>();
    body->SetMass(10);
    GameObject* bone = GameObject::Create("Bone", hips->transform());
    bone->transform()->SetLocalPosition(Vector3::zero);
    bone->AddComponent<BoxCollider>();
    GameObject* wakeUper = GameObject::Create("WakeUper", hips->transform());
    // The entity is on a sibling of the bone and the rigid body is on their parent. The blast
    // finds the bone's collider, follows the forwarding to the status for damage, and has to reach
    // the hips for the push.
    auto* status = wakeUper->AddComponent<RagdollStatus>();
    status->Initialization(true);
    bone->AddComponent<BodyPartDamageReciever>()->RerouteEntity = status;
    Take(Vector3::zero, true)->Init(nullptr);
    Step();
    EXPECT_FLOAT_EQ(status->Health.Current, 50);
    // 1000 × 0.5 × 5 (ragdoll) on 10 kg.
    EXPECT_NEAR(body->velocity().x, 250, 0.5f);
}

TEST_F(ExplosionTest, AnNPCIsSwappedForItsRagdollPushedAtTheHips) {
    // The names metarig and hips matter, as the checks look the body up by this path.
    GameObject* ragdoll = runtime.CreateTemplate(Json::parse(R"({"name":"NpcRagdoll","children":[{"name":"metarig",
        "children":[{"name":"hips","components":[{"type":"BoxCollider"},{"type":"Rigidbody","mass":10}]}]}]})"), "test");
    auto* npc = Target<HumanoidStatusNPC>("Walker", 5);
    npc->Ragdoll = ragdoll;
    Take(Vector3::zero, true)->Init(nullptr);
    GameObject* lying = npc->CurrentRagdoll();
    ASSERT_NE(lying, nullptr);
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    // The ragdoll takes over the place of the NPC, which is switched off and not destroyed, so
    // that it can come back later.
    EXPECT_EQ(lying->transform()->position(), Vector3(5.5f, 0, 0));
    Step();
    auto* hips = lying->transform()->Find("metarig/hips")->GetComponent<Rigidbody>();
    // (2500, 1, 0) on 10 kg.
    EXPECT_NEAR(hips->velocity().x, 250, 0.5f);
    // This NPC is alive and can wake up, so its ragdoll does not get the mark that would make it a
    // loose body.
    EXPECT_EQ(hips->GetComponent<RagdollMark>(), nullptr);

    // A second knock-down waits for this ragdoll to go back.
    GameObject* again = nullptr;
    // The new ragdoll is handed back through the second argument, which stays null while the first
    // ragdoll is still out.
    npc->ReplaceOnRagdoll(false, again);
    EXPECT_EQ(again, nullptr);
    // Going back to the pool clears the NPC's current ragdoll, and with it the bar on another
    // knock-down.
    pools->ReturnToPool(lying);
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);

    // A dead body's ragdoll is left loose for blasts to push.
    npc->gameObject()->SetActive(true);
    // False means that it cannot wake up, and the ragdoll then carries the mark on its hips.
    npc->ReplaceOnRagdoll(false, again);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->transform()->Find("metarig/hips")->GetComponent<RagdollMark>(), nullptr);
}

TEST_F(ExplosionTest, LooseBodiesLighterThanTheLeastMassStayPut) {
    // Loose ragdoll parts are pushed even when the blast knocks nobody down.
    Rigidbody* light = LooseBody("Light", 5, 4);
    Rigidbody* heavy = LooseBody("Heavy", 5, 4.5f);
    heavy->transform()->SetPosition({0, 0, 5.5f});
    Take()->Init(nullptr);
    Step();
    EXPECT_EQ(light->velocity(), Vector3::zero);
    // 1000 × 0.5 × 5 (ragdoll) ÷ 4.5 kg.
    EXPECT_NEAR(heavy->velocity().z, 2500 / 4.5f, 1);
}

TEST_F(ExplosionTest, VehiclesAreThrownAndRolledTanksLessThanCars) {
    Rigidbody* car = Vehicle<DrivableVehicle>("Car", 5);
    Rigidbody* tank = Vehicle<DrivableTank>("Tank", 5);
    // Set on the opposite side of the blast, so the tank's push and roll have the reverse sign of
    // the car's.
    tank->transform()->SetPosition({-5.5f, 0, 0});
    Take(Vector3::zero, true)->Init(nullptr);
    Step();
    // 1000 × 0.5 × 2 (car) or × 0.3 (tank) on 1000 kg, along the direction.
    EXPECT_NEAR(car->velocity().x, 1, 0.05f);
    EXPECT_NEAR(tank->velocity().x, -0.15f, 0.01f);
    EXPECT_GT(car->velocity().y, 0);
    EXPECT_GT(tank->velocity().y, 0);
    // A push from the side rolls the car about Cross(direction, up) × −1.
    EXPECT_LT(car->angularVelocity().z, 0);
    EXPECT_GT(tank->angularVelocity().z, 0);
}

TEST_F(ExplosionTest, PropsTurnDynamicAndFlyOff) {
    GameObject* bench = GameObject::Create("Bench");
    bench->transform()->SetPosition({5.5f, 0, 0});
    bench->AddComponent<BoxCollider>();
    // The bench has no rigid body of its own. The prop component supplies one when it turns
    // dynamic, hence the assertion before that body is read.
    auto* prop = bench->AddComponent<PseudoDynamicObject>();
    Take()->Init(nullptr);
    Step();
    ASSERT_TRUE(prop->alreadyDynamic());
    // 1000 × 0.5 × 1.5 (PDO) on 100 kg.
    EXPECT_NEAR(prop->ownRigidbody()->velocity().x, 7.5f, 0.1f);
}

TEST_F(ExplosionTest, EveryTakeStartsFromTheTemplateValues) {
    HitEntity* target = Target("Target", 5);
    target->Health.Setup(1000, 1000);
    Explosion* first = Take();
    // The further arguments replace damage, range and force for this one blast, and must not stay
    // on the copy when it is used again.
    first->Init(nullptr, 400, 20, 3000);
    EXPECT_FLOAT_EQ(target->Health.Current, 1000 - 300);  // 400 × (1 − 5 ÷ 20)
    // Init ends by sending the copy back, so the next Take can hand out the same object.
    EXPECT_FALSE(first->gameObject()->activeSelf());

    Explosion* second = Take();
    ASSERT_EQ(second, first);  // the same pooled copy
    EXPECT_FLOAT_EQ(second->MaxDamage, 100);
    EXPECT_FLOAT_EQ(second->ExplosionRange, 10);
    EXPECT_FLOAT_EQ(second->MaxForce, 1000);
    second->Init(nullptr);
    // Back at the template's values the blast does 100 × (1 − 5 / 10) = 50, where the replaced
    // ones would have done another 300.
    EXPECT_FLOAT_EQ(target->Health.Current, 700 - 50);
}

TEST_F(ExplosionTest, ARangeOfZeroOrLessReachesNothing) {
    HitEntity* target = Make("Target", Faction::Civilian, {0.2f, 0, 0});
    target->gameObject()->AddComponent<BoxCollider>();
    // The falloff divides by the range, so 0 has no meaningful result, and a negative range could
    // reach nothing. The box covers the centre, which would otherwise be a full hit. The copy
    // still has to go back to the pool.
    for (float range : {0.0f, -3.0f}) {
        Explosion* copy = Take();
        copy->Init(nullptr, 100, range);
        EXPECT_FALSE(copy->gameObject()->activeSelf());
    }
    EXPECT_FLOAT_EQ(target->Health.Current, 100);
}

TEST_F(ExplosionTest, WithoutTheEmitterTheBlastStillHurtsAndSaysWhatIsMissing) {
    HitEntity* target = Target("Target", 5);
    // Has to exist before the blast, as it captures what is logged while it lives.
    LogCapture log;
    Take()->Init(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "ExplosionSFX is no initialized"));
    EXPECT_FLOAT_EQ(target->Health.Current, 50);
}

TEST_F(ExplosionTest, TheEmitterShowsAPooledVisualForItsTime) {
    auto* sfx = GameObject::Create("ExplosionSFX")->AddComponent<ExplosionSFX>();
    GameObject* fire = runtime.CreateTemplate(Json::parse(R"({"name":"Fire"})"), "test");
    Explosion* copy = Take({3, 0, 0});
    copy->ExplosionFxPrefab = fire;
    copy->Init(nullptr);
    // The blast passes its own visual to the emitter, which then shows it at the place of the
    // blast.
    EXPECT_EQ(sfx->ExplosionPrefab.Get(), fire);
    // Copies made from a template carry this suffix in their name.
    GameObject* shown = GameObject::Find("Fire(Clone)");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->position(), Vector3(3, 0, 0));
    Step(140);  // 2.8 s
    EXPECT_TRUE(shown->activeSelf());
    // The visual is still there at 2.8 seconds and gone at 3.1, so its time ends between the two.
    Step(15);
    EXPECT_FALSE(shown->activeSelf());

    // Without a visual the emitter itself goes to the blast.
    Explosion* plain = Take({0, 0, 7});
    // Cleared by hand, because the pool can hand out the copy that was given the fire above.
    plain->ExplosionFxPrefab = nullptr;
    plain->Init(nullptr);
    EXPECT_EQ(sfx->transform()->position(), Vector3(0, 0, 7));
}

}  // namespace
