#include "core/point_sound_manager.h"
#include "hero/car_with_hero_fixture.h"
#include "hero/herodata.h"
#include "hero/player_die_manager.h"
#include "hero/player_manager.h"
#include "hero/transformer.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/silent_clip.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hero_test;
using Game::GlobalComponent::AudioClipConfig;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::TypeOfSound;
using Game::Vehicle::DrivableCarForTransformer;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

namespace {

constexpr int kTerrainLayer = 8;
constexpr int kStaticLayer = 9;  // "SimpleStaticObject"
constexpr int kSmallDynamicLayer = 11;
constexpr int kCharacterLayer = 13;
constexpr int kBigDynamicLayer = 14;
constexpr int kSpaceMask = 1 << kTerrainLayer | 1 << kStaticLayer | 1 << kBigDynamicLayer;

// The car's own health, which it has again once the robot leaves it.
constexpr float kCarHealth = 300;
// The box the change into a car grows, authored on the hero.
constexpr Vector3 kBoxSize{2, 1.5f, 4.5f};
constexpr Vector3 kBoxCenter{0, 0.75f, 0};
// The car stands this high above the robot's feet, where its wheels touch the street.
constexpr Vector3 kCarOffset{0, 1, 0};
// Frames of 0.02 s: the pose wait and the transformation (0.3 + 3.54 s), with a margin.
constexpr int kToCarFrames = 200;
constexpr int kToRobotFrames = 185;
// Long enough to keep every sound of a test playing, and so out of its pool, to the test's end.
constexpr float kSoundSeconds = 30;

// The hero beside a parked car, made a robot whose car form is a pooled robot car; every sound it
// plays is heard by name.
class TransformerTest : public CarWithHero {
protected:
    TransformerTest() {
        hero->IsTransformer = true;
        GameObject* shape = GameObject::Create("TransformationModel", heroObject->transform());
        shapeAnimator = shape->AddComponent<Animator>();
        shapeAnimator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Transformation"));
        GameObject* boxObject = GameObject::Create("TransformationCollider", heroObject->transform());
        boxObject->SetLayer(kCharacterLayer);
        box = boxObject->AddComponent<BoxCollider>();
        box->SetSize(kBoxSize);
        box->SetCenter(kBoxCenter);

        carTemplate = MakeCar<DrivableCarForTransformer>("RobotCar", {60, 1, 60});
        carTemplate->GetVehicleStatus()->Health = {"Health", kCarHealth, 0};
        carTemplate->gameObject()->SetActive(false);

        form = heroObject->AddComponent<Transformer>();
        form->robotModel = heroObject->transform()->Find("metarig")->gameObject();
        form->transformationModel = shape;
        form->transformationCollider = box;
        form->carPrefab = carTemplate->gameObject();
        form->carOffset = kCarOffset;
        form->SpaceCheckMask = kSpaceMask;
        form->isPlayer = true;

        GameObject* pointSound = Template("PointSound");
        pointSound->AddComponent<AudioSource>();
        GameObject* soundsObject = GameObject::Create("Sounds");
        soundsObject->SetActive(false);
        sounds = soundsObject->AddComponent<PointSoundManager>();
        sounds->pointSound = pointSound;
        for (auto [name, type] : {std::pair{"TransformationMain", TypeOfSound::TransformationMain}, {"Fail", TypeOfSound::Fail},
                                  {"CarHit", TypeOfSound::CarHit}, {"CarHitHuman", TypeOfSound::CarHitHuman},
                                  {"StrongCarHit", TypeOfSound::StrongCarHit}}) {
            AudioClipConfig config;
            config.name = name;
            config.clip = engine::testing::SilentClip(name, kSoundSeconds);
            config.type = type;
            sounds->AudioClips.push_back(config);
        }
        soundsObject->SetActive(true);
        // Past the first second, within which every request falls in the cool-down.
        Step(60);
    }

    // The names of the sounds playing now, in the order they began.
    std::vector<std::string> Heard() const {
        AudioSource* playing[32] = {};
        const int n = pools->GetItemInUse(std::span<AudioSource*>(playing));
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(playing[i]->clip()->name());
        return names;
    }

    GameObject* CarForm() const { return form->Car(); }
    VehicleStatus* CarFormStatus() const { return CarForm()->GetComponent<DrivableVehicle>()->GetVehicleStatus(); }

    // Asks for the car and waits for it: the hero then drives it.
    void BecomeCar() {
        form->Transform();
        Step(kToCarFrames);
        ASSERT_EQ(form->currentForm, TransformerForm::Car);
        ASSERT_NE(CarForm(), nullptr);
        Step(60);
    }

    // A solid box on `layer`.
    BoxCollider* Obstacle(Vector3 at, Vector3 size, int layer = kStaticLayer) {
        BoxCollider* obstacle = Box("Obstacle", at, size);
        obstacle->gameObject()->SetLayer(layer);
        return obstacle;
    }

    Animator* shapeAnimator = nullptr;
    BoxCollider* box = nullptr;
    DrivableCarForTransformer* carTemplate = nullptr;
    Transformer* form = nullptr;
    PointSoundManager* sounds = nullptr;
};

TEST_F(TransformerTest, StartsAsARobotWithItsBoxPutAway) {
    EXPECT_TRUE(form->Inited());
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
    EXPECT_TRUE(form->robotModel->activeSelf());
    EXPECT_FALSE(form->transformationModel->activeSelf());
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_EQ(box->size(), Vector3::zero);
}

// The box the car will fill, at the hero's place, against the layers that block: the street under
// it never does, and a body on a layer outside the mask neither.
TEST_F(TransformerTest, TheCarNeedsItsBoxFreeOfWhatTheMaskBlocksExceptTheGround) {
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 size;
        int layer;
        bool room;
    } cases[] = {
        {"open street", {0, 20, 0}, {1, 1, 1}, kStaticLayer, true},
        {"a wall across the box", {0.8f, 1, 0}, {0.5f, 3, 8}, kStaticLayer, false},
        {"a car beside the box's end", {0, 0.8f, 2.5f}, {2, 1, 1}, kBigDynamicLayer, false},
        {"a wall just past the box's side", {1.3f, 1, 0}, {0.5f, 3, 8}, kStaticLayer, true},
        {"a raised kerb of ground", {0, 0.5f, 0}, {6, 0.4f, 6}, kTerrainLayer, true},
        {"a body outside the mask", {0.5f, 1, 0}, {0.5f, 3, 3}, kSmallDynamicLayer, true},
    };
    for (const Case& c : cases) {
        BoxCollider* obstacle = Obstacle(c.at, c.size, c.layer);
        Physics::SyncTransforms();
        EXPECT_EQ(form->EnoughSpaceForCar(), c.room) << c.what;
        obstacle->gameObject()->SetActive(false);
    }
}

// The box takes the collider object's scale; its centre is added as it is, not turned with the body.
TEST_F(TransformerTest, TheBoxScalesWithItsObjectAndItsCentreStaysUnturned) {
    BoxCollider* wall = Obstacle({1.6f, 1, 0}, {0.5f, 3, 8});
    Physics::SyncTransforms();
    EXPECT_TRUE(form->EnoughSpaceForCar());
    box->transform()->SetLocalScale({2, 1, 1});
    Physics::SyncTransforms();
    EXPECT_FALSE(form->EnoughSpaceForCar()) << "twice as wide reaches the wall";
    box->transform()->SetLocalScale({1, 1, 1});
    wall->gameObject()->SetActive(false);

    // A centre of 3 ahead, with the body turned to face +X: the box's middle is still 3 along +Z.
    form->DeInit();
    box->SetSize(kBoxSize);
    box->SetCenter({0, 0.75f, 3});
    Transformer* shifted = heroObject->AddComponent<Transformer>();
    shifted->transformationCollider = box;
    shifted->SpaceCheckMask = kSpaceMask;
    shifted->Init();
    heroObject->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Obstacle({0, 1, 3}, {0.5f, 0.5f, 0.5f});
    Physics::SyncTransforms();
    EXPECT_FALSE(shifted->EnoughSpaceForCar());
}

// Robot to car: the pose wait, the transformation model played backwards while the box grows,
// then the pooled car in the robot's place, with the robot's health, defence and faction, and
// the hero at its wheel.
TEST_F(TransformerTest, TheChangeIntoACarGrowsTheBoxThenSeatsTheHeroInAPooledCar) {
    hero->Defence.SetValue(DamageType::Bullet, 0.4f);
    hero->Health.Setup(80, 120);
    heroObject->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    const Vector3 start = heroObject->transform()->position();
    form->Transform();
    EXPECT_TRUE(form->transformating);
    EXPECT_EQ(Heard(), std::vector<std::string>{"TransformationMain"});
    Step(10);
    EXPECT_TRUE(form->robotModel->activeSelf()) << "the pose wait first";

    Step(100);  // 2.2 s in: 1.9 s of the 3.54 s change
    EXPECT_FALSE(form->robotModel->activeSelf());
    EXPECT_TRUE(form->transformationModel->activeSelf());
    EXPECT_TRUE(shapeAnimator->GetBool("Transformating"));
    EXPECT_FLOAT_EQ(shapeAnimator->GetFloat("SpeedMultipler"), -1);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    EXPECT_NEAR(box->size().z, kBoxSize.z * 1.9f / 3.54f, 0.1f);
    EXPECT_NEAR(box->center().y, kBoxCenter.y * 1.9f / 3.54f, 0.05f);
    EXPECT_TRUE(heroObject->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(form->Car());

    Step(90);
    ASSERT_EQ(form->currentForm, TransformerForm::Car);
    EXPECT_FALSE(form->transformating);
    EXPECT_FALSE(form->transformationModel->activeSelf());
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_NEAR(box->size().z, kBoxSize.z, 1e-4f) << "grown to full size by the end";
    GameObject* carForm = CarForm();
    ASSERT_NE(carForm, nullptr);
    EXPECT_NE(carForm, carTemplate->gameObject());
    EXPECT_EQ(pools->PrefabOf(carForm), carTemplate->gameObject());
    EXPECT_TRUE(carForm->activeInHierarchy());
    EXPECT_EQ(heroObject->transform()->parent(), carForm->transform());
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), carForm->GetComponent<DrivableVehicle>());
    VehicleStatus* status = CarFormStatus();
    EXPECT_FLOAT_EQ(status->Health.Current, 80);
    EXPECT_FLOAT_EQ(status->Health.Max, 120);
    EXPECT_FLOAT_EQ(status->Defence.GetValue(DamageType::Bullet), 0.4f);
    EXPECT_EQ(status->Faction, hero->Faction);
    // Placed at the robot's offset in the robot's axes, turned as the robot was; the wheels have
    // let it settle a little since.
    EXPECT_NEAR(carForm->transform()->position().x, start.x, 0.1f);
    EXPECT_NEAR(carForm->transform()->position().z, start.z, 0.1f);
    EXPECT_NEAR(carForm->transform()->eulerAngles().y, 30, 1);
}

// Car to robot: the hero is out at once, beside the car's place and facing its way, the car is in
// its pool with a health of its own, and the robot stands up when the transformation has played.
TEST_F(TransformerTest, TheChangeIntoARobotReturnsTheCarAndPlaysTheTransformationForward) {
    BecomeCar();
    GameObject* carForm = CarForm();
    carForm->transform()->SetPositionAndRotation({5, 1, 5}, Quaternion::Euler(10, 45, 0));
    Physics::SyncTransforms();
    // The robot's place: back from the car by the offset in the car's tilted axes.
    const Vector3 expected = carForm->transform()->position() - carForm->transform()->up() * kCarOffset.y;
    form->Transform();
    EXPECT_TRUE(form->transformating);
    EXPECT_EQ(Heard().back(), "TransformationMain");
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(heroObject->transform()->parent(), nullptr);
    EXPECT_FALSE(carForm->activeSelf()) << "back in its pool";
    EXPECT_EQ(form->Car(), nullptr);
    VehicleStatus* status = carForm->GetComponent<DrivableVehicle>()->GetVehicleStatus();
    EXPECT_FLOAT_EQ(status->Health.Current, kCarHealth);
    EXPECT_FLOAT_EQ(status->Health.Max, kCarHealth);
    const Vector3 at = heroObject->transform()->position();
    EXPECT_LT(Vector3::Distance(at, expected), 1e-3f);
    EXPECT_GT(Vector3::Distance(at, Vector3(5, 0, 5)), 0.1f) << "the offset turns with the car";
    EXPECT_NEAR(heroObject->transform()->eulerAngles().y, 45, 0.1f);
    EXPECT_NEAR(heroObject->transform()->eulerAngles().x, 0, 0.1f) << "upright";
    EXPECT_TRUE(form->transformationModel->activeSelf());
    EXPECT_FLOAT_EQ(shapeAnimator->GetFloat("SpeedMultipler"), 1);
    EXPECT_EQ(form->currentForm, TransformerForm::Car) << "until the transformation has played";

    Step(kToRobotFrames);
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
    EXPECT_FALSE(form->transformating);
    EXPECT_TRUE(form->robotModel->activeSelf());
    EXPECT_FALSE(form->transformationModel->activeSelf());
    EXPECT_FALSE(shapeAnimator->GetBool("Transformating"));
    EXPECT_FALSE(heroObject->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(controller->MainAnimator->isActiveAndEnabled());
    EXPECT_TRUE(hero->isActiveAndEnabled()) << "the hero has its controls back";
}

// Requests come at most once a second and never during a change; a request that finds no room is
// spent all the same, with the fail sound.
TEST_F(TransformerTest, RequestsHaveACoolDownAndAFailedOneIsSpent) {
    form->Transform();
    Step(25);  // 0.5 s
    form->Transform();
    EXPECT_EQ(Heard(), std::vector<std::string>{"TransformationMain"}) << "ignored without a sound";
    Step(50);
    form->Transform();
    EXPECT_EQ(Heard().size(), 1u) << "ignored during the change";
    Step(kToCarFrames);
    ASSERT_EQ(form->currentForm, TransformerForm::Car);

    // A low roof over the robot's place: the robot has no room to stand up.
    const Vector3 robotAt = CarForm()->transform()->position() - kCarOffset;
    Obstacle(robotAt + Vector3(0, 3, 0), {6, 0.5f, 6});
    Physics::SyncTransforms();
    EXPECT_FALSE(form->EnoughSpaceForRobot());
    form->Transform();
    EXPECT_EQ(Heard().back(), "Fail");
    EXPECT_FALSE(form->transformating);
    EXPECT_EQ(form->currentForm, TransformerForm::Car);
    EXPECT_TRUE(interactions->inVehicle);
    Step(25);
    form->Transform();
    EXPECT_EQ(Heard().size(), 2u) << "the failed request started the cool-down";
}

TEST_F(TransformerTest, TheRobotNeedsFourUnitsOfHeadroomAboveItsPlace) {
    EXPECT_TRUE(form->EnoughSpaceForRobot()) << "a robot has its room";
    BecomeCar();
    const Vector3 robotAt = CarForm()->transform()->position() - kCarOffset;
    struct Case {
        const char* what;
        float roofHeight;
        int layer;
        bool room;
    } cases[] = {
        {"no roof", 0, kStaticLayer, true},
        {"a roof 3 up", 3, kStaticLayer, false},
        {"a roof 4.5 up", 4.5f, kStaticLayer, true},
        {"a bridge of ground 3 up", 3, kTerrainLayer, false},
        {"a beam outside the mask 3 up", 3, kSmallDynamicLayer, true},
    };
    for (const Case& c : cases) {
        BoxCollider* roof = c.roofHeight > 0 ? Obstacle(robotAt + Vector3(0, c.roofHeight, 0), {6, 0.2f, 6}, c.layer) : nullptr;
        Physics::SyncTransforms();
        EXPECT_EQ(form->EnoughSpaceForRobot(), c.room) << c.what;
        if (roof) roof->gameObject()->SetActive(false);
    }
}

// A wall in the car's place: the change does not start, the robot stays as it was.
TEST_F(TransformerTest, NoRoomForTheCarKeepsTheRobot) {
    Obstacle({0.5f, 1, 0}, {0.5f, 3, 3});
    Physics::SyncTransforms();
    form->Transform();
    EXPECT_EQ(Heard(), std::vector<std::string>{"Fail"});
    Step(kToCarFrames);
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
    EXPECT_FALSE(form->transformating);
    EXPECT_EQ(form->Car(), nullptr);
    EXPECT_TRUE(form->robotModel->activeSelf());
}

// While the hero drives its car form, a hit on either lowers both; back on its feet, the car in the
// pool has its own health again and hits on it no longer reach the hero.
TEST_F(TransformerTest, TheCarFormSharesTheHerosHealthUntilItIsReturned) {
    BecomeCar();
    VehicleStatus* status = CarFormStatus();
    const float full = hero->Health.Current;
    status->OnHit(DamageType::Bullet, nullptr, 10, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(hero->Health.Current, full - 10);
    hero->OnHit(DamageType::Instant, nullptr, 5, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(status->Health.Current, full - 15);
    hero->AddHealth(3);
    Step(1);
    EXPECT_FLOAT_EQ(status->Health.Current, full - 12) << "a heal outside a hit reaches the car in the next step";

    form->Transform();
    EXPECT_FLOAT_EQ(status->Health.Current, kCarHealth);
    status->OnHit(DamageType::Bullet, nullptr, 50, Vector3::zero, Vector3::zero, 0);
    Step(2);
    EXPECT_FLOAT_EQ(hero->Health.Current, full - 12);
}

// The hero switch and the death in the car form: the robot is back at once beside the car's place,
// without the transformation, and the car is in its pool.
TEST_F(TransformerTest, TheInstantResetLeavesTheRobotBesideTheCarsPlace) {
    BecomeCar();
    GameObject* carForm = CarForm();
    const Vector3 carAt = carForm->transform()->position();
    form->ResetToRobotForm();
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
    EXPECT_FALSE(form->transformating);
    EXPECT_FALSE(form->transformationModel->activeSelf()) << "no animation";
    EXPECT_TRUE(form->robotModel->activeSelf());
    EXPECT_FALSE(carForm->activeSelf());
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(heroObject->transform()->parent(), nullptr);
    EXPECT_LT(Vector3::Distance(heroObject->transform()->position(), carAt - kCarOffset), 0.05f);
    EXPECT_FALSE(heroObject->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(controller->MainAnimator->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(carForm->GetComponent<DrivableVehicle>()->GetVehicleStatus()->Health.Current, kCarHealth);
}

// Death at the wheel of the car form returns the car with a health of its own; the hero comes back
// as a robot ready to change again.
TEST_F(TransformerTest, DeathInTheCarFormReturnsTheCarAndResurrectionRearmsTheRobot) {
    // A slow fade keeps the hero down while the test looks at the dead robot.
    auto* deaths = GameObject::Create("Deaths")->AddComponent<Game::Character::CharacterController::PlayerDieManager>();
    deaths->Links.BlackScreen = GameObject::Create("BlackScreen")->AddComponent<Image>();
    deaths->BlackScreenLevel = 1;
    deaths->FadeSpeed = 0.001f;
    BecomeCar();
    GameObject* carForm = CarForm();
    VehicleStatus* status = CarFormStatus();
    hero->OnHit(DamageType::Instant, nullptr, 100000, Vector3::zero, Vector3::zero, 0);
    EXPECT_TRUE(hero->Dead);
    EXPECT_FALSE(form->Inited());
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
    EXPECT_FALSE(carForm->activeSelf()) << "back in its pool";
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FLOAT_EQ(status->Health.Current, kCarHealth);
    Step(60);
    const std::size_t heard = Heard().size();
    form->Transform();
    EXPECT_FALSE(form->transformating) << "the dead robot does not change";
    EXPECT_EQ(Heard().size(), heard) << "nor asks";

    hero->Resurrect();
    EXPECT_TRUE(form->Inited());
    const float full = hero->Health.Current;
    status->OnHit(DamageType::Bullet, nullptr, 50, Vector3::zero, Vector3::zero, 0);
    Step(2);
    EXPECT_FLOAT_EQ(hero->Health.Current, full) << "the pooled car no longer hurts the hero";
}

// Every life begins with the box shrunk to nothing; the next life still measures the authored box.
TEST_F(TransformerTest, ANewLifeKeepsTheBoxsAuthoredSize) {
    form->DeInit();
    form->Init();
    BoxCollider* wall = Obstacle({0.8f, 1, 0}, {0.5f, 3, 8});
    Physics::SyncTransforms();
    EXPECT_FALSE(form->EnoughSpaceForCar());
    wall->gameObject()->SetActive(false);
    form->Transform();
    Step(110);  // 1.9 s of the 3.54 s change
    EXPECT_NEAR(box->size().z, kBoxSize.z * 1.9f / 3.54f, 0.1f) << "growing toward the authored size";
}

// A death in the middle of the change stops it: no car is taken afterwards.
TEST_F(TransformerTest, DeInitStopsAChangeWhereItIs) {
    form->Transform();
    Step(50);
    form->DeInit();
    EXPECT_FALSE(form->transformating);
    EXPECT_FALSE(form->transformationModel->activeSelf());
    EXPECT_FALSE(box->gameObject()->activeSelf());
    Step(kToCarFrames);
    EXPECT_EQ(form->Car(), nullptr);
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
}

TEST_F(TransformerTest, TheActionInputAsksForTheOtherForm) {
    HoldInput(InputType::Action, true);
    Step(1);
    EXPECT_TRUE(form->transformating);
    EXPECT_FALSE(controller->MainAnimator->applyRootMotion()) << "no root motion during the change";
    HoldInput(InputType::Action, false);
    Step(kToCarFrames);
    EXPECT_EQ(form->currentForm, TransformerForm::Car);
    EXPECT_TRUE(controller->MainAnimator->applyRootMotion());
}

// Contact sounds by what the body meets and how hard; light loose things ring at most once per
// lockout, which runs down at twice the frame time.
TEST_F(TransformerTest, ContactSoundsByLayerSpeedAndMass) {
    GameObject* other = GameObject::Create("Other");
    auto contact = [&](int layer, float speed, Rigidbody* body) {
        other->SetLayer(layer);
        const ContactPoint point{{0, 1, 0}, {0, 0, 1}};
        Collision collision;
        collision.gameObject = other;
        collision.rigidbody = body;
        collision.relativeVelocity = {0, 0, speed};
        collision.contactCount = 1;
        collision.contacts = std::span<const ContactPoint>(&point, 1);
        const std::size_t before = Heard().size();
        form->OnCollisionEnter(collision);
        const std::vector<std::string> now = Heard();
        return now.size() > before ? now.back() : std::string("none");
    };
    GameObject* heavyObject = GameObject::Create("Crate");
    Rigidbody* heavy = heavyObject->AddComponent<Rigidbody>();
    heavy->SetMass(20);
    Rigidbody* light = GameObject::Create("Can")->AddComponent<Rigidbody>();
    light->SetMass(1);

    struct Case {
        const char* what;
        int layer;
        float speed;
        Rigidbody* body;
        const char* sound;
    } cases[] = {
        {"a person", kCharacterLayer, 8, nullptr, "CarHitHuman"},
        {"a person brushed", kCharacterLayer, 6, nullptr, "none"},
        {"a fixed small thing", kSmallDynamicLayer, 10, nullptr, "CarHit"},
        {"a fixed small thing hard", kSmallDynamicLayer, 31, nullptr, "StrongCarHit"},
        {"a heavy loose thing", kSmallDynamicLayer, 31, heavy, "none"},
        {"the street", kTerrainLayer, 31, nullptr, "none"},
        {"a wall", kStaticLayer, 31, nullptr, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(contact(c.layer, c.speed, c.body), c.sound) << c.what;

    EXPECT_EQ(contact(kSmallDynamicLayer, 10, light), "CarHitHuman");
    EXPECT_EQ(contact(kSmallDynamicLayer, 10, light), "none") << "locked out";
    Step(20);  // 0.4 s
    EXPECT_EQ(contact(kSmallDynamicLayer, 10, light), "none") << "still locked out";
    Step(10);
    EXPECT_EQ(contact(kSmallDynamicLayer, 10, light), "CarHitHuman");
}

// The robot hero as its template gives it: its car form is the pooled robot car, driven as one.
class RobotHeroTemplateTest : public vehicles_testing::CarTest {
protected:
    // The stored hero is the robot, so the scene's start puts a copy of its template in play.
    RobotHeroTemplateTest() {
        Prefs::SetInt(PlayerManager::PlayerIndexKey, static_cast<int>(HERODATA::CHARACTER_TYPE::VUDE));
        HeroOnStreet(runtime, "Heroes/PlayerVude");
        auto* manager = GameObject::Create("Managers")->AddComponent<PlayerManager>();
        interactions = GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
        Step(60);
        hero = manager->Player.Get();
        heroObject = hero->gameObject();
        form = heroObject->GetComponent<Transformer>();
    }

    GameObject* heroObject = nullptr;
    Player* hero = nullptr;
    Game::Character::PlayerInteractionsManager* interactions = nullptr;
    Transformer* form = nullptr;
};

TEST_F(RobotHeroTemplateTest, TheRobotHeroDrivesItsCarFormAndComesBack) {
    ASSERT_TRUE(form);
    EXPECT_TRUE(hero->IsTransformer);
    EXPECT_TRUE(form->isPlayer);
    EXPECT_EQ(hero->rootModel.Get(), heroObject) << "the body is its own model, not the transformation model";
    EXPECT_EQ(form->robotModel.Get(), heroObject->transform()->Find("metarig")->gameObject());
    EXPECT_FALSE(form->transformationModel->activeSelf());

    form->Transform();
    Step(kToCarFrames);
    ASSERT_EQ(form->currentForm, TransformerForm::Car);
    GameObject* carForm = form->Car();
    ASSERT_NE(carForm, nullptr);
    EXPECT_EQ(pools->PrefabOf(carForm), runtime.LoadTemplate("Vehicles/TransformerCar"));
    EXPECT_TRUE(dynamic_cast<DrivableCarForTransformer*>(carForm->GetComponent<DrivableVehicle>()));
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_FLOAT_EQ(carForm->GetComponent<DrivableVehicle>()->GetVehicleStatus()->Health.Current, hero->Health.Current);

    Step(60);
    form->Transform();
    Step(kToRobotFrames);
    EXPECT_EQ(form->currentForm, TransformerForm::Robot);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(carForm->activeSelf());
    EXPECT_TRUE(form->robotModel->activeSelf());
}

}  // namespace
