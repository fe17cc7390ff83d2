// Friend or foe. For now only the stored relations of the hero, which the progress reset clears.
#pragma once

#include <string_view>

namespace Game::Character::CharacterController {

class FactionsManager {
public:
    static constexpr std::string_view PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr std::string_view PlayerRelationsValuesArrayName = "PlayerRelationsValues";

    static void ClearPlayerRelations();
};

}  // namespace Game::Character::CharacterController
