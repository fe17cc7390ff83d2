/*
 * Drives a complete hero through its own input loop and checks movement states, stamina, health,
 * camera effects, flight, swimming and knock-downs. Inputs are written into the shared input
 * manager and keep their state until a test changes them, then the world is advanced in steps of
 * 0.02 s so the hero can react. Landings, contacts and water entries are mostly delivered by
 * calling the handlers directly. Table tests either reuse one hero, resetting what the previous
 * row left, or build a new one and deactivate the old body.
 */
#include "hero/hero_body.h"
#include "camera/effect_manager.h"
#include "camera/shake_effects.h"
#include "camera/spring_effects.h"
#include "combat/ragdoll_status.h"
#include "core/pool_manager.h"
#include "input/input_manager.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using Game::Character::CharacterController::AnimState;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsMas;
using Game::Character::CameraEffects::EffectManager;
using Game::Character::CameraEffects::Fall;
using Game::Character::CameraEffects::SprintShake;

namespace {

// All six values are the same, so the result does not depend on which of them the hero reads.
StatsMas Stat(StatsList stat, float value) {
    StatsMas entry;
    entry.stat = stat;
    entry.values.assign(6, value);
    return entry;
}

// The hero running its own input loop on the flat world, steered through the logical inputs.
class PlayerTest : public hero_testing::HeroBodyTest {
protected:
    // The driver is switched off so that only the hero's input loop steers. The stat data has to
    // be in place before Initialization, since the tests expect maximums such as Health.Max to be
    // right as soon as this returns.
    void BuildHero(std::vector<StatsMas> statsData = {Stat(StatsList::Stamina, 100)}) {
        Build(true, 1.0f, true);
        driver->SetEnabled(false);
        hero->SetRemote(false);
        hero->stats.upgradeValues.m_Details = std::move(statsData);
        hero->Initialization(true);
    }

    // The record stays as written over later steps. Holding with false leaves the input valid but
    // off, while Release makes it invalid.
    static void Hold(InputType type, InputValue value) {
        Input& record = InputManager::Instance()->GetInput(type);
        record.Valid = true;
        record.Value = value;
    }
    static void Release(InputType type) { InputManager::Instance()->GetInput(type).Valid = false; }

    float Stamina() const { return hero->stats.stamina.Current; }

    // The camera effects the hero plays, without a camera to move.
    static EffectManager* AddEffects() { return GameObject::Create("Effects")->AddComponent<EffectManager>(); }
};

TEST_F(PlayerTest, MoveStateFollowsSprintOverCrouchOverResting) {
    BuildHero();
    Settle();
    struct Case {
        const char* what;
        bool sprint, crouch;
        bool sprinting;
        AnimState body;
    };
    const std::vector<Case> cases = {
        {"nothing held", false, false, false, AnimState::Move},
        {"crouch", false, true, false, AnimState::Crouch},
        {"sprint", true, false, true, AnimState::Move},
        {"sprint wins over crouch", true, true, true, AnimState::Move},
        {"released", false, false, false, AnimState::Move},
    };
    // One hero runs through the rows in order, so each row also tests leaving the state before it;
    // the last one shows that neither sprint nor crouch sticks.
    for (const Case& c : cases) {
        Hold(InputType::Sprint, c.sprint);
        Hold(InputType::Crouch, c.crouch);
        Step(2);
        EXPECT_EQ(hero->IsSprinting(), c.sprinting) << c.what;
        EXPECT_EQ(controller->CurAnimState(), c.body) << c.what;
    }
}

TEST_F(PlayerTest, SprintInTheAirFallsBackToTheRestingState) {
    BuildHero();
    Step(40);
    // The hero must be off the ground before sprint is pressed, otherwise the sprint would start
    // normally.
    Hold(InputType::Jump, true);
    Step(1);
    ASSERT_FALSE(controller->AnimOnGround());
    Release(InputType::Jump);
    Hold(InputType::Sprint, true);
    Step(1);
    EXPECT_FALSE(hero->IsSprinting());
}

TEST_F(PlayerTest, SprintDrainsStaminaAndRunsForward) {
    BuildHero();
    Settle();
    Hold(InputType::Sprint, true);
    Step(1);  // the controller's forward amount rises from this step on
    const float before = Stamina();
    Step(10);
    // Ten steps at 0.4 per second cost 10 * 0.4 * 0.02 = 0.08. The step that started the sprint
    // lies before the first reading and is not counted.
    EXPECT_NEAR(before - Stamina(), 10 * 0.4f * 0.02f, 1e-4f);
    EXPECT_GT(controller->GetForwardAmount(), 0.5f) << "sprint runs forward at full stick";
    EXPECT_FLOAT_EQ(hero->StaminaRefillDelay, 1.5f);
}

TEST_F(PlayerTest, SprintWithTooLittleStaminaIsDropped) {
    BuildHero();
    Settle();
    hero->stats.stamina.Current = 0.3f;
    Hold(InputType::Sprint, true);
    Step(1);
    EXPECT_FALSE(hero->IsSprinting());
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    // A refused sprint must not take the little stamina that is left.
    EXPECT_FLOAT_EQ(Stamina(), 0.3f);
}

TEST_F(PlayerTest, JumpCostsStaminaAndHoldsRegenerationBack) {
    BuildHero();
    Step(80);  // past the refill delay of the start
    Hold(InputType::Jump, true);
    Step(1);
    Release(InputType::Jump);
    // The jump takes 5 of the 100 points at once.
    EXPECT_FLOAT_EQ(Stamina(), 95.0f);
    Step(50);  // 1 s: still within the 1.5 s delay
    EXPECT_FLOAT_EQ(Stamina(), 95.0f);
    Step(100);  // 2 s more: regenerating at 100 / 60 per second
    EXPECT_GT(Stamina(), 95.5f);
    // The 150 steps since the jump are 3 s. With 1.5 s of delay, at most 1.5 s of refill remain:
    // 1.5 * 100 / 60 = 2.5, so stamina may not pass 97.5.
    EXPECT_LT(Stamina(), 95.0f + 1.5f * 100.0f / 60.0f + 1e-3f);
}

TEST_F(PlayerTest, SprintingShakesTheCameraUntilTheSprintEnds) {
    BuildHero();
    EffectManager* effects = AddEffects();
    Settle();
    // The shake component does not exist until the first sprint; later sprints must reuse that
    // same component, as checked below.
    EXPECT_EQ(effects->GetComponent<SprintShake>(), nullptr);
    Hold(InputType::Sprint, true);
    Step(2);
    SprintShake* shake = effects->GetComponent<SprintShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_TRUE(shake->Playing());
    EXPECT_TRUE(shake->Loop);
    Step(75);  // past its length: it loops
    EXPECT_TRUE(shake->Playing());
    Release(InputType::Sprint);
    Step(2);
    EXPECT_FALSE(shake->Playing());
    Hold(InputType::Sprint, true);
    Step(2);
    EXPECT_EQ(effects->GetComponent<SprintShake>(), shake);
    EXPECT_TRUE(shake->Playing());

    // Knocked down mid-sprint, the hero stops shaking the camera; up again, a held sprint
    // shakes it again.
    hero->gameObject()->SetActive(false);
    Step(2);
    EXPECT_FALSE(shake->Playing());
    // Sprint has been held all along, so becoming active again is enough to restart the shake
    // without a new press.
    hero->gameObject()->SetActive(true);
    Step(2);
    EXPECT_TRUE(shake->Playing());
}

TEST_F(PlayerTest, LandingsDipTheCameraOnceTheLevelHasRun) {
    struct Case {
        const char* what;
        bool superhero;
        // Rows must be sorted by this time, because the loop can only step the level clock
        // forward.
        float levelTime;
        Vector3 velocity;
        float dip;  // the impact the dip is played with; 0 for none
    };
    // In order of level time.
    const std::vector<Case> cases = {
        {"superhero in the first 2 s", true, 1.5f, {0, -8, 0}, 0},
        {"in the first 5 s", false, 3, {0, -6, 0}, 0},
        {"soft superhero landing", true, 3, {0, -4, 0}, 0},
        {"hard superhero landing, weighted per axis", true, 3, {20, -8, 0}, 8},
        {"soft landing after 5 s", false, 5.5f, {3, -6, 0}, 6},
        {"hard landing", false, 6, {0, -14, 0}, 14},
    };
    BuildHero();
    EffectManager* effects = AddEffects();
    for (const Case& c : cases) {
        while (Time::timeSinceLevelLoad() < c.levelTime) Step(1);
        // Clears what an earlier row left playing, so a dip found below belongs to this landing.
        // Before the first dip there may be no Fall component at all.
        if (Fall* fall = effects->GetComponent<Fall>()) {
            fall->Stop();
            fall->ImpactVelocity = 0;
        }
        controller->useSuperheroLandings = c.superhero;
        // The landing mode is set first, then the hero refreshes its impact handler, and only then
        // is the callback fired by hand. Keep this order when adding rows.
        hero->UpdateOnFallImpact();
        controller->OnFallImpactCallback(c.velocity);
        const Fall* fall = effects->GetComponent<Fall>();
        const bool dipped = fall && fall->Playing();
        EXPECT_EQ(dipped, c.dip > 0) << c.what;
        if (dipped) {
            // The expected dip is the downward speed alone: {3, -6, 0} gives 6, and the sideways
            // 20 of the superhero row adds nothing to its 8.
            EXPECT_FLOAT_EQ(fall->ImpactVelocity, c.dip) << c.what;
        }
    }
}

TEST_F(PlayerTest, LandingDamageGrowsWithTheSquareOfTheSpeedOverTen) {
    struct Case {
        const char* what;
        float speed;
        bool inWater, superhero;
        float damage;
    };
    // Only the speed above 10 counts: at 14 the excess is 4, and 4 * 4 / 75 is about 0.213. At
    // exactly 10 the excess is zero. Water and superhero landings cancel the damage whatever the
    // speed.
    const std::vector<Case> cases = {
        {"hard landing", 14, false, false, 16.0f / 75.0f},
        {"at the threshold", 10, false, false, 0},
        {"into water", 14, true, false, 0},
        {"superhero landing", 30, false, true, 0},
    };
    BuildHero();
    Settle();
    for (const Case& c : cases) {
        // Health is refilled for each row, so the loss measured below comes from one landing only.
        hero->Health.Current = 100;
        hero->IsInWater = c.inWater;
        controller->useSuperheroLandings = c.superhero;
        hero->UpdateOnFallImpact();
        controller->OnFallImpactCallback({0, -c.speed, 0});
        EXPECT_NEAR(100 - hero->Health.Current, c.damage, 1e-4f) << c.what;
    }
}

TEST_F(PlayerTest, HardLandingKnocksTheHeroDownUnlessItIsASuperhero) {
    for (const bool superhero : {false, true}) {
        BuildHero();
        hero->Ragdoll = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
        controller->useSuperheroLandings = superhero;
        hero->UpdateOnFallImpact();
        Settle();
        controller->OnFallImpactCallback({0, -14, 0});
        EXPECT_EQ(hero->CurrentRagdoll() != nullptr, !superhero) << "superhero " << superhero;
        // The old hero and its ground are switched off so they cannot disturb the hero built in
        // the next pass.
        body->SetActive(false);
        ground->SetActive(false);
    }
}

TEST_F(PlayerTest, ADropFromFifteenMetresHurts) {
    BuildHero();
    body->transform()->SetPosition({0, 15, 0});
    Step(1);
    ASSERT_FALSE(controller->AnimOnGround());
    // The limit of 200 steps, or 4 s, keeps a hero that never lands from hanging the test; the
    // assertion after the loop then fails instead.
    for (int i = 0; i < 200 && !controller->AnimOnGround(); ++i) Step(1);
    ASSERT_TRUE(controller->AnimOnGround());
    // About 17 m/s at the ground, sampled up to five steps earlier.
    EXPECT_GT(100 - hero->Health.Current, 0.3f);
    // By the landing formula, 17 m/s costs 7 * 7 / 75, about 0.65. The bounds leave room for the
    // earlier sample: 0.3 matches roughly 14.7 m/s and 1.0 roughly 18.7 m/s.
    EXPECT_LT(100 - hero->Health.Current, 1.0f);
}

// Each release is followed by a step, so the hero sees the input go up before the next press. The
// rejected press comes two steps, 0.04 s, after the last toggle; the final one comes 23 steps,
// 0.46 s, after it.
TEST_F(PlayerTest, FlightTogglesOnThePressOnlyWithTheDebounce) {
    BuildHero();
    controller->UseSuperFly = true;
    Settle();
    Hold(InputType::Fly, true);
    Step(1);
    EXPECT_TRUE(hero->IsFlying());
    Step(50);
    EXPECT_TRUE(hero->IsFlying()) << "holding past 0.3 s does not toggle back";
    Release(InputType::Fly);
    Step(1);
    Hold(InputType::Fly, true);
    Step(1);
    EXPECT_FALSE(hero->IsFlying()) << "a new press toggles";
    Release(InputType::Fly);
    Step(1);
    Hold(InputType::Fly, true);
    Step(1);
    EXPECT_FALSE(hero->IsFlying()) << "a press within 0.3 s of the last toggle";
    Release(InputType::Fly);
    Step(20);
    Hold(InputType::Fly, true);
    Step(1);
    EXPECT_TRUE(hero->IsFlying());
}

TEST_F(PlayerTest, AboveTheFlightCeilingTheHeroLosesHealthEveryStep) {
    BuildHero();
    controller->UseSuperFly = true;
    controller->MaxHigh = 5;
    Settle();
    // The damage setting is a rate per second, so one step of 0.02 s takes this share of it.
    const float perStep = controller->OverHighDamagePerTic * 0.02f;

    body->transform()->SetPosition({0, 40, 0});
    Step(10);
    EXPECT_FLOAT_EQ(hero->Health.Current, 100) << "on foot above the ceiling";
    // Back to the ground with no speed left, so that no fall from 40 m adds landing damage to the
    // health checked next.
    body->transform()->SetPosition(Vector3::zero);
    rbody->SetVelocity(Vector3::zero);
    Step(10);

    Hold(InputType::Fly, true);
    Step(1);
    Release(InputType::Fly);
    ASSERT_TRUE(hero->IsFlying());
    Step(10);
    EXPECT_FLOAT_EQ(hero->Health.Current, 100) << "flying below the ceiling";
    body->transform()->SetPosition({0, 40, 0});
    rbody->SetVelocity(Vector3::zero);
    Step(1);
    ASSERT_TRUE(hero->ToHighToFly());
    // Read after the step in which the hero was found too high, so exactly ten steps of loss are
    // compared.
    const float before = hero->Health.Current;
    Step(10);
    EXPECT_NEAR(before - hero->Health.Current, 10 * perStep, 1e-3f);
}

TEST_F(PlayerTest, HealthComesFromTheStatOrKeepsTheDefaultMaximum) {
    struct Case {
        const char* what;
        std::vector<StatsMas> stats;
        float max;
    };
    // Without a health entry in the stat data the maximum stays at 100. In both rows the hero
    // starts with full health.
    const std::vector<Case> cases = {
        {"health stat", {Stat(StatsList::Health, 150)}, 150},
        {"no health stat", {}, 100},
    };
    for (const Case& c : cases) {
        BuildHero(c.stats);
        EXPECT_FLOAT_EQ(hero->Health.Max, c.max) << c.what;
        EXPECT_FLOAT_EQ(hero->Health.Current, c.max) << c.what;
        body->SetActive(false);
    }
}

TEST_F(PlayerTest, AddedHealthStopsAtTheMaximumAndReachesTheRagdoll) {
    GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
    BuildHero();
    hero->Ragdoll = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
    hero->RagdollWakeUper = runtime.CreateTemplate(Json::parse(R"({"name": "WakeUp", "components": [{"type": "RagdollWakeUper"}]})"), "test");
    Settle();
    hero->Health.Current = 50;
    // 50 + 80 would be 130, so the maximum of 100 has to cut it off.
    hero->AddHealth(80);
    EXPECT_FLOAT_EQ(hero->Health.Current, 100);

    hero->Health.Current = 50;
    hero->ReplaceOnRagdoll(true, false);
    auto* status = hero->CurrentRagdoll()->GetComponentInChildren<Game::Enemy::RagdollStatus>();
    ASSERT_NE(status, nullptr);
    // The ragdoll's health is read rather than assumed, so the test depends only on the 10 points
    // added while the hero is lying down.
    const float lying = status->Health.Current;
    hero->AddHealth(10);
    EXPECT_FLOAT_EQ(status->Health.Current, lying + 10);
}

// Deep water makes the hero swim, which lifts it toward the swim height and costs stamina; in
// shallow water it only wades and nothing moves it.
TEST_F(PlayerTest, TheHeroSwimsOnlyWhenTheWaterIsDeepEnough) {
    const struct {
        float surface;
        bool swims;
    } cases[] = {{3.0f, true}, {1.0f, false}};
    // The surface value is the height of the volume's centre. The box reaches 5 above and below
    // it, so a hero standing at height 0 is inside the water in both rows, and only the depth
    // decides whether it swims.
    for (const auto& c : cases) {
        BuildHero();
        // 80 steps are 1.6 s, past the 1.5 s refill delay, so stamina is settled before the
        // comparison and a drop must come from swimming.
        Step(80);
        GameObject* water = GameObject::Create("Water");
        water->SetLayer(LayerMask::NameToLayer("Water"));
        water->transform()->SetPosition({0, c.surface, 0});
        auto* volume = water->AddComponent<BoxCollider>();
        volume->SetSize({10, 10, 10});
        volume->SetIsTrigger(true);
        sensor->OnTriggerEnter(volume);
        const float stamina = Stamina();
        Step(10);
        EXPECT_TRUE(hero->IsInWater) << "surface " << c.surface;
        EXPECT_EQ(hero->IsSwiming, c.swims) << "surface " << c.surface;
        // Leaving the ground by more than 0.1 counts as being lifted toward the swim height.
        EXPECT_EQ(body->transform()->position().y > 0.1f, c.swims) << "surface " << c.surface;
        EXPECT_EQ(Stamina() < stamina, c.swims) << "surface " << c.surface;
        body->SetActive(false);
        ground->SetActive(false);
        water->SetActive(false);
    }
}

// The speed knock-down only checks while a vehicle get-in or get-out animation runs.
TEST_F(PlayerTest, SpeedKnockDownOnlyDuringVehicleAnimations) {
    for (const bool gettingOut : {false, true}) {
        BuildHero();
        hero->Ragdoll = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
        Settle();
        controller->isGetinOutState = gettingOut;
        // The loop ends at the first knock-down. Without the animation state it must run all 200
        // steps at the same speed and still leave the hero standing.
        for (int i = 0; i < 200 && !hero->CurrentRagdoll(); ++i) {
            const Vector3 p = body->transform()->position();
            body->transform()->SetPosition({p.x + 0.6f, p.y, p.z});  // 30 m/s
            Step(1);
        }
        EXPECT_EQ(hero->CurrentRagdoll() != nullptr, gettingOut) << "getting out " << gettingOut;
        body->SetActive(false);
        ground->SetActive(false);
    }
}

// A hard contact knocks the hero down, but not while it glides or flies immune to contacts.
TEST_F(PlayerTest, AContactKnocksDownUnlessTheHeroGlidesOrFliesImmune) {
    const struct {
        const char* what;
        bool gliding, superFlying;
        bool knockedDown;
    } cases[] = {
        {"walking", false, false, true},
        {"gliding", true, false, false},
        {"flying immune to contacts", false, true, false},
    };
    for (const auto& c : cases) {
        BuildHero();
        hero->Ragdoll = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
        Settle();
        controller->SetIsGliding(c.gliding);
        // Immunity takes both flags: flying, and the setting that ignores contacts in flight. The
        // row turns them on together.
        controller->IsSuperFlying = c.superFlying;
        controller->RDCollInvulOnFly = c.superFlying;
        // An empty collision is enough here, since the walking row expects a knock-down from it.
        // The other rows therefore differ only by the state of the controller.
        hero->OnCollisionSpecific(Collision{});
        EXPECT_EQ(hero->CurrentRagdoll() != nullptr, c.knockedDown) << c.what;
        EXPECT_EQ(controller->NeedCollisionCheckInCurrentState(), c.knockedDown) << c.what;
        controller->SetIsGliding(false);
        controller->IsSuperFlying = false;
        body->SetActive(false);
        ground->SetActive(false);
    }
}

}  // namespace
