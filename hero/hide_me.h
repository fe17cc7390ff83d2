// Hides its objects while the hero sits in a vehicle and shows them again once the hero is out,
// checked every frame. Without a vehicle manager in the scene the hero counts as on foot.
#pragma once

#include "platform/engine.h"

#include <vector>

class HideMe : public engine::Behaviour {
public:
    void Update() override;

    static void Describe(engine::TypeBuilder<HideMe>& t);

    std::vector<engine::Ref<engine::GameObject>> Models;
    // Changes only as objects are switched: with no objects left to switch it keeps its value.
    bool isHiden = false;

private:
    void SwitchModels(bool hidden);
};
