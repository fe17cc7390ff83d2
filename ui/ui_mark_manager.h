// On-screen marks over world targets: one static mark (the marked quest's target or the race's
// checkpoint) and any number of dynamic marks that quest searches hang on people, items and
// vehicles.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Game::UI {

// One dynamic mark: a view over a target, which may be set later.
class MarkContainer {
public:
    engine::Ref<engine::Transform> Target;
};

class UIMarkManager : public engine::Behaviour {
public:
    static UIMarkManager* Instance() { return instance.Get(); }
    static bool InstanceExist() { return instance.Get() != nullptr; }

    void Awake() override;
    void OnDestroy() override;

    engine::Transform* TargetStaticMark() const { return targetStaticMark.Get(); }
    void SetTargetStaticMark(engine::Transform* target) { targetStaticMark = target; }
    void ActivateStaticMark(bool value) { staticMarkActive = value; }
    bool StaticMarkActive() const { return staticMarkActive; }

    // A mark of the named type; an unknown type is logged and becomes "None".
    MarkContainer* AddDinamicMark(engine::Transform* target, std::string_view typeMark);
    void RemoveDinamicMarks(MarkContainer* mark);

    static void Describe(engine::TypeBuilder<UIMarkManager>& t);

private:
    engine::Ref<engine::Transform> targetStaticMark;
    bool staticMarkActive = false;
    std::vector<std::unique_ptr<MarkContainer>> m_DinamicMarks;

    static inline SceneSingleton<UIMarkManager> instance{"UIMarkManager", SingletonWins::Last};
};

}  // namespace Game::UI
