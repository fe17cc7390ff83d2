// Null-safe switches for objects: each does nothing when the object is missing.
// This class shares its name with engine::Debug; code that brings in the engine namespace
// writes engine::Debug for the log.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

#include <string_view>

class Debug {
public:
    static void SetActive(engine::GameObject* obj, bool on);
    // The object's own flag; false when missing.
    static bool IsActive(const engine::GameObject* obj);
    // Every descendant first (depth first), then the object.
    static void SetActiveRecursively(engine::GameObject* obj, bool on);
    // Every mesh renderer of the object and below it, inactive ones too when asked.
    static void SetVisible(engine::GameObject* obj, bool on, bool includeInactive);
    // The mean of the renderers' bounds centres; the object's position when it has none.
    static engine::Vector3 GetCentroid(const engine::GameObject* obj);
    // At the end of the frame while the game runs, at once otherwise.
    static void Destroy(engine::GameObject* obj, bool allowDestroyingAssets);
    // Logs "Assert! " + message when the condition is false.
    static void Assert(bool condition, std::string_view message);
    static void Log(std::string_view message);
};
