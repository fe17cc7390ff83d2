/*
 * Waits in real time, then changes scene in one of two ways: through Loader when one is set, or by
 * a short sleep and a direct load by name. DelayLoad is exposed beside Load, and calling it
 * directly skips the Delay wait.
 */
#include "ui/load_scene_controller.h"

#include "ui/m_application.h"

using namespace engine;

void LoadSceneController::Load() {
    StartCoroutine(LoadAfterDelay());
}

Routine LoadSceneController::LoadAfterDelay() {
    co_await WaitForSecondsRealtime(Delay);
    DelayLoad();
}

void LoadSceneController::DelayLoad() {
    const std::string scene(Constants::SceneName(SceneToLoad));
    if (Loader) {
        Loader->LoadScene(scene);
        return;
    }
    Application::Sleep(500);
    // Set before the load is requested, so the page is in place when the next scene reads it.
    if (MenuState != Constants::MenuState::None) MApplication::SetMenuState(MenuState);
    SceneManager::LoadScene(scene);
}

void LoadSceneController::Describe(TypeBuilder<LoadSceneController>& t) {
    t.Field("SceneToLoad", &LoadSceneController::SceneToLoad);
    t.Field("MenuState", &LoadSceneController::MenuState);
    t.Field("Loader", &LoadSceneController::Loader);
    t.Field("Delay", &LoadSceneController::Delay);
    t.Method("Load", &LoadSceneController::Load);
    t.Method("DelayLoad", &LoadSceneController::DelayLoad);
}

ENGINE_TYPE(LoadSceneController, engine::Behaviour)
