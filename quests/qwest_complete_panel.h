// The panel that lists what a finished quest or achievement paid, one line per part of the
// reward. It keeps play stopped while it shows and closes only through HideQwestInfo, once its
// close animation has faded it (or, should the fade never come, after `DeactivateDelay` seconds
// of real time).
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/math.h"

#include <string_view>

namespace engine {
class CanvasGroup;
class Sprite;
class Text;
}  // namespace engine

namespace Game::GlobalComponent::Qwest {

class QwestCompleteLineContent;
struct UniversalReward;

class QwestCompletePanel : public engine::Behaviour {
public:
    static constexpr std::string_view CompleteHeader = "Mission complete";
    // The close waits for the fade below this alpha.
    static constexpr float HiddenAlpha = 0.1f;

    // Throws "Qwest Complete Panel Not Find" without one.
    static QwestCompletePanel& Instance();
    static QwestCompletePanel* TryInstance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Clear(this); }
    void Update() override;

    // Nothing for a reward that pays nothing.
    void ShowCompletedQwestInfo(std::string_view headerMessage, const UniversalReward& reward);
    void HideQwestInfo();
    void AddTextInfo(std::string_view text, engine::Color color);
    void AddImageInfo(engine::Sprite* sprite);
    // A pooled copy of the template under ContentContainer, at scale 1.
    QwestCompleteLineContent* CreateNewLine(engine::GameObject* sample);

    bool RewardShow() const { return rewardShow; }
    bool TimeWasFreezed() const { return timeWasFreezed; }

    static void Describe(engine::TypeBuilder<QwestCompletePanel>& t);

    // Seconds of real time the close waits for the fade at most.
    float DeactivateDelay = 1;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::GameObject> MissionCompletePanel;
    engine::Ref<engine::Transform> ContentContainer;
    engine::Ref<engine::GameObject> LineWithTextSample;
    engine::Ref<engine::GameObject> LineWithImageSample;
    engine::Ref<engine::Text> HeaderText;

private:
    void ClearLines();
    void FreezeTime();
    engine::Routine Hide();

    bool timeWasFreezed = false;
    bool rewardShow = false;
    bool hiding = false;

    static inline SceneSingleton<QwestCompletePanel> instance{"QwestCompletePanel", SingletonWins::Last};
};

}  // namespace Game::GlobalComponent::Qwest
