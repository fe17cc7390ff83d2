/*
 * Checks how a pool manager hands out, takes back and refills copies of a template. The fixture
 * gives a test a fresh manager and a Crate template whose component records its Init and DeInit
 * calls in one shared list, so a test can read both the order of the calls and the active state at
 * each. Copies go from parked to in use and back, while refills arrive on timed ticks and
 * therefore need the engine to be stepped. Tests of prepared pools build a second manager of their
 * own, since its list must be filled before it wakes.
 */
#include "core/initable.h"
#include "core/pool_manager.h"
#include "platform/allocations.h"
#include "platform/json.h"

#include "platform/engine_test_support.h"

#include <string>
#include <vector>

using namespace engine;
using Game::GlobalComponent::PoolEventProcessor;
using Game::GlobalComponent::PoolManager;

namespace {

// The list outlives a single test, so SetUp has to clear it or earlier calls would show up in the
// comparisons.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records the active state along with the call, which pins the order inside the manager: a copy is
// switched on before Init and switched off before DeInit.
class Pooled : public Behaviour, public IInitable {
public:
    void Init() override { Calls().push_back("Init:" + std::string(gameObject()->activeSelf() ? "active" : "inactive")); }
    void DeInit() override { Calls().push_back("DeInit:" + std::string(gameObject()->activeSelf() ? "active" : "inactive")); }
};

}  // namespace

ENGINE_TYPE(Pooled, engine::Behaviour)

namespace {

class PoolManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        Calls().clear();
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        prefab = runtime.CreateTemplate(Json::parse(R"({"name":"Crate","components":[{"type":"Pooled"}]})"), "test");
    }
    // Refill ticks come every 0.6 s of physics steps.
    void RefillTicks(int ticks) { Step(30 * ticks); }

    PoolManager* pools = nullptr;
    GameObject* prefab = nullptr;
};

// One of the two copies goes out and the other stays parked, and the single Init entry shows that
// the parked one is not initialised. The copy in use has no parent, while the holder Crate_Pool
// sits under the manager.
TEST_F(PoolManagerTest, TheFirstTakeMakesThePoolWithTwoCopies) {
    GameObject* copy = pools->GetFromPool(prefab, {1, 2, 3}, Quaternion::identity);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(pools->TotalItemsCount, 2);
    EXPECT_EQ(pools->ItemInUseCount, 1);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(pools->PrefabOf(copy), prefab);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Init:active"}));
    EXPECT_NE(pools->transform()->Find("Crate_Pool"), nullptr);
}

// Templates set up front have their copies made as the manager wakes, and the takes up to their
// count make none.
TEST_F(PoolManagerTest, PreparedPoolsAreMadeOnWakeAndTakenWithoutNewCopies) {
    GameObject* host = GameObject::Create("Prepared");
    // The host is switched off before the component is added, so that waking waits until
    // PreparedPools is filled in.
    host->SetActive(false);
    auto* prepared = host->AddComponent<PoolManager>();
    prepared->PreparedPools = {{prefab, 4}, {nullptr, 3}};
    host->SetActive(true);
    EXPECT_EQ(prepared->TotalItemsCount, 4) << "an empty entry makes nothing";
    // Three takes out of four leave one copy parked. The pool never runs empty, so no refill is
    // queued and two ticks later the total is still 4.
    for (int i = 0; i < 3; ++i) prepared->GetFromPool(prefab);
    RefillTicks(2);
    EXPECT_EQ(prepared->TotalItemsCount, 4);
}

// As the scene starts every parked prepared copy goes out and back once, all at the same time;
// that makes no copy and asks for no refill.
TEST_F(PoolManagerTest, PreparedCopiesAreWarmedTogetherOnceAsTheManagerStarts) {
    GameObject* host = GameObject::Create("Prepared");
    host->SetActive(false);
    auto* prepared = host->AddComponent<PoolManager>();
    prepared->PreparedPools = {{prefab, 3}};
    host->SetActive(true);
    // Drops whatever waking recorded, so that the list holds just the calls of the first step.
    Calls().clear();
    Step();
    // All three Init entries come before the first DeInit, which proves the copies are out
    // together; warming them one after another would alternate the two.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Init:active", "Init:active", "Init:active", "DeInit:inactive", "DeInit:inactive",
                                                 "DeInit:inactive"}));
    EXPECT_EQ(prepared->ItemInUseCount, 0);
    RefillTicks(2);
    EXPECT_EQ(prepared->TotalItemsCount, 3);
}

// The second take empties the pool of two and queues the request. Ticks fall on steps 1, 31, 61
// and 91 and so on, so 30 steps give one copy (3 in total) and the next 90 steps give the two
// still owed (5), with the third tick adding nothing.
TEST_F(PoolManagerTest, EmptyingAPoolQueuesARefillOfThreeOnePerTick) {
    pools->GetFromPool(prefab);
    pools->GetFromPool(prefab);
    EXPECT_EQ(pools->TotalItemsCount, 2);
    RefillTicks(1);  // the first tick comes on the first step
    EXPECT_EQ(pools->TotalItemsCount, 3);
    RefillTicks(3);
    EXPECT_EQ(pools->TotalItemsCount, 5);
    RefillTicks(2);
    EXPECT_EQ(pools->TotalItemsCount, 5);  // the request left after its third copy
}

// The first take makes two copies and the second uses up the spare, so the third has to make its
// own. No step runs here, so the refill tick cannot be the source of it.
TEST_F(PoolManagerTest, ATakeFromAnEmptyPoolMakesOneCopyAtOnce) {
    for (int i = 0; i < 3; ++i) pools->GetFromPool(prefab);
    EXPECT_EQ(pools->TotalItemsCount, 3);
    EXPECT_EQ(pools->ItemInUseCount, 3);
}

TEST_F(PoolManagerTest, ReturnDeactivatesDeInitsAndParksTheCopy) {
    GameObject* copy = pools->GetFromPool(prefab);
    Calls().clear();
    EXPECT_TRUE(pools->ReturnToPool(copy));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DeInit:inactive"}));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent()->gameObject()->name(), "Crate_Pool");
    EXPECT_EQ(pools->PrefabOf(copy), nullptr);
    EXPECT_EQ(pools->ItemInUseCount, 0);
    EXPECT_TRUE(pools->ReturnToPool(copy));  // already back: true, nothing runs
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_FALSE(pools->ReturnToPool(GameObject::Create("Stranger")));
    EXPECT_FALSE(pools->ReturnToPool(static_cast<GameObject*>(nullptr)));
    // The pool holds two parked copies at this point, so getting this very one back shows the
    // last-in, first-out order.
    EXPECT_EQ(pools->GetFromPool(prefab), copy);  // the last parked copy is taken first
}

// Registers A, a throwing B, a second B and C, then returns the copy. C runs first and its nested
// return does not start the callbacks again; the first B throws and is logged; A still runs. The
// second B is refused because its owner and key are already registered, so "B twice" never
// appears.
TEST_F(PoolManagerTest, BeforeReturnCallbacksRunNewestFirstOnce) {
    GameObject* copy = pools->GetFromPool(prefab);
    std::vector<std::string> order;
    Ref<Object> owner = pools;
    EXPECT_TRUE(pools->AddBeforeReturnEvent(copy, {owner, "A", [&](GameObject*) { order.push_back("A"); }}));
    pools->AddBeforeReturnEvent(copy, {owner, "B", [&](GameObject*) { throw std::runtime_error("boom"); }});
    pools->AddBeforeReturnEvent(copy, {owner, "B", [&](GameObject*) { order.push_back("B twice"); }});
    pools->AddBeforeReturnEvent(copy, {owner, "C", [&](GameObject* o) { order.push_back("C"); pools->ReturnToPool(o); }});
    LogCapture log;
    pools->ReturnToPool(copy);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "boom"));
    EXPECT_EQ(pools->ItemInUseCount, 0);  // the nested return changed nothing
    // Takes the same copy again, as it was parked last. Its next return leaves the order at two
    // entries, so callbacks belong to one stay in play and must be registered anew after each
    // take.
    pools->GetFromPool(prefab);
    EXPECT_EQ(pools->ReturnToPool(copy), true);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_FALSE(pools->AddBeforeReturnEvent(GameObject::Create("Stranger"), {owner, "A", [](GameObject*) {}}));
}

// A copy comes with room for its usual callbacks: owners hooking into its return while it is in
// play allocate nothing, the first time as every time.
TEST_F(PoolManagerTest, AFreshCopysFirstBeforeReturnCallbacksAllocateNothing) {
    GameObject* copy = pools->GetFromPool(prefab);
    // Made before the count is read, so that only the registrations are measured.
    Ref<Object> owner = pools;
    int calls = 0;
    const std::uint64_t before = AllocationCount();
    for (const char* key : {"Respawner", "Alarm", "Victims"}) {
        pools->AddBeforeReturnEvent(copy, {owner, key, [&calls](GameObject*) { ++calls; }});
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    pools->ReturnToPool(copy);
    EXPECT_EQ(calls, 3);
}

TEST_F(PoolManagerTest, AFailingCallbackIsLoggedWithItsMessageALineBreakAndATrace) {
    GameObject* copy = pools->GetFromPool(prefab);
    Ref<Object> owner = pools;
    bool ran = false;
    pools->AddBeforeReturnEvent(copy, {owner, "Release", [&](GameObject*) { ran = true; }});
    pools->AddBeforeReturnEvent(copy, {owner, "DropTarget", [](GameObject*) { throw std::out_of_range("no such target"); }});
    // An int is not a std::exception, so there is neither a message nor a type name to log, and
    // the text falls back to "unknown error".
    pools->AddBeforeReturnEvent(copy, {owner, "Odd", [](GameObject*) { throw 7; }});
    LogCapture log;
    EXPECT_TRUE(pools->ReturnToPool(copy));
    EXPECT_TRUE(ran);
    // Has to be an ASSERT, because the lines below index the entries. Callbacks run newest first,
    // so "Odd" is logged before "DropTarget", and "Release" still runs after both have failed.
    ASSERT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(log.entries()[0].message,
              "unknown error\n  an error of unknown type in the before-return callback \"Odd\" of Pools, returning Crate(Clone) to its pool");
    EXPECT_EQ(log.entries()[1].message,
              "no such target\n  std::out_of_range in the before-return callback \"DropTarget\" of Pools, returning Crate(Clone) to its pool");
}

TEST_F(PoolManagerTest, ADelayedReturnDoesNotReachTheNextOwnersTake) {
    GameObject* copy = pools->GetFromPool(prefab);
    EXPECT_TRUE(pools->ReturnToPoolWithDelay(copy, 1.0f));
    // The early return must cancel the pending delay, or it would later pull the copy away from
    // whoever took it next.
    pools->ReturnToPool(copy);
    EXPECT_FALSE(pools->ReturnToPoolWithDelay(copy, 1.0f));
    GameObject* again = pools->GetFromPool(prefab);
    ASSERT_EQ(again, copy);
    // 60 steps are 1.2 s, past the cancelled 1 s delay, and the copy is still active. Below, 30
    // steps are 0.6 s, enough for the new delay of 0.5 s.
    Step(60);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(pools->ReturnToPoolWithDelay(again, 0.5f));
    Step(30);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(PoolManagerTest, AFullPoolFailsTheTakeAndDoesNotHoldUpOtherRefills) {
    GameObject* other = runtime.CreateTemplate(Json::parse(R"({"name":"Barrel"})"), "test");
    // The first take makes two copies and takes 3 to 100 make one each, which reaches the limit of
    // 100 with all of them in use. The next take throws, with the same text as for a pool that
    // does not exist.
    for (int i = 0; i < 100; ++i) pools->GetFromPool(prefab);
    try {
        pools->GetFromPool(prefab);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No such pool named Crate");
    }
    // Two takes empty the barrel pool, so its request queues behind the one for crates. No step
    // has run yet, so both are still waiting when the ticks begin.
    pools->GetFromPool(other);
    pools->GetFromPool(other);
    const int before = pools->TotalItemsCount;
    LogCapture log;
    RefillTicks(3);
    EXPECT_TRUE(log.Contains(LogType::Warning, "PoolManager: pool, named Crate exceed maximum object count 100"));
    EXPECT_GT(pools->TotalItemsCount, before);  // the barrels were refilled behind the full crates
}

TEST_F(PoolManagerTest, ErrorsName) {
    EXPECT_THROW(pools->GetFromPoolNotInitable("Nothing", Vector3::zero, Quaternion::identity), std::runtime_error);
    GameObject* copy = pools->GetFromPool(prefab);
    try {
        // A pooled copy is not a template, so it cannot be the source of another pool.
        pools->InitPoolingPrefab(copy, 2);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Prefab based objects are only allowed");
    }
}

TEST_F(PoolManagerTest, ItemsInUseComeInTakeOrder) {
    GameObject* a = pools->GetFromPool(prefab);
    GameObject* b = pools->GetFromPool(prefab);
    GameObject* c = pools->GetFromPool(prefab);
    pools->ReturnToPool(b);
    // The array's length bounds the result: four slots receive the two items in use, and the
    // single slot further down receives one, with 1 returned instead of 2.
    Pooled* items[4] = {};
    EXPECT_EQ(pools->GetItemInUse<Pooled>(items), 2);
    EXPECT_EQ(items[0]->gameObject(), a);
    EXPECT_EQ(items[1]->gameObject(), c);
    Pooled* one[1] = {};
    EXPECT_EQ(pools->GetItemInUse<Pooled>(one), 1);
}

// A plain TEST with its own Runtime, because the fixture would already have woken a manager.
TEST(PoolManagerInstance, ThrowsWhenNoneWoke) {
    Runtime runtime;
    try {
        PoolManager::Instance();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PoolManager is not initialized");
    }
}

}  // namespace
