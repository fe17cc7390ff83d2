/*
 * Checks a pool that hands out copies of a template and takes them back by deactivating them, at
 * once or after a delay in game time. InitObject may reuse a copy only when it is inactive and
 * came from the same template. DestroyObject therefore does not destroy: the object lives on for
 * the next request.
 */
#include "core/brontel_pool_manager.h"

#include "platform/engine_test_support.h"
#include "platform/json.h"

using namespace engine;

namespace {

class BrontelPoolManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        manager = GameObject::Create("Skills")->AddComponent<BrontelPoolManager>();
        spark = runtime.CreateTemplate(Json::parse(R"({"name":"Spark"})"), "test");
        Step();
    }

    BrontelPoolManager* manager = nullptr;
    GameObject* spark = nullptr;
};

TEST_F(BrontelPoolManagerTest, ReusesACopyOnlyOnceItIsInactive) {
    GameObject* first = manager->InitObject(spark, Vector3(1, 0, 0), Quaternion::identity);
    GameObject* second = manager->InitObject(spark, Vector3(2, 0, 0), Quaternion::identity);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "Spark(Clone)");

    manager->DestroyObject(first, 0);
    EXPECT_FALSE(first->activeSelf());
    Transform* hand = GameObject::Create("Hand")->transform();
    hand->SetPosition(Vector3(10, 0, 0));
    GameObject* again = manager->InitObject(spark, Vector3(3, 0, 0), Quaternion::identity, hand);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), hand);
    EXPECT_EQ(again->transform()->position(), Vector3(3, 0, 0));  // the world position is kept

    GameObject* other = runtime.CreateTemplate(Json::parse(R"({"name":"Spark"})"), "test");
    // The second copy is now inactive and free, so only the difference of template keeps it from
    // being handed out.
    manager->DestroyObject(second, 0);
    EXPECT_NE(manager->InitObject(other, Vector3::zero, Quaternion::identity), second);  // pooled by template, not name
}

TEST_F(BrontelPoolManagerTest, DeactivatesAfterTheDelayInGameTime) {
    GameObject* copy = manager->InitObject(spark, Vector3::zero, Quaternion::identity);
    manager->DestroyObject(copy, 0.5f);
    Step(20);  // 0.4 s
    EXPECT_TRUE(copy->activeSelf());
    Time::SetTimeScale(0);
    Step(20);
    EXPECT_TRUE(copy->activeSelf());
    Time::SetTimeScale(1);
    // The 20 steps at time scale 0 add nothing, so 0.4 s and these 0.2 s make 0.6 s, past the
    // delay of 0.5 s.
    Step(10);
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(BrontelPoolManagerTest, CopiesDestroyedWithAHeroModelAreDropped) {
    GameObject* model = GameObject::Create("HeroModel");
    // The Ref tests as false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> lost = manager->InitObject(spark, Vector3::zero, Quaternion::identity, model->transform());
    // The returned copy is still a child of the model and is destroyed with it, so the pool has to
    // skip it later.
    manager->DestroyObject(lost.Get(), 0);
    manager->DestroyObject(lost.Get(), 0.1f);  // falls due after the copy is gone
    Destroy(model);
    Step(10);
    ASSERT_FALSE(lost);
    GameObject* fresh = manager->InitObject(spark, Vector3::zero, Quaternion::identity);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(BrontelPoolManagerTest, InstanceIsTheRegisteredOneElseTheFirstInTheScene) {
    EXPECT_EQ(BrontelPoolManager::Instance(), manager);
    Destroy(manager->gameObject());
    Step();
    // Instance must give null here and not the destroyed manager.
    EXPECT_EQ(BrontelPoolManager::Instance(), nullptr);
    auto* later = GameObject::Create("Later")->AddComponent<BrontelPoolManager>();
    EXPECT_EQ(BrontelPoolManager::Instance(), later);
}

}  // namespace
