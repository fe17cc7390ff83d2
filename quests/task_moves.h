// How a task moves its quest on. A fall-back without a task to fall back to fails the quest: it
// is never a success that pays.
#pragma once

namespace Game::GlobalComponent::Qwest {

class BaseTask;

// To the task's NextTask; none completes the quest.
void MoveForward(BaseTask& task);
// To the task's PrevTask; none fails the quest.
void FallBack(BaseTask& task);

}  // namespace Game::GlobalComponent::Qwest
