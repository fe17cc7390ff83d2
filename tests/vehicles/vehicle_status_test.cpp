/*
 * Hits damageable cars and checks what follows: smoke by health, fire, the wreck with its loose
 * wheels, the driver's fate, offers of help, and reuse through the pool. The fixture builds the
 * effect templates once per test and hangs them on the cars it makes; damage goes straight into
 * the status, and Step then lets fire, pools and delayed destruction run. Fifty steps make one
 * second, which the fire tests count on. Tests about offers install their own offer handler before
 * the hit, because a hit may open an offer instead of doing damage. The last tests cover camera
 * markers and parts with bodies of their own.
 */
#include "car_test_support.h"

#include "camera/collision_markers.h"
#include "combat/explosion.h"
#include "hero/player.h"
#include "platform/animation.h"
#include "vehicles/destroyed_car.h"
#include "vehicles/on_collision_enter_rerouting.h"
#include "vehicles/rigid_body_slow_down.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::Player;
using Game::Effects::Explosion;
using Game::Vehicle::DestroyedCar;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::RigidBodySlowDown;
using Game::Vehicle::Smoke;
using Game::Vehicle::SmokeState;
using Game::Vehicle::VehicleStatus;
using vehicles_testing::CarTest;

// Takes the offers instead of the help-offer manager and keeps their answers for the test.
class StandInOffers : public VehicleStatus::HelpOffers {
public:
    bool CanOffer() const override { return ready; }
    // The answer callback is stored, not called, so a test decides when the offer closes, and can
    // answer twice or after the car has been returned.
    void Offer(HelpfullAdsType type, std::function<void(bool)> answer) override {
        offered.push_back(type);
        answers.push_back(std::move(answer));
    }

    // False makes CanOffer refuse; a test must set it before the hit.
    bool ready = true;
    std::vector<HelpfullAdsType> offered;
    std::vector<std::function<void(bool)>> answers;
};

class VehicleStatusTest : public CarTest {
protected:
    // The override is static and outlives the fixture, while the handlers are locals of the test
    // bodies. Clearing it here also covers a test that leaves early through a failed ASSERT, which
    // would otherwise leave a dangling pointer for the next test.
    ~VehicleStatusTest() override { VehicleStatus::HelpOffers::Override(nullptr); }

    // A car whose status shows smoke of each state, leaves a two-wheeled wreck and a blast.
    DrivableCar* MakeDamageableCar() {
        DrivableCar* car = MakeCar();
        VehicleStatus* status = car->GetVehicleStatus();
        status->SmokePoint = GameObject::Create("SmokePoint", status->transform())->transform();
        // Templates are indexed by the state's value and made once, so later cars in the same test
        // share them and can be compared with the same pointers. The slot for None stays null,
        // which matches SmokeTemplateOf for a car without smoke. The order Low, Medium, Critical
        // matters too: one test erases the second entry to drop Medium.
        for (SmokeState state : {SmokeState::Low, SmokeState::Medium, SmokeState::Critical}) {
            GameObject*& smoke = smokes[static_cast<int>(state)];
            if (!smoke) smoke = Template("Smoke" + std::to_string(static_cast<int>(state)));
            status->CarSmokes.push_back(Smoke{state, smoke});
        }
        if (!wreck) {
            wreck = Template("Wreck");
            wreck->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4));
            auto* destroyed = wreck->AddComponent<DestroyedCar>();
            // Side -1 gives the left wheel at x = -0.9 and side 1 the right one at x = 0.9. The
            // burn-down test expects the left wheel back at exactly this local position after the
            // wreck returns to its pool.
            for (float side : {-1.0f, 1.0f}) {
                GameObject* wheel = GameObject::Create(side < 0 ? "LeftWheel" : "RightWheel", wreck->transform());
                wheel->transform()->SetLocalPosition(Vector3(0.9f * side, -0.3f, 1.4f));
                wheel->AddComponent<SphereCollider>()->SetRadius(0.35f);
                Rigidbody* body = wheel->AddComponent<Rigidbody>();
                (side < 0 ? destroyed->LeftWheels : destroyed->RightWheels).push_back(body);
            }
            blast = Template("Blast");
            blast->AddComponent<Explosion>()->ExplosionRange = 0;
        }
        status->DestroyReplace = wreck;
        status->Explosion = blast;
        // The wreck is expected this far above the spot where the car died, so the burn-down test
        // adds the same offset.
        status->DestroyOffset = Vector3(0, 0.5f, 0);
        return car;
    }

    // CurrentSmoke is a pooled copy, so it never equals a template directly; the pool manager maps
    // it back to the prefab it came from. Null means no smoke is shown.
    GameObject* SmokeTemplateOf(VehicleStatus* status) const {
        return status->CurrentSmoke() ? pools->PrefabOf(status->CurrentSmoke()) : nullptr;
    }

    // Calls OnHit directly, so the damage is exact and no physics step is needed. Without an owner
    // the hit counts as nobody's.
    static void Hit(VehicleStatus* status, float damage, Game::Character::CharacterController::HitEntity* owner = nullptr) {
        status->OnHit(DamageType::Collision, owner, damage, status->transform()->position(), Vector3::forward, 0);
    }

    // The hero in the driver's seat, a child of the car.
    Player* SeatHero(DrivableCar* car, bool robot = false) {
        GameObject* object = GameObject::Create("Hero");
        // The object stays inactive until collider, faction and robot flag are set, so the player
        // wakes with them in place. Initialization, parenting and Drive follow in that order,
        // which leaves the hero both the driver and a child of the car.
        object->SetActive(false);
        object->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        Player* hero = object->AddComponent<Player>();
        hero->SetRemote(true);
        hero->Faction = Faction::Player;
        hero->IsTransformer = robot;
        object->SetActive(true);
        hero->Initialization(true);
        object->transform()->SetParent(car->transform(), false);
        car->Drive(hero);
        return hero;
    }

    GameObject* smokes[4] = {};
    GameObject* wreck = nullptr;
    GameObject* blast = nullptr;
};

TEST_F(VehicleStatusTest, SmokeFollowsTheHealthRoundedToOneDecimal) {
    struct Case {
        float health;
        float procent;
        SmokeState state;
    };
    // Rounding comes first: 0.74 is 0.7 (not above 0.7), 0.75 is 0.8 and 0.25 is 0.2 (halves to even).
    const Case cases[] = {
        {76, 0.8f, SmokeState::None},   {75, 0.8f, SmokeState::None},   {74, 0.7f, SmokeState::Low},
        {55, 0.6f, SmokeState::Low},    {50, 0.5f, SmokeState::Medium}, {25, 0.2f, SmokeState::Critical},
        {20, 0.2f, SmokeState::Critical}, {4, 0.0f, SmokeState::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // Damage adds up, so each row needs a fresh car at 100. The row for 76 hits for 24, and
        // 0.76 rounds to 0.8, which is above 0.7 and shows no smoke.
        DrivableCar* car = MakeDamageableCar();
        VehicleStatus* status = car->GetVehicleStatus();
        Hit(status, 100 - c.health);
        EXPECT_FLOAT_EQ(status->HealthProcent(), c.procent);
        // This car falls from 100 to 4 in one hit, so the state it keeps is the None it started
        // with. The state in the table's last row is therefore not compared.
        if (c.health == 4) {
            // 0.04 rounds to 0, which matches no row: the last smoke stays.
            EXPECT_EQ(status->CurrentSmokeState(), SmokeState::None);
            continue;
        }
        EXPECT_EQ(status->CurrentSmokeState(), c.state);
        EXPECT_EQ(SmokeTemplateOf(status), smokes[static_cast<int>(c.state)]);
        if (status->CurrentSmoke()) {
            EXPECT_EQ(status->CurrentSmoke()->transform()->parent(), status->SmokePoint.Get());
        }
    }
}

TEST_F(VehicleStatusTest, ASmokeChangeReturnsTheOldCopyAndAStateWithoutEntryShowsNone) {
    DrivableCar* car = MakeDamageableCar();
    VehicleStatus* status = car->GetVehicleStatus();
    status->CarSmokes.erase(status->CarSmokes.begin() + 1);  // no Medium entry
    // 100 - 30 leaves 0.7, the Low state; the next hit of 20 leaves 0.5, which is Medium and has
    // no entry any more.
    Hit(status, 30);
    GameObject* low = status->CurrentSmoke();
    ASSERT_NE(low, nullptr);
    Hit(status, 20);
    EXPECT_EQ(status->CurrentSmokeState(), SmokeState::Medium);
    EXPECT_EQ(status->CurrentSmoke(), nullptr);
    EXPECT_FALSE(low->activeSelf()) << "the low smoke went back to its pool";
}

TEST_F(VehicleStatusTest, ABurningCarLosesTenAPerSecondWithItsEngineOffUntilRepaired) {
    DrivableCar* car = MakeDamageableCar();
    // Driving without a hero still gives the car a controller, which the engine checks below need.
    car->Drive(nullptr);
    VehicleStatus* status = car->GetVehicleStatus();
    // 15 left rounds to 0.2, the critical state, and sets the car on fire. One second of burning
    // takes 10 and leaves 5; the repair of 60 then brings it to 65, back in the Low range.
    Hit(status, 85);
    ASSERT_TRUE(status->Burned());
    EXPECT_FALSE(car->Controller()->EngineEnabled());
    Step(50);
    EXPECT_FLOAT_EQ(status->Health.Current, 5);
    status->Repair(60);
    EXPECT_FALSE(status->Burned());
    EXPECT_TRUE(car->Controller()->EngineEnabled());
    EXPECT_EQ(status->CurrentSmokeState(), SmokeState::Low);
    // Three seconds would cost 30 health if the fire were still burning.
    Step(150);
    EXPECT_FLOAT_EQ(status->Health.Current, 65) << "a repaired car no longer burns";
}

TEST_F(VehicleStatusTest, AFireThatBurnsTheCarDownLeavesTheWreckAndTheWheelsComeBackForTheNextUse) {
    DrivableCar* car = MakeDamageableCar();
    VehicleStatus* status = car->GetVehicleStatus();
    Hit(status, 75);
    // The fire bites once a second: 25 falls to 15, then 5, and only the third bite at step 150
    // kills. A steady drain of 10 a second would have ended the car at step 125, so being alive
    // after 149 steps also pins down the ticking.
    Step(50 * 3 - 1);
    EXPECT_FALSE(status->IsDead());
    // Taken before the death, since the car's transform is gone afterwards.
    const Vector3 at = car->transform()->position();
    // This car was made outside a pool, so the death destroys it: only a handle may look at it.
    const Ref<VehicleStatus> burning(status);
    Step(2);
    EXPECT_FALSE(burning) << "the burnt car is gone";
    const std::vector<DestroyedCar*> wrecks = FindObjectsOfType<DestroyedCar>();
    // The template is not counted: the one wreck found is the pooled copy, the same object the
    // pool hands out again at the end.
    ASSERT_EQ(wrecks.size(), 1u);
    GameObject* destroyed = wrecks.front()->gameObject();
    EXPECT_NEAR(Vector3::Distance(destroyed->transform()->position(), at + Vector3(0, 0.5f, 0)), 0, 1e-3f);
    auto* parts = destroyed->GetComponent<DestroyedCar>();
    const Transform* left = parts->LeftWheels.front()->transform();
    const Transform* right = parts->RightWheels.front()->transform();
    EXPECT_EQ(left->parent(), nullptr);
    EXPECT_EQ(right->parent(), nullptr);
    Step(10);
    const Vector3 side = destroyed->transform()->right();
    // The dot product with the wreck's right axis gives the sideways speed, negative to the left,
    // whichever way the wreck has turned by then.
    EXPECT_LT(Vector3::Dot(parts->LeftWheels.front()->velocity(), side), 0) << "left wheel flies left";
    EXPECT_GT(Vector3::Dot(parts->RightWheels.front()->velocity(), side), 0);

    Step(50 * 5);
    EXPECT_FALSE(destroyed->activeSelf()) << "the wreck went back after ReplacementDestroyTime";
    EXPECT_EQ(left->parent(), destroyed->transform());
    EXPECT_NEAR(Vector3::Distance(left->localPosition(), Vector3(-0.9f, -0.3f, 1.4f)), 0, 1e-4f);
    GameObject* again = pools->GetFromPool(wreck, Vector3(20, 1, 0), Quaternion::identity);
    ASSERT_EQ(again, destroyed);
    // Taking the wreck from the pool does not throw the wheels by itself; Init does, so whoever
    // takes one must call it.
    again->GetComponent<DestroyedCar>()->Init();
    EXPECT_EQ(left->parent(), nullptr) << "the reused wreck throws its wheels again";
}

TEST_F(VehicleStatusTest, WithoutWreckOrBlastADeadCarStaysWithItsDriverKilled) {
    DrivableCar* car = MakeDamageableCar();
    VehicleStatus* status = car->GetVehicleStatus();
    // Only the blast is removed; DestroyReplace still names the wreck. The test expects that a car
    // without a blast is not replaced at all and stays active although dead.
    status->Explosion = nullptr;
    Hit(status, 200);
    EXPECT_TRUE(status->IsDead());
    EXPECT_EQ(status->DestroyedObject(), nullptr);
    EXPECT_TRUE(car->gameObject()->activeSelf());
}

TEST_F(VehicleStatusTest, AHeroStillInsideAtTheExplosionIsEjectedToTheLeftAndDies) {
    DrivableCar* car = MakeDamageableCar();
    Player* hero = SeatHero(car);
    // One unit to the car's left, worked out before the hit. The checks follow the hit without a
    // Step, because a car made outside a pool is gone after the next one.
    const Vector3 left = car->transform()->position() - car->transform()->right();
    Hit(car->GetVehicleStatus(), 500);
    EXPECT_TRUE(hero->IsDead());
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(hero->transform()->position(), left), 0, 1e-4f);
    EXPECT_TRUE(hero->gameObject()->activeInHierarchy()) << "the hero is not returned with the car";
    EXPECT_EQ(car->Controller(), nullptr);
}

// The repair offer, with a stand-in for the help-offer manager.
TEST_F(VehicleStatusTest, TheRepairOfferShieldsTheHerosCarOnlyWhileItIsOpen) {
    struct Case {
        const char* name;
        std::optional<bool> answer;  // none: the offer stays open
        bool dead;
    };
    const Case cases[] = {{"accepted", true, false}, {"declined", false, true}, {"open", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInOffers offers;
        VehicleStatus::HelpOffers::Override(&offers);
        DrivableCar* car = MakeDamageableCar();
        // The offer depends on the hero being in the seat, so he has to be there before the hit.
        SeatHero(car);
        VehicleStatus* status = car->GetVehicleStatus();
        Hit(status, 95);  // 5 % left predicts the critical state
        ASSERT_EQ(offers.offered, std::vector{HelpfullAdsType::VehicleRepair});
        EXPECT_FLOAT_EQ(status->Health.Current, 100) << "the offer opens before the damage";
        EXPECT_TRUE(status->Immortal);
        if (c.answer) offers.answers.front()(*c.answer);
        // Either answer ends the shield; only the unanswered offer keeps the car immortal.
        // Declining lets the car die, accepting spares it.
        EXPECT_EQ(status->Immortal, !c.answer.has_value());
        EXPECT_EQ(status->IsDead(), c.dead);
        if (c.answer) {
            // The second answer is the opposite of the first, so a handler that still listened
            // would kill the accepted car or change the declined one.
            offers.answers.front()(!*c.answer);
            EXPECT_EQ(status->IsDead(), c.dead) << "a second answer is ignored";
        }
        // The handler dies at the end of this pass, so the override must be cleared before then.
        VehicleStatus::HelpOffers::Override(nullptr);
    }
}

TEST_F(VehicleStatusTest, AnOfferHeldBackByTheCoolDownLeavesTheHitToApply) {
    StandInOffers offers;
    offers.ready = false;
    VehicleStatus::HelpOffers::Override(&offers);
    DrivableCar* car = MakeDamageableCar();
    SeatHero(car);
    VehicleStatus* status = car->GetVehicleStatus();
    // With no offer possible the 85 damage applies at once: 15 left rounds to 0.2, so the car also
    // catches fire.
    Hit(status, 85);
    EXPECT_TRUE(offers.offered.empty());
    EXPECT_FALSE(status->Immortal);
    EXPECT_FALSE(status->IsDead()) << "no offer shown, so nothing was declined";
    EXPECT_FLOAT_EQ(status->Health.Current, 15);
    EXPECT_TRUE(status->Burned());
}

// A pooled copy of a damageable car, taken and initialised as the respawners do.
class PooledVehicleStatusTest : public VehicleStatusTest {
protected:
    DrivableCar* TakeCar() {
        // The template is built on first use and switched off, so later calls only copy it. Init
        // runs on every take, also when the pool hands back a car used before.
        if (!carTemplate) {
            carTemplate = MakeDamageableCar()->gameObject();
            carTemplate->SetActive(false);
        }
        GameObject* copy = pools->GetFromPool(carTemplate, Vector3(0, 1, 0), Quaternion::identity);
        auto* car = copy->GetComponent<DrivableCar>();
        car->Init();
        return car;
    }
    int ControllersInUse() {
        std::array<vehicles_testing::ProbeCarController*, 4> inUse{};
        return pools->GetItemInUse<vehicles_testing::ProbeCarController>(inUse);
    }

    GameObject* carTemplate = nullptr;
};

TEST_F(PooledVehicleStatusTest, AReturnedCarIsWholeAgainAndALateAnswerToItsOfferIsIgnored) {
    StandInOffers offers;
    VehicleStatus::HelpOffers::Override(&offers);
    DrivableCar* car = TakeCar();
    VehicleStatus* status = car->GetVehicleStatus();
    // This hit comes before the hero sits down, so no offer opens and the car really drops to 20
    // and burns. With him seated, the next 15 would leave 5, which opens the offer. The car is
    // then burning and immortal at once, and the return has to clear both.
    Hit(status, 80);
    // Detached from the car but still its driver, so the hero is not carried into the pool with
    // it.
    SeatHero(car)->transform()->SetParent(nullptr);
    Hit(status, 15);
    ASSERT_TRUE(status->Burned());
    ASSERT_TRUE(status->Immortal);
    car->GetOut();
    ASSERT_TRUE(pools->ReturnToPool(car->gameObject()));
    EXPECT_FALSE(status->Immortal);
    EXPECT_FALSE(status->Burned());
    EXPECT_FLOAT_EQ(status->Health.Current, 100);
    EXPECT_EQ(status->CurrentSmoke(), nullptr);

    // The pool must hand out the same object, or the late answer would not be tested against the
    // car it was first meant for.
    ASSERT_EQ(TakeCar(), car);
    offers.answers.front()(false);
    EXPECT_FALSE(status->IsDead()) << "the answer belonged to the car's previous use";
    // Two seconds of the old fire would take 20 health.
    Step(100);
    EXPECT_FLOAT_EQ(status->Health.Current, 100) << "the old fire is out";
}

TEST_F(PooledVehicleStatusTest, AControllerWaitingForTheDoorIsReleasedWhenTheCarGoesBack) {
    DrivableCar* car = TakeCar();
    GameObject* specific = Template("CarModel");
    auto* carSpecific = specific->AddComponent<Game::Vehicle::CarSpecific>();
    carSpecific->CarAnimator = specific->AddComponent<Animator>();
    // Getting out holds the controller for one second while the door plays. No Step runs before
    // the return, so it is still in use at that point.
    carSpecific->GetOutAnimationTime = 1;
    car->VehicleSpecificPrefab = specific;
    car->Drive(nullptr);
    car->GetOut();
    ASSERT_EQ(ControllersInUse(), 1) << "the door still plays";
    ASSERT_TRUE(pools->ReturnToPool(car->gameObject()));
    EXPECT_EQ(ControllersInUse(), 0);
    // Two seconds pass the door's one, so a release still pending from before the return would
    // have run by now; the count must stay at zero.
    Step(100);
    EXPECT_EQ(ControllersInUse(), 0);
}

TEST_F(VehicleStatusTest, InRobotFormHitsNeitherSmokeNorBurnAndDeathOffersHealing) {
    StandInOffers offers;
    VehicleStatus::HelpOffers::Override(&offers);
    DrivableCar* car = MakeDamageableCar();
    Player* hero = SeatHero(car, true);
    VehicleStatus* status = car->GetVehicleStatus();
    // 10 left would mean critical smoke, fire and a repair offer for an ordinary car; in robot
    // form it only costs health.
    Hit(status, 90);
    EXPECT_TRUE(offers.offered.empty()) << "no repair in robot form";
    EXPECT_EQ(status->CurrentSmoke(), nullptr);
    EXPECT_FALSE(status->Burned());
    // This hit would take the last 10 health, so the heal offer opens in place of death. Declining
    // it kills car and hero together.
    Hit(status, 20);
    ASSERT_EQ(offers.offered, std::vector{HelpfullAdsType::Heal});
    EXPECT_FALSE(status->IsDead());
    offers.answers.front()(false);
    EXPECT_TRUE(status->IsDead());
    EXPECT_TRUE(hero->IsDead());
}

TEST_F(VehicleStatusTest, TheCameraMarkersComeAndGoWithTheStatusAndItsExtraColliders) {
    DrivableCar* car = MakeCar();
    VehicleStatus* status = car->GetVehicleStatus();
    GameObject* bumper = GameObject::Create("Bumper", car->transform());
    status->AdditionalColliders = {bumper->AddComponent<BoxCollider>()};
    status->SetCameraIgnoreCollision();
    EXPECT_NE(status->GetComponent<IgnoreCollision>(), nullptr);
    EXPECT_NE(bumper->GetComponent<IgnoreCollision>(), nullptr);
    status->RemoveCameraIgnoreCollision();
    // Removal takes effect with the next step, so the markers are looked for only after it.
    Step(1);
    EXPECT_EQ(status->GetComponent<IgnoreCollision>(), nullptr);
    EXPECT_EQ(bumper->GetComponent<IgnoreCollision>(), nullptr);
}

TEST_F(VehicleStatusTest, ALoosePartKeepsUpWithItsBodyAndIsPulledBackWhenItStrays) {
    Rigidbody* main = Body(Box("Main", Vector3(0, 5, 0)), 100);
    // Without gravity on either body, speed changes come from the keeper and not from falling.
    main->SetUseGravity(false);
    GameObject* part = GameObject::Create("Part", main->transform());
    part->transform()->SetLocalPosition(Vector3(0, -1, 0));
    part->AddComponent<SphereCollider>()->SetRadius(0.1f);
    Rigidbody* body = part->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* keeper = part->AddComponent<RigidBodySlowDown>();
    keeper->MainRigidbody = main;
    Step(1);
    main->SetVelocity(Vector3(2, 0, 0));
    body->SetVelocity(Vector3(4, 0, 0));
    Step(1);
    EXPECT_NEAR((body->velocity() - Vector3(4, 0, 0)).magnitude(), 0, 0.2f) << "a difference of 2 is kept";
    // Now the part moves at -5 against the body's 2. A difference of 7 is too much, so the part is
    // given the body's velocity, where a difference of 2 was left alone.
    body->SetVelocity(Vector3(-5, 0, 0));
    Step(1);
    EXPECT_NEAR((body->velocity() - main->velocity()).magnitude(), 0, 0.2f);

    main->SetVelocity(Vector3::zero);
    body->SetVelocity(Vector3::zero);
    // Both bodies are at rest, so only distance counts here. The part began 1 away from the body
    // and is put 2 away; one step must bring it back to 1, in the transform as well as in the
    // rigid body.
    body->SetPosition(main->position() + Vector3(0, -2, 0));
    Step(1);
    EXPECT_NEAR(Vector3::Distance(part->transform()->position(), main->position()), 1, 0.05f);
    EXPECT_NEAR(Vector3::Distance(body->position(), main->position()), 1, 0.05f);
}

TEST_F(VehicleStatusTest, APartOnItsOwnBodyHandsItsCrashesToItsVehicle) {
    DrivableCar* car = MakeCar();
    BoxCollider* wall = Box("Wall", Vector3(20, 0.5f, 0), Vector3(4, 1, 4));
    wall->gameObject()->SetLayer(LayerMask::NameToLayer("SimpleStaticObject"));
    SphereCollider* part = Sphere("Part", Vector3(20, 2, 0));
    Rigidbody* body = Body(part, 50);
    // The crash happens to the part's own body; this component passes it on to the car named as
    // receiver, which is how the car loses health.
    part->gameObject()->AddComponent<Game::Vehicle::OnCollisionEnterRerouting>()->Reciever = car;
    // The wall's top is at height 1 and the part's centre at 2. At speed 10 it covers about 2
    // units in the ten steps, enough to strike.
    body->SetVelocity(Vector3(0, -10, 0));
    Step(10);
    EXPECT_LT(car->GetVehicleStatus()->Health.Current, 100 - 70) << "the part's crash at about 10 damages the car";
}

}  // namespace
