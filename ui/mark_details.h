// How one type of on-screen mark looks: icon, colour, size, where it sits over its target and
// from how near it hides.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <string>

namespace Game::UI {

struct MarkDetails {
    // One of `SelectiveStringTagsContainer::MarkType`.
    std::string markType;
    engine::Ref<engine::Sprite> icon;
    engine::Color color = engine::Color::white;
    engine::Vector3 scale = engine::Vector3::one;
    // Added to the target's world position (x and y) before it is projected.
    engine::Vector2 offset;
    // Nearer than this the mark hides; 0 or less: it never hides.
    float hideDistance = 0;

    static void Describe(engine::TypeBuilder<MarkDetails>& t);
};

}  // namespace Game::UI
