// The managers' one rule: the place is taken at wake by the first or the last copy, it empties
// with the object and its scene, and each lookup kind answers an empty place its own way.
#include "core/scene_singleton.h"
#include "platform/engine_test_support.h"

#include <algorithm>
#include <stdexcept>

using namespace engine;

namespace {

// Registers with two places on waking, one for each rule, so a single set of objects shows both.
// The places are static and therefore shared by the tests, and only the first is cleared by hand
// when a copy is destroyed.
class Keeper : public Behaviour {
public:
    static inline SceneSingleton<Keeper> first{"Keeper"};
    static inline SceneSingleton<Keeper> last{"LastKeeper", SingletonWins::Last};
    bool accepted = false;
    void Awake() override {
        accepted = first.Register(this);
        last.Register(this);
    }
    void OnDestroy() override { first.Clear(this); }
    static void Describe(TypeBuilder<Keeper>&) {}
};
ENGINE_TYPE(Keeper, Behaviour)

class SceneSingletonTest : public engine::testing::EngineTest {
protected:
    SceneSingletonTest() : EngineTest(engine::testing::FixtureContent()) {}
    // The new object is active, so the component wakes inside AddComponent and has already
    // registered when this returns.
    Keeper* Make(const char* name) { return GameObject::Create(name)->AddComponent<Keeper>(); }
};

TEST_F(SceneSingletonTest, TheFirstCopyKeepsThePlaceOrTheLastTakesItAsTheClassSays) {
    Keeper* one = Make("One");
    Keeper* two = Make("Two");
    EXPECT_TRUE(one->accepted);
    EXPECT_FALSE(two->accepted) << "an earlier copy keeps the place";
    EXPECT_EQ(Keeper::first.Get(), one);
    EXPECT_EQ(Keeper::last.Get(), two);
    EXPECT_TRUE(Keeper::first.Register(one)) << "the holder may register again";

    // Clearing with a copy that does not hold the place must do nothing; otherwise a rejected copy
    // would empty it when destroyed.
    Keeper::first.Clear(two);
    EXPECT_EQ(Keeper::first.Get(), one) << "only the holder clears the place";
    Destroy(one->gameObject());
    // The destruction takes effect within the frame. The second copy is still alive afterwards,
    // yet the place is not handed on to it.
    Step();
    EXPECT_EQ(Keeper::first.Get(), nullptr);
    EXPECT_TRUE(Make("Three")->accepted) << "a copy that wakes after the holder is gone takes the place";
}

TEST_F(SceneSingletonTest, ThePlaceEmptiesWithItsSceneButNotForAKeptObject) {
    Keeper* inScene = Make("InScene");
    // The later copy holds only the last-wins place, so the load below tests one place whose
    // holder goes with the scene and one whose holder stays.
    Keeper* kept = Make("Kept");
    DontDestroyOnLoad(kept->gameObject());
    ASSERT_EQ(Keeper::first.Get(), inScene);
    SceneManager::LoadScene("Many");
    Step();
    EXPECT_EQ(Keeper::first.Get(), nullptr);
    EXPECT_EQ(Keeper::last.Get(), kept);
    EXPECT_EQ(Keeper::last.held(), kept);
}

TEST_F(SceneSingletonTest, EachLookupAnswersAnEmptyPlaceItsOwnWay) {
    try {
        Keeper::first.Required();
        // Reached only if nothing was thrown, so a lookup that returns quietly fails the test.
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Keeper is not initialized");
    }
    {
        LogCapture log;
        EXPECT_EQ(Keeper::first.Logged(), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, "Keeper is no initialized"));
    }
    // Counts the calls of the fallback lookup: the empty place asks it once, and the filled place
    // further down must not, which leaves the count at 1.
    int asked = 0;
    EXPECT_EQ(Keeper::first.GetOr([&]() -> Keeper* { ++asked; return nullptr; }), nullptr);
    EXPECT_EQ(Keeper::first.GetOrFind(), nullptr);

    // Made without waking: a search finds it and registers it; the lookup is not asked again.
    GameObject* inactive = GameObject::Create("Found");
    inactive->SetActive(false);
    Keeper* found = inactive->AddComponent<Keeper>();
    // Never having woken, the copy has not registered either, so neither the place nor the search
    // can supply it.
    EXPECT_EQ(Keeper::first.GetOrFind(), nullptr) << "an inactive copy is not found";
    inactive->SetActive(true);
    Keeper::first.Clear(found);  // it registered itself on waking; the search must find it again
    EXPECT_EQ(Keeper::first.GetOrFind(), found);
    EXPECT_EQ(Keeper::first.GetOr([&]() -> Keeper* { ++asked; return nullptr; }), found);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(&Keeper::first.Required(), found);
    EXPECT_EQ(Keeper::first.Logged(), found);
}

TEST_F(SceneSingletonTest, EveryPlaceIsListedWhileItExists) {
    // Compares addresses only and never follows the pointer, so it can still be asked about a
    // place that no longer exists.
    const auto listed = [](const SceneSingletonBase* place) {
        const auto& all = SceneSingletons();
        return std::find(all.begin(), all.end(), place) != all.end();
    };
    EXPECT_TRUE(listed(&Keeper::first));
    EXPECT_EQ(Keeper::last.wins(), SingletonWins::Last);
    const SceneSingletonBase* local = nullptr;
    {
        SceneSingleton<Keeper> place("Local");
        local = &place;
        EXPECT_TRUE(listed(local));
        EXPECT_EQ(place.name(), "Local");
    }
    // The place left the list when its block ended; an entry left behind would point at a dead
    // object.
    EXPECT_FALSE(listed(local));
}

}  // namespace
