// Keeps the cursor locked or free as asked, and lets two keys lock and free it. `IsLocked`
// tells the presets and the debug camera whether the mouse steers the view.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/input.h"

class CursorLocking : public engine::Behaviour {
public:
    static inline bool IsLocked = false;

    // Locked and hidden.
    static void Lock();
    // Confined to the window and shown.
    static void Unlock();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<CursorLocking>& t);

    bool LockCursor = false;
    engine::KeyCode LockKey = engine::KeyCode::None;
    engine::KeyCode UnlockKey = engine::KeyCode::None;

private:
    static inline SceneSingleton<CursorLocking> instance{"CursorLocking", SingletonWins::Last};
};
