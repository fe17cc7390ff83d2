// Moves and turns transforms over a fixed time, once per physics step, with a completion
// callback. A tween added from a callback starts with the next step.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <functional>
#include <memory>
#include <vector>

class Tweener : public engine::Behaviour {
public:
    using OnFinish = std::function<void()>;

    class Tween {
    public:
        Tween(engine::Transform* transform, float time, OnFinish callback);
        virtual ~Tween() = default;
        // Advances by one step.
        virtual void Update() = 0;

        engine::Ref<engine::Transform> Transform;
        float Time = 0.0f;
        float Timeout = 0.0f;
        OnFinish callback;
    };

    class TweenPos : public Tween {
    public:
        TweenPos(engine::Transform* transform, engine::Vector3 targetPos, float time, OnFinish callback);
        void Update() override;

        engine::Vector3 TargetPos;
        engine::Vector3 StartPos;
    };

    class TweenRot : public Tween {
    public:
        TweenRot(engine::Transform* transform, engine::Quaternion targetRot, float time, OnFinish callback);
        void Update() override;

        engine::Quaternion TargetRot;
        engine::Quaternion StartRot;
    };

    static Tweener* Instance();

    void MoveTo(engine::Transform* trans, engine::Vector3 targetPos, float time, OnFinish onFinish);
    void RotateTo(engine::Transform* trans, engine::Quaternion rot, float time, OnFinish onFinish);

    void Awake() override;
    void FixedUpdate() override;

private:
    static inline SceneSingleton<Tweener> instance{"Tweener", SingletonWins::Last};
    std::vector<std::unique_ptr<Tween>> tweens;
    std::vector<Tween*> finishedTweens;
};
