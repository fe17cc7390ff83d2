// The water sensor of a body that can drown: four times a second an entity that stands deep
// enough below the surface drowns, one that rises above it is out of the water.
#pragma once

#include "core/slow_update_proc.h"
#include "hero/water_sensor.h"

#include <optional>

namespace Game::Character::CharacterController {
class HitEntity;
}

class CharacterWaterSensor : public WaterSensor {
public:
    static constexpr float slowUpdateTime = 0.25f;

    float DepthForDrowning = 1.6f;

    void Awake() override;
    void FixedUpdate() override;

    // The entity that drowns; then the base set-up.
    void Init(Game::Character::CharacterController::HitEntity* entity);

    static void Describe(engine::TypeBuilder<CharacterWaterSensor>& t);

private:
    void SlowUpdate();

    engine::Ref<Game::Character::CharacterController::HitEntity> currentHitEntity;
    std::optional<Game::GlobalComponent::SlowUpdateProc> slowUpdateProc;
};
