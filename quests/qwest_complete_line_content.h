// One line of the quest-complete panel: a text line or an image line, made from a template.
#pragma once

#include "platform/engine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Game::GlobalComponent::Qwest {

class QwestCompleteLineContent : public engine::Behaviour {
public:
    engine::Ref<engine::Image> ImageSample;
    engine::Ref<engine::Text> TextSample;

    static void Describe(engine::TypeBuilder<QwestCompleteLineContent>& t);
};

}  // namespace Game::GlobalComponent::Qwest
