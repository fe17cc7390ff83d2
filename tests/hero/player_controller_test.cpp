// The hero's skills: which strikes each hero's skill makes, where and when, and what the skill
// holds (state, collider, camera) and gives back.
#include "hero/strike_world.h"

#include "hero/bt_skill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace strike_test;
using HERO = HERODATA::CHARACTER_TYPE;

namespace {

// The health is far above any damage done here: six strikes of 10 leave 99940, so a dummy never
// runs out and each strike stays countable.
constexpr float kHealth = 100000;
constexpr float kDamage = 10;

class PlayerControllerTest : public StrikeWorld {
protected:
    PlayerControllerTest() {
        // All bits set: the mask excludes no layer, so a dummy's layer can't decide whether it is
        // struck.
        controller->layerCanAttack = ~0;
        controller->dmgSlam = kDamage;
        controller->radiusSlam = 10;
        controller->mainCollider = hero->AddComponent<CapsuleCollider>();
        camera = GameObject::Create("Camera")->transform();
        camera->SetPosition(kCameraRest);
        controller->cameraMain = camera;
        GameObject* view = GameObject::Create("SlamView");
        view->transform()->SetPosition(kSlamView);
        controller->targetCamSlam = view->transform();
        controller->timeCamSlam = 0.5f;
    }

    Dummy* Standing(Vector3 at) {
        auto* dummy = Make<Dummy>("Dummy", Faction::Civilian, at);
        dummy->Health.Setup(kHealth, kHealth);
        dummy->gameObject()->AddComponent<CapsuleCollider>();
        return dummy;
    }

    // Counts strikes by the health lost, which works only while each strike takes exactly kDamage:
    // at 99940 left, 60 / 10 gives 6. Rounding absorbs float error.
    static int Strikes(const Dummy& dummy) { return static_cast<int>(std::lround((kHealth - dummy.Health.Current) / kDamage)); }

    // Steps `seconds` of play at `fps` frames a second.
    void Play(float seconds, int fps) { Step(static_cast<int>(std::lround(seconds * fps)), 1.0 / fps); }

    // Declared after the constructor that reads them, yet already set there: member initializers
    // run before the constructor's body.
    const Vector3 kCameraRest{0, 2, -5};
    const Vector3 kSlamView{0, 6, -9};
    Transform* camera = nullptr;
};

TEST_F(PlayerControllerTest, EachHeroSkillStrikesItsOwnAreaAsOftenAtEveryFrameRate) {
    struct Case {
        HERO type;
        Vector3 at;
        int strikes;
    };
    // The points lie clearly to either side of an edge, such as 35 and 45 around a radius of 40.
    // For the fire ball, the point on the axis gets 1 + 5 = 6 strikes, while the one 15 to the
    // side is in the wide box only and gets 1.
    const Case cases[] = {
        // Spheres of 40 at 2 s (twice), 3, 4, 5 and 6 s.
        {HERO::SPIDER, {0, 0, 35}, 6},
        {HERO::SPIDER, {0, 0, 45}, 0},
        {HERO::SPIDER3, {30, 0, 0}, 6},
        // The storm's spheres are of 30.
        {HERO::SCARLET, {0, 0, 25}, 6},
        {HERO::SCARLET, {0, 0, 35}, 0},
        // The flame: a sphere of 40 at 2 s and at 6 s.
        {HERO::ZAZORUZ, {0, 0, -35}, 2},
        // The fire ball: the wide box once at 2 s, the narrow one at 2, 3, 4, 5 and 6 s.
        {HERO::DOCTOR, {0, 0, 30}, 6},
        {HERO::DOCTOR, {15, 0, 30}, 1},
        {HERO::DOCTOR, {0, 0, -45}, 0},
    };
    for (const Case& c : cases) {
        for (int fps : {30, 60, 144}) {
            // A new dummy with full health for each run, so strikes from an earlier run can't
            // enter the count.
            Dummy* dummy = Standing(c.at);
            controller->characterTYpe = c.type;
            controller->SlamSkill();
            // Eight seconds outlast the last strike at 6 s, so no skill is still striking when the
            // next run starts.
            Play(8, fps);
            EXPECT_EQ(Strikes(*dummy), c.strikes) << static_cast<int>(c.type) << " at " << fps << " fps";
            Destroy(dummy->gameObject());
            Step();
        }
    }
}

// The skill starts at 0 s, is pressed again at 1 s, has freed the hero by 2.1 s and the camera by
// 2.7 s, while its strikes go on until 6 s. State and collider therefore come back long before the
// skill's last strike.
TEST_F(PlayerControllerTest, ATimedSkillHoldsTheHeroAndTheCameraUntilItsFinishAndIgnoresAnotherStart) {
    Dummy* dummy = Standing({0, 0, 10});
    controller->characterTYpe = HERO::SPIDER;
    controller->SlamSkill();
    EXPECT_EQ(controller->playerState, PlayerState::Skill);
    EXPECT_TRUE(controller->isSlaming);
    EXPECT_FALSE(controller->mainCollider->enabled());
    Play(1, 60);
    EXPECT_EQ(camera->position(), kSlamView);
    // Another start while the skill runs is no second skill.
    controller->SlamSkill();
    Play(1.1f, 60);
    EXPECT_EQ(controller->playerState, PlayerState::Idle);
    EXPECT_FALSE(controller->isSlaming);
    EXPECT_TRUE(controller->mainCollider->enabled());
    Play(0.6f, 60);
    EXPECT_EQ(camera->position(), kCameraRest);
    // This reaches 8.7 s. A second skill started at 1 s would have made its last strike at 7 s, so
    // a count of 6 shows that the press was ignored.
    Play(6, 60);
    EXPECT_EQ(Strikes(*dummy), 6);
}

// The slam strikes when GroundedSlamSkill is called, not at a set time, so the test makes that
// call itself. The radius of 10 takes in the dummy at 8 and leaves out the one at 12.
TEST_F(PlayerControllerTest, TheGroundSlamStrikesAroundTheHeroAtItsImpact) {
    Dummy* near = Standing({0, 0, 8});
    Dummy* far = Standing({0, 0, 12});
    controller->characterTYpe = HERO::CAPTAIN;
    controller->SlamSkill();
    EXPECT_EQ(controller->playerState, PlayerState::Skill);
    EXPECT_FALSE(controller->mainCollider->enabled());
    Play(0.6f, 60);
    // A second press during the slam is no second slam.
    controller->SlamSkill();
    controller->GroundedSlamSkill();
    EXPECT_EQ(controller->playerState, PlayerState::Idle);
    EXPECT_EQ(Strikes(*near), 1);
    EXPECT_EQ(Strikes(*far), 0);
    // The impact ends the Skill state at once, but isSlaming stays set until a little later, so
    // the two must not be treated as one flag.
    EXPECT_TRUE(controller->isSlaming);
    Play(0.6f, 60);
    EXPECT_FALSE(controller->isSlaming);
    EXPECT_TRUE(controller->mainCollider->enabled());
    EXPECT_EQ(camera->position(), kCameraRest);
    // An impact with no slam running must strike nothing, so the count stays at 1.
    controller->GroundedSlamSkill();
    EXPECT_EQ(Strikes(*near), 1);
}

TEST_F(PlayerControllerTest, ASkillCutShortGivesTheHeroBack) {
    struct Case {
        const char* how;
        HERO type;
        std::function<void()> cut;
    };
    const Case cases[] = {
        {"slam without its impact", HERO::BLACK, [&] { Play(PlayerController::SlamImpactTimeout + 0.1f, 60); }},
        {"slam of a deactivated hero", HERO::VUDE, [&] { hero->SetActive(false); }},
        {"timed skill of a deactivated hero", HERO::SPIDER, [&] {
             // Cut before the first strikes at 2 s, so the expected count is 0.
             Play(1.5f, 60);
             hero->SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        Dummy* dummy = Standing({0, 0, 5});
        controller->characterTYpe = c.type;
        controller->SlamSkill();
        c.cut();
        hero->SetActive(true);
        Step();
        EXPECT_EQ(controller->playerState, PlayerState::Idle) << c.how;
        EXPECT_FALSE(controller->isSlaming) << c.how;
        EXPECT_TRUE(controller->mainCollider->enabled()) << c.how;
        // A late impact after the cut must do nothing. The dummy at 5 is within reach of it, so a
        // strike would show.
        controller->GroundedSlamSkill();
        // Long enough for any timed strike that survived the cut to land, the last being due at 6
        // s.
        Play(7, 60);
        EXPECT_EQ(Strikes(*dummy), 0) << c.how;
        Destroy(dummy->gameObject());
        Step();
    }
}

TEST_F(PlayerControllerTest, TheLastEnabledControllerIsTheCurrentOne) {
    GameObject* other = GameObject::Create("OtherHero");
    auto* second = other->AddComponent<PlayerController>();
    EXPECT_EQ(PlayerController::instance(), second);
    // The second controller stays enabled throughout; enabling the first again is enough to make
    // it current.
    hero->SetActive(false);
    hero->SetActive(true);
    EXPECT_EQ(PlayerController::instance(), controller);
}

TEST_F(PlayerControllerTest, TheSprintEffectLingersTwoSecondsUnlessTheSprintResumes) {
    GameObject* trail = GameObject::Create("Trail");
    trail->SetActive(false);
    controller->sprintEffect = trail;
    controller->speedSprintMul = 1.6f;
    controller->speedOrg = 1;
    controller->EffectSprint(true);
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_FLOAT_EQ(controller->speedSprint, 1.6f);
    controller->EffectSprint(false);
    EXPECT_FLOAT_EQ(controller->speedSprint, 1);
    Play(1.5f, 60);
    controller->EffectSprint(true);
    // Now 2.5 s after the first stop: the trail would be off already if resuming had not cancelled
    // the pending switch-off.
    Play(1, 60);
    EXPECT_TRUE(trail->activeSelf());
    controller->EffectSprint(false);
    // The wait starts anew at the second stop: still on at 1.9 s, off by 2.1 s.
    Play(1.9f, 60);
    EXPECT_TRUE(trail->activeSelf());
    Play(0.2f, 60);
    EXPECT_FALSE(trail->activeSelf());
}

TEST_F(PlayerControllerTest, OnlyTheFirstPressOfTheSkillButtonIsFree) {
    GameObject* panel = GameObject::Create("SkillButton");
    auto* button = panel->AddComponent<BtSkill>();
    button->btNormal = GameObject::Create("Normal", panel->transform());
    button->btVideo = GameObject::Create("Video", panel->transform());
    button->btVideo->SetActive(false);
    button->controller = controller;
    controller->characterTYpe = HERO::CAPTAIN;
    button->OnButtonClick();
    EXPECT_EQ(controller->playerState, PlayerState::Skill);
    EXPECT_FALSE(button->btNormal->activeSelf());
    EXPECT_TRUE(button->btVideo->activeSelf());
    // No impact is called, so the slam ends by its timeout. The hero must be idle before the paid
    // press, or the last check could not tell a new skill from the old one.
    Play(PlayerController::SlamImpactTimeout + 0.1f, 60);
    // No interstitial is ready: the paid press does nothing.
    button->OnButtonVideo();
    EXPECT_EQ(controller->playerState, PlayerState::Idle);
}

}  // namespace

namespace {

// The skill switches the hero's own collider off until its finish: the body must still stand.
class HeroSkillOnStreetTest : public hero_test::HeroWorld {};

TEST_F(HeroSkillOnStreetTest, TheHeroKeepsItsFootingWhileItsColliderIsOff) {
    GameObject* hero = hero_test::HeroOnStreet(runtime);
    Step(30);
    auto* skill = hero->GetComponent<PlayerController>();
    ASSERT_TRUE(skill);
    for (HERO type : {HERO::SPIDER, HERO::CAPTAIN}) {
        skill->characterTYpe = type;
        skill->SlamSkill();
        // With the collider still on, the footing check below would prove nothing.
        ASSERT_FALSE(skill->mainCollider->enabled());
        // The lowest height over all frames is kept, because a hero that sank and was lifted back
        // would pass a check of the final position alone.
        float lowest = hero->transform()->position().y;
        for (int frame = 0; frame < 150; ++frame) {
            Step();
            lowest = std::min(lowest, hero->transform()->position().y);
        }
        EXPECT_GT(lowest, -0.2f) << static_cast<int>(type);
        EXPECT_TRUE(skill->mainCollider->enabled()) << static_cast<int>(type);
        EXPECT_EQ(skill->playerState, PlayerState::Idle) << static_cast<int>(type);
    }
}

}  // namespace
