// The on-screen marks of a quest task: a search (see search_process.h) ticked every 0.3 s of
// physics steps on a scene object of its own, made by the task ("SearchProcessing_" + the task's
// kind) and destroyed when the task ends, which gives the marks back.
#pragma once

#include "core/slow_update_proc.h"
#include "platform/engine.h"
#include "quests/search_process.h"

#include <memory>
#include <optional>

namespace Game::GlobalComponent::Qwest {

class SearchProcessing : public engine::Behaviour {
public:
    static constexpr float UpdatePeriod = 0.3f;

    // After `process` was set: its marks, and the tick, whose first call comes on the next step.
    void Init();
    void FixedUpdate() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SearchProcessing>&) {}

    std::unique_ptr<ISeachProcess> process;

private:
    std::optional<SlowUpdateProc> updateProcess;
    bool isInit = false;
};

}  // namespace Game::GlobalComponent::Qwest
