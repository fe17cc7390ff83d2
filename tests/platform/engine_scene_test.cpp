/*
 * Loads scenes from small JSON fixtures, switches between them, copies templates and looks up
 * resources, then checks the resulting objects, the log of life-cycle calls and the reported
 * errors. The behaviours below are registered as engine types so that the fixtures can place them
 * and fill their described fields. The probes write to one process-wide CallLog, so a test that
 * compares the log exactly has to clear it at the right moment. Requests take effect while frames
 * run, which is why each check follows a Step.
 */
#include "engine_test_support.h"
#include "platform/allocations.h"

#include <cstdint>
#include <vector>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Messages are tagged with the label a scene file gives, not with the object's name, so
// "guard.Awake" also shows that the label was filled in before the object woke.
class Probe : public Behaviour {
public:
    std::string label;
    float speed = 0;
    Ref<Probe> partner;
    Ref<GameObject> partnerObject;

    void Awake() override { CallLog().push_back(label + ".Awake"); }
    void OnEnable() override { CallLog().push_back(label + ".OnEnable"); }
    void Start() override { CallLog().push_back(label + ".Start"); }
    void OnDisable() override { CallLog().push_back(label + ".OnDisable"); }
    void OnDestroy() override { CallLog().push_back(label + ".OnDestroy"); }

    // These names are the keys that scene files and overrides use, and they also turn up in load
    // errors, as in "(Probe): speed: expected a number". The two references are written in a file
    // as object ids and resolved to pointers by the loader.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label);
        t.Field("speed", &Probe::speed);
        t.Field("partner", &Probe::partner);
        t.Field("partnerObject", &Probe::partnerObject);
    }
};
ENGINE_TYPE(Probe, Behaviour)

// A probe of its own kind, for a template's copy that takes it in the plain probe's place.
class FastProbe : public Probe {
public:
    float boost = 2;
    // Only the added field is listed. The label, speed and references come from the base type
    // named in ENGINE_TYPE, and the override test relies on that when it carries them over.
    static void Describe(TypeBuilder<FastProbe>& t) { t.Field("boost", &FastProbe::boost); }
};
ENGINE_TYPE(FastProbe, Probe)

class Ticker : public Behaviour {
public:
    void Update() override { ++ticks; }
    // Left out of Describe, so it is pure run-time state: it starts at 0 and counts the frames in
    // which the object was switched on.
    int ticks = 0;
    static void Describe(TypeBuilder<Ticker>&) {}
};
ENGINE_TYPE(Ticker, Behaviour)

// Makes copies of a template as it wakes and parks them switched off, as a pool does.
class CopyMaker : public Behaviour {
public:
    Ref<GameObject> prefab;
    int count = 0;
    // Plain pointers in order of creation, filled by Awake and not described, so no file can set
    // them.
    std::vector<GameObject*> copies;

    // Each copy is switched off before the next one is made, all inside the maker's own Awake. The
    // copies therefore appear and go inactive while the scene is still waking its objects, which
    // is the state the pooling test needs.
    void Awake() override {
        for (int i = 0; i < count; ++i) {
            GameObject* copy = Instantiate(prefab.Get(), transform());
            copy->SetActive(false);
            copies.push_back(copy);
        }
    }

    static void Describe(TypeBuilder<CopyMaker>& t) {
        t.Field("prefab", &CopyMaker::prefab);
        t.Field("count", &CopyMaker::count);
    }
};
ENGINE_TYPE(CopyMaker, Behaviour)

// Keeps its object over scene loads from the moment it wakes, as a music player does.
class Keeper : public Probe {
public:
    // The base call logs the wake-up first. The object then leaves its scene in the middle of that
    // scene's waking pass, so a loop over the scene's roots sees its list change under it.
    void Awake() override {
        Probe::Awake();
        DontDestroyOnLoad(gameObject());
    }
    static void Describe(TypeBuilder<Keeper>&) {}
};
ENGINE_TYPE(Keeper, Probe)

class Scenes : public EngineTest {
protected:
    // The log is a function-local static that outlives each test, so entries from an earlier test
    // would otherwise be compared here.
    Scenes() : EngineTest(FixtureContent()) { CallLog().clear(); }

    // Requests a scene and runs one frame, in which the switch happens. Tests that also need Start
    // to have run on the new objects step once more.
    void Load(const char* name) {
        SceneManager::LoadScene(name);
        Step();
    }
};

TEST_F(Scenes, LoadsObjectsFieldsAndReferencesFromTheFile) {
    Load("First");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    GameObject* keeper = GameObject::Find("Keeper");
    GameObject* guard = GameObject::Find("Guard");
    ASSERT_TRUE(keeper && guard);
    EXPECT_TRUE(guard->CompareTag("Player"));
    EXPECT_EQ(guard->layer(), 13);
    EXPECT_EQ(guard->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(guard->transform()->eulerAngles().y, 90, 1e-3);
    // The two references run in opposite directions, so whichever object is built first, one of
    // them names an object that comes later. Both can hold only if references are resolved once
    // all the objects are known.
    EXPECT_EQ(keeper->GetComponent<Probe>()->partner.Get(), guard->GetComponent<Probe>());
    EXPECT_EQ(guard->GetComponent<Probe>()->partnerObject.Get(), keeper);
    EXPECT_FLOAT_EQ(guard->GetComponent<Probe>()->speed, 2.5f);
}

TEST_F(Scenes, TemplateInstancesPointIntoTheirOwnCopy) {
    Load("First");
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->transform()->position(), Vector3(5, 0, 0));
    GameObject* lid = GameObject::Find("Crate/Lid");
    ASSERT_TRUE(lid);
    EXPECT_EQ(crate->GetComponent<Probe>()->partnerObject.Get(), lid);
    // A reference left pointing at the template's own lid would look right by name, so the flag is
    // checked too.
    EXPECT_FALSE(crate->GetComponent<Probe>()->partnerObject->isTemplate());
}

TEST_F(Scenes, OverridesChangeOnlyTheNamedFieldsOfATemplatesCopy) {
    Load("Variant");
    GameObject* heavy = GameObject::Find("Heavy");
    GameObject* light = GameObject::Find("Light");
    ASSERT_TRUE(heavy && light);
    const Probe* heavyProbe = heavy->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(heavyProbe->speed, 9);
    EXPECT_EQ(heavyProbe->label, "crate") << "a field the override leaves out keeps the template's value";
    EXPECT_EQ(heavyProbe->partnerObject.Get(), GameObject::Find("Heavy/Lid")) << "and its references still point into the copy";

    const Probe* lightProbe = light->GetComponent<Probe>();
    EXPECT_FALSE(lightProbe->enabled());
    EXPECT_EQ(lightProbe->partnerObject.Get(), GameObject::Find("Keeper"));
    // The 9 given to Heavy must not show up on another copy.
    EXPECT_FLOAT_EQ(lightProbe->speed, 0);
    EXPECT_EQ(light->GetComponents<Probe>().size(), 1u) << "an override adds no component";
}

// "as" puts a component of a derived type in the named one's place: the copy's values (and its
// references into the copy) carry over, the overrides before and after it all land on it.
TEST_F(Scenes, AnOverrideCanPutADerivedComponentInTheTemplatesPlace) {
    Load("VariantAs");
    GameObject* fast = GameObject::Find("Fast");
    ASSERT_TRUE(fast);
    // A FastProbe counts as a Probe in this search, so a size of 1 means the plain probe was
    // replaced and not joined by a second one.
    ASSERT_EQ(fast->GetComponents<Probe>().size(), 1u);
    // The slot matters as well as the type: a component appended behind the others would pass the
    // count above but would not be found at index 1.
    auto* probe = dynamic_cast<FastProbe*>(fast->GetComponentAt(1));
    ASSERT_TRUE(probe) << "in the plain probe's place, before the added components";
    EXPECT_EQ(probe->label, "crate");
    EXPECT_EQ(probe->partnerObject.Get(), GameObject::Find("Fast/Lid"));
    EXPECT_FLOAT_EQ(probe->speed, 12);
    // The plain probe has no boost to carry over, so the value is the one from the initializer.
    EXPECT_FLOAT_EQ(probe->boost, 2);
    EXPECT_FALSE(probe->enabled());
    EXPECT_TRUE(fast->GetComponent<Ticker>());
}

TEST_F(Scenes, CopiesMadeAsTheSceneWakesAllSwitchOnInPlayWithoutAllocating) {
    Load("Pooled");
    const auto* maker = GameObject::Find("Maker")->GetComponent<CopyMaker>();
    ASSERT_EQ(maker->copies.size(), 200u);
    // Read after Load, so that building the scene is not counted. The difference covers 200
    // activations and two full frames, and no other check stands between the two readings because
    // it could allocate memory itself.
    const std::uint64_t before = AllocationCount();
    for (GameObject* copy : maker->copies) copy->SetActive(true);
    Step();
    Step();
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Guards against a hollow pass: the last copy must really have been updated, not merely have
    // cost nothing.
    EXPECT_GT(maker->copies.back()->GetComponent<Ticker>()->ticks, 0);
}

// A root that leaves its scene as it wakes must not keep the one after it from waking.
TEST_F(Scenes, EveryRootWakesThoughAnEarlierOneMovesToTheKeptScene) {
    Load("Kept");
    // Only presence is checked, since the log also holds OnEnable and other messages and their
    // order is not the point here.
    EXPECT_THAT(CallLog(), ::testing::IsSupersetOf({"music.Awake", "loader.Awake", "menu.Awake"}));
    EXPECT_TRUE(GameObject::Find("Loader")->activeInHierarchy());
    EXPECT_TRUE(GameObject::Find("Menu")->activeInHierarchy());
    EXPECT_NE(GameObject::Find("Music")->scene(), &SceneManager::GetActiveScene());
}

TEST_F(Scenes, InactiveObjectsAreBuiltButNotWoken) {
    Load("First");
    // GameObject::Find passes over inactive objects, so null alone does not prove that the child
    // is missing. Transform::Find, used below, does reach it.
    EXPECT_EQ(GameObject::Find("Guard/Hidden"), nullptr);
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "hidden.Awake"), 0);
    Transform* hidden = GameObject::Find("Guard")->transform()->Find("Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(Scenes, SwitchTearsDownTheOldSceneBeforeWakingTheNewAndKeepsPersistentObjects) {
    Load("First");
    GameObject* survivor = GameObject::Create("Survivor");
    survivor->AddComponent<Probe>()->label = "survivor";
    DontDestroyOnLoad(survivor);
    SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode) { CallLog().push_back("loaded:" + s.name()); });
    // This frame lets the survivor's own first messages come out before the log is cleared; a late
    // Start would break the exact list below.
    Step();
    CallLog().clear();
    // ElementsAre compares the whole log, so the test also fails if the survivor gets any message
    // during the switch.
    Load("Second");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    // The hidden child never woke, so it gets no OnDestroy either.
    EXPECT_THAT(CallLog(), ElementsAre("keeper.OnDisable", "keeper.OnDestroy", "guard.OnDisable", "guard.OnDestroy",
                                       "crate.OnDisable", "crate.OnDestroy", "arrival.Awake", "arrival.OnEnable",
                                       "loaded:Second", "arrival.Start"));
    // Pointer equality shows that the same object was kept, not a new one with its name.
    EXPECT_EQ(GameObject::Find("Survivor"), survivor);
    // The switch happens in Load's own frame, so only the one Step after it counts: 0.02 s.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.02f);
}

struct BadScene {
    // The error is a piece of the expected message, not all of it. The NotJson row stops at "at
    // byte", for instance, and leaves the position open.
    const char* name;
    const char* error;
};

class BrokenScenes : public Scenes, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BrokenScenes, AreReportedWithFileAndPlaceAndChangeNothing) {
    // A good scene is loaded and settled first, so that there is something a failed load could
    // damage.
    Load("Second");
    Step();
    LogCapture log;
    CallLog().clear();
    Load(GetParam().name);
    EXPECT_TRUE(log.Contains(LogType::Error, GetParam().error)) << (log.entries().empty() ? "" : log.entries().back().message);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_TRUE(CallLog().empty());
    // The one object is the one in Second. BadField fails at objects[1], after objects[0] has been
    // read, so a half-built scene left behind would raise this count.
    EXPECT_EQ(runtime.CountObjects(), 1u);
}

// The last row would lead to the valid Second scene if its name were simply joined to the scenes
// folder, yet it must be refused like a scene that doesn't exist.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScenes,
    ::testing::Values(BadScene{"BadField", "tests/fixtures/content/scenes/BadField.json: objects[1].components[0] (Probe): speed: expected a number, got \"fast\""},
                      BadScene{"BadRef", "objects[0].components[0] (Probe): partner: no object with id 'nobody'"},
                      BadScene{"NotJson", "tests/fixtures/content/scenes/NotJson.json: at byte"},
                      BadScene{"BadOverridePath", "BadOverridePath.json: objects[0].overrides[0].path: no child 'Bottom'"},
                      BadScene{"BadOverrideType", "BadOverrideType.json: objects[0].overrides[0]: 'Lid' has no Probe"},
                      BadScene{"BadOverrideAs", "BadOverrideAs.json: objects[0].overrides[0].as: expected a component type derived from Probe"},
                      BadScene{"BadOverrideOwner", "BadOverrideOwner.json: objects[0].overrides: only a template's copy has fields to override"},
                      BadScene{"Missing", "Scene 'Missing' couldn't be loaded because it is not in the content folder."},
                      BadScene{"../scenes/Second", "couldn't be loaded because it is not in the content folder."}));

// The routine outlives the call that starts it, so both pointers must stay valid until the
// operation completes. The flag changes only once the wait is over.
Routine AwaitLoad(AsyncOperation* operation, bool* resumed) {
    co_await *operation;
    *resumed = true;
}

TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
    GameObject* waiter = GameObject::Create("Waiter");
    // The routine runs on this object's probe. If the object went away with the old scene, the
    // routine would go with it and never set the flag.
    DontDestroyOnLoad(waiter);
    Probe* probe = waiter->AddComponent<Probe>();
    AsyncOperation* operation = SceneManager::LoadSceneAsync("Many");
    ASSERT_TRUE(operation);
    // Held back before the first frame, so the scene can't switch while progress is being sampled.
    operation->SetAllowSceneActivation(false);
    bool resumed = false;
    probe->StartCoroutine(AwaitLoad(operation, &resumed));
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Step();
        progress.push_back(operation->progress());
    }
    // Progress grows between frames, so the load is spread over several of them. It then stops at
    // 0.9 for as long as activation is held back.
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    operation->SetAllowSceneActivation(true);
    // Two frames leave room for both the switch and the resumption of the waiting routine.
    Step(2);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Many");
    // 200 objects from the scene plus the waiter, which was kept over the switch.
    EXPECT_EQ(runtime.CountObjects(), 201u);
}

TEST_F(Scenes, ResourcesLoadTextsAndTemplatesOnceAndRefuseOtherPaths) {
    TextAsset* note = Resources::Load<TextAsset>("Things/Note");
    ASSERT_TRUE(note);
    // Letters outside ASCII and the final newline must arrive unchanged.
    EXPECT_EQ(note->text(), "Привет, hero.\n");
    // The second load returns the same pointer, so the asset is cached and not read into a new
    // object.
    EXPECT_EQ(Resources::Load<TextAsset>("Things/Note"), note);
    GameObject* crate = Resources::Load<GameObject>("Things/Crate");
    ASSERT_TRUE(crate);
    EXPECT_TRUE(crate->isTemplate());
    EXPECT_EQ(crate->GetComponent<Probe>()->label, "crate");
    // A template is only a pattern to copy from, so loading one must not wake its probe.
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(Resources::Load<TextAsset>("Things/Nothing"), nullptr);
    // A path that climbs out of the folder and an absolute path both give null, just as a missing
    // name does.
    EXPECT_EQ(Resources::Load<TextAsset>("../settings/project"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("/etc/passwd"), nullptr);
}

}  // namespace
}  // namespace engine::testing
