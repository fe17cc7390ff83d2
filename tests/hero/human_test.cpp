/*
 * Follows a human through being knocked down, lying as a ragdoll, getting up, dying and drowning.
 * ReplaceOnRagdoll hides the body and brings in a ragdoll that carries its pose, speed and state;
 * while it lies there, the wake-up object's status takes the hits. The way back goes through that
 * object, which returns position and health to the body. Further tests cover what may cause a
 * knock-down: collisions, sudden speed and the immunity counter. Tests that need time to pass step
 * frames of 0.02 seconds.
 */
#include "hero_fixture.h"
#include "platform/json.h"

#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "core/pool_manager.h"
#include "platform/physics.h"

using namespace hero_test;
using Game::Enemy::RagdollDrowning;
using Game::Enemy::RagdollState;
using Game::Enemy::RagdollWakeUper;
using Game::GlobalComponent::PoolManager;

namespace {

// A body on the project's content, with the shared ragdoll template and a pooled wake-up object.
class HumanTest : public HeroWorld {
protected:
    HumanTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        ragdollTemplate = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
        wakeUpTemplate = runtime.CreateTemplate(Json::parse(R"({"name": "WakeUp", "components": [{"type": "RagdollWakeUper"}]})"), "test");
    }

    // The object stays inactive while it is put together, so on activation the model and both
    // templates are in place. Initialization comes last, once the body is active.
    Human* MakeBody(const std::string& name, Vector3 position = {10, 0, 5}) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->transform()->SetPosition(position);
        // The animated model: the ragdoll's bones copy the pose of the bones of the same name.
        GameObject* model = GameObject::Create("Model", object->transform());
        GameObject* metarig = GameObject::Create("metarig", model->transform());
        // The path metarig/hips matches the one the ragdoll template uses, which is what lets the
        // pose be copied by name.
        GameObject::Create("hips", metarig->transform())->transform()->SetLocalPosition({0, 1, 0});
        Human* body = object->AddComponent<Human>();
        body->SetRootModel(model);
        body->Faction = Faction::Civilian;
        body->Ragdoll = ragdollTemplate;
        body->RagdollWakeUper = wakeUpTemplate;
        object->SetActive(true);
        body->Initialization(true);
        return body;
    }

    // Needs a ragdoll with a Rigidbody on metarig/hips. The burnt template further down has the
    // bones but no components, so this helper does not fit it.
    static Rigidbody* Hips(GameObject* ragdoll) { return ragdoll->transform()->Find("metarig/hips")->GetComponent<Rigidbody>(); }

    PoolManager* pools = nullptr;
    GameObject* ragdollTemplate = nullptr;
    GameObject* wakeUpTemplate = nullptr;
};

TEST_F(HumanTest, AKnockDownSwapsInTheRagdollCarryingTheBodysState) {
    Human* body = MakeBody("Walker");
    body->Defence.SetValue(DamageType::Bullet, 0.5f);
    body->Faction = Faction::Gang;
    // The hit comes before the swap because the ragdoll takes over its results: 100 - 80 leaves 20
    // health for the status, and the forward direction becomes the direction of the hips' speed.
    // The bullet defence does not soften this melee hit.
    body->OnHit(DamageType::MeleeHit, nullptr, 80, Vector3::zero, Vector3::forward, 0);

    body->ReplaceOnRagdoll(true, false);

    GameObject* ragdoll = body->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(body->gameObject()->activeSelf());
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_EQ(ragdoll->transform()->position(), (Vector3{10, 0, 5}));
    EXPECT_EQ(ragdoll->layer(), 12);
    EXPECT_FLOAT_EQ(body->LastDamage, 35);  // capped
    EXPECT_EQ(Hips(ragdoll)->velocity(), (Vector3{0, 0, 7}));
    auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>();
    ASSERT_NE(wakeUper, nullptr);
    EXPECT_EQ(wakeUper->transform()->parent(), body->GetRagdollHips());
    EXPECT_FLOAT_EQ(wakeUper->status->Health.Current, 20);
    EXPECT_FLOAT_EQ(wakeUper->status->Defence.GetValue(DamageType::Bullet), 0.5f);
    EXPECT_EQ(wakeUper->status->Faction, Faction::Gang);
}

TEST_F(HumanTest, GettingUpReturnsTheBodyWhereTheRagdollLiesWithItsHealth) {
    Human* body = MakeBody("Walker");
    body->ReplaceOnRagdoll(true, false);
    GameObject* ragdoll = body->CurrentRagdoll();
    auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>();
    // The lying body is hurt through the status, not through the hidden human: 100 - 30 = 70 is
    // what must arrive on the body at the hand-back.
    wakeUper->status->OnHit(DamageType::Bullet, nullptr, 30, Vector3::zero, Vector3::zero, 0);
    // Moves the hips away from where the body fell, so the position checked below can only have
    // come from them.
    body->GetRagdollHips()->SetPosition({12, 0.3f, 5});

    // An instant hand-back (a reset) puts the body at the hips; a get-up, where the root stands.
    wakeUper->DeInitRagdoll(false, false, true);

    EXPECT_TRUE(body->gameObject()->activeSelf());
    EXPECT_EQ(body->transform()->position(), (Vector3{12, 0.3f, 5}));
    EXPECT_FLOAT_EQ(body->Health.Current, 70);
    EXPECT_FALSE(ragdoll->activeSelf());
    EXPECT_EQ(body->CurrentRagdoll(), nullptr);

    // The next knock-down reuses the same ragdoll copy.
    body->ReplaceOnRagdoll(true, false);
    EXPECT_EQ(body->CurrentRagdoll(), ragdoll);
}

// The ragdoll drops onto a floor and settles; a second after the knock-down, and once a second
// from then on, a ragdoll whose bones all lie still hands the body back.
class WakeUpTest : public HumanTest {
protected:
    WakeUpTest() {
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(LayerMask::NameToLayer("Terrain"));
        // The box is 1 high and centred at -0.5, so its top lies at height 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    }

    // Frames until the body is back on its feet, up to `limit`.
    int FramesUntilUp(Human* body, int limit) {
        int frames = 0;
        while (body->CurrentRagdoll() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(WakeUpTest, AKnockedDownBodyGetsUpOnceItsRagdollLiesStill) {
    Human* body = MakeBody("Walker");
    body->ReplaceOnRagdoll(true, false);
    auto* wakeUper = body->CurrentRagdoll()->GetComponentInChildren<RagdollWakeUper>();
    // Fifty frames make one second, so the first check falls on frame 50 and later ones on
    // multiples of it. The bound of 500 frames ends the loop after ten seconds if the ragdoll
    // never settles.
    int frames = 0;
    while (wakeUper->CurrentState == RagdollState::Ragdolled && frames < 500) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 50) << "no check in the first second";
    EXPECT_LT(frames, 500) << "settled ragdolls get up";
    EXPECT_EQ(frames % 50, 0) << "checks fall on whole seconds after the knock-down, got frame " << frames;
    // The bones blend into the standing pose (0.05 + 0.5 s), then the body is handed back.
    EXPECT_LE(FramesUntilUp(body, 100), 30);
    EXPECT_TRUE(body->gameObject()->activeSelf());
    EXPECT_LT(body->transform()->position().y, 1.0f) << "back where the ragdoll lay, on the floor";
}

TEST_F(WakeUpTest, ARagdollStaysDownWhileItMovesUnlessToldToGetUp) {
    Human* body = MakeBody("Walker");
    body->ReplaceOnRagdoll(true, false);
    GameObject* ragdoll = body->CurrentRagdoll();
    auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>();
    // Six seconds cover several of the once-a-second checks. The speed is written before each
    // step, since contact with the floor would otherwise bring the ragdoll to rest.
    for (int i = 0; i < 300; ++i) {
        Hips(ragdoll)->SetVelocity({0.5f, 0, 0});  // too fast to get up
        Step();
    }
    EXPECT_EQ(body->CurrentRagdoll(), ragdoll);

    wakeUper->SetRagdollWakeUpStatus(false);  // lying already: nothing to knock down
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    // A direct order skips the wait for stillness and goes straight into the blend, although the
    // hips were moving a moment ago.
    wakeUper->SetRagdollWakeUpStatus(true);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim);
    EXPECT_LE(FramesUntilUp(body, 300), 30);
}

TEST_F(HumanTest, KillingTheLyingRagdollKillsTheBody) {
    Human* body = MakeBody("Walker");
    body->ReplaceOnRagdoll(true, false);
    auto* wakeUper = body->CurrentRagdoll()->GetComponentInChildren<RagdollWakeUper>();
    HitEntity* attacker = Make("Attacker", Faction::Gang);
    // The body is inactive all along. Its death, the attacker's name in its record and the entry
    // in the entity manager must all come from the hit on the status.
    wakeUper->status->OnHit(DamageType::Bullet, attacker, 500, Vector3::zero, Vector3::zero, 0);
    EXPECT_TRUE(body->IsDead());
    EXPECT_EQ(body->LastHitOwner.Get(), attacker);
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(body));
    EXPECT_FALSE(body->gameObject()->activeSelf());
}

TEST_F(HumanTest, DeathLeavesARagdollThatCannotGetUpAndIsClearedLater) {
    Human* body = MakeBody("Walker");
    body->DestroyTime = 3;
    body->Die();
    GameObject* ragdoll = body->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    // The search includes inactive children, so a wake-up object that was merely switched off
    // would be found too.
    EXPECT_EQ(ragdoll->GetComponentInChildren<RagdollWakeUper>(true), nullptr);
    EXPECT_FALSE(body->gameObject()->activeSelf());
    // The body is inactive now, so its clean-up runs when it is next stepped: on return from the pool
    // or a resurrection. Here the owner clears it.
    body->DeInit();
    EXPECT_FALSE(ragdoll->activeSelf());
}

TEST_F(HumanTest, ADamageSpecificRagdollGoesBackToItsPoolAndTheSharedOneStays) {
    // Bare bones are enough here, because the test is about which pool the ragdoll returns to and
    // not about how it moves.
    GameObject* burnt = runtime.CreateTemplate(Json::parse(R"({"name": "Burnt", "children": [{"name": "metarig", "children": [{"name": "hips"}]}]})"), "test");
    Human* body = MakeBody("Walker");
    body->SetspecificRagdoll(burnt);
    body->ReplaceOnRagdoll(true, false);
    GameObject* pooled = body->CurrentRagdoll();
    EXPECT_EQ(pools->PrefabOf(pooled), burnt);
    // Clearing also drops the specific template, so the next knock-down falls back to the shared
    // ragdoll.
    body->ClearCurrentRagdoll();
    EXPECT_EQ(body->specificRagdoll(), nullptr);
    EXPECT_EQ(pooled->transform()->parent()->gameObject()->name(), "Burnt_Pool");

    // A shared ragdoll is never put in a pool, even when a specific template is set meanwhile.
    body->ReplaceOnRagdoll(true, false);
    GameObject* shared = body->CurrentRagdoll();
    // The template is set only after the shared ragdoll came in. Clearing must therefore judge by
    // where the ragdoll came from, not by whether a specific template is set at that moment.
    body->SetspecificRagdoll(burnt);
    body->ClearCurrentRagdoll();
    EXPECT_EQ(pools->PrefabOf(shared), nullptr);
    EXPECT_FALSE(shared->activeSelf());
}

TEST_F(HumanTest, DrowningCostsTenHealthASecondAndTheDrownedFloat) {
    Human* body = MakeBody("Swimmer", {0, -1, 0});
    body->IsInWater = true;
    for (int i = 0; i < 50; ++i) {
        Step();
        // One call costs 10 × 0.02 = 0.2 health at a factor of 1, so fifty calls take 10 and leave
        // 90.
        body->Drowning(0, 1);  // a frame of 0.02 s
    }
    EXPECT_NEAR(body->Health.Current, 90, 1e-3f);
    EXPECT_EQ(body->LastDamageType, DamageType::Water);
    EXPECT_EQ(body->LastHitOwner.Get(), nullptr);

    // The factor of 500 turns one frame into 0.2 × 500 = 100 damage, more than the 90 health left.
    body->Drowning(0, 500);
    ASSERT_TRUE(body->IsDead());
    GameObject* ragdoll = body->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    auto* sinking = ragdoll->GetComponent<RagdollDrowning>();
    ASSERT_NE(sinking, nullptr);
    EXPECT_FLOAT_EQ(sinking->SurfaceHeight(), 0);
    Physics::SetGravity(Vector3::zero);  // only the floating pulls
    // The hips start well below the water height, so ending near 0 shows that they were lifted.
    Hips(ragdoll)->SetPosition({0, -1.5f, 0});
    Step(50);
    EXPECT_NEAR(Hips(ragdoll)->transform()->position().y, 0, 0.5f) << "held at the water height";
    // Gravity belongs to the whole physics world, not to this body, so it is put back after the
    // floating check.
    Physics::SetGravity({0, -9.81f, 0});

    body->Drowning(0, 1);  // dead: no further hits
    EXPECT_FLOAT_EQ(body->Health.Current, 0);
}

TEST_F(HumanTest, CollisionStrengthAndKnockDown) {
    GameObject* car = GameObject::Create("Car");
    car->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    struct Case {
        const char* name;
        bool hero;
        float alongNormal;  // sign depends on which way the normal points
        float expectedDamage;
    };
    const Case cases[] = {
        {"NPC hit from behind by a vehicle", false, 4, 24},
        {"same with the normal the other way", false, -4, 24},
        {"the hero hit from behind by a vehicle", true, 4, 0},
    };
    for (const Case& c : cases) {
        Human* body = c.hero ? MakeHero() : MakeBody(c.name);
        if (c.hero) {
            // The hero gets the same templates as the others, so staying on its feet cannot be put
            // down to a missing ragdoll.
            body->Ragdoll = ragdollTemplate;
            body->RagdollWakeUper = wakeUpTemplate;
        }
        const Vector3 behind = body->transform()->forward();
        ContactPoint contact;
        contact.normal = behind;
        Collision hit;
        hit.gameObject = car;
        hit.relativeVelocity = behind * c.alongNormal;
        // A negative case turns the normal round but keeps the push: for -4 the normal is -forward
        // and the velocity forward × 4. Their product along the normal is -4, yet the damage must
        // be the same 24 as in the first case.
        if (c.alongNormal < 0) contact.normal = -behind, hit.relativeVelocity = behind * -c.alongNormal;
        hit.contactCount = 1;
        // The collision only points at the local contact, which therefore has to live until
        // OnCollisionEnter returns.
        hit.contacts = std::span<const ContactPoint>(&contact, 1);

        body->OnCollisionEnter(hit);

        EXPECT_FLOAT_EQ(100 - body->Health.Current, c.expectedDamage) << c.name;
        // Damage and knock-down go together: the ragdoll appears exactly in the cases that cost
        // health.
        EXPECT_EQ(body->CurrentRagdoll() != nullptr, c.expectedDamage > 0) << c.name;
    }
}

// Calls are counted, not kept as a flag. After two calls with true and one with false the body is
// still immune, so two callers can ask for immunity without ending each other's. Once the count is
// used up, a single true restores it.
TEST_F(HumanTest, KnockDownImmunityIsCounted) {
    Human* body = MakeBody("Walker");
    body->SetRDCollInvul(true);
    body->SetRDCollInvul(true);
    body->SetRDCollInvul(false);
    EXPECT_TRUE(body->RDCollInvul());
    body->SetRDCollInvul(false);
    body->SetRDCollInvul(false);
    EXPECT_FALSE(body->RDCollInvul());
    body->SetRDCollInvul(true);
    EXPECT_TRUE(body->RDCollInvul());
    body->SetRDFullInvul(true);
    EXPECT_TRUE(body->RDFullInvul());
}

TEST_F(HumanTest, ASuddenSpeedKnocksDownOnlyAfterTheGracePeriod) {
    Human* body = MakeBody("Runner", {0, 0, 0});
    // Gives up one claim to immunity first, so the delay measured below comes from the grace
    // period.
    body->SetRDCollInvul(false);
    float x = 0;
    int secondsUntilDown = 0;
    for (int second = 1; second <= 6 && !body->CurrentRagdoll(); ++second) {
        x += 25;
        // No velocity is set: the body jumps 25 units at the start of each second, and only the
        // change of position gives its speed away. The first two jumps must pass without a fall.
        body->transform()->SetPosition({x, 0, 0});
        Step(50);
        secondsUntilDown = second;
    }
    ASSERT_NE(body->CurrentRagdoll(), nullptr);
    EXPECT_GE(secondsUntilDown, 3);
}

TEST_F(HumanTest, FootstepsWithoutSoundsStaySilent) {
    Human* body = MakeBody("Walker");
    // The body has no footstep sounds assigned here, so the call must return without playing, on
    // land and, after the switch below, in water.
    body->Footsteps(1, 0, true);
    body->IsInWater = true;
    body->Footsteps(1, 0, true);
    EXPECT_FALSE(body->AudioSource->isPlaying());
}

}  // namespace
