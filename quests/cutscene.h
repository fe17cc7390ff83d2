// One action of a cutscene frame (a camera viewpoint, a walk, a fade). A frame starts its
// actions side by side; an action that ends by itself tells its manager, which may end the frame.
#pragma once

#include "platform/engine.h"

#include <string>

class CutsceneManager;

class Cutscene : public engine::Behaviour {
public:
    // Remembers the manager that runs it.
    virtual void Init(CutsceneManager* manager);
    virtual void StartScene() { IsPlaying = true; }
    // Ends a playing action; `isCheck` when it ended by itself, so that its manager checks the
    // frame. An action that is not playing stays as it is.
    void EndScene(bool isCheck);

    static void Describe(engine::TypeBuilder<Cutscene>& t);

    std::string Name;
    bool IsMainAction = false;
    bool IsPlaying = false;

protected:
    // The kind's own end, run before the manager hears of it.
    virtual void Stopped() {}

    engine::Ref<CutsceneManager> mainManager;
};
