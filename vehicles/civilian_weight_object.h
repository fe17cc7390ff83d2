// A marker under the traffic manager's `CiviliansWeightPoints`: its position says where its mix
// of pedestrian templates applies.
#pragma once

#include "platform/engine.h"
#include "vehicles/prefab_distribution.h"

namespace Game::Traffic {

class CivilianWeightObject : public engine::Behaviour {
public:
    // Editor display only.
    bool IsDebug = false;
    // Pedestrian templates, each carrying a BaseNPC.
    PrefabDistribution Distribution;

    static void Describe(engine::TypeBuilder<CivilianWeightObject>& t);
};

}  // namespace Game::Traffic
