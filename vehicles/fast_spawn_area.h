// A trigger volume where robot cars come quickly: while the hero stays in one, and for a second
// after his last contact, the traffic lets a robot car appear every second.
#pragma once

#include "platform/engine.h"

namespace Game::Traffic {

class FastSpawnArea : public engine::Behaviour {
public:
    // How long the hero counts as inside after his last contact, in seconds.
    static constexpr float dt = 1;

    bool DebugLog = false;

    // True for less than `dt` after the hero last touched any area.
    static bool PlayerInArea();

    void OnTriggerStay(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<FastSpawnArea>& t);

private:
    // Game time of the hero's last contact; 0 is never.
    static inline float lastTimeTriggerStay = 0;
};

}  // namespace Game::Traffic
