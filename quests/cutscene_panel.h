// The screen shown while a cutscene plays, in place of the game's main panel, with the image the
// fades colour.
#pragma once

#include "core/scene_singleton.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

class MenuPanelManager;

class CutscenePanel : public engine::Behaviour {
public:
    // The registered panel (the last to wake), or none.
    static CutscenePanel* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Open();
    void Close();

    static void Describe(engine::TypeBuilder<CutscenePanel>& t);

    engine::Ref<engine::Animator> CutsceneAnimator;
    engine::Ref<engine::Animator> mainAnimator;
    engine::Ref<MenuPanelManager> MenuManager;
    engine::Ref<engine::Image> FadeImage;

private:
    static inline SceneSingleton<CutscenePanel> instance{"CutscenePanel", SingletonWins::Last};
};
