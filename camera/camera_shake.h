// Shakes its own object's local position by named configurations (on the camera rig).
//
// One shake runs at a time: a new one takes over from the running one, whose callback is called
// then, and the shaken object always comes back to where it rested before the first of them.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CameraShake : public engine::Behaviour {
public:
    class ShakeConfig {
    public:
        std::string name;
        float magnitude = 0;
        float duration = 0;

        static void Describe(engine::TypeBuilder<ShakeConfig>& t);
    };

    // The shake that woke last.
    static CameraShake* instance() { return place.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Starts the configuration of that name (none: nothing to shake, the callback comes at once);
    // actionDone is called when this shake ends or another takes over.
    void Shake(std::string_view shakeName, std::function<void()> actionDone);
    bool IsShaking() const { return running; }

    static void Describe(engine::TypeBuilder<CameraShake>& t);

    float magnitude = 0;
    float duration = 0;
    std::function<void()> doneShake;
    std::vector<ShakeConfig> shakeConfigs;
    engine::Ref<engine::Transform> m_Transform;

private:
    // One frame of the shake; the last puts the object back and calls back.
    void Step();
    void End();

    static inline SceneSingleton<CameraShake> place{"CameraShake", SingletonWins::Last};
    bool running = false;
    float elapsed = 0;
    engine::Vector3 rest;
};
