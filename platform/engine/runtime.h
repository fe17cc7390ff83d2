// The engine loop and the world it runs.
//
// One `Runtime` lives at a time; the static facades (Time, SceneManager, Instantiate, ...) act on
// it. `Frame(dt)` runs one frame of `dt` real seconds in this order:
//   0 systems' frame start (input, UI events)
//   1 pending Starts
//   2 the physics steps the scaled time calls for; each: Starts, FixedUpdate, animators stepped
//     with physics, the simulation and its messages, then routines waiting for the step
//   3 Update, routines, delayed calls and destroys, systems' after-update (tweens)
//   4 animators stepped per frame
//   5 LateUpdate
//   6 deferred destroys: OnDisable, OnDestroy, removal
//   7 rendering, OnGUI, end-of-frame routines, the frame count, then a pending scene switch
// Engine subsystems (physics, animation, rendering, input) plug in as `EngineSystem`s.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class TextAsset;

struct RuntimeOptions {
    // Where scenes, templates, resources and settings are read; empty: GAME_CONTENT_DIR or the build's content folder.
    std::string contentDir;
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FrameStart() {}
    virtual void FixedAnimate() {}
    virtual void Simulate() {}
    virtual void AfterUpdate() {}
    virtual void Animate() {}
    virtual void Render() {}
    virtual void BeginGUI() {}
    virtual void EndGUI() {}
    // After a scene's objects are built, before they wake: a system sizes what they will need.
    virtual void SceneBuilt(Scene& scene) {}
    // Before a scene's objects are destroyed by an unload.
    virtual void SceneUnloading(Scene& scene) {}
};

struct RuntimeStats {
    std::uint64_t frames = 0;
    std::uint64_t fixedSteps = 0;
    // Wall time of each physics step of the last frame, and of the whole last frame.
    std::vector<double> lastStepSeconds;
    double lastFrameSeconds = 0;
};

namespace detail {

// Waits and delays are measured in single precision, as the game's own times are: 0.1 s after
// 0 is reached after five 0.02 s frames.
inline double DueTime(double now, float delay) { return static_cast<float>(now) + delay; }
inline bool Reached(double now, double due) { return static_cast<float>(now) >= static_cast<float>(due); }

struct RoutineTask {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t waitSerial = 0;
    std::function<bool()> predicate;
    const AsyncOperation* operation = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool failed = false;
};

}  // namespace detail

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent() { return current; }

    // One frame of `realDelta` seconds.
    void Frame(double realDelta);
    // OnApplicationQuit to every behaviour, then every object is destroyed.
    void Shutdown();
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);

    // An engine subsystem, made on first use; it lives as long as the runtime.
    template <class S>
    S& System() {
        auto it = systemIndex.find(typeid(S));
        if (it != systemIndex.end()) return static_cast<S&>(*it->second);
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        systemIndex.emplace(typeid(S), created.get());
        systems.push_back(std::move(created));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemIndex.find(typeid(S));
        return it == systemIndex.end() ? nullptr : static_cast<S*>(it->second);
    }

    const std::string& contentDir() const { return content; }
    const RuntimeStats& stats() const { return counters; }
    // Objects in loaded scenes, templates excluded.
    std::size_t CountObjects() const;

    // Transforms marked watched that changed since the last call.
    std::vector<Transform*>& changedTransforms() { return changed; }
    void ClearChangedTransforms();

    // For the overlay system: calls OnGUI on every enabled behaviour that has it.
    void CallOnGUI();

    // ---- Used by the facades ----
    GameObject* CreateObject(std::string name, Transform* parent);
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
    // The copy is placed at the pose before it wakes.
    GameObject* InstantiateAt(const GameObject& original, const Vector3& position, const Quaternion& rotation, Transform* parent);
    Component* InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* root);
    void LoadScene(std::string_view name, LoadSceneMode mode);
    AsyncOperation* LoadSceneAsync(std::string_view name, LoadSceneMode mode);
    Scene& activeScene() { return *active; }
    Event<Scene&, LoadSceneMode>& sceneLoaded() { return loadedEvent; }
    Event<Scene&>& sceneUnloaded() { return unloadedEvent; }
    // Every loaded scene, the persistent one included.
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes; }
    TextAsset* LoadText(std::string_view path);
    GameObject* LoadTemplate(std::string_view path);
    // A template built from a JSON object description, for tests and tools.
    GameObject* CreateTemplate(const Json& description, std::string_view source);

    void AddComponentTo(GameObject& object, Component* component, const TypeInfo& type);
    // On an object not yet woken: `replacement` (of `type`) takes `old`'s place in the component
    // order, and `old` is deleted.
    void ReplaceComponentOf(GameObject& object, Component& old, Component* replacement, const TypeInfo& type);

    // Objects outside every list, for builders: made, copied, attached and deleted without waking.
    GameObject* NewDetached(std::string name, Scene* scene);
    GameObject* CloneDetached(const GameObject& original, Scene* scene);
    void AttachDetached(GameObject& object, Transform& parent);
    void DeleteDetached(GameObject* object);
    void SetObjectActive(GameObject& object, bool active);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
    void ObjectReparented(GameObject& object, bool wasActive);

    Coroutine StartCoroutine(Behaviour& owner, Routine routine);
    void StopCoroutine(Behaviour& owner, const Coroutine& routine);
    void StopAllCoroutines(Behaviour& owner);
    void SuspendCurrent(std::coroutine_handle<> leaf, detail::WaitKind kind, double amount,
                        std::function<bool()> predicate, const AsyncOperation* operation);
    detail::RoutineTask* currentTask() const { return runningTask; }

    void Invoke(Behaviour& target, std::string_view method, float delay, float repeatRate);
    void CancelInvoke(Behaviour& target, std::string_view method);
    bool IsInvoking(const Behaviour& target, std::string_view method) const;

    void TransformChanged(Transform& transform);

    // Layers and tags from the project settings.
    const std::array<std::string, 32>& layerNames() const { return layers; }
    const std::vector<std::string>& tagNames() const { return tags; }
    // The settings file's whole text, for systems that read their own part (the collision matrix).
    const Json& projectSettings() const { return *settings; }

    struct Clock {
        double time = 0;
        double frameStartTime = 0;
        double fixedTime = 0;
        double deltaTime = 0;
        double unscaledTime = 0;
        double unscaledDeltaTime = 0;
        double realtime = 0;
        double levelLoadTime = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return time; }

    struct AppState {
        bool mobile = false;
        int targetFrameRate = -1;
        bool quitRequested = false;
        bool playing = true;
    };
    AppState& app() { return appState; }

private:
    struct BehaviourList {
        std::vector<Behaviour*> items;
        std::vector<Behaviour*> added;
        // The merge of the two, kept so that a merge allocates nothing.
        std::vector<Behaviour*> merged;
        bool holes = false;
        void Add(Behaviour* b) { added.push_back(b); }
        void Remove(Behaviour* b);
        void Prepare();
        void Reserve(std::size_t more);
    };

    struct DelayedCall {
        Ref<Behaviour> target;
        const MethodInfo* method = nullptr;
        double due = 0;
        double rate = -1;
        bool dead = false;
    };

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::unique_ptr<AsyncOperation> operation;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<class SceneBuilder> builder;
        bool failed = false;
    };

    void LoadSettings();
    void ForEachSystem(void (EngineSystem::*hook)());
    BehaviourList* ListFor(std::uint32_t message);
    void Activate(GameObject& object);
    void MarkInactive(GameObject& object);
    void NotifyDisabled(GameObject& object);
    void WakeAndEnable(Behaviour& b);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void FlushStarts();
    void Walk(BehaviourList& list, void (Behaviour::*message)());
    void RunRoutines(detail::WaitKind kind);
    void ResumeTask(detail::RoutineTask& task);
    void FinishTask(detail::RoutineTask& task);
    void StopTask(detail::RoutineTask& task);
    void StopRoutinesOfInactive();
    void RunDelayedCalls();
    void RunDelayedDestroys();
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DeleteTree(GameObject* object);
    void Unlink(GameObject& object);
    void FinishFrame();
    void AdvanceAsyncLoads();
    void ActivateLoadedScene(PendingLoad& load);
    // Room in the frame's lists for every behaviour and transform of the scene, active or not.
    void ReserveFor(const Scene& scene);
    void UnloadScene(Scene& scene);
    void BroadcastToBehaviours(const std::function<void(Behaviour&)>& message);
    void PlaceCopy(GameObject& copy, Transform* parent);
    Scene& PersistentScene();

    static Runtime* current;

    std::string content;
    std::unique_ptr<Json> settings;
    std::array<std::string, 32> layers;
    std::vector<std::string> tags;

    Clock time;
    AppState appState;
    RuntimeStats counters;

    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::map<std::type_index, EngineSystem*> systemIndex;

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    std::vector<GameObject*> templates;
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> texts;
    std::map<std::string, GameObject*, std::less<>> templateByPath;

    BehaviourList updates, fixedUpdates, lateUpdates, guis;
    std::vector<Ref<Behaviour>> startQueue;
    std::vector<Ref<Behaviour>> startBatch;
    std::uint64_t enableCounter = 0;

    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Object>> destroyBatch;
    std::vector<std::pair<Ref<Object>, double>> delayedDestroys;

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks;
    // Ended tasks, for the next starts to reuse.
    std::vector<std::unique_ptr<detail::RoutineTask>> spareTasks;
    static constexpr std::size_t kReadyTasks = 16;
    // Behaviours of copies made after a load (pools fill as their owners wake) join the frame's
    // lists too: this much room is kept for them in each.
    static constexpr std::size_t kRoomForCopies = 64;
    detail::RoutineTask* runningTask = nullptr;
    std::uint64_t taskCounter = 0;
    std::uint64_t updatePhaseSerial = 0;
    std::uint64_t fixedPhaseSerial = 0;
    std::uint64_t endPhaseSerial = 0;

    std::vector<DelayedCall> calls;

    std::vector<Transform*> changed;

    std::unique_ptr<PendingLoad> pendingLoad;
    std::vector<std::unique_ptr<PendingLoad>> asyncLoads;
    // Finished operations stay readable: callers and waiting routines keep pointers to them.
    std::vector<std::unique_ptr<AsyncOperation>> finishedOperations;

    Event<Scene&, LoadSceneMode> loadedEvent;
    Event<Scene&> unloadedEvent;
};

// ---- Object functions ----

GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return static_cast<T*>(Runtime::Current().InstantiateComponent(*original, parent, worldPositionStays));
}
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);

namespace detail {
void ForEachSceneObject(const std::function<bool(GameObject&)>& visit);
}

// The first component of type T on an active object.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    detail::ForEachSceneObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return true;
        found = object.GetComponent<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (found && !found->enabled()) found = nullptr;
        }
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    detail::ForEachSceneObject([&](GameObject& object) {
        if (object.activeInHierarchy()) object.GetComponents(found);
        return true;
    });
    return found;
}

}  // namespace engine
