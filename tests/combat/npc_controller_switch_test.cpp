/*
 * Tests how an NPC taken from a pool changes the controller that drives it: which kind it starts
 * with, what happens to the outgoing copy, what a request for an unavailable kind does, and how an
 * alarm starts a switch and time undoes it. Changes that must affect the very first controller are
 * made on the walker template before Spawn; changes that matter only to a later switch are made on
 * the spawned NPC. A second fixture adds a camera and a sector manager, and checks that NPCs far
 * from the viewer go back to their pool on a timed check.
 */
#include "combat/npc_world.h"

#include "core/sector_manager.h"
#include "hero/factions_manager.h"
#include "platform/animation.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <string>

namespace npc_test {

// A controller that counts its set-ups.
class CountingController : public BaseControllerNPC {
public:
    // Stays at 1 as long as the copy is set up by the spawn alone; a needless second set-up would
    // make it 2.
    int inits = 0;
    void Init(BaseNPC* npc) override {
        // The base set-up has to run too, or the copy would be counted but not work as a
        // controller.
        BaseControllerNPC::Init(npc);
        ++inits;
    }
    static void Describe(TypeBuilder<CountingController>&) {}
};

}  // namespace npc_test

ENGINE_TYPE(npc_test::CountingController, Game::Enemy::BaseControllerNPC)

namespace {

using namespace npc_test;
using Game::GlobalComponent::SectorManager;

class NpcControllerTest : public NpcWorld {};

// Follows one NPC through quiet, smart, quiet again and the return to its pool. After each swap
// the outgoing copy must be both torn down and back in its pool, since a copy that was only torn
// down would be lost to later NPCs.
TEST_F(NpcControllerTest, TheNpcStartsQuietTurnsSmartAndCalmsDownWithPooledCopies) {
    BaseNPC* npc = Spawn()->BaseNPC.Get();
    BaseControllerNPC* quiet = npc->CurrentController();
    ASSERT_NE(quiet, nullptr) << "taken from the pool with its quiet controller";
    EXPECT_EQ(npc->CurrentControllerType(), Kind::Simple);
    EXPECT_TRUE(quiet->IsInited());
    EXPECT_EQ(quiet->CurrentControlledNpc(), npc);
    EXPECT_EQ(quiet->transform()->parent(), npc->transform());

    BaseControllerNPC* fighter = nullptr;
    // The two-argument form hands back, through its reference argument, the controller now in
    // charge.
    npc->ChangeController(Kind::Smart, fighter);
    ASSERT_NE(dynamic_cast<SmartHumanoidController*>(fighter), nullptr);
    EXPECT_TRUE(fighter->IsInited());
    EXPECT_EQ(fighter->transform()->parent(), npc->transform());
    EXPECT_FALSE(quiet->IsInited()) << "the quiet copy is torn down";
    EXPECT_TRUE(InPool(quiet->gameObject())) << "and back in its pool";

    // Asks for the kind the NPC itself names as quiet, which for this walker is Simple, as the
    // next check shows.
    npc->ChangeController(npc->QuietControllerType);
    EXPECT_EQ(npc->CurrentControllerType(), Kind::Simple);
    EXPECT_FALSE(fighter->IsInited());
    EXPECT_TRUE(InPool(fighter->gameObject()));

    // The NPC's own return takes its controller back with it.
    BaseControllerNPC* last = npc->CurrentController();
    // The controller had to be fetched before this call, because CurrentController() is null
    // afterwards. The pooled object still exists, so it can be inspected through the old pointer.
    pools->ReturnToPool(npc->gameObject());
    EXPECT_FALSE(last->IsInited());
    EXPECT_TRUE(InPool(last->gameObject()));
    EXPECT_EQ(npc->CurrentController(), nullptr);
    EXPECT_EQ(npc->CurrentControllerType(), Kind::None);
}

TEST_F(NpcControllerTest, TheKindInChargeKeepsItsCopyWithoutASecondSetUp) {
    // Replaced on the template, ahead of Spawn, so that the copy starts its life with the counting
    // controller. Entry 0 serves the Simple kind, the one requested again below.
    walker->GetComponent<BaseNPC>()->Controllers[0].Controller = Controller("Counting", "npc_test::CountingController");
    BaseNPC* npc = Spawn()->BaseNPC.Get();
    auto* counting = dynamic_cast<CountingController*>(npc->CurrentController());
    ASSERT_NE(counting, nullptr);
    BaseControllerNPC* again = nullptr;
    // Simple is already in charge, so the same copy comes back and the count stays at the 1 from
    // the spawn.
    npc->ChangeController(Kind::Simple, again);
    EXPECT_EQ(again, counting);
    EXPECT_EQ(counting->inits, 1);
}

TEST_F(NpcControllerTest, AQuietSmartNpcStaysSmartWhenItCalmsDown) {
    // With Smart as the quiet kind, the spawn already picks the fighter. Calming down then asks
    // for the kind in charge, and nothing may be torn down.
    walker->GetComponent<BaseNPC>()->QuietControllerType = Kind::Smart;
    BaseNPC* npc = Spawn()->BaseNPC.Get();
    BaseControllerNPC* fighter = npc->CurrentController();
    ASSERT_NE(dynamic_cast<SmartHumanoidController*>(fighter), nullptr);
    npc->ChangeController(npc->QuietControllerType);
    EXPECT_EQ(npc->CurrentController(), fighter);
    EXPECT_TRUE(fighter->IsInited());
}

TEST_F(NpcControllerTest, AKindTheTableLacksIsLoggedAndTheControllerInChargeStays) {
    struct Case {
        const char* what;
        Kind kind;
        bool emptyLink;
        const char* error;
    };
    const Case cases[] = {
        {"no link", Kind::Pedestrian, false, "Controller type 'Pedestrian' for NPC 'Walker(Clone)' not assigned!"},
        {"an empty link", Kind::Smart, true, "Controller type 'Smart' for NPC 'Walker(Clone)' not assigned!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseNPC* npc = Spawn()->BaseNPC.Get();
        // Written on every pass, so the result does not depend on what a pooled copy kept from an
        // earlier one. With null the Smart kind is still listed but has no controller to take.
        npc->Controllers[1].Controller = c.emptyLink ? nullptr : smart;
        BaseControllerNPC* quiet = npc->CurrentController();
        // Capturing starts after the spawn, so the error found below comes from the switch.
        LogCapture log;
        BaseControllerNPC* given = nullptr;
        npc->ChangeController(c.kind, given);
        EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        // A refused switch still fills the argument, with the controller that stayed, so the
        // caller does not end up with null.
        EXPECT_EQ(given, quiet);
        EXPECT_EQ(npc->CurrentControllerType(), Kind::Simple);
        EXPECT_TRUE(quiet->IsInited()) << "the NPC is never left without a controller";
        pools->ReturnToPool(npc->gameObject());
    }
}

TEST_F(NpcControllerTest, AnAlarmTurnsTheNpcSmartAgainstAnyoneButAFriend) {
    // No entry pairs Civilian with itself, yet the Civilian case below expects no reaction: the
    // NPC's own faction counts as a friend without being listed.
    factions->NpcRelationsList = {{Faction::Gang, Faction::Civilian, Relations::Hostile},
                                  {Faction::Police, Faction::Civilian, Relations::Friendly},
                                  {Faction::Mafia, Faction::Civilian, Relations::Neutral}};
    struct Case {
        Faction disturber;
        bool smart;
    };
    // Neutral is enough to turn the NPC smart, as the Mafia case shows; hostility is not required.
    for (const Case c : {Case{Faction::Police, false}, Case{Faction::Civilian, false}, Case{Faction::Mafia, true},
                         Case{Faction::Gang, true}}) {
        SCOPED_TRACE(static_cast<int>(c.disturber));
        HumanoidStatusNPC* status = Spawn();
        HitEntity* disturber = Make("Disturber", c.disturber);
        status->OnStatusAlarm(disturber);
        BaseNPC* npc = status->BaseNPC.Get();
        EXPECT_EQ(npc->CurrentControllerType(), c.smart ? Kind::Smart : Kind::Simple);
        // The cast gives null while the quiet controller is still in charge, so the checks on
        // targets apply to the Mafia and Gang cases.
        if (auto* fighter = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) {
            ASSERT_EQ(fighter->PersonalTargets().size(), 1u);
            EXPECT_EQ(fighter->PersonalTargets()[0].Get(), disturber);
            EXPECT_TRUE(fighter->BackToDummyLogic()) << "it calms down once it finds nobody";
            // No Step has run since the alarm, so the countdown must still be at its full value.
            EXPECT_FLOAT_EQ(fighter->BackToTargetSearching, SmartHumanoidController::BackToTargetSearchingTime);
        }
        pools->ReturnToPool(npc->gameObject());
    }
}

TEST_F(NpcControllerTest, AControllerWithItsOwnStateMachinePutsItOnTheNpcsAnimator) {
    RuntimeAnimatorController* fighting = Resources::Load<RuntimeAnimatorController>("Animators/Hero");
    ASSERT_NE(fighting, nullptr);
    smart->AnimatorWithController = fighting;
    BaseNPC* npc = Spawn()->BaseNPC.Get();
    // The animator has to be in place before the switch, because the switch is what puts the state
    // machine on it.
    npc->NPCAnimator = npc->gameObject()->AddComponent<Animator>();
    npc->ChangeController(Kind::Smart);
    EXPECT_EQ(npc->NPCAnimator->runtimeAnimatorController(), fighting);
}

TEST_F(NpcControllerTest, AnAlarmedNpcThatFindsNobodyGoesBackToItsQuietController) {
    HumanoidStatusNPC* status = Spawn();
    HitEntity* disturber = Make("Disturber", Faction::Gang);
    factions->NpcRelationsList = {{Faction::Gang, Faction::Civilian, Relations::Hostile}};
    status->OnStatusAlarm(disturber);
    BaseNPC* npc = status->BaseNPC.Get();
    ASSERT_EQ(npc->CurrentControllerType(), Kind::Smart);
    // With the disturber gone the fighter has nobody left to find, which lets it start calming
    // down.
    Destroy(disturber->gameObject());
    // Allows 1500 steps, thirty seconds at 50 steps a second, and leaves at the first step on
    // which the NPC is no longer smart. An NPC that never calms down fails the check below instead
    // of looping forever.
    for (int i = 0; i < 50 * 30 && npc->CurrentControllerType() == Kind::Smart; ++i) Step();
    EXPECT_EQ(npc->CurrentControllerType(), Kind::Simple);
    EXPECT_TRUE(npc->CurrentController()->IsInited());
}

// A sector grid of 100 m around a viewer at the origin: only the sectors near it are active.
class NpcSectorTest : public NpcWorld {
protected:
    // The camera is tagged before the manager is added, and the Step gives the manager a frame to
    // run before a test spawns its NPCs.
    NpcSectorTest() {
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        GameObject::Create("Sectors")->AddComponent<SectorManager>();
        Step();
    }
};

TEST_F(NpcSectorTest, AnNpcLeftBehindGoesBackAtItsFirstCheckAfterASecond) {
    HumanoidStatusNPC* near = Spawn({10, 0, 10});
    HumanoidStatusNPC* far = Spawn({350, 0, 350});
    // 45 steps are 0.9 s, just before the first check; the 10 steps below bring the total to 1.1
    // s, just after it.
    Step(45);
    EXPECT_FALSE(InPool(far->gameObject())) << "no check in the first second";
    Step(10);
    EXPECT_TRUE(InPool(far->gameObject()));
    EXPECT_FALSE(InPool(near->gameObject()));

    // The check runs every second from then on.
    near->transform()->SetPosition({350, 0, 350});
    // 55 steps are 1.1 s, longer than the one-second period, so a check falls within them wherever
    // the last one lay.
    Step(55);
    EXPECT_TRUE(InPool(near->gameObject()));
}

}  // namespace
