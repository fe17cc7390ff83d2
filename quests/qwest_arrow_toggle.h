// The switch of the quest arrow and the screen mark; its choice is stored.
#pragma once

#include "platform/engine.h"

namespace Game::GlobalComponent::Qwest {

class QwestArrowToggle : public engine::Behaviour {
public:
    // The switch on this object shows the stored choice.
    void OnEnable() override;
    // Stores the choice and shows or hides the mark at once.
    void Toggle(bool isChecked);

    static void Describe(engine::TypeBuilder<QwestArrowToggle>& t);
};

}  // namespace Game::GlobalComponent::Qwest
