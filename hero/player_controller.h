// The hero's skill: the ground slam or the hero's own timed attack.
#pragma once

#include "hero/herodata.h"
#include "platform/engine.h"

#include <cstdint>

enum class PlayerState : std::int32_t { Idle = 0, Skill = 1, Die = 2 };

class PlayerController : public engine::Behaviour {
public:
    // The controller of the hero that woke or was enabled last.
    static PlayerController* instance();

    void OnEnable() override;

    // Starts the skill of this hero's type.
    void SlamSkill();

    static void Describe(engine::TypeBuilder<PlayerController>& t);

    PlayerState playerState = PlayerState::Idle;
    HERODATA::CHARACTER_TYPE characterTYpe = HERODATA::CHARACTER_TYPE::SPIDER;

private:
    static inline engine::Ref<PlayerController> current;
};
