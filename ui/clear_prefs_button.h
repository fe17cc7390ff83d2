// The settings button that wipes the whole stored-settings store, profile and plain keys alike.
#pragma once

#include "platform/engine.h"

class ClearPrefsButton : public engine::Behaviour {
public:
    // Deletes every key; the deletion lasts once the store next saves.
    void Click();

    static void Describe(engine::TypeBuilder<ClearPrefsButton>& t);
};
