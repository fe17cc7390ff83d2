// Scenes, templates and text assets read from the content folder.
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/src/scene_builder.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// Roots built per frame by an asynchronous load.
constexpr std::size_t kRootsPerFrame = 64;
// Added on top of the built roots in ActivateLoadedScene: a scene that arrives with 40 roots gets
// capacity for at least 296.
constexpr std::size_t kSpareRoots = 256;

// Names come from code and content; they never climb out of the content folder.
bool IsSafeScenePath(std::string_view path, bool allowFolders) {
    // The empty test has to come first, because front() on an empty view is undefined.
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash still yields one last part: for "ui/"
    // start becomes 3, the part is empty and the path is refused. "a//b" fails the same way on its
    // middle part.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        // Reached only once a slash was found, so a scene name must be a single part while text
        // and template paths may name folders.
        if (!allowFolders) return false;
        start = slash + 1;
    }
    // The loop splits on '/' alone, so "..\x" passes it as one ordinary part; a backslash
    // separates folders on Windows, and a zero character would end the path early in a C file
    // call.
    return path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

// The list of root descriptions in a scene file: {"objects": [...]}.
Json SceneObjects(const std::string& text, const std::string& source) {
    Json document = ParseJson(text, source);
    if (!document.is_object() || !document.contains("objects")) throw ContentError(source + ": expected {\"objects\": [...]}");
    return std::move(document["objects"]);
}

}  // namespace

// Only records the request; the name is not checked nor the file read until ActivateLoadedScene
// starts the build. A second call before the request is taken up replaces the first.
void Runtime::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    load->name = name;
    load->mode = mode;
    load->operation = std::make_unique<AsyncOperation>();
    pendingLoad = std::move(load);
}

AsyncOperation* Runtime::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const std::string path = content + "/scenes/" + std::string(name) + ".json";
    // The text read here is dropped: the read only tells whether the file exists, so that a wrong
    // name gives null at once. StartBuilding reads the file again.
    if (!IsSafeScenePath(name, false) || !Files::ReadAllText(path)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the content folder.");
        return nullptr;
    }
    auto load = std::make_unique<PendingLoad>();
    load->name = name;
    load->mode = mode;
    load->operation = std::make_unique<AsyncOperation>();
    // The operation sits on the heap and is owned by the load, so this pointer survives the move
    // below and any growth of asyncLoads, but not the load's removal.
    AsyncOperation* operation = load->operation.get();
    asyncLoads.push_back(std::move(load));
    return operation;
}

namespace {

// Reads the scene file and makes its builder; logs and returns false when the file is unusable.
bool StartBuilding(Runtime& runtime, const std::string& name, std::unique_ptr<Scene>& scene,
                   std::unique_ptr<SceneBuilder>& builder) {
    const std::string source = runtime.contentDir() + "/scenes/" + name + ".json";
    // An unsafe name never reaches the disk and is reported just like a missing file.
    std::optional<std::string> text = IsSafeScenePath(name, false) ? Files::ReadAllText(source) : std::nullopt;
    if (!text) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the content folder.");
        return false;
    }
    try {
        // The scene comes first because the builder keeps a plain pointer to it. When parsing
        // throws, the builder stays empty, and that is what the callers test to see whether
        // building has started.
        scene = std::make_unique<Scene>();
        builder = std::make_unique<SceneBuilder>(runtime, source, SceneObjects(*text, source), scene.get());
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return false;
    }
    return true;
}

}  // namespace

// Moves every unfinished load on by one step per call. It never wakes or shows a scene: a built
// one waits until ActivateLoadedScene takes it over.
void Runtime::AdvanceAsyncLoads() {
    for (auto& load : asyncLoads) {
        if (load->failed || load->operation->done) continue;
        if (!load->builder && !StartBuilding(*this, load->name, load->scene, load->builder)) {
            load->failed = true;
            load->operation->done = true;
            continue;
        }
        if (load->builder->built()) continue;
        try {
            // With 150 roots the calls build 64, 64 and 22; the first call also reads and parses
            // the whole file.
            load->builder->Build(kRootsPerFrame);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            // Marked done as well as failed, so code waiting on the operation stops waiting, while
            // the test at the top of the loop skips this load from now on.
            load->failed = true;
            load->operation->done = true;
            continue;
        }
        // Building fills only nine tenths, so half the work shows as 0.45; ActivateLoadedScene
        // sets the final 1.
        load->operation->progressValue = 0.9f * load->builder->progress();
    }
}

// Finishes a load of either kind and puts its scene in play. The build is completed before any old
// scene is unloaded, so a broken file leaves the running scenes as they were.
void Runtime::ActivateLoadedScene(PendingLoad& load) {
    if (!load.builder) {
        if (!StartBuilding(*this, load.name, load.scene, load.builder)) return;
    }
    try {
        while (!load.builder->built()) load.builder->Build(SIZE_MAX);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        load.operation->done = true;
        return;
    }

    if (load.mode == LoadSceneMode::Single) {
        for (auto& scene : scenes) {
            if (scene.get() != persistent) UnloadScene(*scene);
        }
        // Erased in a second pass: unloading hands each Scene to systems and event subscribers, so
        // the objects must live until all of that is over, and erasing inside the loop would break
        // its iterators.
        std::erase_if(scenes, [&](const auto& scene) { return scene.get() != persistent; });
    }
    Scene* scene = load.scene.get();
    scene->sceneName = load.name;
    scene->loaded = true;
    scene->roots = load.builder->TakeRoots();
    // Pooled copies and objects made while playing join the roots: room for them comes with the scene.
    scene->roots.reserve(scene->roots.size() + kSpareRoots);
    scenes.push_back(std::move(load.scene));
    if (load.mode == LoadSceneMode::Single) {
        active = scene;
        time.levelLoadTime = time.time;
    }
    ReserveFor(*scene);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        EngineSystem* system = systems[i].get();
        Contain(nullptr, [&] { system->SceneBuilt(*scene); });
    }
    // By position: Awake may create roots, destroy them or move them to the kept scene.
    for (std::size_t i = 0; i < scene->roots.size();) {
        GameObject* root = scene->roots[i];
        if (root->activeSelfFlag && !root->activeInHierarchyFlag) Activate(*root);
        // Go on after this root wherever it stands now; gone from the scene, the next one took its
        // place.
        if (i < scene->roots.size() && scene->roots[i] == root) {
            ++i;
        } else if (const auto at = std::find(scene->roots.begin(), scene->roots.end(), root); at != scene->roots.end()) {
            i = static_cast<std::size_t>(at - scene->roots.begin()) + 1;
        }
    }
    // Once more now that the scene woke: the copies its pools made as they woke are at work in
    // play too.
    ReserveFor(*scene);
    load.operation->progressValue = 1;
    load.operation->done = true;
    loadedEvent.Raise(*scene, load.mode);
}

// Systems are told while the objects still exist. The Scene itself stays in the scenes list;
// removing it is up to the caller.
void Runtime::UnloadScene(Scene& scene) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
        EngineSystem* system = systems[i].get();
        Contain(nullptr, [&] { system->SceneUnloading(scene); });
    }
    // A copy, because destroying a root may change scene.roots during the loop.
    const std::vector<GameObject*> roots = scene.roots;
    for (GameObject* root : roots) DestroyObjectNow(*root);
    scene.roots.clear();
    scene.loaded = false;
    unloadedEvent.Raise(scene);
}

TextAsset* Runtime::LoadText(std::string_view path) {
    // The cache is keyed by the path as given, without extension. Misses are not remembered, so a
    // file added later is found by the next call.
    if (auto it = texts.find(path); it != texts.end()) return it->second.get();
    if (!IsSafeScenePath(path, true)) return nullptr;
    const std::string base = content + "/resources/" + std::string(path);
    // The order decides when both files exist: .json wins.
    for (const char* extension : {".json", ".txt"}) {
        if (std::optional<std::string> text = Files::ReadAllText(base + extension)) {
            const std::size_t slash = path.rfind('/');
            std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
            auto asset = std::make_unique<TextAsset>(std::move(name), std::move(*text));
            TextAsset* raw = asset.get();
            texts.emplace(std::string(path), std::move(asset));
            return raw;
        }
    }
    return nullptr;
}

GameObject* Runtime::LoadTemplate(std::string_view path) {
    // Only successes are cached. A missing file gives null without a log line, while a broken one
    // is read and logged again on each call.
    if (auto it = templateByPath.find(path); it != templateByPath.end()) return it->second;
    if (!IsSafeScenePath(path, true)) return nullptr;
    const std::string source = content + "/resources/" + std::string(path) + ".prefab.json";
    std::optional<std::string> text = Files::ReadAllText(source);
    if (!text) return nullptr;
    GameObject* root = nullptr;
    try {
        root = CreateTemplate(ParseJson(*text, source), source);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
    templateByPath.emplace(std::string(path), root);
    return root;
}

// Lets build errors through to the caller, as LoadTemplate relies on, and registers the root in
// templates but not under a path.
GameObject* Runtime::CreateTemplate(const Json& description, std::string_view source) {
    SceneBuilder builder(*this, std::string(source), Json::array({description}), nullptr);
    builder.Build(1);
    GameObject* root = builder.TakeRoots().front();
    templates.push_back(root);
    return root;
}

}  // namespace engine
