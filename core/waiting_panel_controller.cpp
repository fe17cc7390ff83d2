/*
 * Shows a panel, runs a callback shortly after and hides the panel by frame count. StartWaiting
 * sets off both parts, which then run apart: the coroutine calls the callback, and LateUpdate
 * watches the timer without knowing whether the callback has run.
 */
#include "core/waiting_panel_controller.h"

#include <utility>

using namespace engine;

namespace {

// Takes the callback by value, so the coroutine owns it after StartWaiting has returned.
Routine RunAfterTwoFrameEnds(std::function<void()> callback) {
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    callback();
}

void ShowPanel(GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

}  // namespace

WaitingPanelController* WaitingPanelController::Instance() { return instance.GetOrFind(); }

void WaitingPanelController::Awake() { instance.Register(this); }

void WaitingPanelController::OnDestroy() { instance.Clear(this); }

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
    ShowPanel(PanelWaiting.Get(), true);
    // Shown on frame 100, the panel hides on frame 110; another call in between moves that frame
    // on.
    timer = static_cast<float>(Time::frameCount() + ShownFrames);
    StartCoroutine(RunAfterTwoFrameEnds(std::move(callback)));
}

void WaitingPanelController::LateUpdate() {
    // Without the test for 0, an idle panel would be switched off again on every frame.
    if (timer == 0 || timer > static_cast<float>(Time::frameCount())) return;
    ShowPanel(PanelWaiting.Get(), false);
    timer = 0;
}

void WaitingPanelController::Describe(TypeBuilder<WaitingPanelController>& t) {
    t.Field("PanelWaiting", &WaitingPanelController::PanelWaiting);
}

ENGINE_TYPE(WaitingPanelController, engine::Behaviour)
