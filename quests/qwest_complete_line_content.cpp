/*
 * Registers the line's image and text references by field name; the quest-complete panel fills one
 * of them after taking a line from the pool.
 */
#include "quests/qwest_complete_line_content.h"

#include "platform/ui.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestCompleteLineContent, Behaviour)

void QwestCompleteLineContent::Describe(TypeBuilder<QwestCompleteLineContent>& t) {
    t.Field("ImageSample", &QwestCompleteLineContent::ImageSample);
    t.Field("TextSample", &QwestCompleteLineContent::TextSample);
}

}  // namespace Game::GlobalComponent::Qwest
