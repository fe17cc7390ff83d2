/*
 * Checks how a search over pooled pick-ups shares out a fixed number of screen marks. Drop takes
 * an item from the pool at a chosen distance, Search sets up a process and starts it, and stepping
 * frames lets its ticks point the marks at the nearest items that pass the condition. Marks left
 * over stay hidden and without target. The tests also cover items that go back to the pool, memory
 * use per tick, and a search that lives longer than the mark manager it began with.
 */
#include "quests/search_processing.h"

#include "combat/quest_pick_up.h"
#include "core/pool_manager.h"
#include "platform/allocations.h"
#include "ui/mark_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace mark_test;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::Qwest::QwestPickupType;
using Game::GlobalComponent::Qwest::SearchProcess;
using Game::GlobalComponent::Qwest::SearchProcessing;
using Game::PickUps::QuestPickUp;

namespace {

// Quest items handed out by the pool around the hero, who stands at the origin (no hero in the
// scene), and a search over them made the way a task makes it.
class SearchProcessingTest : public MarkWorld {
protected:
    SearchProcessingTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        phone = GameObject::Create("Phone");
        phone->AddComponent<QuestPickUp>()->type = QwestPickupType::Phone;
        phone->SetActive(false);
        // The second prefab is a clone with another type, so a condition on the type is what
        // separates the two kinds.
        keyCard = Instantiate(phone);
        keyCard->SetName("KeyCard");
        keyCard->GetComponent<QuestPickUp>()->type = QwestPickupType::KeyCard;
    }

    QuestPickUp* Drop(GameObject* prefab, float distance) {
        // The item lies on the x axis with the hero at the origin, so its x position can be read
        // back as its distance.
        return pools->GetFromPool(prefab, {distance, 0, 0}, Quaternion::identity)->GetComponent<QuestPickUp>();
    }

    SearchProcess<QuestPickUp>* Search(int countMarks, SearchProcess<QuestPickUp>::Predicate condition = nullptr) {
        auto process = condition ? std::make_unique<SearchProcess<QuestPickUp>>(std::move(condition))
                                 : std::make_unique<SearchProcess<QuestPickUp>>();
        process->countMarks = countMarks;
        process->markType = "Pickup";
        SearchProcess<QuestPickUp>* made = process.get();
        searchObject = GameObject::Create("SearchProcessing_CollectItemsTask");
        auto* processing = searchObject->AddComponent<SearchProcessing>();
        // The process is filled in before Init, which makes as many marks as countMarks asks for.
        // The component then owns it, so the returned pointer is good only until searchObject is
        // destroyed.
        processing->process = std::move(process);
        processing->Init();
        return made;
    }

    // The targets of the search's marks, in mark order.
    static std::vector<Transform*> Targets(const SearchProcess<QuestPickUp>& search) {
        std::vector<Transform*> targets;
        for (const MarkContainer* mark : search.Marks()) targets.push_back(mark->Target.Get());
        return targets;
    }

    PoolManager* pools = nullptr;
    GameObject* phone = nullptr;
    GameObject* keyCard = nullptr;
    GameObject* searchObject = nullptr;
};

TEST_F(SearchProcessingTest, TheNearestObjectsTakeTheMarksNearestFirst) {
    const struct {
        const char* name;
        std::vector<float> distances;  // in the order the pool hands them out
        int countMarks;
        std::vector<float> marked;  // by mark, nearest first; 0 for a mark without target
    } cases[] = {
        {"3 of 10", {30, 10, 20}, 10, {10, 20, 30, 0, 0, 0, 0, 0, 0, 0}},
        {"12 of 10", {120, 50, 110, 10, 90, 30, 100, 20, 70, 40, 60, 80}, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"none found", {}, 3, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QuestPickUp*> dropped;
        for (float d : c.distances) dropped.push_back(Drop(phone, d));
        SearchProcess<QuestPickUp>* search = Search(c.countMarks);
        ASSERT_EQ(static_cast<int>(search->Marks().size()), c.countMarks);
        Step();
        std::vector<float> marked;
        // A mark without target is written as 0, which cannot be mistaken for an item, as none is
        // dropped at distance 0.
        for (Transform* target : Targets(*search)) marked.push_back(target ? target->position().x : 0);
        EXPECT_EQ(marked, c.marked);
        for (const MarkContainer* mark : search->Marks()) EXPECT_EQ(mark->mark->Hidden(), mark->Target.Get() == nullptr);

        // Each case clears up after itself: the search goes, the items return to the pool and two
        // frames pass, so the next case finds neither old marks nor old items.
        Destroy(searchObject);
        for (QuestPickUp* item : dropped) pools->ReturnToPool(item->gameObject());
        Step(2);
        EXPECT_TRUE(manager->DinamicMarks().empty()) << "the search gave its marks back";
    }
}

TEST_F(SearchProcessingTest, AnObjectThatLeavesThePoolLosesItsMarkOnTheNextTick) {
    QuestPickUp* near = Drop(phone, 5);
    QuestPickUp* middle = Drop(phone, 6);
    QuestPickUp* far = Drop(phone, 7);
    SearchProcess<QuestPickUp>* search = Search(3);
    Step();
    EXPECT_EQ(Targets(*search), (std::vector<Transform*>{near->transform(), middle->transform(), far->transform()}));

    pools->ReturnToPool(middle->gameObject());
    // The search looks at the pool at intervals, not on each frame. Five steps make 0.1 s, when
    // the old target still stands; eleven more make 0.32 s, by when a tick has come. `far` then
    // moves up to the second mark and the third is left empty.
    Step(5);
    EXPECT_EQ(Targets(*search)[1], middle->transform()) << "0.1 s on, the tick has not come";
    Step(11);
    EXPECT_EQ(Targets(*search), (std::vector<Transform*>{near->transform(), far->transform(), nullptr}));
}

TEST_F(SearchProcessingTest, ObjectsFailingTheConditionNeverTakeAMark) {
    // Three key cards lie nearer than the phone, so distance alone would give them both marks. The
    // second mark stays empty instead of falling back to one of them.
    for (float d : {1.0f, 2.0f, 3.0f}) Drop(keyCard, d);
    QuestPickUp* wanted = Drop(phone, 50);
    SearchProcess<QuestPickUp>* search = Search(2, [](QuestPickUp* item) { return item->type == QwestPickupType::Phone; });
    Step();
    EXPECT_EQ(Targets(*search), (std::vector<Transform*>{wanted->transform(), nullptr}));
}

// Ticked by hand: the pool's own refill makes copies in these frames.
TEST_F(SearchProcessingTest, ASteadyTickAndTheMarksFrameAllocateNothing) {
    // Odd values of i drop phones, 15 of the 30 items, which is more than the ten marks can take.
    for (int i = 0; i < 30; ++i) Drop(i % 2 ? phone : keyCard, static_cast<float>(30 - i));
    SearchProcess<QuestPickUp>* search = Search(10, [](QuestPickUp* item) { return item->type == QwestPickupType::Phone; });
    manager->SetTargetStaticMark(MakeTarget({0, 0, 20}));
    Step();
    // Counted only after one full frame, so the allocations made while setting up and first
    // filling the marks are left out.
    const std::uint64_t before = engine::AllocationCount();
    for (int i = 0; i < 20; ++i) {
        search->Processing();
        manager->Update();
    }
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
    // Without this check the count of zero could come from a search that had found too little to
    // do.
    EXPECT_NE(search->Marks().back()->Target.Get(), nullptr) << "all ten marks in use";
}

// The manager's marks die with it; the search's ticks and its release touch none of them, nor
// the marks of a manager made after it (the sanitizer build catches a touch of a dead mark).
TEST_F(SearchProcessingTest, ASearchOutlivingItsMarkManagerLeavesEveryMarkAlone) {
    Drop(phone, 5);
    Search(2);
    Step();
    // Read before the manager is destroyed, because the second manager needs the same template to
    // make its own mark.
    UIMarkViewBase* viewTemplate = manager->m_UIMarkSimplePrefab.Get();
    Destroy(manager->gameObject());
    // 0.4 s is long enough for the search to tick while no manager exists; the same wait below
    // lets it tick beside the new one.
    Step(20);

    auto* next = GameObject::Create("NextMarkManager")->AddComponent<UIMarkManager>();
    next->m_UIMarkSimplePrefab = viewTemplate;
    MarkContainer* kept = next->AddDinamicMark(nullptr, "None");
    Step(20);
    // Destroying the search makes it release its marks, the other moment at which it could reach
    // for marks that are gone or not its own.
    Destroy(searchObject);
    Step(2);
    ASSERT_EQ(next->DinamicMarks().size(), 1u);
    EXPECT_EQ(next->DinamicMarks()[0].get(), kept);
    EXPECT_EQ(kept->Target.Get(), nullptr) << "the old search hangs nothing on the new manager's marks";
}

}  // namespace
