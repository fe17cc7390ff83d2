// Unit factors and copying a transform tree's local poses.
#pragma once

#include "platform/engine.h"

namespace Game::GlobalComponent {

class Utils {
public:
    static constexpr float MsecToKmh = 3.6f;
    static constexpr float KmhToMsec = 1 / 3.6f;

    // Copies the model's local pose onto the subject, then into each child matched by index and
    // name, else by name; model children without a counterpart are skipped.
    static void CopyTransforms(const engine::Transform* model, engine::Transform* subject);
};

}  // namespace Game::GlobalComponent
