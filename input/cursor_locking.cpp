/*
 * Applies the wanted cursor state to the platform cursor again in each Update. The static calls
 * also store the wish in the registered locker's LockCursor, and without that the next Update
 * would undo them.
 */
#include "input/cursor_locking.h"

using namespace engine;

ENGINE_TYPE(CursorLocking, Behaviour)

void CursorLocking::Describe(TypeBuilder<CursorLocking>& t) {
    t.Field("LockCursor", &CursorLocking::LockCursor);
    t.Field("LockKey", &CursorLocking::LockKey);
    t.Field("UnlockKey", &CursorLocking::UnlockKey);
}

void CursorLocking::Lock() {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    // The demo scripts may call this before any locker woke.
    if (CursorLocking* locker = instance.Get()) locker->LockCursor = true;
}

void CursorLocking::Unlock() {
    Cursor::SetLockState(CursorLockMode::Confined);
    Cursor::SetVisible(true);
    if (CursorLocking* locker = instance.Get()) locker->LockCursor = false;
}

void CursorLocking::Awake() { instance.Register(this); }

void CursorLocking::Update() {
    if (LockCursor) {
        Lock();
    } else {
        Unlock();
    }
    // Taken from the real cursor state before the keys are read, so a key press shows in IsLocked
    // one frame later.
    IsLocked = Cursor::lockState() == CursorLockMode::Locked;
    if (Input::GetKeyDown(LockKey)) Lock();
    if (Input::GetKeyDown(UnlockKey)) Unlock();
    if (Cursor::lockState() != CursorLockMode::Locked) Cursor::SetVisible(true);
}
