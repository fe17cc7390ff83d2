// One line of the quest list: the running quest it shows, chosen as the marked quest or given up
// from its buttons.
#pragma once

#include "platform/engine.h"

namespace Game::GlobalComponent::Qwest {

class Qwest;

class QwestUIRecord : public engine::Behaviour {
public:
    // None while the line is free. Quests live as long as the level's hub.
    GlobalComponent::Qwest::Qwest* Qwest = nullptr;

    // Marks the line's quest, unless a kill-count task holds the mark.
    void RecordClick();
    // Ends the line's countdown, if it is this quest's, and fails the quest: it is offered again.
    void CancelQwest();

    static void Describe(engine::TypeBuilder<QwestUIRecord>& t);
};

}  // namespace Game::GlobalComponent::Qwest
