/*
 * Checks how a shot picks its target and how the crosshair follows one. AimWorld sets up a camera,
 * a crosshair and the aiming service, Body adds things to hit and Gun gives a shooter a muzzle.
 * The shot tests call a cast and read its result; expected distances come from box faces, half a
 * size before the centre. The crosshair tests step the world, where the probe finds a target first
 * and the crosshair then moves toward it. The stored auto-aim choice outlives a single aiming
 * service, so it is cleared before each test.
 */
#include "combat/ranged_weapon.h"
#include "core/base_profile.h"
#include "hero/target_manager.h"
#include "hero_fixture.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

#include <optional>

using namespace hero_test;
using Game::Vehicle::VehicleStatus;
using Game::Weapons::RangedWeapon;

namespace {

// Both the camera's far clip and the length expected of a shot that asks for none.
constexpr float kFar = 100;

// Exact comparison is enough because the tests expect plain red or white, not a blend between
// them.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A camera at (0, 1, 0) looking along +z with the crosshair at rest in the middle of an 800 x 600
// screen, and the aiming service over every layer.
class AimWorld : public HeroWorld {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600, 96);
        // Tests below store both true and false under this key; clearing it makes each start from
        // the default.
        BaseProfile::ClearValue(TargetManager::AutoAimKey);
        GameObject* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 1, 0});
        camera = eye->AddComponent<Camera>();
        camera->farClipPlane = kFar;

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // AddComponent returns the component, so the chain goes back through gameObject to put the
        // image beside its rect. Neither this rect nor the rest point is moved, so both begin at
        // the centre of the screen.
        crosshair = GameObject::Create("Crosshair", canvas->transform())->AddComponent<RectTransform>()->gameObject()
                        ->AddComponent<Image>();
        rest = GameObject::Create("CrosshairStart", canvas->transform())->AddComponent<RectTransform>();

        aim = GameObject::Create("TargetManager")->AddComponent<TargetManager>();
        aim->Camera = camera;
        // Both masks take in every layer, so whether something is hit depends on where it stands
        // and what it is.
        aim->AimingLayerMask = Physics::AllLayers;
        aim->ShootingLayerMask = Physics::AllLayers;
        aim->CrosshairImage = crosshair;
        aim->CrosshairStart = rest;
    }

    // A damageable box, 1 unit wide unless told.
    HitEntity* Body(const char* name, Faction faction, Vector3 at, float size = 1, int layer = 0) {
        HitEntity* entity = Make<HitEntity>(name, faction, at);
        entity->gameObject()->SetLayer(layer);
        entity->gameObject()->AddComponent<BoxCollider>()->SetSize({size, size, size});
        return entity;
    }

    // A gun held by `owner` with its muzzle at `muzzleAt` in the owner's space.
    RangedWeapon* Gun(HitEntity* owner, Vector3 muzzleAt) {
        GameObject* gun = GameObject::Create("Gun", owner->transform());
        Transform* muzzle = GameObject::Create("Muzzle", gun->transform())->transform();
        muzzle->SetLocalPosition(muzzleAt);
        auto* weapon = gun->AddComponent<RangedWeapon>();
        weapon->Muzzle = muzzle;
        return weapon;
    }

    Camera* camera = nullptr;
    Image* crosshair = nullptr;
    RectTransform* rest = nullptr;
    TargetManager* aim = nullptr;
};

// --- the shot casts ---

TEST_F(AimWorld, AHitCountsAsAnEnemyOnlyWhenAliveAndNotAFriend) {
    struct Case {
        const char* what;
        std::optional<Faction> target;  // none: a box that is no entity
        bool dead;
        TargetType expected;
        bool entity;
    };
    // Default still means that something was hit: the friend and the dead civilian come back with
    // their entity, the wall without one. A neutral faction is enough to count as an enemy.
    const Case cases[] = {
        {"a neutral civilian", Faction::Civilian, false, TargetType::Enemy, true},
        {"a fellow gang member", Faction::Gang, false, TargetType::Default, true},
        {"a dead civilian", Faction::Civilian, true, TargetType::Default, true},
        {"a wall", std::nullopt, false, TargetType::Default, false},
    };
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang, {0, 0, -20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = nullptr;
        if (c.target) {
            HitEntity* entity = Body("Target", *c.target, {0, 0, 5});
            if (c.dead) entity->Die();
            target = entity->gameObject();
        } else {
            target = GameObject::Create("Wall");
            target->transform()->SetPosition({0, 0, 5});
            target->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        }
        // The direction is 3 long on purpose. The box at 5 with size 1 has its face at 4.5, and
        // both the length and the position must give 4.5 whatever the direction's length.
        const CastResult& result = aim->ShootFromAt(shooter, Vector3::zero, {0, 0, 3}, 50);
        EXPECT_EQ(result.TargetType, c.expected);
        EXPECT_EQ(result.TargetObject, target);
        EXPECT_EQ(result.HitEntity != nullptr, c.entity);
        EXPECT_NEAR(result.HitPosition.z, 4.5f, 1e-3f);
        EXPECT_NEAR(result.RayLength, 4.5f, 1e-3f);
        EXPECT_EQ(result.HitVector, Vector3(0, 0, 1)) << "the direction is normalised";
        // Removed at once, because the next row puts its target in the same place and the ray
        // would meet both.
        DestroyImmediate(target);
    }
}

TEST_F(AimWorld, AMissReachesTheFullLengthAndNoLengthMeansTheFarClip) {
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang);
    // A length of 30 is used as given, while 0 and -1 both fall back to the far clip, 100.
    for (const float asked : {30.0f, 0.0f, -1.0f}) {
        SCOPED_TRACE(asked);
        const float length = asked > 0 ? asked : kFar;
        const CastResult& result = aim->ShootFromAt(shooter, Vector3::zero, {0, 0, 1}, asked);
        // None is a miss. It differs from Default, which is a hit on something that is no enemy.
        EXPECT_EQ(result.TargetType, TargetType::None);
        EXPECT_EQ(result.TargetObject, nullptr);
        EXPECT_EQ(result.HitEntity, nullptr);
        EXPECT_FLOAT_EQ(result.RayLength, length);
        EXPECT_NEAR(result.HitPosition.z, length, 1e-3f);
    }
}

// The ray from the shooter's side crosses its own capsule and the limb under it on the way out.
TEST_F(AimWorld, AShotLooksPastTheShootersOwnColliders) {
    // Along the ray the capsule covers z 1.6 to 2.4 and the arm 2.6 to 3.0, both ahead of the
    // victim's face at 7.5. The shot has to pass two of the shooter's colliders, one of them on a
    // child object.
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang, {0, 0, 2});
    auto* capsule = shooter->gameObject()->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2);
    GameObject* arm = GameObject::Create("Arm", shooter->transform());
    arm->transform()->SetLocalPosition({0, 0, 0.8f});
    arm->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.4f});
    HitEntity* victim = Body("Victim", Faction::Civilian, {0, 0, 8});

    const CastResult& fromBehind = aim->ShootFromAt(shooter, Vector3::zero, {0, 0, 1}, 50);
    EXPECT_EQ(fromBehind.HitEntity, victim);
    EXPECT_EQ(fromBehind.TargetType, TargetType::Enemy);
    EXPECT_NEAR(fromBehind.HitPosition.z, 7.5f, 1e-3f);

    // Aimed slightly down: from 1 above the shooter the shot drops 5.5 / 6, about 0.92, by the
    // victim's face, which brings it close to the middle of the box.
    const CastResult& fromInside = aim->ShootAt(shooter, {0, -1, 6}, 50);
    EXPECT_EQ(fromInside.HitEntity, victim) << "from the gun height inside the body";

    // Someone else's capsule stops the same shot.
    HitEntity* bystander = Make<HitEntity>("Bystander", Faction::Civilian, {0, 0, 4});
    bystander->gameObject()->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
    // The bystander's capsule begins at 3.6, before the victim. Colliders are passed over because
    // they belong to the shooter, not because they are capsules.
    EXPECT_EQ(aim->ShootFromAt(shooter, Vector3::zero, {0, 0, 1}, 50).HitEntity, bystander);
}

TEST_F(AimWorld, APiercedVehicleHandsTheShotToAnEnemyJustBehindItOnly) {
    const int character = LayerMask::NameToLayer("Character");
    // An unknown layer name gives a negative index, which would make the rows below meaningless.
    ASSERT_GE(character, 0);
    struct Case {
        const char* what;
        std::optional<Faction> behind;
        bool dead;
        float distanceBehind;
        bool personHit;
    };
    // The car spans z 4 to 6, and a person's face is at 5.5 plus the distance: 7.5 for 2, which is
    // 1.5 past the car's rear, and 11.5 for 6, which is 5.5 past it. The pierce range lies between
    // those two.
    const Case cases[] = {
        {"a neutral person", Faction::Civilian, false, 2, true},
        {"a friend of the shooter", Faction::Gang, false, 2, false},
        {"a dead person", Faction::Civilian, true, 2, false},
        {"a person beyond the pierce range", Faction::Civilian, false, 6, false},
        {"nobody", std::nullopt, false, 0, false},
    };
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang, {0, 0, -20});
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0, 5});
    car->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    VehicleStatus* vehicle = car->AddComponent<VehicleStatus>();
    vehicle->Faction = Faction::Civilian;
    vehicle->Initialization(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitEntity* person = nullptr;
        if (c.behind) {
            person = Body("Person", *c.behind, {0, 0, 6 + c.distanceBehind}, 1, character);
            if (c.dead) person->Die();
        }
        const CastResult& result = aim->ShootFromAt(shooter, Vector3::zero, {0, 0, 1}, 50);
        // Type and object describe the car in every row. When the shot goes through, only the
        // entity and the hit position change to the person's, so the object and the entity of one
        // result may belong to different things.
        EXPECT_EQ(result.TargetType, TargetType::Enemy);
        EXPECT_EQ(result.TargetObject, car);
        if (c.personHit) {
            EXPECT_EQ(result.HitEntity, person);
            EXPECT_NEAR(result.HitPosition.z, 5.5f + c.distanceBehind, 1e-3f);
        } else {
            EXPECT_EQ(result.HitEntity, vehicle);
            EXPECT_NEAR(result.HitPosition.z, 4, 1e-3f);
        }
        // The row with nobody leaves this null. A person left standing would be found behind the
        // car in the next row.
        if (person) DestroyImmediate(person->gameObject());
    }
}

TEST_F(AimWorld, AHumanoidShotLeavesFromTheGunHeightBesideTheBodyTowardTheCrosshair) {
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang, {0, 0, 2});
    RangedWeapon* gun = Gun(shooter, {0.4f, 1.3f, 0.6f});
    HitEntity* victim = Body("Victim", Faction::Civilian, {0, 1, 10});
    Step();

    Vector3 direction;
    const CastResult& result = aim->ShootFromCamera(shooter, Vector3::zero, direction, 0, gun, true);
    EXPECT_EQ(result.HitEntity, victim);
    EXPECT_EQ(result.TargetType, TargetType::Enemy);
    // The camera's ray along y 1 meets the victim at z 9.5. The shot starts at x 0.4 from the
    // muzzle, but at height 1 and the shooter's own z of 2, not at the muzzle's 1.3 and 2.6. The
    // direction is therefore (-0.4, 0, 7.5) before normalising.
    const Vector3 expected = (Vector3(0, 1, 9.5f) - Vector3(0.4f, 1, 2)).normalized();
    EXPECT_NEAR(Vector3::Distance(direction, expected), 0, 1e-3f);

    // Scatter bends the shot and the bent direction is handed back.
    aim->ShootFromCamera(shooter, {0.1f, 0, 0}, direction, 0, gun, true);
    // Scatter is added to the unit direction and the sum is normalised again: x goes from about
    // -0.053 to 0.047 here.
    EXPECT_NEAR(Vector3::Distance(direction, (expected + Vector3(0.1f, 0, 0)).normalized()), 0, 1e-3f);
}

TEST_F(AimWorld, ACrosshairBehindTheGunSendsTheShotAlongTheCameraUnlessTheGunIgnoresIt) {
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang, {0, 0, 2});
    // Half a turn puts the muzzle at (-0.4, 1.3, 1.4), facing away from the victim, so the point
    // under the crosshair lies behind the gun.
    shooter->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    RangedWeapon* gun = Gun(shooter, {0.4f, 1.3f, 0.6f});
    Body("Victim", Faction::Civilian, {0, 1, 10}, 4);
    Step();
    // Read after the turn, since the last check measures from the muzzle's place in the world.
    const Vector3 muzzle = gun->Muzzle->position();

    Vector3 direction;
    aim->ShootFromCamera(shooter, Vector3::zero, direction, 0, gun, false);
    // A shot back through the shooter's gun would look wrong, so the camera's forward is used in
    // place of the line to the crosshair point.
    EXPECT_NEAR(Vector3::Distance(direction, {0, 0, 1}), 0, 1e-4f);

    gun->IgnoreMuzzleDirection = true;
    aim->ShootFromCamera(shooter, Vector3::zero, direction, 0, gun, false);
    // The victim is 4 wide, so the crosshair point is at z 8. With the final argument false the
    // line starts at the muzzle itself, not at the gun height used for a humanoid.
    EXPECT_NEAR(Vector3::Distance(direction, (Vector3(0, 1, 8) - muzzle).normalized()), 0, 1e-3f);
}

TEST_F(AimWorld, TheShortShotUsesTheGunsReachAndWithoutAGunIsALoggedMiss) {
    HitEntity* shooter = Make<HitEntity>("Shooter", Faction::Gang, {0, 0, 2});
    RangedWeapon* gun = Gun(shooter, {0, 1, 0.6f});
    Body("Victim", Faction::Civilian, {0, 1, 10});
    Step();
    // The short form takes its length from the gun. The victim's face is 9.5 from the camera and
    // 6.9 from the muzzle, so 5 falls short of both and 20 covers both.
    gun->AttackDistance = 5;
    EXPECT_EQ(aim->ShootFromCamera(shooter, Vector3::zero, gun).TargetType, TargetType::None) << "out of reach";
    gun->AttackDistance = 20;
    EXPECT_EQ(aim->ShootFromCamera(shooter, Vector3::zero, gun).TargetType, TargetType::Enemy);

    LogCapture log;
    // A null gun has no reach to read: the call logs an error and still returns a result that
    // callers can treat as a miss.
    const CastResult& miss = aim->ShootFromCamera(shooter, Vector3::zero, nullptr);
    EXPECT_EQ(miss.TargetType, TargetType::None);
    EXPECT_EQ(miss.HitEntity, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "A shot from the camera without a weapon"));
}

// --- the crosshair and auto-aim ---

TEST_F(AimWorld, TheProbeOffersALiveEntityUnderTheRestPointWithItsOffsetTurnedOnce) {
    HitEntity* target = Body("Target", Faction::Police, {0, 1, 10}, 2);
    // The turn tells the possible mistakes apart: an offset left unturned would be (1, 0.5, 0) and
    // one turned twice (-1, 0.5, 0).
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    target->SetNPCShootVectorOffset({1, 0.5f, 0});
    Step();
    ASSERT_EQ(aim->AutoAimTarget.Get(), target->transform());
    // The entity's right is world -z once turned by 90 degrees about y.
    EXPECT_NEAR(Vector3::Distance(aim->TargetLocalOffset(), {0, 0.5f, -1}), 0, 1e-4f);

    target->Die();
    Step(30);  // past the next probe
    EXPECT_EQ(aim->AutoAimTarget.Get(), nullptr) << "a dead body is no target";
    // The offset goes back to zero together with the target, so nothing aims at a point beside a
    // body that is gone.
    EXPECT_EQ(aim->TargetLocalOffset(), Vector3::zero);
}

TEST_F(AimWorld, OnATargetTheCrosshairTurnsRedAndGlidesOntoItsAimPoint) {
    EXPECT_FALSE(BaseProfile::HasKey(TargetManager::AutoAimKey));
    // The centre is at x 1, yet with a size of 4 the box reaches from -1 to 3 and still covers the
    // ray through the resting crosshair. Goal and rest point therefore differ.
    HitEntity* target = Body("Target", Faction::Police, {1, 1, 10}, 4);
    target->SetNPCShootVectorOffset({0, 1, 0});
    Step(2);  // the probe, then the crosshair
    EXPECT_TRUE(aim->UseAutoAim) << "on when nothing is stored";
    // The fallback passed here is false, so a true result can only come from a value the service
    // has stored.
    EXPECT_TRUE(BaseProfile::ResolveValue(TargetManager::AutoAimKey, false));
    EXPECT_TRUE(SameColor(crosshair->color, Color::red));

    const Vector3 goal = camera->WorldToScreenPoint({1, 2, 10});
    // Three positions are in play: this one is the goal and jumps to the aim point at once, the
    // rope point glides toward it, and the current position is where the image is drawn.
    EXPECT_NEAR(Vector2::Distance(aim->CrosshairImagePosition(), {goal.x, goal.y}), 0, 1e-2f);
    const Vector2 start = rest->position();
    Step(10);
    // After 10 steps the rope point must have left the start, and after 300 it must have arrived;
    // together the two checks show a glide, not a jump.
    const float early = Vector2::Distance(aim->RopeAimPosition(), start);
    EXPECT_GT(early, 1);
    Step(300);
    EXPECT_NEAR(Vector2::Distance(aim->RopeAimPosition(), {goal.x, goal.y}), 0, 0.5f);
    EXPECT_NEAR(Vector2::Distance(aim->CurrCrosshairPosition(), aim->RopeAimPosition()), 0, 0.5f);

    // Lost target: white again and gliding home.
    DestroyImmediate(target->gameObject());
    Step(30);
    EXPECT_TRUE(SameColor(crosshair->color, Color::white));
    EXPECT_EQ(aim->CrosshairImagePosition(), start);
    Step(300);
    EXPECT_NEAR(Vector2::Distance(aim->CurrCrosshairPosition(), start), 0, 0.5f);
}

TEST_F(AimWorld, WithAutoAimOffTheImageStaysWhiteAndStillButTheRopePointFollows) {
    BaseProfile::StoreValue(false, TargetManager::AutoAimKey);
    Body("Target", Faction::Police, {1, 1, 10}, 4);
    const Vector2 start = rest->position();
    Step(60);
    EXPECT_FALSE(aim->UseAutoAim);
    // Turning auto-aim off does not stop the probe: the target is found and the goal moves, but
    // the image keeps its colour and place.
    ASSERT_NE(aim->AutoAimTarget.Get(), nullptr);
    EXPECT_TRUE(SameColor(crosshair->color, Color::white));
    EXPECT_EQ(aim->CurrCrosshairPosition(), start);
    EXPECT_NE(aim->CrosshairImagePosition(), start);
    EXPECT_GT(Vector2::Distance(aim->RopeAimPosition(), start), 1);

    // Switches the choice and stores it in the same call; no step is needed before reading it
    // back.
    aim->ChangeAutoAim();
    EXPECT_TRUE(aim->UseAutoAim);
    EXPECT_TRUE(BaseProfile::ResolveValue(TargetManager::AutoAimKey, false)) << "stored at once";
}

TEST_F(AimWorld, AHiddenCrosshairIsDisabledAndKeepsItsGoalAndColour) {
    Body("Target", Faction::Police, {1, 1, 10}, 4);
    Step(2);
    const Vector2 goal = aim->CrosshairImagePosition();
    aim->HideCrosshair = true;
    // The target is cleared by hand while the image is hidden. Red and the old goal must remain,
    // which shows that a hidden crosshair is not updated toward rest.
    aim->AutoAimTarget = nullptr;
    Step();
    EXPECT_FALSE(crosshair->enabled());
    EXPECT_TRUE(SameColor(crosshair->color, Color::red));
    EXPECT_EQ(aim->CrosshairImagePosition(), goal);
    aim->HideCrosshair = false;
    Step();
    EXPECT_TRUE(crosshair->enabled());
}

TEST_F(AimWorld, ATargetBehindTheCameraLeavesTheCrosshairAtRest) {
    // A long interval, and one step to use up the first probe; otherwise a probe could replace the
    // target set by hand below.
    aim->aimingUpdateRate = 1000;
    Step();
    HitEntity* behind = Body("Behind", Faction::Police, {2, 1, -10});
    aim->AutoAimTarget = behind->transform();
    Step();
    // Projecting a point behind the camera gives mirrored screen coordinates, so the goal must
    // stay at rest and not follow them.
    EXPECT_EQ(aim->CrosshairImagePosition(), rest->position());
    EXPECT_TRUE(SameColor(crosshair->color, Color::red)) << "still the target";
}

TEST_F(AimWorld, WithoutACrosshairImageItWarnsAndAutoAimStaysOff) {
    aim->CrosshairImage = nullptr;
    // Stored as true so that auto-aim ending up off comes from the missing image and not from the
    // saved choice. The image is removed before the first step, where the warning is logged.
    BaseProfile::StoreValue(true, TargetManager::AutoAimKey);
    LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(LogType::Warning, "Crosshair Image is not set!"));
    EXPECT_FALSE(aim->UseAutoAim);
}

}  // namespace
