#include "core/async_scene_loader.h"

using namespace engine;

void AsyncSceneLoader::LoadScene(const std::string& scene) {
    loadingFlag = true;
    StartCoroutine(Spin());
    StartCoroutine(Load(scene));
}

Routine AsyncSceneLoader::Spin() {
    co_await WaitForSecondsRealtime(0.5f);
    while (loadingFlag) {
        angleValue -= 5;
        co_await WaitForSecondsRealtime(0.1f);
    }
}

Routine AsyncSceneLoader::Load(std::string scene) {
    co_await WaitForSecondsRealtime(0.5f);
    AsyncOperation* operation = SceneManager::LoadSceneAsync(scene);
    // An unknown scene was reported by the scene loader; there is nothing to wait for.
    while (operation && !operation->isDone()) {
        progressValue = operation->progress();
        co_await NextFrame();
    }
    loadingFlag = false;
}

void AsyncSceneLoader::Describe(TypeBuilder<AsyncSceneLoader>& t) {
    t.Method("LoadScene", &AsyncSceneLoader::LoadScene);
}

ENGINE_TYPE(AsyncSceneLoader, engine::Behaviour)
