// The panel shown while a change that takes a moment is applied: the change runs two
// end-of-frame waits after the panel appears, and the panel stays ten frames.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <functional>

class WaitingPanelController : public engine::Behaviour {
public:
    static constexpr int ShownFrames = 10;

    // The last panel to wake, else the first one in the scene (then registered); none without one.
    static WaitingPanelController* Instance();

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Shows the panel and runs `callback` after the end of this frame and of the next.
    void StartWaiting(std::function<void()> callback);

    static void Describe(engine::TypeBuilder<WaitingPanelController>& t);

    engine::Ref<engine::GameObject> PanelWaiting;
    // The frame on which the panel hides; 0 while idle.
    float timer = 0;

private:
    static inline SceneSingleton<WaitingPanelController> instance{"WaitingPanelController", SingletonWins::Last};
};
