// Scenes: object trees loaded from content files by name.
//
// `LoadScene` takes effect at the end of the frame; `LoadSceneAsync` reads the file and builds the
// objects over the following frames, reports progress, and activates when allowed. Objects passed
// to `DontDestroyOnLoad` move to a scene that no load unloads.
#pragma once

#include "platform/engine/event.h"

#include <coroutine>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return sceneName; }
    bool isLoaded() const { return loaded; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    std::string sceneName;
    std::vector<GameObject*> roots;
    bool loaded = false;
};

class AsyncOperation {
public:
    // 0 to 0.9 while building, 1 when done; held at 0.9 while activation is not allowed.
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    bool allowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool value) { allowActivation = value; }

    // A routine can wait for it: `co_await *operation;`
    bool await_ready() const noexcept { return done; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}

private:
    friend class Runtime;
    float progressValue = 0;
    bool done = false;
    bool allowActivation = true;
};

class SceneManager {
public:
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& GetActiveScene();

    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();
};

void DontDestroyOnLoad(GameObject* root);

}  // namespace engine
