// The invisible driver of an ordinary traffic vehicle, a pooled object under the vehicle. Until
// the traffic spawns its drivers this is only what the vehicle and its seated driver call.
#pragma once

#include "platform/engine.h"

namespace Game::Traffic {

class TrafficDriver : public engine::Behaviour {
public:
    // Sends the driven vehicle (the one above this driver) back to its pool.
    virtual void DestroyVehicle();

    static void Describe(engine::TypeBuilder<TrafficDriver>& t);
};

}  // namespace Game::Traffic
