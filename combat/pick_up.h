// A small spinning object the hero collects by touching it, on foot or in the hero's vehicle. One
// left outside the active sectors goes back to its pool within 2 s.
#pragma once

#include "core/initable.h"
#include "core/slow_update_proc.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <optional>

namespace Game::PickUps {

class PickUp : public engine::Behaviour, public IInitable {
public:
    // Degrees the spinning part turns about the world's up axis each frame.
    static constexpr float SpinPerFrame = 1;
    static constexpr float SectorCheckPeriod = 2;

    engine::Ref<engine::GameObject> RotateCenter;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A copy the pool gives out again is a new pickup, taken by nobody yet.
    void Init() override;
    void DeInit() override {}

    // Tells the manager, then goes back to the pool; a kind that refuses does neither.
    virtual void TakePickUp();
    // Back to the pool; an object the pool does not take is destroyed.
    void ReturnPickup();

    static void Describe(engine::TypeBuilder<PickUp>& t);

private:
    void SectorCheck();

    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::PickUps
