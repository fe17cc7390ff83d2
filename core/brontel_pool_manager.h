// The hero skills' small pool: copies of a template are reused once they are inactive, and
// switched off after a delay instead of being returned.
//
// Copies may hang under a hero model that a hero switch destroys; such copies are dropped.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <unordered_map>
#include <vector>

class BrontelPoolManager : public engine::Behaviour {
public:
    // The registered instance, else the first one in the scene; none when there is none.
    static BrontelPoolManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // An inactive copy of `prefab` placed and activated, else a new copy.
    engine::GameObject* InitObject(engine::GameObject* prefab, const engine::Vector3& position,
                                   const engine::Quaternion& rotation, engine::Transform* parent = nullptr);
    // Deactivates the object after `time` seconds of game time, at once for 0.
    void DestroyObject(engine::GameObject* object, float time);

private:
    engine::Routine DeactivateLater(engine::Ref<engine::GameObject> object, float time);

    static inline SceneSingleton<BrontelPoolManager> instance{"BrontelPoolManager"};

    // By the template's instance ID: every copy made from it.
    std::unordered_map<int, std::vector<engine::Ref<engine::GameObject>>> pool;
};
