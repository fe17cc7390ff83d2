// The level's quests as they are authored: each root quest, then its follow-ups, depth first.
#pragma once

#include "quests/qwest_file.h"

namespace Game::GlobalComponent::Qwest::Authoring {

QwestList GameQwests();

}  // namespace Game::GlobalComponent::Qwest::Authoring
