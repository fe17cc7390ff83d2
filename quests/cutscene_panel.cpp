/*
 * Switches the menu manager between the cutscene's panel and the main one, and registers itself as
 * the shared instance on waking.
 */
#include "quests/cutscene_panel.h"

#include "ui/menu_panel_manager.h"

using namespace engine;

ENGINE_TYPE(CutscenePanel, Behaviour)

void CutscenePanel::Describe(TypeBuilder<CutscenePanel>& t) {
    t.Field("CutsceneAnimator", &CutscenePanel::CutsceneAnimator);
    t.Field("mainAnimator", &CutscenePanel::mainAnimator);
    t.Field("MenuManager", &CutscenePanel::MenuManager);
    t.Field("FadeImage", &CutscenePanel::FadeImage);
}

void CutscenePanel::Awake() { instance.Register(this); }
void CutscenePanel::OnDestroy() { instance.Clear(this); }

void CutscenePanel::Open() {
    if (MenuManager) MenuManager->OpenPanel(CutsceneAnimator.Get());
}

void CutscenePanel::Close() {
    // Opens the main panel whatever was shown before Open; the earlier panel is not remembered.
    if (MenuManager) MenuManager->OpenPanel(mainAnimator.Get());
}
