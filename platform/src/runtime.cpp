/*
 * Drives the game loop and the lives of objects and behaviours. Frame advances the clocks, runs
 * the fixed steps, walks the behaviour lists, resumes routines and ends with queued destroys and
 * scene activation. A behaviour enters those lists by way of WakeAndEnable, Enable and
 * FlushStarts, so Awake and OnEnable precede Start, and Start precedes its first update; Disable
 * takes it out again. Destroy merely queues and ProcessDestroys deletes later, whereas
 * DestroyImmediate deletes on the spot. The static current pointer ties free functions such as
 * detail::ForEachSceneObject to the runtime at work.
 */
#include "platform/engine/runtime.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/src/routine_frames.h"
#include "platform/src/scene_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace engine {

Runtime* Runtime::current = nullptr;

namespace {

std::string DefaultContentDir() {
    if (const char* env = std::getenv("GAME_CONTENT_DIR"); env && *env) return env;
    return GAME_CONTENT_DIR;
}

}  // namespace

// Claims the single current slot before the settings are read, and ends with an empty, loaded
// scene so that CreateObject has an active scene from the start.
Runtime::Runtime(RuntimeOptions options) : content(options.contentDir.empty() ? DefaultContentDir() : options.contentDir) {
    if (current) throw std::logic_error("only one Runtime may live at a time");
    current = this;
    detail::StockRoutineFrames();
    try {
        LoadSettings();
    } catch (...) {
        current = nullptr;  // no runtime lives: another may start
        throw;
    }
    scenes.push_back(std::make_unique<Scene>());
    active = scenes.back().get();
    active->sceneName = "Untitled";
    active->loaded = true;
}

// Shutdown comes first because it still sends messages and walks the scenes through the current
// runtime; the systems outlive the objects, and current is cleared last.
Runtime::~Runtime() {
    Shutdown();
    systems.clear();
    systemIndex.clear();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no Runtime is running");
    return *current;
}

// Sets up the built-in layers and tags, then applies project.json. A missing file is no error and
// leaves the built-in names; a bad entry throws ContentError naming the file.
void Runtime::LoadSettings() {
    layers = {};
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};

    settings = std::make_unique<Json>();
    std::ifstream file(content + "/settings/project.json");
    if (!file) return;
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = content + "/settings/project.json";
    *settings = ParseJson(text.str(), source);
    if (settings->contains("layers")) {
        for (const auto& [index, name] : (*settings)["layers"].items()) {
            int layer = -1;
            const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), layer);
            // The whole key must be a number in range: "7" names layer 7, while "7x", "-1" and
            // "32" throw.
            if (ec != std::errc() || end != index.data() + index.size() || layer < 0 || layer >= 32 || !name.is_string()) throw ContentError(source + ": layers." + index + ": a layer 0..31 and its name");
            layers[static_cast<std::size_t>(layer)] = name.get<std::string>();
        }
    }
    if (settings->contains("tags")) {
        for (const auto& tag : (*settings)["tags"]) {
            if (!tag.is_string()) throw ContentError(source + ": tags: names are texts");
            // Appending keeps the indices of the built-in tags steady, and a name already present
            // is skipped.
            if (std::find(tags.begin(), tags.end(), tag.get<std::string>()) == tags.end()) tags.push_back(tag.get<std::string>());
        }
    }
}

// ---- Frame ----

void Runtime::Frame(double realDelta) {
    // Lets code called during the frame find this runtime through Current(); the former value
    // returns at the end.
    Runtime* previous = current;
    current = this;
    if (realDelta < 0) realDelta = 0;
    time.unscaledDeltaTime = realDelta;
    time.unscaledTime += realDelta;
    time.realtime += realDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a real delta of
    // 0.3 gives 0.05. The unscaled clocks above took the full 0.3.
    time.deltaTime = std::min(realDelta, static_cast<double>(time.maximumDeltaTime)) * time.timeScale;
    const double frameEnd = time.frameStartTime + time.deltaTime;
    const auto frameStarted = std::chrono::steady_clock::now();
    counters.lastStepSeconds.clear();

    ++updatePhaseSerial;
    ForEachSystem(&EngineSystem::FrameStart);
    FlushStarts();

    const double step = time.fixedDeltaTime;
    // Fixed time catches up with the frame's end in whole steps and carries the rest over. With a
    // step of 0.02 and frames of 0.05, the first frame steps to 0.02 and 0.04, the second to 0.06,
    // 0.08 and 0.10; the 1e-9 keeps rounding from losing that last step. A step of zero would
    // never end the loop, so it runs none.
    while (step > 0 && time.fixedTime + step <= frameEnd + 1e-9) {
        const auto stepStarted = std::chrono::steady_clock::now();
        time.fixedTime += step;
        // During a step the game clock shows the step's own time; it moves to the frame's end once
        // the steps are through.
        time.time = time.fixedTime;
        time.inFixedStep = true;
        FlushStarts();
        Walk(fixedUpdates, &Behaviour::FixedUpdate);
        ForEachSystem(&EngineSystem::FixedAnimate);
        ForEachSystem(&EngineSystem::Simulate);
        ++fixedPhaseSerial;
        RunRoutines(detail::WaitKind::FixedUpdate);
        time.inFixedStep = false;
        ++counters.fixedSteps;
        counters.lastStepSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStarted).count());
    }
    time.time = frameEnd;
    time.frameStartTime = frameEnd;

    // Behaviours enabled during the fixed steps get their Start here, in time for this frame's
    // Update.
    FlushStarts();
    Walk(updates, &Behaviour::Update);
    RunRoutines(detail::WaitKind::NextFrame);
    AdvanceAsyncLoads();
    RunDelayedCalls();
    // Delayed destroys that have come due join the queue here, so ProcessDestroys below deletes
    // them in this same frame, after LateUpdate and before rendering.
    RunDelayedDestroys();
    ForEachSystem(&EngineSystem::AfterUpdate);

    ForEachSystem(&EngineSystem::Animate);

    Walk(lateUpdates, &Behaviour::LateUpdate);

    ProcessDestroys();

    ForEachSystem(&EngineSystem::Render);
    CallOnGUI();
    ++endPhaseSerial;
    RunRoutines(detail::WaitKind::EndOfFrame);
    FinishFrame();
    counters.lastFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStarted).count();
    current = previous;
}

// ForEachSceneObject works on the current runtime, so this one stands in as current for the walk.
// Inactive objects count too.
std::size_t Runtime::CountObjects() const {
    std::size_t count = 0;
    Runtime* previous = current;
    current = const_cast<Runtime*>(this);
    detail::ForEachSceneObject([&](GameObject&) {
        ++count;
        return true;
    });
    current = previous;
    return count;
}

void Runtime::ForEachSystem(void (EngineSystem::*hook)()) {
    // By index: a system may make another one on first use.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        EngineSystem* system = systems[i].get();
        Contain(nullptr, [&] { (system->*hook)(); });
    }
}

// With no listener the whole GUI phase is skipped, system hooks included. Both parts of the list
// are tested because newcomers are not merged until Walk prepares it.
void Runtime::CallOnGUI() {
    if (guis.items.empty() && guis.added.empty()) return;
    ForEachSystem(&EngineSystem::BeginGUI);
    Walk(guis, &Behaviour::OnGUI);
    ForEachSystem(&EngineSystem::EndGUI);
}

void Runtime::FinishFrame() {
    ++time.frameCount;
    ++counters.frames;
    ProcessDestroys();
    if (pendingLoad) {
        auto load = std::move(pendingLoad);
        ActivateLoadedScene(*load);
    }
    for (auto& load : asyncLoads) {
        // A finished build still waits for allowSceneActivation; until then its entry stays in the
        // list and is tested again next frame.
        if (load->builder && load->builder->built() && load->operation->allowSceneActivation() && !load->operation->done) {
            ActivateLoadedScene(*load);
        }
    }
    std::erase_if(asyncLoads, [&](auto& load) {
        if (!load->operation->done) return false;
        finishedOperations.push_back(std::move(load->operation));
        return true;
    });
}

// The count is fixed after Prepare, so a behaviour that joins during the walk waits in added until
// the next one, and one that leaves becomes a null slot, which is skipped.
void Runtime::Walk(BehaviourList& list, void (Behaviour::*message)()) {
    list.Prepare();
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list.items[i];
        if (!b) continue;
        Contain(b, [&] { (b->*message)(); });
    }
}

// ---- Frame lists ----

void Runtime::BehaviourList::Remove(Behaviour* b) {
    // A behaviour not merged yet can simply be erased, as no walk runs over added. One in items
    // leaves a null instead, because erasing would shift the slots under a Walk in progress;
    // Prepare closes the gaps later.
    if (auto it = std::find(added.begin(), added.end(), b); it != added.end()) {
        added.erase(it);
        return;
    }
    if (auto it = std::find(items.begin(), items.end(), b); it != items.end()) {
        *it = nullptr;
        holes = true;
    }
}

// Brings items up to date before a walk, sorted by execution order, then by enable order. Nulls
// must go first, since the comparison reads through the pointers. The newcomers are sorted alone
// and merged in: with (0, #1), (10, #2) in items and (0, #4), (-5, #5) added, written as execution
// order and enable order, the result is #5, #1, #4, #2.
void Runtime::BehaviourList::Prepare() {
    if (holes) {
        std::erase(items, nullptr);
        holes = false;
    }
    if (added.empty()) return;
    const std::size_t mid = items.size();
    items.insert(items.end(), added.begin(), added.end());
    added.clear();
    auto less = [](const Behaviour* a, const Behaviour* b) {
        const int oa = a->type().executionOrder();
        const int ob = b->type().executionOrder();
        if (oa != ob) return oa < ob;
        return a->enableOrder < b->enableOrder;
    };
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(), less);
    merged.clear();
    std::merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.begin() + static_cast<std::ptrdiff_t>(mid),
               items.end(), std::back_inserter(merged), less);
    items.swap(merged);
}

void Runtime::BehaviourList::Reserve(std::size_t more) {
    const std::size_t total = items.size() + added.size() + more;
    items.reserve(total);
    added.reserve(added.size() + more);
    merged.reserve(total);
}

// Counts what the scene's tree will need and grows the lists beforehand, so that waking and
// starting it need fewer reallocations. Inactive objects are counted as well, since they may wake
// later.
void Runtime::ReserveFor(const Scene& scene) {
    std::size_t transforms = 0;
    std::size_t behaviours = 0;
    // By message bit: Update, FixedUpdate, LateUpdate, OnGUI.
    std::array<std::size_t, 4> listed{};
    std::vector<const GameObject*> open(scene.GetRootGameObjects().begin(), scene.GetRootGameObjects().end());
    while (!open.empty()) {
        const GameObject* object = open.back();
        open.pop_back();
        ++transforms;
        for (int i = 0; i < object->componentCount(); ++i) {
            const auto* b = dynamic_cast<const Behaviour*>(object->GetComponentAt(i));
            if (!b) continue;
            ++behaviours;
            for (std::size_t list = 0; list < listed.size(); ++list) {
                if (b->type().messages() & (1u << list)) ++listed[list];
            }
        }
        const Transform* t = object->transform();
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i)->gameObject());
    }
    startQueue.reserve(startQueue.size() + behaviours);
    // FlushStarts swaps the two vectors, so both need the same room.
    startBatch.reserve(startQueue.capacity());
    for (std::size_t list = 0; list < listed.size(); ++list) ListFor(1u << list)->Reserve(listed[list] + kRoomForCopies);
    changed.reserve(changed.size() + transforms);
    // A routine per behaviour fits the lists; a few tasks wait ready for the first starts.
    tasks.reserve(tasks.size() + behaviours);
    spareTasks.reserve(tasks.capacity());
    while (spareTasks.size() < kReadyTasks) spareTasks.push_back(std::make_unique<detail::RoutineTask>());
}

// Callers use the result without a null test, so each bit from 1 to kOnGUIMessage needs a case
// here.
Runtime::BehaviourList* Runtime::ListFor(std::uint32_t message) {
    switch (message) {
        case kUpdateMessage: return &updates;
        case kFixedUpdateMessage: return &fixedUpdates;
        case kLateUpdateMessage: return &lateUpdates;
        case kOnGUIMessage: return &guis;
        default: return nullptr;
    }
}

// ---- Life cycle ----

void Runtime::AddComponentTo(GameObject& object, Component* component, const TypeInfo& type) {
    // The object takes ownership of the component. Owner and type are set before it can wake,
    // since Awake may ask for both; on an inactive object it sleeps until Activate reaches it.
    component->owner = &object;
    component->typeInfo = &type;
    object.components.emplace_back(component);
    if (auto* b = dynamic_cast<Behaviour*>(component); b && object.activeInHierarchyFlag) WakeAndEnable(*b);
}

// The replacement keeps the old component's position in the list. The reset deletes the old one,
// so pointers to it must be redirected beforehand. Neither gets a message here.
void Runtime::ReplaceComponentOf(GameObject& object, Component& old, Component* replacement, const TypeInfo& type) {
    replacement->owner = &object;
    replacement->typeInfo = &type;
    for (std::unique_ptr<Component>& component : object.components) {
        if (component.get() == &old) {
            component.reset(replacement);
            return;
        }
    }
}

// Awake runs once, even for a disabled behaviour; the flag goes up first so that a nested call
// does not repeat it. The second condition is tested after Awake, which may have disabled,
// deactivated or destroyed the behaviour, or already led to its OnEnable.
void Runtime::WakeAndEnable(Behaviour& b) {
    if (!b.awoken) {
        b.awoken = true;
        Contain(&b, [&] { b.Awake(); });
    }
    if (b.enabledFlag && b.gameObject()->activeInHierarchyFlag && !b.enableNotified && !b.IsDestroying()) Enable(b);
}

void Runtime::Enable(Behaviour& b) {
    b.enableNotified = true;
    // Given once: a behaviour switched off and on again returns to its earlier place among those
    // of equal execution order.
    if (b.enableOrder == 0) b.enableOrder = ++enableCounter;
    Contain(&b, [&] { b.OnEnable(); });
    if (!b.enableNotified) return;  // OnEnable turned it off again
    if (!b.started) {
        // Keeps a behaviour toggled several times before its Start from being queued twice. It
        // joins the frame lists later, in FlushStarts.
        if (!b.startQueued) {
            b.startQueued = true;
            startQueue.emplace_back(&b);
        }
        return;
    }
    for (std::uint32_t bit = 1; bit <= kOnGUIMessage; bit <<= 1) {
        if (b.type().messages() & bit) ListFor(bit)->Add(&b);
    }
}

// Acts only after an Enable, so a second call does nothing. A behaviour that has not started is in
// no frame list yet, hence the test before removing it.
void Runtime::Disable(Behaviour& b) {
    if (!b.enableNotified) return;
    b.enableNotified = false;
    if (b.started) {
        for (std::uint32_t bit = 1; bit <= kOnGUIMessage; bit <<= 1) {
            if (b.type().messages() & bit) ListFor(bit)->Remove(&b);
        }
    }
    Contain(&b, [&] { b.OnDisable(); });
}

// Starting one behaviour may enable others, which land in startQueue while startBatch is being
// walked; the outer loop goes on until none are left. The swap keeps the walked vector from
// growing and reuses both buffers.
void Runtime::FlushStarts() {
    while (!startQueue.empty()) {
        startBatch.swap(startQueue);
        for (Ref<Behaviour>& ref : startBatch) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            b->startQueued = false;
            // Disabled while it waited: no Start now, and with startQueued cleared the next Enable
            // queues it anew.
            if (!b->enableNotified || b->started) continue;
            b->started = true;
            Contain(b, [&] { b->Start(); });
            if (!b->enableNotified) continue;
            for (std::uint32_t bit = 1; bit <= kOnGUIMessage; bit <<= 1) {
                if (b->type().messages() & bit) ListFor(bit)->Add(b);
            }
        }
        startBatch.clear();
    }
}

// On an inactive object just the flag changes; Activate reads it later through WakeAndEnable.
void Runtime::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b.enabledFlag == enabled) return;
    b.enabledFlag = enabled;
    if (!b.gameObject()->activeInHierarchyFlag) return;
    if (enabled) {
        WakeAndEnable(b);
    } else {
        Disable(b);
    }
}

// Templates and objects under an inactive parent merely record the flag. When switching off, the
// whole subtree is marked before the first OnDisable, and routines are stopped last.
void Runtime::SetObjectActive(GameObject& object, bool activeValue) {
    if (object.activeSelfFlag == activeValue) return;
    object.activeSelfFlag = activeValue;
    if (object.isTemplate()) return;
    const Transform* parent = object.transformComponent->parent();
    const bool parentActive = !parent || parent->gameObject()->activeInHierarchyFlag;
    if (!parentActive) return;
    if (activeValue) {
        Activate(object);
    } else {
        MarkInactive(object);
        NotifyDisabled(object);
        StopRoutinesOfInactive();
    }
}

// Compares the state under the new parent with wasActive, so a move between two active parents
// sends no messages.
void Runtime::ObjectReparented(GameObject& object, bool wasActive) {
    if (object.isTemplate()) return;
    const Transform* parent = object.transformComponent->parent();
    const bool nowActive = object.activeSelfFlag && (!parent || parent->gameObject()->activeInHierarchyFlag);
    if (nowActive == wasActive) return;
    if (nowActive) {
        Activate(object);
    } else {
        MarkInactive(object);
        NotifyDisabled(object);
        StopRoutinesOfInactive();
    }
}

// The flag must be up before the components are visited, because WakeAndEnable tests it. Awake or
// OnEnable may deactivate the object again, hence the test on each turn.
void Runtime::Activate(GameObject& object) {
    object.activeInHierarchyFlag = true;
    // By index: Awake may add components or children.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        if (!object.activeInHierarchyFlag) return;
        if (auto* b = dynamic_cast<Behaviour*>(object.components[i].get())) WakeAndEnable(*b);
    }
    Transform* t = object.transformComponent;
    for (int i = 0; i < t->childCount(); ++i) {
        if (!object.activeInHierarchyFlag) return;
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeSelfFlag && !child->activeInHierarchyFlag) Activate(*child);
    }
}

void Runtime::MarkInactive(GameObject& object) {
    object.activeInHierarchyFlag = false;
    Transform* t = object.transformComponent;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeInHierarchyFlag) MarkInactive(*child);
    }
}

// OnDisable runs with activeInHierarchy already false for the whole subtree.
void Runtime::NotifyDisabled(GameObject& object) {
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components[i].get()); b && b->enableNotified) Disable(*b);
    }
    Transform* t = object.transformComponent;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // A child that an OnDisable handler has made active again is left alone.
        if (!child->activeInHierarchyFlag) NotifyDisabled(*child);
    }
}

void Runtime::BroadcastToBehaviours(const std::function<void(Behaviour&)>& message) {
    detail::ForEachSceneObject([&](GameObject& object) {
        if (!object.activeInHierarchyFlag) return true;
        for (std::size_t i = 0; i < object.components.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(object.components[i].get()); b && b->enableNotified) {
                Contain(b, [&] { message(*b); });
            }
        }
        return true;
    });
}

void Runtime::SetApplicationPaused(bool paused) {
    BroadcastToBehaviours([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    // A paused app may be killed without another word.
    if (paused) Prefs::Save();
}

void Runtime::SetApplicationFocused(bool focused) {
    BroadcastToBehaviours([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

// The order matters: OnApplicationQuit runs while the scenes are whole, and preferences are saved
// after it so that values set there are kept. Scene objects go next, then templates and routines,
// and the scenes themselves last. A second call finds playing false and returns, as when the
// destructor follows an explicit Shutdown.
void Runtime::Shutdown() {
    if (!appState.playing) return;
    BroadcastToBehaviours([](Behaviour& b) { b.OnApplicationQuit(); });
    Prefs::Save();
    appState.playing = false;
    for (auto& scene : scenes) UnloadScene(*scene);
    ProcessDestroys();
    pendingLoad.reset();
    asyncLoads.clear();
    for (GameObject* t : templates) DeleteTree(t);
    templates.clear();
    templateByPath.clear();
    texts.clear();
    for (auto& task : tasks) {
        if (task->root) task->root.destroy();
    }
    tasks.clear();
    spareTasks.clear();
    scenes.clear();
    active = persistent = nullptr;
}

// ---- Objects ----

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    // A child joins its parent's scene, whichever scene is active. With neither parent nor active
    // scene the object goes to the template list, and nothing wakes.
    Scene* scene = parent ? parent->gameObject()->owningScene : active;
    auto* object = new GameObject(std::move(name), scene);
    if (parent) {
        object->transformComponent->Attach(parent, parent->childCount());
    } else if (scene) {
        scene->roots.push_back(object);
    } else {
        templates.push_back(object);
    }
    if (scene && (!parent || parent->gameObject()->activeInHierarchyFlag)) Activate(*object);
    return object;
}

Scene& Runtime::PersistentScene() {
    if (!persistent) {
        scenes.push_back(std::make_unique<Scene>());
        persistent = scenes.back().get();
        persistent->sceneName = "DontDestroyOnLoad";
        persistent->loaded = true;
    }
    return *persistent;
}

void Runtime::DontDestroyOnLoad(GameObject* root) {
    if (!root || root->isTemplate()) return;
    if (root->transformComponent->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", root);
        return;
    }
    Scene& target = PersistentScene();
    if (root->owningScene == &target) return;
    std::erase(root->owningScene->roots, root);
    target.roots.push_back(root);
    // The whole subtree changes scene, because CreateObject reads owningScene from whichever
    // object becomes the parent.
    std::function<void(GameObject&)> move = [&](GameObject& o) {
        o.owningScene = &target;
        for (int i = 0; i < o.transformComponent->childCount(); ++i) move(*o.transformComponent->GetChild(i)->gameObject());
    };
    move(*root);
}

// Marks and queues; deletion waits for ProcessDestroys, and the destroying flag keeps repeated
// calls from queueing twice. The delay runs in game time, so it stretches when timeScale is below
// 1.
void Runtime::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        delayedDestroys.emplace_back(Ref<Object>(object), detail::DueTime(time.time, delay));
        return;
    }
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.", object);
        return;
    }
    if (object->destroying) return;
    object->destroying = true;
    destroyQueue.emplace_back(object);
}

// The pointer is copied out before the erase, which invalidates ref. The index stays after an
// erase, since the next entry has moved into its place.
void Runtime::RunDelayedDestroys() {
    for (std::size_t i = 0; i < delayedDestroys.size();) {
        auto& [ref, due] = delayedDestroys[i];
        if (!ref) {
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (detail::Reached(time.time, due)) {
            Object* object = ref.Get();
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(object, 0);
        } else {
            ++i;
        }
    }
}

// OnDestroy may queue more, so this runs until the queue is empty. An entry can be null by its
// turn, for instance a child queued after its parent and deleted along with it.
void Runtime::ProcessDestroys() {
    while (!destroyQueue.empty()) {
        destroyBatch.swap(destroyQueue);
        for (Ref<Object>& ref : destroyBatch) {
            Object* object = ref.Get();
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                DestroyObjectNow(*go);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                DestroyComponentNow(*component);
            }
        }
        destroyBatch.clear();
    }
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.", object);
            return;
        }
        DestroyComponentNow(*component);
    }
}

// Messages come before deletion: OnDisable for the subtree, then OnDestroy from parent to child.
// Behaviours that never woke get no OnDestroy. After that the object is unlinked and its tree
// freed.
void Runtime::DestroyObjectNow(GameObject& object) {
    if (object.activeInHierarchyFlag) {
        MarkInactive(object);
        NotifyDisabled(object);
    }
    std::function<void(GameObject&)> notifyDestroy = [&](GameObject& o) {
        o.destroying = true;
        for (std::size_t i = 0; i < o.components.size(); ++i) {
            o.components[i]->destroying = true;
            if (auto* b = dynamic_cast<Behaviour*>(o.components[i].get()); b && b->awoken) Contain(b, [&] { b->OnDestroy(); });
        }
        for (int i = 0; i < o.transformComponent->childCount(); ++i) notifyDestroy(*o.transformComponent->GetChild(i)->gameObject());
    };
    notifyDestroy(object);
    Unlink(object);
    DeleteTree(&object);
    StopRoutinesOfInactive();
}

// Routines owned by the behaviour are stopped while it still exists. The slot is searched after
// the messages, since a handler may add components and shift the vector; erasing it deletes the
// component.
void Runtime::DestroyComponentNow(Component& component) {
    GameObject& object = *component.owner;
    component.destroying = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        Disable(*b);
        if (b->awoken) Contain(b, [&] { b->OnDestroy(); });
        for (auto& task : tasks) {
            if (task->owner.Get() == b) StopTask(*task);
        }
    }
    auto it = std::find_if(object.components.begin(), object.components.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != object.components.end()) object.components.erase(it);
}

void Runtime::Unlink(GameObject& object) {
    Transform* t = object.transformComponent;
    if (t->parent()) {
        t->Detach();
    } else if (object.owningScene) {
        std::erase(object.owningScene->roots, &object);
    } else {
        std::erase(templates, &object);
    }
}

// Frees children before their parent, cutting each link from both sides first so that neither end
// keeps a pointer to freed memory.
void Runtime::DeleteTree(GameObject* object) {
    Transform* t = object->transformComponent;
    while (t->childCount() > 0) {
        GameObject* child = t->children.back()->gameObject();
        t->children.pop_back();
        child->transformComponent->parentTransform = nullptr;
        DeleteTree(child);
    }
    // Without this, ClearChangedTransforms would write through a pointer to the deleted transform.
    for (Transform*& c : changed) {
        if (c == t) c = nullptr;
    }
    delete object;
}

void Runtime::ClearChangedTransforms() {
    for (Transform* t : changed) {
        if (t) t->listedChanged = false;
    }
    changed.clear();
}

void Runtime::TransformChanged(Transform& t) {
    if (t.listedChanged) return;
    t.listedChanged = true;
    changed.push_back(&t);
}

namespace detail {

// Visits parents before children, inactive objects included. A visitor returning false ends the
// whole walk, not just its branch.
void ForEachSceneObject(const std::function<bool(GameObject&)>& visit) {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return;
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!visit(o)) return false;
        Transform* t = o.transform();
        for (int i = 0; i < t->childCount(); ++i) {
            if (!walk(*t->GetChild(i)->gameObject())) return false;
        }
        return true;
    };
    for (const auto& scene : runtime->loadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (!walk(*root)) return;
        }
    }
}

}  // namespace detail
}  // namespace engine
