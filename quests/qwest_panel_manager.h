// The quest list of the pause panel: one line per running quest, rebuilt each time the panel
// opens (it does not follow changes while it stays open). Line 0 is the "no quest" line.
#pragma once

#include "platform/engine.h"

#include <vector>

namespace engine {
class Sprite;
}

namespace Game::GlobalComponent::Qwest {

class QwestUIRecord;

class QwestPanelManager : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> markSprite;
    engine::Ref<engine::Sprite> defaultSprite;
    std::vector<engine::Ref<QwestUIRecord>> Records;

    void OnEnable() override { OnPanelOpen(); }

    // Nothing without a hub.
    void OnPanelOpen();
    void ReloadRecords();
    // The marked quest's line gets markSprite, the others defaultSprite.
    void ReviewRecords();

    static void Describe(engine::TypeBuilder<QwestPanelManager>& t);
};

}  // namespace Game::GlobalComponent::Qwest
