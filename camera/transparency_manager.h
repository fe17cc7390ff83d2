// Fades transparent occluders: an object the camera collision reports in front of the camera
// eases toward a low alpha while it keeps being reported, and back to the alpha it had once it
// is not. The alpha is that of the shared material of the object's mesh renderer, so every
// object sharing the material fades with it.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <utility>
#include <vector>

class TransparencyManager : public engine::Behaviour {
public:
    struct TransObject {
        float originalAlpha = 1.0f;
        bool fadeIn = true;
        float fadeoutTimer = 0.0f;
    };

    // Seconds without a report before an object fades back.
    static constexpr float fadeoutTimerMax = 0.1f;

    // The registered manager; else one made under the camera root.
    static TransparencyManager* Instance();

    static void Describe(engine::TypeBuilder<TransparencyManager>& t);

    void Awake() override;
    // One step of every fade, in the order the objects were first reported.
    void Update() override;
    // Leaves the shared materials as they were found.
    void OnApplicationQuit() override;

    // The object stands in front of the camera this frame.
    void UpdateObject(engine::GameObject* object);
    // 1 when the object has no mesh renderer or the renderer no material.
    static float GetAlpha(const engine::GameObject* object);
    // Only the alpha changes; nothing without a mesh renderer and material.
    static void SetAlpha(engine::GameObject* object, float alpha);

    // The record of a faded object, or none.
    const TransObject* Find(const engine::GameObject* object) const;

    float TransparencyMax = 0.5f;
    float TransparencyFadeOut = 0.2f;
    float TransparencyFadeIn = 0.1f;
    // Shared by every faded object.
    float fadeVelocity = 0.0f;

private:
    using Entry = std::pair<engine::Ref<engine::GameObject>, TransObject>;

    static inline SceneSingleton<TransparencyManager> instance{"TransparencyManager", SingletonWins::Last};

    // A handful of occluders at most: a list in report order serves.
    std::vector<Entry> objects;
};
