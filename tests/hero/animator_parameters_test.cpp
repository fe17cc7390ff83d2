/*
 * Tests the link between the hero's controller and its animator from both ends. The first fixtures
 * step a full hero body: a test writes the driver's input or attack record, runs updates, then
 * reads the animator parameters, crosshair, look weights or vehicle hold that result. The last
 * fixture drops that controller, sets the parameters by hand on the "Animators/Hero" content, and
 * checks which states follow and which clip events reach a probe. Read together, they fix the
 * parameter, state and event names that code and content must share. Input takes effect on the
 * next update, so the order of setting, stepping and checking matters throughout.
 */
#include "combat/melee_hit_assistant.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "hero/armed_fixture.h"
#include "hero/entity_fixture.h"
#include "hero/hero_body.h"
#include "hero/shooting_assistant.h"
#include "hero/target_manager.h"
#include "platform/json.h"
#include "vehicles/drivable_vehicle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::AnimState;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::RangedAttackState;
using Game::Character::CharacterController::TargetManager;
using Game::GlobalComponent::PoolManager;
using Game::Weapons::RangedWeapon;
using Game::Weapons::WeaponController;
using hero_testing::AnimationController;
using hero_testing::HeroBodyTest;

// The clips' events as the body's components hear them.
class AnimationEventProbe : public Behaviour {
public:
    // Registers the methods under the names the clips' events use. An event whose name is not
    // registered has no receiver, which the test that plays each base-layer state would see as a
    // logged error.
    static void Describe(TypeBuilder<AnimationEventProbe>& t) {
        t.Method("ClimbStart", &AnimationEventProbe::ClimbStart);
        t.Method("ClimbEnd", &AnimationEventProbe::ClimbEnd);
        t.Method("Smash", &AnimationEventProbe::Smash);
        t.Method("ExitAnimStart", &AnimationEventProbe::ExitAnimStart);
        t.Method("ExitAnimEnd", &AnimationEventProbe::ExitAnimEnd);
        t.Method("StartTweak", &AnimationEventProbe::StartTweak);
        t.Method("GroundedSlamSkill", &AnimationEventProbe::GroundedSlamSkill);
    }
    // Each handler only appends its own name, so the probe records events without acting on them
    // and cannot influence the animator under test.
    void ClimbStart() { heard.push_back("ClimbStart"); }
    void ClimbEnd() { heard.push_back("ClimbEnd"); }
    void Smash() { heard.push_back("Smash"); }
    void ExitAnimStart() { heard.push_back("ExitAnimStart"); }
    void ExitAnimEnd() { heard.push_back("ExitAnimEnd"); }
    void StartTweak() { heard.push_back("StartTweak"); }
    void GroundedSlamSkill() { heard.push_back("GroundedSlamSkill"); }

    // Keeps arrival order and repeats, so comparing it with a whole list proves the sequence and
    // that nothing fired twice. It is not emptied by itself: a test clears it before the stretch
    // it wants to judge.
    std::vector<std::string> heard;
};

ENGINE_TYPE(AnimationEventProbe, Behaviour)

namespace {

using Strings = std::vector<std::string>;

// ---- The parameters a body's steps leave on its animator ----

// The hero's body standing on the ground, not attacking.
class AnimatorParameters : public HeroBodyTest {
protected:
    // The attack move is set to None before the body settles, so no blow or smash is asked for
    // while it comes to rest. A test that needs the state before the first update has to call
    // Build itself instead.
    void Make() {
        Build(true, 70.0f, true);
        driver->attack.MeleeAttackState = MeleeAttackState::None;
        Settle();
    }

    // An explosion template of the given range that hurts everything.
    GameObject* Blast(float range) {
        // The range is spliced into the JSON as text, so 3.5 becomes "ExplosionRange":3.500000. A
        // layer mask of -1 has its bits all set and so affects each layer, while the blocker mask
        // of 0 names no layer that could shield a victim.
        return runtime.CreateTemplate(
            Json::parse(R"({"name":"Smash","components":[{"type":"Game::Effects::Explosion","AffectedLayerMask":-1,
                "ExplosionBlockerLayerMask":0,"MaxDamage":50,"ExplosionRange":)" +
                        std::to_string(range) + "}]}"),
            "test");
    }

    // The manager is not handed to the controller; its presence in the scene is enough for the
    // controller to reach it. Tests keep the returned pointer to read HideCrosshair.
    TargetManager* Aim() {
        auto* aim = GameObject::Create("TargetManager")->AddComponent<TargetManager>();
        aim->ShootingLayerMask = Physics::AllLayers;
        return aim;
    }

    // Only writes the attack record. The animator does not change until the next Step, and the
    // move stays requested until a test writes None.
    void Strike(MeleeAttackState move) { driver->attack.MeleeAttackState = move; }
    bool Bool(const char* name) const { return animator->GetBool(name); }
};

// With a smash template set and no robot or hero ahead, the punch becomes a smash. The flag is up
// for one update only, and the crosshair returns in the same update that lowers it, one update
// sooner than after a blow.
TEST_F(AnimatorParameters, ASmashDecisionRaisesDoSmashForOneUpdateAndHidesTheCrosshairMeanwhile) {
    Make();
    TargetManager* aim = Aim();
    // The template is what turns the move into a smash; without one the same punch would raise
    // "DoMelee".
    controller->SmashPrefab = Blast(1);
    Strike(MeleeAttackState::PunchLeft1);
    Step(1);
    EXPECT_TRUE(Bool("DoSmash"));
    EXPECT_FALSE(Bool("DoMelee")) << "a smash, not a blow";
    EXPECT_FALSE(controller->useIKLook) << "no look IK during a smash";
    EXPECT_TRUE(aim->HideCrosshair);

    Strike(MeleeAttackState::None);
    Step(1);
    EXPECT_FALSE(Bool("DoSmash")) << "the next update lowers it";
    EXPECT_TRUE(controller->useIKLook);
    EXPECT_FALSE(aim->HideCrosshair) << "no blow was started, so the crosshair is back at once";
}

// A blow keeps "DoMelee" up while it is asked for; the crosshair comes back one update after it is lowered.
TEST_F(AnimatorParameters, ABlowCarriesItsMoveWeaponAndSpeedUntilTheAttackStops) {
    Make();
    TargetManager* aim = Aim();
    // No smash template is set in this test, so the strike goes out as a blow even though nothing
    // stands ahead.
    controller->meleeWeaponAttackSpeedMultipler = 1.5f;
    driver->attack.MeleeWeaponType = Game::Weapons::MeleeWeaponType::Knife;
    Strike(MeleeAttackState::StabRight2);
    Step(1);
    EXPECT_TRUE(Bool("DoMelee"));
    EXPECT_EQ(animator->GetInteger("Melee"), static_cast<int>(MeleeAttackState::StabRight2));
    EXPECT_EQ(animator->GetInteger("MeleeWeaponType"), static_cast<int>(Game::Weapons::MeleeWeaponType::Knife));
    EXPECT_FLOAT_EQ(animator->GetFloat("MeleeWeaponAttackSpeed"), 1.5f);
    EXPECT_TRUE(aim->HideCrosshair);

    // The crosshair lags the flag by one update: the first step after None lowers "DoMelee" with
    // the crosshair still hidden, and the second step shows it again.
    Strike(MeleeAttackState::None);
    Step(1);
    EXPECT_FALSE(Bool("DoMelee"));
    EXPECT_TRUE(aim->HideCrosshair) << "the update that lowers the blow leaves the crosshair";
    Step(1);
    EXPECT_FALSE(aim->HideCrosshair);
}

// The controller picks a blow when a "Robot" or "Player" thing is within the 4-unit ray, or when
// there is no template to smash with. The last case has an untagged thing and still expects a
// blow, so the blow and HasRobotInFront are checked separately.
TEST_F(AnimatorParameters, ARobotOrHeroJustAheadTakesABlowAnythingElseIsSmashed) {
    struct Case {
        const char* what;
        const char* tag;
        float ahead;  // distance of the thing's near face
        bool canSmash;
        bool blow;
    };
    const std::vector<Case> cases = {
        {"robot 3 ahead", "Robot", 3.0f, true, true},
        {"hero 3 ahead", "Player", 3.0f, true, true},
        {"robot beyond the 4-unit ray", "Robot", 4.5f, true, false},
        {"untagged thing", "Untagged", 3.0f, true, false},
        {"no smash template", "Untagged", 3.0f, false, true},
    };
    Make();
    Aim();
    // Lifts the ray to 1.2 above the body's origin. The slab is 0.4 high and centred at that
    // height, so it spans 1.0 to 1.4.
    hero->SetNPCShootVectorOffset({0.0f, 1.2f, 0.0f});
    GameObject* blast = Blast(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->SmashPrefab = c.canSmash ? blast : nullptr;
        // A thin slab at chest height: the ray raised by the aim offset meets it, a ray at the feet would not.
        GameObject* thing = GameObject::Create("Thing");
        thing->SetTag(c.tag);
        // The slab is 0.2 deep, so placing its centre 0.1 further out puts the near face exactly
        // at `ahead`: 4.5 lies past the 4-unit ray, 3.0 within it.
        thing->transform()->SetPosition(body->transform()->position() + Vector3{0.0f, 1.2f, c.ahead + 0.1f});
        thing->AddComponent<BoxCollider>()->SetSize({1.0f, 0.4f, 0.2f});
        // One update with the slab in place and no attack, so that the decision in the next update
        // is made with the thing already in the world.
        Step(1);
        Strike(MeleeAttackState::PunchRight1);
        Step(1);
        EXPECT_EQ(Bool("DoMelee"), c.blow);
        EXPECT_EQ(Bool("DoSmash"), !c.blow);
        // Having a std::string on the right makes this compare the text of the tag rather than two
        // pointers.
        EXPECT_EQ(controller->HasRobotInFront(), c.tag != std::string("Untagged") && c.ahead < 4.0f);
        // The attack is dropped and the slab destroyed before two more updates, so neither the old
        // flags nor the old obstacle can decide the next case.
        Strike(MeleeAttackState::None);
        Destroy(thing);
        Step(2);
    }
}

// The smash clip's event throws the pooled blast ahead of the body, in the body's own axes,
// hurting what stands there on the hero's account and never the body itself.
TEST_F(AnimatorParameters, TheSmashEventBlastsAtTheOffsetInBodyAxesAndSparesTheBody) {
    Make();
    GameObject::Create("Pools")->AddComponent<PoolManager>();
    // The range of 3.5 is chosen against both distances. The blast lies about 3.2 from the body's
    // origin (the root of 9 + 0.25 + 1), so the body is within reach and must be spared on
    // purpose; the "WorldAxes" box is about 4.5 away (the root of 4 + 16) and stays out of reach.
    controller->SmashPrefab = Blast(3.5f);
    controller->SmashOffset = {1.0f, 0.5f, 3.0f};
    body->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // The rigidbody is given the same rotation as the transform, so that physics and transform
    // agree on which way the body faces.
    rbody->SetRotation(body->transform()->rotation());
    const Vector3 origin = body->transform()->position();
    // Facing +x the body's right is -z: the blast lands at (3, 0.5, -1) from the body.
    const auto box = [&](const char* name, Vector3 at) {
        return hero_test::MakeEntity(name, Faction::Civilian, origin + at, [](GameObject& o) {
            o.AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        });
    };
    HitEntity* there = box("There", {3.0f, 0.5f, -1.0f});
    HitEntity* worldAxes = box("WorldAxes", {1.0f, 0.5f, 3.0f});
    const float heroHealth = hero->Health.Current;

    Strike(MeleeAttackState::PunchLeft1);
    Step(1);
    // One update of the request is enough: the smash clip goes on playing after the flag is
    // lowered, and its event calls Smash somewhere within the 40 updates that follow.
    Strike(MeleeAttackState::None);
    Step(40);
    EXPECT_LT(there->Health.Current, 100.0f);
    EXPECT_EQ(there->LastHitOwner.Get(), hero) << "the hero's blast";
    EXPECT_FLOAT_EQ(worldAxes->Health.Current, 100.0f) << "the offset is not in world axes";
    EXPECT_FLOAT_EQ(hero->Health.Current, heroHealth);
    EXPECT_EQ(hero->LastHitOwner.Get(), nullptr) << "the body is never its own blast's victim";
}

// Calls Smash directly, without the clip, to reach its two early ways out: no template, then a
// template but no PoolManager. The log capture starts between them, so the error count covers the
// second call only.
TEST_F(AnimatorParameters, SmashWithoutATemplateOrPoolsDoesNothing) {
    Make();
    controller->Smash();  // no template
    controller->SmashPrefab = Blast(3);
    LogCapture log;
    controller->Smash();  // no pools
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

// ClimbHigh has no caller: whatever the body does, the trigger stays down.
TEST_F(AnimatorParameters, ClimbHighIsNeverFired) {
    Make();
    struct Phase {
        const char* what;
        std::function<void()> set;
    };
    // The phases build on each other, since each changes one input and leaves the earlier ones
    // standing. The "smash" phase therefore only needs to add a template: the punch asked for in
    // the "blow" phase is still being requested.
    const std::vector<Phase> phases = {
        {"walk", [&] { driver->record.camMove = Vector3::forward; }},
        {"jump", [&] { driver->record.jump = true; }},
        {"blow", [&] { Strike(MeleeAttackState::PunchLeft2); }},
        {"smash", [&] { controller->SmashPrefab = Blast(1); }},
        {"shoot", [&] { driver->attack.RangedAttackState = RangedAttackState::Shoot; }},
        {"reload", [&] { driver->attack.RangedAttackState = RangedAttackState::Recharge; }},
        {"die", [&] { driver->record.die = true; }},
        {"reset", [&] { driver->record.die = false, driver->record.reset = true; }},
    };
    for (const Phase& p : phases) {
        p.set();
        // Checked after each single update, because a trigger can be raised and used up again
        // between two checks that lie further apart.
        for (int i = 0; i < 10; ++i) {
            Step(1);
            ASSERT_FALSE(Bool("ClimbHigh")) << p.what;
        }
    }
}

// Without a runtime controller the animator has no parameters to write, so the body's update must
// pass over it, crosshair included.
TEST_F(AnimatorParameters, AnUninitialisedAnimatorIsLeftAlone) {
    Make();
    TargetManager* aim = Aim();
    animator->SetRuntimeAnimatorController(nullptr);
    struct Case {
        MeleeAttackState move;
        bool hidden;
    };
    // Each case starts from the crosshair value that a working update would overturn: no attack
    // would show a hidden crosshair, and a punch would hide a visible one. A single stray write is
    // therefore visible in either direction.
    for (const Case c : {Case{MeleeAttackState::None, true}, Case{MeleeAttackState::PunchLeft1, false}}) {
        aim->HideCrosshair = c.hidden;
        Strike(c.move);
        LogCapture log;
        Step(3);
        EXPECT_FALSE(log.Contains(LogType::Warning, "Animator is not playing")) << "no parameter was written";
        EXPECT_EQ(aim->HideCrosshair, c.hidden) << "the crosshair is not touched either";
    }
}

// ---- Look IK ----

TEST_F(AnimatorParameters, LookIKTakesTheWeightsOfTheAttackAndAimsOffsetByTheWeapon) {
    Make();
    // Owner and weaponController link the weapons and the hero in both directions, and choosing
    // slot 0 makes the gun the current weapon, whose AimOffset the look target is shifted by.
    auto* weapons = body->AddComponent<WeaponController>();
    weapons->Owner = hero;
    hero->weaponController = weapons;
    RangedWeapon* gun = hero_test::AddWeaponSlot<RangedWeapon>(weapons, body->transform(), "Gun");
    gun->AimOffset = {0.1f, 0.2f};
    weapons->ChooseSlot(0);
    auto& settings = controller->advancedSettings;
    // The three sets differ in each of their five weights, so a look that took its weights from
    // the wrong set cannot pass by accident.
    settings.IdlelookAtWeights = {0.3f, 0.1f, 0.4f, 0.0f, 0.6f};
    settings.AimlookAtWeights = {0.9f, 0.5f, 0.7f, 0.2f, 0.3f};
    settings.FlyAimlookAtWeights = {0.8f, 0.6f, 0.5f, 0.1f, 0.4f};
    GameObject* target = GameObject::Create("LookTarget");
    target->transform()->SetPosition({5.0f, 2.0f, 5.0f});

    struct Case {
        const char* what;
        bool aim, canAttack, superFlying, withTarget;
        AnimationController::LookAtWeights expected;
        bool weaponOffset;
    };
    // Aiming or being able to attack each selects the aim weights and the weapon's offset. Flight
    // swaps in the fly weights while aiming, and a look target replaces the point looked at
    // without changing the idle weights.
    const std::vector<Case> cases = {
        {"idle", false, false, false, false, settings.IdlelookAtWeights, false},
        {"aiming", true, false, false, false, settings.AimlookAtWeights, true},
        {"striking without aiming", false, true, false, false, settings.AimlookAtWeights, true},
        {"aiming in flight", true, false, true, false, settings.FlyAimlookAtWeights, true},
        {"idle with a look target", false, false, false, true, settings.IdlelookAtWeights, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recomputed for each case from where the body is now, so the look point stays 1.5 up and
        // 10 along world z from it.
        driver->record.lookPos = body->transform()->position() + Vector3{0.0f, 1.5f, 10.0f};
        driver->attack.Aim = c.aim;
        driver->attack.CanAttack = c.canAttack;
        controller->lookTarget = c.withTarget ? target->transform() : nullptr;
        Step(1);
        // The flight flag is raised only around the direct IK call. Raising it before Step would
        // let a whole update run as if the hero were flying.
        controller->IsSuperFlying = c.superFlying;
        controller->OnAnimatorIK(0);
        controller->IsSuperFlying = false;

        const LookAtWeights& w = animator->lookAtWeights();
        EXPECT_FLOAT_EQ(w.weight, c.expected.weight);
        EXPECT_FLOAT_EQ(w.bodyWeight, c.expected.bodyWeight);
        EXPECT_FLOAT_EQ(w.headWeight, c.expected.headWeight);
        EXPECT_FLOAT_EQ(w.eyesWeight, c.expected.eyesWeight);
        EXPECT_FLOAT_EQ(w.clampWeight, c.expected.clampWeight);
        const Vector3 look = c.withTarget ? target->transform()->position() : driver->record.lookPos;
        const Transform* t = body->transform();
        const float d = Vector3::Distance(look, t->position());
        // The offset grows with distance, which keeps it a constant angle on screen. With the look
        // point 1.5 up and 10 ahead, d is about 10.1, so an AimOffset of (0.1, 0.2) moves the
        // point about 1.0 to the body's right and 2.0 up.
        const Vector3 expected = c.weaponOffset ? look + t->right() * 0.1f * d + Vector3::up * 0.2f * d : look;
        EXPECT_NEAR(Vector3::Distance(animator->lookAtPosition(), expected), 0.0f, 1e-3f);
    }
}

// Uses Build rather than Make because Make already runs updates while settling, and the first
// check needs a controller that has not received an attack record yet.
TEST_F(AnimatorParameters, LookIKIsSkippedBeforeTheFirstStepAndDuringASmashAndClampsTheHeadWeight) {
    Build(true, 70.0f, true);
    const LookAtWeights before = animator->lookAtWeights();
    controller->OnAnimatorIK(0);  // no attack record yet
    EXPECT_FLOAT_EQ(animator->lookAtWeights().weight, before.weight);

    driver->attack.MeleeAttackState = MeleeAttackState::None;
    Step(3);
    // The default weights ask for a head weight of 2.5: the animator holds it at 1.
    EXPECT_FLOAT_EQ(animator->lookAtWeights().headWeight, 1.0f);
    EXPECT_FLOAT_EQ(animator->lookAtWeights().bodyWeight, 0.2f);

    // The changed weight of 0.25 shows whether the call went through: if the IK pass ran, the
    // animator would report it instead of the earlier 1.0.
    controller->advancedSettings.IdlelookAtWeights.weight = 0.25f;
    controller->useIKLook = false;
    controller->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(animator->lookAtWeights().weight, 1.0f) << "look IK off: the weights stay";
}

// ---- Vehicle animations ----

// The hero seated on a vehicle's seat, tilted, with its collider and weapon put away.
class VehicleHold : public AnimatorParameters {
protected:
    // Gives the hero the collider and weapon that a hold puts away and its release brings back.
    // The seat is created empty here; the body is placed on it only when a test calls Seat.
    void SetUp() override {
        Make();
        hero->collider = body->GetComponent<Collider>();
        weapons = body->AddComponent<WeaponController>();
        weapons->Owner = hero;
        hero->weaponController = weapons;
        gun = hero_test::AddWeaponSlot<RangedWeapon>(weapons, body->transform(), "Gun");
        weapons->ChooseSlot(0);
        seat = GameObject::Create("Seat");
    }

    // Sets up by hand what the release has to undo: the parent, the tilt, the disabled collider
    // and the hidden gun. The hero component stays enabled, so a test can see whether the hold
    // itself disables it.
    void Seat() {
        body->transform()->SetParent(seat->transform());
        body->transform()->SetEulerAngles({10.0f, 40.0f, 5.0f});
        hero->collider->SetEnabled(false);
        gun->gameObject()->SetActive(false);
    }

    // Compares only the up axes, so the heading is free. The limit allows a lean of about 0.8
    // degrees, while the 10 and 5 degree tilt from Seat gives about 0.98 and fails.
    bool Upright() const { return Vector3::Dot(body->transform()->up(), Vector3::up) > 0.9999f; }

    // The complete result of a release, including being detached from the seat. It does not fit a
    // hero in transformer form, whose release keeps the parent.
    bool Released() const {
        return !controller->IsGettingInOrOut() && hero->enabled() && hero->collider->enabled() &&
               gun->gameObject()->activeSelf() && body->transform()->parent() == nullptr && Upright();
    }

    bool InBaseState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

    // Game seconds until the hold ends, at most `limit`.
    float SecondsHeld(float limit) {
        // The limit ends the loop if no release comes, so a missing release shows up as a wrong
        // duration instead of a test that hangs. Time is counted in whole updates, which is why
        // callers allow a small tolerance.
        const float from = Time::time();
        while (controller->IsGettingInOrOut() && Time::time() - from < limit) Step(1);
        return Time::time() - from;
    }

    WeaponController* weapons = nullptr;
    RangedWeapon* gun = nullptr;
    GameObject* seat = nullptr;
};

// ExitAnimEnd undoes a hold and nothing else: called with none active, it must not detach or
// straighten a hero who is simply sitting in the vehicle.
TEST_F(VehicleHold, ExitAnimEndWithoutAHoldChangesNothing) {
    Seat();
    controller->ExitAnimEnd();
    EXPECT_EQ(body->transform()->parent(), seat->transform());
    EXPECT_FALSE(hero->collider->enabled());
    EXPECT_FALSE(gun->gameObject()->activeSelf());
    EXPECT_FALSE(Upright()) << "the tilt is kept";
    EXPECT_TRUE(hero->enabled());
    EXPECT_FALSE(controller->IsGettingInOrOut());
}

// Three calls can start a hold, and ExitAnimEnd must end each of them. Only ExitAnimStart also
// disables the hero component; the other two leave it running. In transformer form the release
// restores everything except the parent, which stays the seat.
TEST_F(VehicleHold, EachHoldIsLetGoByExitAnimEnd) {
    struct Case {
        const char* what;
        std::function<void()> hold;
        bool transformer;
        bool heroDisabled;
    };
    const std::vector<Case> cases = {
        {"exit animation start", [&] { controller->ExitAnimStart(); }, false, true},
        {"vehicle exit", [&] { controller->GetInOutVehicle(VehicleType::Car, false, false, true, false, false); }, false,
         false},
        {"start in a car", [&] { controller->StartInCar(VehicleType::Car, false, false); }, false, false},
        {"transformer form", [&] { controller->ExitAnimStart(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the hold begins, so both taking it and letting it go see the same form.
        hero->IsTransformer = c.transformer;
        Seat();
        c.hold();
        EXPECT_TRUE(controller->IsGettingInOrOut());
        EXPECT_EQ(hero->enabled(), !c.heroDisabled);
        controller->ExitAnimEnd();
        EXPECT_FALSE(controller->IsGettingInOrOut());
        EXPECT_TRUE(hero->enabled());
        EXPECT_TRUE(hero->collider->enabled());
        EXPECT_TRUE(gun->gameObject()->activeSelf()) << "the weapon is shown again";
        EXPECT_EQ(body->transform()->parent(), c.transformer ? seat->transform() : nullptr);
        EXPECT_TRUE(Upright());
        // A transformer is still parented to the seat after its release, so the body is detached
        // here rather than relying on ExitAnimEnd.
        body->transform()->SetParent(nullptr);
    }
}

// Each case gets in and then out again. The second argument of GetInOutVehicle tells entry from
// exit, the third forces the move, and the last two say whether the hero jumps and whether he does
// so in the air.
TEST_F(VehicleHold, GettingOutSetsTheExitParameters) {
    struct Case {
        const char* what;
        bool force, jump, jumpInAir;
        bool onGround, forceGet;
    };
    // Getting in leaves "ForceGet" up; a jump out keeps it.
    const std::vector<Case> cases = {
        {"jump out in the air", false, true, true, false, true},
        {"jump out on the ground", false, true, false, true, true},
        {"walk out", false, false, false, true, false},
        {"forced walk out", true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised before each case so that a false afterwards can only come from the exit. Only the
        // jump in the air lowers it.
        animator->SetBool("OnGround", true);
        // The forced entry leaves "ForceGet" up on purpose. A walk out then overwrites it with its
        // own force value, while a jump out does not touch it, which explains the true expected
        // for jumps that pass force as false. Entering a car and leaving a motorbike also shows
        // that the exit writes its own vehicle type.
        controller->GetInOutVehicle(VehicleType::Car, true, true, false, false, false);
        ASSERT_TRUE(Bool("ForceGet"));
        ASSERT_FALSE(controller->IsGettingInOrOut()) << "getting in holds nothing by itself";
        controller->GetInOutVehicle(VehicleType::Motorbike, false, c.force, true, c.jump, c.jumpInAir);
        EXPECT_EQ(Bool("OnGround"), c.onGround);
        EXPECT_EQ(Bool("ForceGet"), c.forceGet);
        EXPECT_EQ(Bool("JumpOut"), c.jump);
        EXPECT_TRUE(Bool("CharacterLeftFromVehicle"));
        EXPECT_TRUE(Bool("GetOut"));
        EXPECT_EQ(animator->GetInteger("VehicleType"), static_cast<int>(VehicleType::Motorbike));
        EXPECT_TRUE(controller->IsGettingInOrOut());
        // Ends the hold so that the next case starts free, as the assertion after its entry
        // requires.
        controller->ExitAnimEnd();
    }
}

// The release is timed from the clip playing when the exit is asked for, not from the exit clip.
// From "Grounded" that is 0.8 s times the multiplier, or 0.56 s, which makes the multiplier 0.7.
// The assertion on the state guards this: from another state the expected time would differ.
TEST_F(VehicleHold, AnExitReleasesTheHeroAfterMostOfTheClipBeingLeft) {
    Seat();
    Step(5);
    ASSERT_TRUE(InBaseState("Grounded"));
    controller->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);
    EXPECT_NEAR(SecondsHeld(2.0f), 0.8f * AnimationController::ExitTimeMultipler, 0.03f) << "the 0.8 s locomotion clip";
    EXPECT_TRUE(Released());
}

// A quick re-entry must not be let go by the release the exit before it scheduled (0.56 s).
TEST_F(VehicleHold, AReEntryDropsTheReleaseOfTheExitBeforeIt) {
    struct Case {
        const char* what;
        std::function<void()> reenter;
    };
    const std::vector<Case> cases = {
        {"getting in again", [&] { controller->GetInOutVehicle(VehicleType::Car, true, false, false, false, false); }},
        {"hold taken again", [&] { controller->ExitAnimStart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step(150);  // whatever the last case left has played out
        Seat();
        ASSERT_TRUE(InBaseState("Grounded"));
        controller->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);
        Step(10);
        // Disabled by hand so that a release surviving the re-entry would betray itself by
        // enabling the hero again.
        hero->SetEnabled(false);  // as the vehicle takes the hero in
        c.reenter();
        // At 0.02 s an update, 10 and 25 updates come to 0.7 s since the exit: later than the old
        // release at 0.56 s, but earlier than the end of the 1.2 s exit clip, whose event would
        // rightly end the hold.
        Step(25);  // past the old release, before the exit clip's own end
        // The entry cancels the pending release but not the hold the exit had taken, so the hero
        // is still held even though getting in takes no hold of its own.
        EXPECT_TRUE(controller->IsGettingInOrOut());
        EXPECT_FALSE(hero->enabled());
        EXPECT_EQ(body->transform()->parent(), seat->transform());
        // A fresh exit followed at once by ExitAnimEnd brings the body back to the fully released
        // state the next case starts from.
        controller->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);
        controller->ExitAnimEnd();
        ASSERT_TRUE(Released());
    }
}

TEST_F(VehicleHold, StartingInACarReplacesAPendingReleaseWithItsOwn) {
    controller->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);  // 0.56 s
    Step(10);
    ASSERT_TRUE(InBaseState("GetOut_Car"));
    controller->StartInCar(VehicleType::Car, true, false);
    EXPECT_TRUE(Bool("ForceGet"));
    EXPECT_FALSE(Bool("DeadInCar"));
    EXPECT_TRUE(Bool("StartInCar"));
    EXPECT_NEAR(SecondsHeld(3.0f), 1.2f * AnimationController::ExitTimeMultipler, 0.03f) << "the 1.2 s car exit clip";
}

// With no vehicle the trigger must stay down. With one, the vehicle's own kind selects the clip,
// and from there the clip's events do the work: the first takes the hold and disables the hero, a
// later one raises tweakStart.
TEST_F(VehicleHold, AnInstantEntryPlaysTheGetInOfTheVehiclesKindWhichTakesTheHeroAway) {
    controller->SetGetInTrigger(nullptr);
    EXPECT_FALSE(Bool("GetIn"));
    GameObject* tank = GameObject::Create("Tank");
    controller->SetGetInTrigger(tank->AddComponent<Game::Vehicle::DrivableTank>());
    EXPECT_EQ(animator->GetInteger("VehicleType"), static_cast<int>(VehicleType::Tank));
    Step(12);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("GetIn_Tank"));
    EXPECT_TRUE(controller->IsGettingInOrOut()) << "the clip's first event holds the hero";
    EXPECT_FALSE(hero->enabled());
    Step(100);
    EXPECT_TRUE(controller->tweakStart) << "the clip raises the seating";
}

TEST_F(VehicleHold, AnUnanimatedEntryHidesTheObjectAndAnExitShowsIt) {
    GameObject* model = GameObject::Create("Model");
    controller->NotAnimatedGetInOutVehicle(true, model);
    EXPECT_FALSE(model->activeSelf());
    controller->NotAnimatedGetInOutVehicle(false, model);
    EXPECT_TRUE(model->activeSelf());
    // Makes no check of its own: the call only has to return when there is no object to hide.
    controller->NotAnimatedGetInOutVehicle(true, nullptr);
}

// ---- The hero's controller content ----

// A bare body on the hero's controller: the test sets the parameters the controller would.
class HeroController : public engine::testing::EngineTest {
protected:
    // Loads the real controller content, so renaming a state, parameter or clip event there shows
    // up in these tests. The single update lets the animator start before a test reads its state.
    HeroController() {
        GameObject* hero = GameObject::Create("Hero");
        probe = hero->AddComponent<AnimationEventProbe>();
        hero->AddComponent<WeaponController>();
        animator = hero->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Hero"));
        Step(1);
    }

    const AnimatorControllerLayer& Layer(int index) const {
        return animator->runtimeAnimatorController()->layers()[static_cast<std::size_t>(index)];
    }
    // Looks up the state's definition in the controller through the hash the animator reports,
    // which gives access to its name and its attached behaviours. Layer 0 is the whole body, layer
    // 1 the upper body.
    const AnimatorState& Current(int layer = 0) const {
        const AnimatorControllerLayer& l = Layer(layer);
        return l.states[static_cast<std::size_t>(l.stateByHash.at(animator->GetCurrentAnimatorStateInfo(layer).shortNameHash))];
    }
    std::string State(int layer = 0) const { return Current(layer).name; }
    // Turns seconds into updates of 0.02 s. The added half rounds to the nearest count, as a
    // quotient falling just under 15 for 0.3 s would otherwise be cut to 14.
    void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

    // Nothing going on: standing on the ground.
    void AtRest() {
        // Lowers flags only. Triggers, integers and floats keep their values, and the current
        // state does not change by itself, so tests also call Play where they need a known
        // starting state.
        for (const char* b : {"Crouch", "DoMelee", "RangedWeaponShoot", "RangedWeaponRecharge", "JumpOut", "DeadInCar",
                              "NearWall", "IsOnWater", "UseSuperheroLandings", "Flying", "Gliding", "IsFlying", "DoSmash"}) {
            animator->SetBool(b, false);
        }
        animator->SetBool("OnGround", true);
    }

    AnimationEventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

// Each way through the air ends back in "Grounded", the only state a jump starts from.
TEST_F(HeroController, TheAirPathsComeBackToGrounded) {
    // One step along a path: change the parameters, let the given time pass, then expect the
    // state. Parameters stay set for the moves after it.
    struct Move {
        std::function<void()> set;
        float seconds;
        const char* expected;
    };
    struct Path {
        const char* what;
        std::vector<Move> moves;
    };
    // The closures capture by copy because they are stored in the table and run long after these
    // helpers have returned.
    const auto flag = [this](const char* name, bool on) { return [=, this] { animator->SetBool(name, on); }; };
    const auto both = [](std::function<void()> a, std::function<void()> b) { return [=] { a(), b(); }; };
    const auto shot = [this] { animator->SetTrigger("ShootRopeFly"); };
    // The rope and flight paths also check what must not happen: leaving the ground or nearing a
    // wall does not end "RopeFly" or "Fly" while its flag is up. Only lowering the flag does, and
    // the other flags then choose between "Airborne", "WallClimb" and "Grounded". The superhero
    // landing is caught after 0.3 s while it still plays, and an empty move then waits for it to
    // finish.
    const std::vector<Path> paths = {
        {"jump and glide", {{flag("OnGround", false), 0.5f, "Airborne"},
                            {flag("Gliding", true), 0.5f, "Glide"},
                            {both(flag("OnGround", true), flag("Gliding", false)), 1.0f, "Grounded"}}},
        {"rope flight", {{both(shot, flag("Flying", true)), 0.5f, "RopeFly"},
                         {flag("OnGround", false), 0.5f, "RopeFly"},
                         {flag("Flying", false), 0.5f, "Airborne"},
                         {flag("OnGround", true), 1.0f, "Grounded"}}},
        {"rope flight onto a wall", {{both(shot, flag("Flying", true)), 0.5f, "RopeFly"},
                                     {both(flag("OnGround", false), flag("NearWall", true)), 0.5f, "RopeFly"},
                                     {flag("Flying", false), 0.5f, "WallClimb"},
                                     {both(flag("NearWall", false), flag("OnGround", true)), 1.0f, "Grounded"}}},
        {"super flight", {{flag("IsFlying", true), 0.5f, "Fly"},
                          {flag("OnGround", false), 0.5f, "Fly"},
                          {flag("IsFlying", false), 0.5f, "Airborne"},
                          {flag("OnGround", true), 1.0f, "Grounded"}}},
        {"glide into flight", {{flag("OnGround", false), 0.5f, "Airborne"},
                               {flag("Gliding", true), 0.5f, "Glide"},
                               {flag("IsFlying", true), 0.5f, "Fly"},
                               {both(flag("IsFlying", false), flag("OnGround", true)), 1.0f, "Grounded"}}},
        {"superhero landing", {{flag("UseSuperheroLandings", true), 0.5f, "Grounded"},
                               {flag("OnGround", false), 0.5f, "Airborne"},
                               {flag("OnGround", true), 0.3f, "SuperheroLanding"},
                               {[] {}, 1.0f, "Grounded"}}},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        // Each path starts from the same flags and state, whatever the previous one left behind.
        AtRest();
        animator->Play("Grounded");
        Seconds(0.5f);
        for (const Move& m : p.moves) {
            m.set();
            Seconds(m.seconds);
            EXPECT_EQ(State(), m.expected);
        }
    }
}

// The climb's speed comes from the animation, as no controller moves this bare body. The sign of
// "Forward" decides between up and down, and the push along z keeps the body against the wall.
TEST_F(HeroController, AWallClimbRisesWithTheForwardAmountAndPressesIntoTheWall) {
    animator->SetBool("OnGround", false);
    animator->SetBool("NearWall", true);
    animator->SetFloat("Forward", 1.0f);
    Seconds(0.5f);
    ASSERT_EQ(State(), "WallClimb");
    EXPECT_GT(animator->velocity().y, 1.0f);
    EXPECT_GT(animator->velocity().z, 1.0f);
    animator->SetFloat("Forward", -1.0f);
    Seconds(0.1f);
    EXPECT_LT(animator->velocity().y, -1.0f) << "pulling back climbs down";
}

// After 0.15 s the vault must already be playing but still silent; 1.6 s later both events have
// arrived, in order, and the body stands again. Clearing the probe first keeps the first vault's
// events out of the second's check.
TEST_F(HeroController, AVaultStartsThenEndsItsMotionAndReturnsToGrounded) {
    for (const char* vault : {"ClimbLow", "ClimbMedium"}) {
        SCOPED_TRACE(vault);
        probe->heard.clear();
        animator->SetTrigger(vault);
        Seconds(0.15f);
        EXPECT_EQ(State(), vault);
        EXPECT_TRUE(probe->heard.empty()) << "the motion starts after the take-off";
        Seconds(1.6f);
        EXPECT_EQ(probe->heard, (Strings{"ClimbStart", "ClimbEnd"}));
        EXPECT_EQ(State(), "Grounded");
    }
}

TEST_F(HeroController, ASmashPlaysOnceAndCallsSmashOnceFromTheGround) {
    // Raised for a single update, the way the hero's controller does it. The clip has to play to
    // its end from that alone, and must not start over.
    animator->SetBool("DoSmash", true);
    Step(1);
    animator->SetBool("DoSmash", false);
    Seconds(0.2f);
    EXPECT_EQ(State(), "Smash");
    Seconds(1.5f);
    EXPECT_EQ(probe->heard, Strings{"Smash"});
    EXPECT_EQ(State(), "Grounded");

    animator->SetBool("OnGround", false);
    Seconds(0.3f);
    animator->SetBool("DoSmash", true);
    // Held up for half a second this time, so staying in "Airborne" cannot be put down to a
    // request that was too short.
    Seconds(0.5f);
    EXPECT_EQ(State(), "Airborne") << "no smash in the air";
}

// For each vehicle type, walks through entry, exit, jump out and starting seated. Entry raises the
// events that take the hold and start the seating, and either way out raises the one that releases
// it. Boats have no clips of their own and use the car's.
TEST_F(HeroController, VehicleClipsHoldSeatAndReleaseByKind) {
    struct Case {
        VehicleType type;
        const char* kind;
    };
    const std::vector<Case> cases = {{VehicleType::Car, "Car"},       {VehicleType::Motorbike, "Motorbike"},
                                     {VehicleType::Bicycle, "Bicycle"}, {VehicleType::Tank, "Tank"},
                                     {VehicleType::Copter, "Copter"},   {VehicleType::Mech, "Mech"},
                                     {VehicleType::Boat, "Car"}};
    for (const Case& c : cases) {
        const std::string kind = c.kind;
        SCOPED_TRACE(static_cast<int>(c.type));
        AtRest();
        // The previous type ends in "DeadInCar", which does not leave by itself, so the body is
        // put back on the ground directly.
        animator->Play("Grounded");
        Step(1);
        animator->SetInteger("VehicleType", static_cast<int>(c.type));

        probe->heard.clear();
        animator->SetTrigger("GetIn");
        Seconds(3.0f);
        EXPECT_EQ(State(), "GetIn_" + kind) << "seated until the exit";
        EXPECT_EQ(probe->heard, (Strings{"ExitAnimStart", "StartTweak"}));

        probe->heard.clear();
        animator->SetTrigger("GetOut");
        Seconds(0.3f);
        EXPECT_EQ(State(), "GetOut_" + kind);
        Seconds(2.5f);
        EXPECT_EQ(probe->heard, Strings{"ExitAnimEnd"});
        EXPECT_EQ(State(), "Grounded");

        animator->SetTrigger("GetIn");
        Seconds(0.5f);
        // Drops the events of this second entry, so that what follows belongs to the jump alone.
        probe->heard.clear();
        animator->SetBool("JumpOut", true);
        animator->SetBool("OnGround", false);
        animator->SetTrigger("GetOut");
        Seconds(0.3f);
        EXPECT_EQ(State(), "JumpOut_" + kind);
        Seconds(2.0f);
        EXPECT_EQ(probe->heard, Strings{"ExitAnimEnd"});
        EXPECT_EQ(State(), "Airborne") << "jumped out in the air";

        // The first round starts from wherever the jump out ended, the second from the seated
        // state of the first. The trigger has to be accepted from both, and "DeadInCar" decides
        // which state it leads to. The dead hero gets no seating event.
        for (const bool dead : {false, true}) {
            AtRest();
            animator->SetBool("DeadInCar", dead);
            probe->heard.clear();
            animator->SetTrigger("StartInCar");
            Seconds(2.0f);
            EXPECT_EQ(State(), dead ? "DeadInCar" : "StartInCar_" + kind);
            EXPECT_EQ(probe->heard, dead ? Strings{} : Strings{"StartTweak"});
        }
    }
}

// Every base-layer state, once what put the body there is gone, leads back to "Grounded";
// only the seated and wind-up states hold until a trigger or a skill moves the body on.
TEST_F(HeroController, EveryStateButTheHeldOnesReturnsToGrounded) {
    // Matches the states that wait on purpose, such as "GetIn_Car" or "Energy_5_START". A new
    // state that is meant to hold must fit one of these patterns, or the loop will expect it back
    // in "Grounded".
    const auto held = [](const std::string& name) {
        const auto ends = [&](const char* s) { return name.size() >= std::string(s).size() && name.ends_with(s); };
        return name.starts_with("GetIn_") || name.starts_with("StartInCar_") || name == "DeadInCar" || ends("_START");
    };
    LogCapture log;
    int heldCount = 0;
    for (const AnimatorState& state : Layer(0).states) {
        SCOPED_TRACE(state.name);
        AtRest();
        // A reset still waiting to be used would pull the body out of the state about to be
        // tested.
        animator->ResetTrigger("Reset");
        animator->Play(state.name);
        Seconds(4.0f);
        if (held(state.name)) {
            ++heldCount;
            EXPECT_EQ(State(), state.name);
        } else if (state.name == "Die") {
            EXPECT_EQ(State(), "Die") << "death is left only by a reset";
            animator->SetTrigger("Reset");
            Seconds(0.2f);
            EXPECT_EQ(State(), "Grounded");
        } else {
            EXPECT_EQ(State(), "Grounded");
        }
    }
    // Guards the name patterns: if none of them matched a state, the check for held states would
    // silently never run.
    EXPECT_GT(heldCount, 0);
    EXPECT_EQ(log.Count(LogType::Error), 0) << "every clip event has a receiver";
}

// Code that plays states by name depends on these exact spellings. A state renamed in the content
// is no longer reached by Play and fails here.
TEST_F(HeroController, TheSkillsFindTheirStatesByName) {
    for (const char* name : {"Grounded", "RopeDrag", "Fail", "Slam", "Energy_5_START", "Energy_5_END", "Energy_3_START",
                             "Energy_3_END", "Storm_1_START", "Storm_1_THROW"}) {
        animator->Play(name);
        Step(1);
        EXPECT_EQ(State(), name);
    }
}

// What the weapon templates ask of the upper body.
struct WeaponMoves {
    // Sets, because several weapons can share a move; each is then tested once, in ascending
    // order.
    std::set<int> melee;
    std::set<int> ranged;
};

// Walks the whole JSON tree, so the fields are found at whatever depth a component sits. Scalars
// end the recursion. Negative ranged types are left out and need no state, while a melee entry
// without "AnimationState" makes at() throw rather than be skipped.
void Collect(const Json& node, WeaponMoves& moves) {
    if (node.is_object()) {
        if (auto it = node.find("MeleeAnimations"); it != node.end()) {
            for (const Json& anim : *it) moves.melee.insert(anim.at("AnimationState").get<int>());
        }
        if (auto it = node.find("RangedWeaponType"); it != node.end() && it->get<int>() >= 0) moves.ranged.insert(it->get<int>());
    }
    if (node.is_structured()) {
        for (const Json& child : node) Collect(child, moves);
    }
}

// Reads the weapon content itself, so a newly added weapon is covered without touching the test.
// The path is relative to the working directory, subfolders are not searched, and a missing folder
// throws.
WeaponMoves MovesOfTheWeapons() {
    WeaponMoves moves;
    for (const auto& entry : std::filesystem::directory_iterator("content/resources/Weapons")) {
        if (!entry.path().string().ends_with(".prefab.json")) continue;
        std::ifstream file(entry.path());
        Collect(Json::parse(file), moves);
    }
    return moves;
}

// Compares type descriptors by address, so only the exact behaviour type counts; a state carrying
// a type derived from it would not match.
bool Carries(const AnimatorState& state, const TypeInfo& behaviour) {
    for (const StateBehaviourEntry& b : state.behaviours) {
        if (b.type == &behaviour) return true;
    }
    return false;
}

// Takes each melee move and gun type found in the weapon templates and checks that the upper-body
// layer has a state for it, carrying the behaviour that belongs to a blow or a shot and playing at
// the speed set in its parameter.
TEST_F(HeroController, EveryBlowAndGunOfTheWeaponsHasItsUpperBodyState) {
    const WeaponMoves moves = MovesOfTheWeapons();
    // With an empty set the loops below would pass without testing anything, so both must have
    // found something.
    ASSERT_FALSE(moves.melee.empty());
    ASSERT_FALSE(moves.ranged.empty());
    animator->SetFloat("MeleeWeaponAttackSpeed", 1.5f);
    animator->SetFloat("ShootSpeed", 2.0f);
    for (const int move : moves.melee) {
        SCOPED_TRACE("melee " + std::to_string(move));
        animator->SetInteger("Melee", move);
        animator->SetBool("DoMelee", true);
        Step(2);
        EXPECT_TRUE(Carries(Current(1), TypeInfo::Of<Game::Weapons::MeleeHitAssistant>())) << State(1);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).speedMultiplier, 1.5f);
        animator->SetBool("DoMelee", false);
        // The blow is no longer asked for and has 1.5 s to play out before the layer must be back
        // in "Ready" for the next move.
        Seconds(1.5f);
        EXPECT_EQ(State(1), "Ready");
        EXPECT_EQ(State(0), "Grounded") << "a blow leaves the legs alone";
    }
    for (const int gun : moves.ranged) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        animator->SetInteger("RangedWeaponType", gun);
        animator->SetBool("RangedWeaponShoot", true);
        Step(2);
        const std::string shoot = State(1);
        EXPECT_TRUE(Carries(Current(1), TypeInfo::Of<Game::Character::ShootingAssistant>())) << shoot;
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).speedMultiplier, 2.0f);
        animator->SetBool("RangedWeaponShoot", false);
        animator->SetBool("RangedWeaponRecharge", true);
        Seconds(0.3f);
        const std::string reload = State(1);
        // The reload state's name is not fixed here; it only has to be a state of its own, neither
        // the shot nor "Ready".
        EXPECT_NE(reload, shoot);
        EXPECT_NE(reload, "Ready");
        animator->SetBool("RangedWeaponRecharge", false);
        animator->SetBool("RangedWeaponShoot", true);
        Seconds(0.3f);
        EXPECT_EQ(State(1), shoot) << "shooting again after the reload";
        // Adding 100 gives a type none of the guns is expected to use. The shoot flag is still up,
        // so the return to "Ready" is caused by the changed type alone.
        animator->SetInteger("RangedWeaponType", gun + 100);
        Seconds(0.3f);
        EXPECT_EQ(State(1), "Ready") << "another gun in hand";
        animator->SetBool("RangedWeaponShoot", false);
    }
}

}  // namespace
