/*
 * Off mobile platforms, hides its object and everything under it through a canvas group, once, at
 * waking.
 */
#include "input/device_only_controls.h"

#include "platform/ui.h"

using namespace engine;

ENGINE_TYPE(DeviceOnlyControls, Behaviour)

void DeviceOnlyControls::Awake() {
    if (Application::isMobilePlatform()) return;
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->interactable = false;
    // Without this the invisible controls would still catch the mouse.
    group->blocksRaycasts = false;
}
