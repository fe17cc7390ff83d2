// Where a hero body wears its items: the attachment points, and the clothes it has on without any.
#pragma once

#include "platform/engine.h"

#include <vector>

class StuffHelper : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StuffHelper>& t);

    // Hidden while the hero sits in any vehicle but a motorcycle.
    engine::Ref<engine::Transform> HatPlaceholder;
    std::vector<engine::Ref<engine::GameObject>> DefaultClotheses;
};
