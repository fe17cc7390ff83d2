/*
 * Pins down how events treat subscribers during a raise, after their owner dies and when entries
 * are reused, and how described records travel through JSON. Subscriptions are removed by token,
 * by owner and key, or all together with Clear. The allocation tests warm up or reserve first,
 * take AllocationCount, and then demand a difference of zero, so setup has to stay above the
 * snapshot.
 */
#include "engine_test_support.h"
#include "platform/allocations.h"

#include <cstdint>

namespace engine::testing {
namespace {

class Events : public EngineTest {};

TEST_F(Events, ARaiseWalksTheSubscribersItStartedWith) {
    Event<int> event;
    std::vector<std::string> calls;
    EventToken second = 0;
    // The callback captures second by reference because its token exists only after the next
    // Subscribe returns. Both edits happen in the middle of the raise.
    event.Subscribe([&](int) {
        calls.push_back("first");
        event.Subscribe([&](int) { calls.push_back("added"); });
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Raise(2);
    // The second raise starts from the edited list. It also adds another "added", which again has
    // to wait for a later raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Events, SubscribersOfDestroyedOwnersAreDropped) {
    Event<> event;
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    event.Subscribe([&] { ++calls; }, owner, "Count");
    EXPECT_TRUE(event.Contains(owner, "Count"));
    DestroyImmediate(owner);
    event.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(event.empty());
}

TEST_F(Events, RewiringTheSameCallbacksAllocatesOnlyTheFirstTime) {
    Event<int> event;
    GameObject* owner = GameObject::Create("Owner");
    int sum = 0;
    auto wire = [&] {
        event.Subscribe([&sum](int v) { sum += v; });
        event.Subscribe([&sum](int v) { sum -= 2 * v; }, owner, "Twice");
    };
    // Warms up both ways of giving an entry back, Unsubscribe and Clear, before allocations are
    // counted.
    wire();
    event.Clear();
    wire();
    event.Unsubscribe(owner, "Twice");
    event.Clear();
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < 10; ++i) {
        wire();
        event.Raise(1);
        event.Clear();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Each round adds 1 and subtracts 2, so ten rounds give -10.
    EXPECT_EQ(sum, -10);
    // A reused entry carries nothing of its earlier subscription.
    event.Subscribe([&sum](int v) { sum += v; });
    EXPECT_FALSE(event.Contains(owner, "Twice"));
    event.Raise(5);
    EXPECT_EQ(sum, -5);
}

TEST_F(Events, AReservedEventTakesItsFirstSubscriptionsWithoutAllocating) {
    Event<int> event;
    GameObject* owner = GameObject::Create("Owner");
    // Longer than a string holds without a block of its own.
    const std::string key = "SmartHumanoidWeaponController";
    // Makes room for two entries, including storage for the long key, since the keyed Subscribe
    // below falls inside the counted part.
    event.Reserve(2);
    int sum = 0;
    const std::uint64_t before = AllocationCount();
    event.Subscribe([&sum](int v) { sum += v; }, owner, key);
    event.Subscribe([&sum](int v) { sum += 10 * v; });
    event.Raise(1);
    event.Unsubscribe(owner, key);
    event.Subscribe([&sum](int v) { sum += 100 * v; }, owner, key);
    event.Raise(1);
    EXPECT_EQ(AllocationCount() - before, 0u);
    // The first raise adds 1 + 10. The keyed entry is then replaced by the one worth 100, so the
    // second adds 10 + 100, for 121.
    EXPECT_EQ(sum, 121);
    EXPECT_TRUE(event.Contains(owner, key));
    // Past the reserve it still takes more.
    event.Subscribe([&sum](int v) { sum += 1000 * v; });
    event.Raise(1);
    EXPECT_EQ(sum, 1231);
}

TEST_F(Events, UnsubscribeByOwnerAndKeyRemovesTheNewest) {
    Event<> event;
    GameObject* owner = GameObject::Create("Owner");
    std::vector<int> calls;
    event.Subscribe([&] { calls.push_back(1); }, owner, "Hit");
    event.Subscribe([&] { calls.push_back(2); }, owner, "Hit");
    event.Unsubscribe(owner, "Hit");
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

struct Record {
    int id = 0;
    std::string name;
    std::vector<float> values;
    // The order of these calls is the order of the keys in the JSON text.
    static void Describe(TypeBuilder<Record>& t) {
        t.Field("id", &Record::id);
        t.Field("name", &Record::name);
        t.Field("values", &Record::values);
    }
};

TEST_F(Events, PlainRecordsGoToCompactJsonInFieldOrderAndBack) {
    Record r{3, "Ада", {1.5f, 2}};
    EXPECT_EQ(ToJson(r), R"({"id":3,"name":"Ада","values":[1.5,2.0]})");
    Record back;
    // Keys may come in another order, be unknown or be missing, and the read still succeeds.
    ASSERT_TRUE(FromJson(R"({"values":[4],"id":9,"extra":true})", back));
    EXPECT_EQ(back.id, 9);
    EXPECT_EQ(back.values, std::vector<float>{4});
    Record untouched{1, "keep", {}};
    EXPECT_FALSE(FromJson(R"({"id":"nine"})", untouched));
    EXPECT_FALSE(FromJson("not json", untouched));
    // A value of the wrong type and text that does not parse both return false, and id keeps its
    // old value.
    EXPECT_EQ(untouched.id, 1);
}

}  // namespace
}  // namespace engine::testing
