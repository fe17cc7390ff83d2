#include "quests/qwest_file.h"

namespace Game::GlobalComponent::Qwest {

QwestList ReadQwests(std::string_view, std::string_view) { return {}; }

std::string WriteQwests(std::span<Qwest* const>) { return "[]"; }

}  // namespace Game::GlobalComponent::Qwest
