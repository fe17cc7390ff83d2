#include "engine_test_support.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public EngineTest {
protected:
    Lifecycle() { CallLog().clear(); }
};

TEST_F(Lifecycle, AddComponentWakesAndEnablesAtOnceAndStartsBeforeFirstStep) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake", "A.OnEnable"));
    Step();
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, DeactivationDisablesWithHierarchyAlreadyInactive) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    CallLog().clear();
    parent->SetActive(false);
    EXPECT_THAT(CallLog(), ElementsAre("C.OnDisable:inactive"));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    Ref<GameObject> ref = a;
    Destroy(a);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(CallLog().back(), "A.OnDestroy");
}

}  // namespace
}  // namespace engine::testing
