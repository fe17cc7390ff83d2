/*
 * Runs timed moves and turns of transforms. MoveTo and RotateTo queue a tween that has already
 * noted its start pose; FixedUpdate advances the queue, calls back those that have run their time,
 * and removes them in one sweep at the end.
 */
#include "camera/tweener.h"

#include "input/camera_instance.h"

#include <algorithm>

using namespace engine;

ENGINE_TYPE(Tweener, Behaviour)

Tweener::Tween::Tween(engine::Transform* transform, float time, OnFinish callback)
    : Transform(transform), Time(time), callback(std::move(callback)) {}

// The start is read when the tween is made, not at its first step, so the transform must exist by
// then.
Tweener::TweenPos::TweenPos(engine::Transform* transform, Vector3 targetPos, float time, OnFinish callback)
    : Tween(transform, time, std::move(callback)), TargetPos(targetPos), StartPos(transform->position()) {}

void Tweener::TweenPos::Update() {
    // Time is added before the pose is set, so the first step already moves. With Time 0.05 and
    // steps of 0.02 the ratio runs 0.4, 0.8, 1.2, and the third step finishes the tween.
    Timeout += engine::Time::deltaTime();
    Transform->SetPosition(Vector3::Lerp(StartPos, TargetPos, Timeout / Time));
}

Tweener::TweenRot::TweenRot(engine::Transform* transform, Quaternion targetRot, float time, OnFinish callback)
    : Tween(transform, time, std::move(callback)), TargetRot(targetRot), StartRot(transform->rotation()) {}

void Tweener::TweenRot::Update() {
    Timeout += engine::Time::deltaTime();
    Transform->SetRotation(Quaternion::Slerp(StartRot, TargetRot, Timeout / Time));
}

Tweener* Tweener::Instance() {
    return instance.GetOr([] { return CameraInstance::CreateInstance<Tweener>("Tweener"); });
}

void Tweener::Awake() { instance.Register(this); }

void Tweener::MoveTo(engine::Transform* trans, Vector3 targetPos, float time, OnFinish onFinish) {
    tweens.push_back(std::make_unique<TweenPos>(trans, targetPos, time, std::move(onFinish)));
}

void Tweener::RotateTo(engine::Transform* trans, Quaternion rot, float time, OnFinish onFinish) {
    tweens.push_back(std::make_unique<TweenRot>(trans, rot, time, std::move(onFinish)));
}

void Tweener::FixedUpdate() {
    // By index over the tweens of this step: a callback may add tweens, which start next step.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The plain pointer stays good even if a callback's new tween makes the vector reallocate:
        // only the owning pointers move, not the tweens.
        Tween* tween = tweens[i].get();
        if (!tween->Transform) {
            // Its object was destroyed: nothing left to move or to report.
            finishedTweens.push_back(tween);
            continue;
        }
        tween->Update();
        if (tween->Timeout >= tween->Time) {
            if (tween->callback) Contain(this, tween->callback);
            finishedTweens.push_back(tween);
        }
    }
    if (finishedTweens.empty()) return;
    std::erase_if(tweens, [this](const std::unique_ptr<Tween>& t) {
        return std::find(finishedTweens.begin(), finishedTweens.end(), t.get()) != finishedTweens.end();
    });
    // These addresses are dangling by now; a later tween allocated at one of them would otherwise
    // be taken for finished.
    finishedTweens.clear();
}
