// On the level screen's root: the stat-upgrade panels that the hero set-up hands to the scene's
// upgrade manager.
#pragma once

#include "platform/engine.h"

#include <vector>

class UISetUpHelper : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UISetUpHelper>& t);

    std::vector<engine::Ref<engine::GameObject>> Panels;
};
