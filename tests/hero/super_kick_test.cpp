// The kick of the hero body's template: what its volume holds, when its button shows, what a press
// costs and starts.
#include "hero/super_kick.h"

#include "hero/hero_fixture.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>

using namespace hero_test;
using Game::Character::SuperKick;

namespace {

constexpr int kSmallDynamic = 11;

class SuperKickTest : public HeroWorld {
protected:
    // The button name is registered before any step can ask for it, and the closing 30 steps let
    // the hero and the kick volume settle before a test adds its first crate.
    SuperKickTest() {
        VirtualInput::RegisterButton("SuperKick");
        hero = HeroOnStreet(runtime);
        player = hero->GetComponent<Player>();
        // Without regeneration a test can compare stamina exactly after many steps.
        player->stats.stamina.RegenPerSecond = 0;
        kick = hero->GetComponentInChildren<SuperKick>();
        button = GameObject::Create("KickButton");
        kick->SuperKickButton = button;
        Step(30);
    }

    GameObject* Crate(Vector3 at, float size = 0.5f) {
        GameObject* crate = GameObject::Create("Crate");
        crate->SetLayer(kSmallDynamic);
        crate->transform()->SetPosition(at);
        crate->AddComponent<BoxCollider>()->SetSize(Vector3::one * size);
        return crate;
    }

    void SetStamina(float amount) { player->stats.stamina.Setup(amount, 100); }

    // Holds the button through one step so an update can see it, then steps once more with it up,
    // so the next call is a fresh press. A call therefore takes two steps.
    void Press() {
        VirtualInput::PressButton("SuperKick");
        Step();
        VirtualInput::ReleaseButton("SuperKick");
        Step();
    }

    GameObject* hero = nullptr;
    Player* player = nullptr;
    SuperKick* kick = nullptr;
    GameObject* button = nullptr;
};

TEST_F(SuperKickTest, TheFirstThingInsideIsHeldUntilItLeaves) {
    ASSERT_TRUE(kick);
    GameObject* first = Crate({0, 0.5f, 2});
    Step(2);
    ASSERT_EQ(kick->lastTarget.Get(), first);
    GameObject* second = Crate({0.5f, 0.5f, 3.5f});
    Step(2);
    EXPECT_EQ(kick->lastTarget.Get(), first);
    // Moved out of the volume while the second crate is still inside, so the hold has to pass to
    // the second without a new entry.
    first->transform()->SetPosition({0, 0.5f, 30});
    Step(3);
    EXPECT_TRUE(kick->isAbleToKick);
    EXPECT_EQ(kick->lastTarget.Get(), second);
}

TEST_F(SuperKickTest, TheButtonShowsOnlyForANearTargetWithTheStaminaForAKick) {
    struct Case {
        const char* what;
        float stamina;
        float distance;
        bool switchedOff;
        bool shown;
    };
    // The rows sit on both sides of two limits: 50 stamina is enough and 49 is not, 4.9 is in
    // reach and 5.01 is not. At 5.01 the crate's near face is at 4.91, so reach goes by its
    // position, not its surface.
    const Case cases[] = {
        {"enough stamina", 50, 3, false, true},
        {"a point short", 49, 3, false, false},
        {"just within reach", 50, 4.9f, false, true},
        {"just past reach", 50, 5.01f, false, false},
        {"target switched off", 50, 3, true, false},
    };
    for (const Case& c : cases) {
        SetStamina(c.stamina);
        GameObject* crate = Crate({0, 0, c.distance}, 0.2f);
        Step(3);
        // Switched off after three steps inside, so the button has to go away again for a target
        // that was already there.
        if (c.switchedOff) crate->SetActive(false);
        Step(3);
        EXPECT_EQ(button->activeSelf(), c.shown) << c.what;
        EXPECT_EQ(kick->KickConditions(), c.shown) << c.what;
        Destroy(crate);
        // Gives the volume time to drop this crate; a crate still held would keep the next row's
        // from being taken.
        Step(3);
    }
}

TEST_F(SuperKickTest, APressCostsTheKicksStaminaKicksHalfASecondLaterAndWaitsOutItsCooldown) {
    kick->staminaForKick = 30;
    SetStamina(100);
    GameObject* crate = Crate({0, 0.5f, 2}, 1);
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    body->SetMass(70);
    Step(3);
    ASSERT_TRUE(button->activeSelf());
    Press();
    EXPECT_TRUE(SuperKick::isInKickState);
    // The press itself pays, 100 - 30 = 70, while the push comes later: after the two steps of
    // Press the crate is still at rest.
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 70);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(body->velocity(), Vector3::zero);
    Step(30);
    EXPECT_FALSE(SuperKick::isInKickState);
    // (Its direction, off the ground, is the strike's test; here the crate spins into the street.)
    EXPECT_GT(body->velocity().magnitude(), 10);
    // Back inside the volume within the cool-down: a press does nothing.
    body->SetVelocity(Vector3::zero);
    crate->transform()->SetPosition({0, 0.5f, 2});
    Step(3);
    Press();
    Step(30);
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 70);
    EXPECT_LT(body->velocity().magnitude(), 1);
}

TEST_F(SuperKickTest, AHeldTargetThatIsSwitchedOffIsNeverKicked) {
    GameObject* crate = Crate({0, 0.5f, 2}, 1);
    Step(3);
    ASSERT_EQ(kick->lastTarget.Get(), crate);
    // Puts the hero in the state a press leaves, then runs the kick by hand on a target that has
    // gone. Kick must still clear the flag, which is static and so not tied to this hero.
    SuperKick::isInKickState = true;
    crate->SetActive(false);
    kick->Kick();
    EXPECT_FALSE(SuperKick::isInKickState);
    Step();
    EXPECT_FALSE(kick->isAbleToKick);
}

}  // namespace
