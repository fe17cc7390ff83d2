#include "quests/search_processing.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(SearchProcessing, Behaviour)

}  // namespace Game::GlobalComponent::Qwest
