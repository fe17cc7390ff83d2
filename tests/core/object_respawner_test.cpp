/*
 * Checks when a respawner places a pooled copy of its template beside itself, and when it must
 * hold back. Each test sets up a respawner while it is switched off, enables it, then switches it
 * off and on again as engine time passes, looking for the placed copy among the district's
 * children. Losses through a pickup being taken or an NPC dying start the wait; a return to the
 * pool, a knock-down or a lying ragdoll do not. The NPC tests use a root that records which
 * controllers it is asked for, which shows how the respawner sets up guards and maniacs.
 */
#include "core/controlable_object_respawner.h"

#include "combat/base_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/hit_entity.h"
#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::ControlableObjectRespawner;
using Game::GlobalComponent::ObjectRespawner;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::RespawnedObjectType;
using Game::PickUps::PickUp;
using Game::PickUps::PickUpManager;

namespace object_respawner_test {

// An NPC root that hands out its own smart controller for the kinds it is told to.
class RecordingNPC : public BaseNPC {
public:
    // The flag is described as a field so that the copies a pool makes carry the value set on the
    // template.
    static void Describe(TypeBuilder<RecordingNPC>& t) { t.Field("smartWhenAsked", &RecordingNPC::smartWhenAsked); }
    // Records every request in order, then hands back the smart controller or null through the
    // reference. Null stands for the simple kind here, since the caller only has to see that there
    // is no smart one to set up.
    void ChangeController(NPCControllerType type, BaseControllerNPC*& controller) override {
        asked.push_back(type);
        const bool smart = type == NPCControllerType::Smart || smartWhenAsked;
        controller = smart ? GetComponent<SmartHumanoidController>() : nullptr;
    }
    std::vector<NPCControllerType> asked;
    // A smart controller kept in charge whatever is asked, as when the table lacks the kind.
    bool smartWhenAsked = false;
};

}  // namespace object_respawner_test

ENGINE_TYPE(object_respawner_test::RecordingNPC, Game::Enemy::BaseNPC)

namespace {

using object_respawner_test::RecordingNPC;

class RespawnerTest : public engine::testing::EngineTest {
protected:
    RespawnerTest() {
        // The pool manager must exist before the first respawner is enabled, because an enable
        // takes its copy from a pool at once.
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        money = runtime.LoadTemplate("PickUps/Money");
        energy = runtime.LoadTemplate("PickUps/Energy");
        district = GameObject::Create("District");
    }

    // A respawner in the district, enabled once its settings are in.
    template <class T = ObjectRespawner>
    T* MakeRespawner(GameObject* prefab, RespawnedObjectType type, float respawnTime) {
        // Built as a child of the district because the copy is placed under the respawner's
        // parent, where Held looks for it. The object stays off until all fields are set, as the
        // first enable already spawns.
        GameObject* point = GameObject::Create("Respawner", district->transform());
        point->SetActive(false);
        point->transform()->SetPosition({5, 0, 7});
        auto* respawner = point->AddComponent<T>();
        respawner->ObjectPrefab = prefab;
        respawner->ObjectType = type;
        respawner->RespawnTime = respawnTime;
        point->SetActive(true);
        return respawner;
    }

    // The respawner switched off and on, as its sector does.
    static void Cycle(ObjectRespawner* respawner) {
        respawner->gameObject()->SetActive(false);
        respawner->gameObject()->SetActive(true);
    }

    // The copy of `prefab` the respawner placed, or none.
    GameObject* Held(GameObject* prefab) const {
        // Inactive children are passed over, so a copy that was taken, returned or knocked down
        // does not count as held. The pool is asked for the template, which tells apart copies of
        // different templates under the same district.
        for (int i = 0; i < district->transform()->childCount(); ++i) {
            GameObject* child = district->transform()->GetChild(i)->gameObject();
            if (child->activeSelf() && pools->PrefabOf(child) == prefab) return child;
        }
        return nullptr;
    }

    void Wait(float seconds) {
        // Measured in engine time, which moves only with Step; the wait ends on the first frame at
        // or past the mark, so it can overshoot by a part of a frame.
        const float end = Time::time() + seconds;
        while (Time::time() < end) Step();
    }

    PoolManager* pools = nullptr;
    GameObject* money = nullptr;
    GameObject* energy = nullptr;
    GameObject* district = nullptr;
};

TEST_F(RespawnerTest, TheFirstEnableSpawnsAtOnceWhateverTheRespawnTimeAndDropsThePreview) {
    GameObject* point = GameObject::Create("Respawner", district->transform());
    point->SetActive(false);
    point->transform()->SetPosition({5, 0, 7});
    GameObject* preview = GameObject::Create("Preview", point->transform());
    auto* respawner = point->AddComponent<ObjectRespawner>();
    respawner->ObjectPrefab = money;
    respawner->ObjectType = RespawnedObjectType::Pickup;
    // Far longer than the test runs, so a copy found right after the enable cannot be due to the
    // wait having passed.
    respawner->RespawnTime = 600;
    point->SetActive(true);
    GameObject* placed = Held(money);
    ASSERT_NE(placed, nullptr) << "a child of the respawner's parent";
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 0, 7));
    // The preview is destroyed at the end of a frame, not during the enable. The Ref turns empty
    // then and can still be tested, unlike the plain pointer.
    const Ref<GameObject> shown = preview;
    Step();
    EXPECT_FALSE(shown) << "the authoring preview is gone";
}

// First switched on well into the game, where "now minus the wait plus the wait" in floats
// comes out above now.
TEST_F(RespawnerTest, TheFirstEnableLateInTheGameSpawnsAtOnceToo) {
    while (!(Time::time() - 90.0f + 90.0f > Time::time()) && Time::time() < 100) Step();
    // The loop stops at the first frame where the rounding shows or at 100 s. This makes sure it
    // was the former, or the check below would prove nothing.
    ASSERT_GT(Time::time() - 90.0f + 90.0f, Time::time()) << "a time where the rounding bites";
    EXPECT_NE(Held(MakeRespawner(money, RespawnedObjectType::Pickup, 90)->ObjectPrefab.Get()), nullptr);
}

TEST_F(RespawnerTest, ATakenPickupComesBackOnlyAfterTheRespawnTimeAndADespawnedOneAtOnce) {
    ObjectRespawner* respawner = MakeRespawner(money, RespawnedObjectType::Pickup, 1);
    // An enable while the pickup still lies there, before any loss, must leave a copy in place.
    Cycle(respawner);
    GameObject* first = Held(money);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pools->PrefabOf(first), money);
    Wait(0.5f);
    // The wait of 1 s counts from this take and not from the spawn. The enable 0.5 s later is too
    // early; 0.6 s more makes 1.1 s, and that one places a copy.
    first->GetComponent<PickUp>()->TakePickUp();
    EXPECT_FALSE(first->activeSelf());

    Wait(0.5f);
    Cycle(respawner);
    EXPECT_EQ(Held(money), nullptr) << "0.5 s after the take";
    Wait(0.6f);
    Cycle(respawner);
    GameObject* second = Held(money);
    ASSERT_NE(second, nullptr) << "1.1 s after the take";

    // Gone back to its pool untaken (its sector left): no loss, so the next enable places one.
    second->GetComponent<PickUp>()->ReturnPickup();
    // No time passes between the return and this enable, so a wait started by the return would
    // leave the place empty.
    Cycle(respawner);
    EXPECT_NE(Held(money), nullptr);
}

TEST_F(RespawnerTest, ATakenCollectibleNeverComesBack) {
    GameObject* point = GameObject::Create("Respawner", district->transform());
    point->SetActive(false);
    auto* respawner = point->AddComponent<ObjectRespawner>();
    respawner->ObjectPrefab = money;
    // Turns the respawner into one for collectibles, as the type read at the end shows; ObjectType
    // is never set by hand here.
    respawner->SetCollectionRespawner();
    // Marked as taken before the first enable, which otherwise spawns at once.
    respawner->SetIsTaken(true);
    point->SetActive(true);
    EXPECT_EQ(Held(money), nullptr);
    Wait(1);
    Cycle(respawner);
    EXPECT_EQ(Held(money), nullptr);
    EXPECT_EQ(respawner->ObjectType, RespawnedObjectType::CollectionItem);
}

TEST_F(RespawnerTest, ANewTemplateWithInstantReturnReplacesTheHeldObjectAtOnce) {
    // The wait of 60 s never passes in this test, so a copy of the new template can only come from
    // the instant return.
    auto* respawner = MakeRespawner<ControlableObjectRespawner>(money, RespawnedObjectType::Pickup, 60);
    GameObject* old = respawner->GetControlledObject();
    ASSERT_NE(old, nullptr);

    // The type None means no change of type: the respawner still reads Pickup after this call and
    // after the last one.
    respawner->SetNewObject(energy, RespawnedObjectType::None, false);
    EXPECT_EQ(respawner->GetControlledObject(), old) << "without instant return the old one stays";
    // Without a template the whole call is ignored, the new type and the instant return included.
    respawner->SetNewObject(nullptr, RespawnedObjectType::Entity, true);
    EXPECT_EQ(respawner->GetControlledObject(), old) << "no template: nothing changes";
    EXPECT_EQ(respawner->ObjectType, RespawnedObjectType::Pickup);

    respawner->SetNewObject(energy, RespawnedObjectType::None, true);
    EXPECT_FALSE(old->activeSelf()) << "back in its pool";
    ASSERT_NE(respawner->GetControlledObject(), nullptr);
    EXPECT_EQ(pools->PrefabOf(respawner->GetControlledObject()), energy);
    EXPECT_EQ(respawner->ObjectType, RespawnedObjectType::Pickup);
}

class EntityRespawnerTest : public RespawnerTest {
protected:
    EntityRespawnerTest() { npc = MakeTemplate("Guard"); }

    // Pools go by the template's name: each name has copies of its own.
    static GameObject* MakeTemplate(const std::string& name, bool smartWhenAsked = false) {
        // The template is an ordinary scene object kept switched off, so that it does not act as
        // an NPC itself.
        GameObject* made = GameObject::Create(name);
        made->SetActive(false);
        made->AddComponent<HitEntity>();
        made->AddComponent<RecordingNPC>()->smartWhenAsked = smartWhenAsked;
        made->AddComponent<SmartHumanoidController>();
        return made;
    }

    GameObject* npc = nullptr;
};

TEST_F(EntityRespawnerTest, GuardsAndManiacsGetTheirControllerAndFlags) {
    using Kind = BaseNPC::NPCControllerType;
    // The first three flags are the input, the rest what the copy must show. Being a guard decides
    // before being a maniac: with both set the smart controller is asked for and there is no
    // return to the dummy logic. A maniac alone is asked for as Simple and gets its flags only if
    // a smart controller is in charge after that.
    const struct {
        const char* what;
        bool guard;
        bool maniac;
        bool smartKept;
        Kind asked;
        bool maniacFlag;
        bool backToDummy;
    } cases[] = {
        {"a guard", true, false, false, Kind::Smart, true, false},
        {"a guarding maniac", true, true, false, Kind::Smart, true, false},
        {"a plain one", false, false, false, Kind::Simple, false, false},
        {"a maniac whose smart controller stays", false, true, true, Kind::Simple, true, true},
    };
    for (const auto& c : cases) {
        // A new name for each case gives it a pool of its own, so no copy comes back with flags or
        // recorded requests from an earlier case. Held also searches by this template, so bodies
        // left from earlier cases are not found.
        npc = MakeTemplate(c.what, c.smartKept);
        GameObject* point = GameObject::Create("Respawner", district->transform());
        point->SetActive(false);
        auto* respawner = point->AddComponent<ObjectRespawner>();
        respawner->ObjectPrefab = npc;
        respawner->ObjectType = RespawnedObjectType::Entity;
        respawner->SpawnGuardNpc = c.guard;
        respawner->SpawnManiacNpc = c.maniac;
        point->SetActive(true);
        GameObject* spawned = Held(npc);
        ASSERT_NE(spawned, nullptr) << c.what;
        auto* root = spawned->GetComponent<RecordingNPC>();
        EXPECT_EQ(root->QuietControllerType, Kind::Simple) << c.what;
        // The pool's take asks for the quiet controller first, then the respawner for its own.
        ASSERT_EQ(root->asked.size(), 2u) << c.what;
        EXPECT_EQ(root->asked[0], Kind::Simple) << c.what;
        EXPECT_EQ(root->asked[1], c.asked) << c.what;

        auto* smart = spawned->GetComponent<SmartHumanoidController>();
        EXPECT_EQ(smart->IsFCKingManiac, c.maniacFlag) << c.what;
        EXPECT_EQ(smart->BackToDummyLogic(), c.backToDummy) << c.what;
        Destroy(point);
    }
}

TEST_F(EntityRespawnerTest, OnlyADeathCountsAsALossNotAKnockDown) {
    ObjectRespawner* respawner = MakeRespawner(npc, RespawnedObjectType::Entity, 1);
    GameObject* first = Held(npc);
    ASSERT_NE(first, nullptr);

    // Knocked down: the body's object is switched off while its ragdoll lies.
    first->SetActive(false);
    // Longer than the wait of 1 s: if being switched off counted as a loss, the next enable would
    // place a second copy.
    Wait(1.5f);
    // The body gets up while the respawner is off, so the enable that follows finds its copy
    // active again and has to recognise it as the one it still holds.
    respawner->gameObject()->SetActive(false);
    first->SetActive(true);  // it got up
    respawner->gameObject()->SetActive(true);
    EXPECT_EQ(Held(npc), first) << "still the one held: no second copy";
    EXPECT_EQ(pools->PrefabOf(first), npc);

    // The death is what marks the loss. The return then only clears the body away, which on its
    // own would let the next enable place a new one at once.
    first->GetComponent<HitEntity>()->Die();
    pools->ReturnToPool(first);
    Cycle(respawner);
    EXPECT_EQ(Held(npc), nullptr) << "killed just now";
    Wait(1.1f);
    Cycle(respawner);
    EXPECT_NE(Held(npc), nullptr);
}

// Its sector switched off and on while the body lies: the respawner must not stand it up beside
// its own ragdoll.
TEST_F(EntityRespawnerTest, ABodyLyingAsARagdollIsNotSwitchedOnAgain) {
    GameObject* walker = GameObject::Create("Walker");
    walker->SetActive(false);
    walker->AddComponent<RecordingNPC>();
    // The ragdoll comes from the shared content, while the walker is built here with just the
    // parts needed to fall.
    walker->AddComponent<Game::Enemy::HumanoidStatusNPC>()->Ragdoll = runtime.LoadTemplate("Ragdolls/NPCRagdoll");
    ObjectRespawner* respawner = MakeRespawner(walker, RespawnedObjectType::Entity, 60);
    GameObject* body = Held(walker);
    ASSERT_NE(body, nullptr);
    auto* status = body->GetComponent<Game::Enemy::HumanoidStatusNPC>();
    // Takes the body off the scene and puts a ragdoll in its place. The two checks after it make
    // sure both halves happened before the respawner is tried.
    status->ReplaceOnRagdoll(true);
    GameObject* ragdoll = status->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_FALSE(body->activeSelf());

    // The body is inactive but still held, and its ragdoll is out, so the enable must leave it as
    // it is.
    Cycle(respawner);
    EXPECT_FALSE(body->activeSelf()) << "it lies";
    // Its get-up: the ragdoll goes back, the body stands.
    pools->ReturnToPool(ragdoll);
    body->SetActive(true);
    // The same inactive body, now without a ragdoll, is switched on again by the enable. The two
    // halves together show that the ragdoll decides, not the inactive state alone.
    respawner->gameObject()->SetActive(false);
    body->SetActive(false);  // stashed with the area
    respawner->gameObject()->SetActive(true);
    EXPECT_TRUE(body->activeSelf());
}

}  // namespace
