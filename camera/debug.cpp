/*
 * Helpers that switch, hide, locate and destroy engine objects, and pass messages to the engine's
 * log. Those taking an object accept null and then do nothing, or return false or the zero vector.
 */
#include "camera/debug.h"

#include "platform/render.h"

#include <string>

void Debug::SetActive(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

bool Debug::IsActive(const engine::GameObject* obj) { return obj && obj->activeSelf(); }

void Debug::SetActiveRecursively(engine::GameObject* obj, bool on) {
    if (!obj) return;
    engine::Transform* t = obj->transform();
    // Children are set before their parent, and every descendant's own flag is overwritten, so an
    // earlier mix of active and inactive children is lost.
    for (int i = 0; i < t->childCount(); ++i) SetActiveRecursively(t->GetChild(i)->gameObject(), on);
    obj->SetActive(on);
}

void Debug::SetVisible(engine::GameObject* obj, bool on, bool includeInactive) {
    if (!obj) return;
    for (engine::MeshRenderer* renderer : obj->GetComponentsInChildren<engine::MeshRenderer>(includeInactive)) {
        renderer->SetEnabled(on);
    }
}

engine::Vector3 Debug::GetCentroid(const engine::GameObject* obj) {
    if (!obj) return engine::Vector3::zero;
    const std::vector<engine::MeshRenderer*> renderers = obj->GetComponentsInChildren<engine::MeshRenderer>();
    // Also keeps the division below from dividing by zero.
    if (renderers.empty()) return obj->transform()->position();
    engine::Vector3 sum;
    for (const engine::MeshRenderer* renderer : renderers) sum += renderer->bounds().center;
    // A plain average, not weighted by size: centres at x = 0 and x = 4 give 2.
    return sum / static_cast<float>(renderers.size());
}

void Debug::Destroy(engine::GameObject* obj, bool allowDestroyingAssets) {
    if (!obj) return;
    if (engine::Application::isPlaying()) {
        engine::Destroy(obj);
    } else {
        engine::DestroyImmediate(obj);
    }
}

// Only logs; execution continues after a failed condition.
void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) engine::Debug::LogError("Assert! " + std::string(message));
}

void Debug::Log(std::string_view message) { engine::Debug::Log(message); }
