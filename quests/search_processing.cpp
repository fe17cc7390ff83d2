/*
 * Starts a search once, ticks it from the physics step through a slow-update timer, and releases
 * it on destruction only if it was started.
 */
#include "quests/search_processing.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

void SearchProcessing::Init() {
    // Without a process the start is not recorded, so a later call can still do it.
    if (isInit || !process) return;
    process->Initialize();
    updateProcess.emplace([this] { process->Processing(); }, UpdatePeriod);
    isInit = true;
}

void SearchProcessing::FixedUpdate() {
    if (updateProcess) updateProcess->ProceedOnFixedUpdate();
}

void SearchProcessing::OnDestroy() {
    if (isInit) process->Release();
    isInit = false;
}

}  // namespace Game::GlobalComponent::Qwest

ENGINE_TYPE(Game::GlobalComponent::Qwest::SearchProcessing, engine::Behaviour)
