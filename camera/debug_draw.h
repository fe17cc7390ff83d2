// Short-lived marker spheres for debugging: up to 20 at once, each shown for a number of frames
// and then hidden for reuse. All of them hang under one root that is shown only while `Enabled`.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/math.h"

#include <array>

class DebugDraw : public engine::Behaviour {
public:
    struct DbgObject {
        engine::Ref<engine::GameObject> obj;
        // Frames left.
        int timer = 0;
    };

    static constexpr int MaxObjects = 20;
    static bool Enabled;

    // The drawer under the camera root, made on first use.
    static DebugDraw* Instance();

    // Shows a sphere at pos for `time` frames: a hidden one is reused first, then a new one is
    // made; with all 20 showing, the one closest to expiry moves.
    void Sphere(engine::Vector3 pos, float scale, engine::Color color, int time);

    void Awake() override;
    void Update() override;

    const std::array<DbgObject, MaxObjects>& objects() const { return dbgObjects; }

private:
    void Show(DbgObject& record, engine::Vector3 pos, float scale, engine::Color color, int time);

    static inline SceneSingleton<DebugDraw> instance{"DebugDraw", SingletonWins::Last};
    // A child of the drawer's object, so hiding the spheres never stops the drawer's own frame.
    engine::Ref<engine::GameObject> debugRoot;
    std::array<DbgObject, MaxObjects> dbgObjects;
};
