// A scene-change button: loads its scene `Delay` seconds after `Load`, through the background
// loader and its progress display when one is set, else at once by name.
//
// The delay runs in real time: the level-end and pause panels leave play stopped, and a delay
// in game time would never end there.
#pragma once

#include "core/async_scene_loader.h"
#include "core/constants.h"
#include "platform/engine.h"

class LoadSceneController : public engine::Behaviour {
public:
    Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
    // The menu page to open in the next scene; None leaves it as it is.
    Constants::MenuState MenuState = Constants::MenuState::None;
    engine::Ref<AsyncSceneLoader> Loader;
    float Delay = 0;

    // Bound to the button.
    void Load();
    void DelayLoad();

    static void Describe(engine::TypeBuilder<LoadSceneController>& t);

private:
    engine::Routine LoadAfterDelay();
};
