// What the ragdoll tests share: stepping until something holds, and a ragdoll's bone receivers.
#pragma once

#include "hero/hero_fixture.h"

#include "combat/ragdoll_damage_reciever.h"
#include "combat/ragdoll_status.h"

#include <string_view>

namespace ragdoll_test {

class RagdollWorld : public hero_test::HeroWorld {
protected:
    // Steps until `done` holds, at most `seconds` of game time; the game time it held at.
    template <class Done>
    float StepUntil(Done done, float seconds) {
        const float end = engine::Time::time() + seconds;
        while (!done() && engine::Time::time() < end) Step();
        return engine::Time::time();
    }

    // The receiver on the bone of that name, or none.
    static Game::Enemy::RagdollDamageReciever* Reciever(const Game::Enemy::RagdollStatus& status, std::string_view bone) {
        for (const auto& reciever : status.DamageRecievers()) {
            if (reciever && reciever->gameObject()->name() == bone) return reciever.Get();
        }
        return nullptr;
    }
};

}  // namespace ragdoll_test
