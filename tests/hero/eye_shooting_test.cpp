// The eye beam: what it burns along the camera ray, what it costs, how it is drawn, and the button
// that finds the current hero's beam.
#include "combat/gun_fixture.h"

#include "hero/effect_helper.h"
#include "hero/eye_shooting.h"
#include "hero/eye_shooting_button.h"
#include "hero/player_manager.h"
#include "platform/allocations.h"
#include "platform/render.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

using namespace gun_test;

namespace {

constexpr float kFarClip = 100;

// A hero at the origin with its eyes 0.8 up, a camera 4 m behind it at chest height looking along
// +z (so the ray passes through the hero's own box first), and the scene's beam pieces, hidden.
class EyeBeamTest : public GunRange {
protected:
    EyeBeamTest() {
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 0.5f, -4});
        camera = eye->AddComponent<Camera>();
        camera->farClipPlane = kFarClip;

        auto* helper = GameObject::Create("EffectHelper")->AddComponent<EffectHelper>();
        helper->fireBeam = Piece("Beam");
        line = helper->fireBeam->AddComponent<LineRenderer>();
        helper->fireBeamStart = Piece("BeamStart");
        helper->fireBeamImpact = Piece("BeamImpact");
        effects = helper;

        hero = MakeHero();
        GameObject* eyes = GameObject::Create("Eyes");
        eyes->transform()->SetParent(hero->transform(), false);
        eyes->transform()->SetLocalPosition({0, 0.8f, 0.2f});
        beam = AddBeam(hero, eyes->transform());
        Step();  // the beam starts
    }

    static GameObject* Piece(const char* name) {
        GameObject* piece = GameObject::Create(name);
        piece->SetActive(false);
        return piece;
    }

    static EyeShooting* AddBeam(Player* on, Transform* eyes) {
        auto* made = on->gameObject()->AddComponent<EyeShooting>();
        made->dmgLaser = 2;
        made->staminaPerFire = 1;
        made->laserTransform = eyes;
        return made;
    }

    bool PiecesShown() const {
        const bool all = effects->fireBeam->activeSelf() && effects->fireBeamStart->activeSelf() && effects->fireBeamImpact->activeSelf();
        const bool any = effects->fireBeam->activeSelf() || effects->fireBeamStart->activeSelf() || effects->fireBeamImpact->activeSelf();
        EXPECT_EQ(all, any) << "the three pieces show together";
        return all;
    }

    Vector3 Eyes() const { return beam->laserTransform->position(); }

    Camera* camera = nullptr;
    EffectHelper* effects = nullptr;
    LineRenderer* line = nullptr;
    Player* hero = nullptr;
    EyeShooting* beam = nullptr;
};

TEST_F(EyeBeamTest, TheBeamBurnsTheFirstThingAlongTheCameraRayPastTheHerosOwnBody) {
    HitEntity* front = MakeTarget("Front", Faction::Police, {0, 0.5f, 10});
    HitEntity* behind = MakeTarget("Behind", Faction::Police, {0, 0.5f, 20});
    hero->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    const float health = hero->Health.Current;
    const float stamina = hero->stats.stamina.Current;

    beam->StartFireLaser();
    EXPECT_TRUE(PiecesShown());
    Step(5);
    EXPECT_FLOAT_EQ(front->Health.Current, 100 - 5 * 2);
    EXPECT_EQ(front->LastDamageType, DamageType::Energy);
    EXPECT_FLOAT_EQ(behind->Health.Current, 100);
    EXPECT_FLOAT_EQ(hero->Health.Current, health);
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, stamina - 5 * 1);
    // The hero turns to the camera's heading.
    EXPECT_NEAR(Vector3::Distance(hero->transform()->forward(), Vector3::forward), 0, 1e-4f);

    // From the eyes to the front face of the first target.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(0), Eyes()), 0, 1e-4f);
    const Vector3 impact{0, 0.5f, 9.5f};
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(1), impact), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(effects->fireBeamImpact->transform()->position(), impact), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(effects->fireBeamStart->transform()->position(), Eyes()), 0, 1e-4f);
    // Each end piece looks at the other.
    const Vector3 along = (impact - Eyes()).normalized();
    EXPECT_NEAR(Vector3::Dot(effects->fireBeamStart->transform()->forward(), along), 1, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(effects->fireBeamImpact->transform()->forward(), along), -1, 1e-4f);
    EXPECT_TRUE(beam->isStart);

    beam->EndFireLaser();
    Step(5);
    EXPECT_FLOAT_EQ(front->Health.Current, 90);
    EXPECT_FALSE(PiecesShown());
    EXPECT_FALSE(beam->isPressing);
}

TEST_F(EyeBeamTest, ABeamAtTheSkyEndsAtTheFarClipWithItsTextureRepeatingEveryThreeMetres) {
    beam->StartFireLaser();
    Step(3, 0.02);
    // The camera ray starts on the near plane.
    const Vector3 end{0, 0.5f, -4 + camera->nearClipPlane + kFarClip};
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(1), end), 0, 1e-3f);
    Material* material = line->material();
    EXPECT_NEAR(material->mainTextureScale().x, Vector3::Distance(Eyes(), end) / 3, 1e-3f);
    EXPECT_FLOAT_EQ(material->mainTextureScale().y, 1);
    // 8 per second backwards, on each of the three frames.
    EXPECT_NEAR(material->mainTextureOffset().x, -3 * 0.02f * 8, 1e-4f);
    EXPECT_NEAR(material->mainTextureOffset().y, 0, 1e-6f);
}

TEST_F(EyeBeamTest, TheLastStaminaFiresOneFrameThenTheHeldBeamWaitsForMore) {
    HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0.5f, 10});
    beam->staminaPerFire = 5;
    hero->stats.stamina.Current = 5;
    beam->StartFireLaser();
    Step();
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, 0);
    EXPECT_FLOAT_EQ(target->Health.Current, 98);
    EXPECT_TRUE(PiecesShown());

    Step(3);
    EXPECT_FLOAT_EQ(target->Health.Current, 98);
    EXPECT_FALSE(PiecesShown());
    EXPECT_FALSE(beam->isStart);
    EXPECT_TRUE(beam->isPressing);

    hero->stats.stamina.Current = 10;
    Step();
    EXPECT_FLOAT_EQ(target->Health.Current, 96);
    EXPECT_TRUE(PiecesShown());
}

TEST_F(EyeBeamTest, AHeroOutOfPlayNeitherStartsNorKeepsTheBeam) {
    hero->gameObject()->SetActive(false);
    beam->StartFireLaser();
    EXPECT_FALSE(beam->isPressing);
    EXPECT_FALSE(PiecesShown());
    hero->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(PiecesShown());

    // Firing when it leaves play: the shared pieces do not stay behind.
    beam->StartFireLaser();
    Step();
    ASSERT_TRUE(PiecesShown());
    hero->gameObject()->SetActive(false);
    EXPECT_FALSE(PiecesShown());
    EXPECT_FALSE(beam->isPressing);
}

// The pieces' first showing is the engine's; every press after it, from the press on, is free.
TEST_F(EyeBeamTest, APressAndItsFiringFramesAllocateNothing) {
    MakeTarget("Target", Faction::Police, {0, 0.5f, 10});
    beam->StartFireLaser();
    Step(2);
    beam->EndFireLaser();
    Step(2);
    const std::uint64_t before = AllocationCount();
    beam->StartFireLaser();
    Step(10);
    beam->EndFireLaser();
    Step();
    EXPECT_EQ(AllocationCount() - before, 0u);
}

TEST_F(EyeBeamTest, TheButtonFiresTheCurrentHerosBeamAndFindsItAgainAfterASwitch) {
    auto* button = GameObject::Create("EyeButton")->AddComponent<EyeShootingButton>();
    PointerEventData press;
    // No hero manager yet: nothing happens.
    button->OnPointerDown(press);
    button->OnPointerUp(press);
    EXPECT_FALSE(beam->isPressing);

    auto* heroes = GameObject::Create("Heroes")->AddComponent<PlayerManager>();
    Player* plain = MakeHero({5, 0, 0});
    heroes->Player = plain;
    button->OnPointerDown(press);
    EXPECT_EQ(button->controller.Get(), nullptr) << "a hero without the beam";
    button->OnPointerUp(press);

    heroes->Player = hero;
    button->OnPointerDown(press);
    EXPECT_EQ(button->controller.Get(), beam);
    EXPECT_TRUE(beam->isPressing);
    button->OnPointerUp(press);
    EXPECT_FALSE(beam->isPressing);

    // A switch that keeps the old hero hidden, then one that destroys it.
    Player* second = MakeHero({-5, 0, 0});
    EyeShooting* secondBeam = AddBeam(second, second->transform());
    hero->gameObject()->SetActive(false);
    heroes->Player = second;
    button->OnPointerDown(press);
    EXPECT_EQ(button->controller.Get(), secondBeam);
    EXPECT_TRUE(secondBeam->isPressing);
    button->OnPointerUp(press);

    Player* third = MakeHero({0, 0, 5});
    EyeShooting* thirdBeam = AddBeam(third, third->transform());
    Destroy(second->gameObject());
    Step();
    heroes->Player = third;
    button->OnPointerDown(press);
    EXPECT_EQ(button->controller.Get(), thirdBeam);
    // Hidden while held: the beam stops; hidden while not held, a beam fired otherwise goes on.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(thirdBeam->isPressing);
    button->gameObject()->SetActive(true);
    thirdBeam->StartFireLaser();
    button->gameObject()->SetActive(false);
    EXPECT_TRUE(thirdBeam->isPressing);
}

// The game's content: the iron hero fires from its eyes, and the Game managers hold the shared
// beam pieces, hidden, with the crosshair the beam aims through.
TEST(EyeBeamContent, TheIronHeroFiresFromItsEyesWithTheManagersBeamPieces) {
    const TestDataFolder data;
    Runtime runtime;
    GameObject* iron = Resources::Load<GameObject>("Heroes/PlayerIron");
    ASSERT_NE(iron, nullptr);
    const auto* eyes = iron->GetComponent<EyeShooting>();
    ASSERT_NE(eyes, nullptr);
    EXPECT_GT(eyes->dmgLaser, 0);
    EXPECT_GT(eyes->staminaPerFire, 0);
    ASSERT_TRUE(eyes->laserTransform);
    EXPECT_TRUE(eyes->laserTransform->IsChildOf(iron->transform()));
    const Transform* head = iron->transform()->Find("metarig/hips/spine/chest/neck/head");
    ASSERT_NE(head, nullptr);
    EXPECT_GE(eyes->laserTransform->position().y, head->position().y);

    GameObject* managers = Resources::Load<GameObject>("Managers/GameManagers");
    ASSERT_NE(managers, nullptr);
    const auto* effects = managers->GetComponentInChildren<EffectHelper>(true);
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(effects->fireBeam && effects->fireBeamStart && effects->fireBeamImpact && effects->crosshairRec);
    EXPECT_NE(effects->fireBeam->GetComponent<LineRenderer>(), nullptr);
    for (const GameObject* piece : {effects->fireBeam.Get(), effects->fireBeamStart.Get(), effects->fireBeamImpact.Get()}) {
        EXPECT_FALSE(piece->activeSelf()) << piece->name();
        EXPECT_TRUE(piece->GetComponentsInChildren<Collider>(true).empty()) << piece->name() << ": nothing to block the beam";
    }
}

}  // namespace
