/*
 * Keeps currentPanel as the one open panel: OpenPanel closes the old one, activates the new one
 * and plays the sound on the manager's own object, if it has an enabled one.
 */
#include "ui/menu_panel_manager.h"

#include "platform/audio.h"

using namespace engine;

ENGINE_TYPE(MenuPanelManager, Behaviour)

namespace {

// An animator without a controller has no flags to set.
void SetOpen(Animator& panel, bool open) {
    if (panel.isInitialized() && panel.runtimeAnimatorController()) panel.SetBool(MenuPanelManager::OpenFlag, open);
}

}  // namespace

void MenuPanelManager::Describe(TypeBuilder<MenuPanelManager>& t) { t.Field("FirstOpen", &MenuPanelManager::firstOpen); }

void MenuPanelManager::Awake() {
    if (Animator* first = firstOpen.Get()) OpenPanel(first);
}

void MenuPanelManager::OpenPanel(Animator* panel) {
    if (!panel || panel == currentPanel.Get()) return;
    if (Animator* open = currentPanel.Get()) {
        SetOpen(*open, false);
        open->gameObject()->SetActive(false);
    }
    // Activated before its flag is set, since SetOpen skips an animator that is not initialized,
    // as one on a hidden object may be.
    panel->gameObject()->SetActive(true);
    SetOpen(*panel, true);
    currentPanel = panel;
    if (AudioSource* sound = GetComponent<AudioSource>(); sound && sound->isActiveAndEnabled()) sound->Play();
}
