// Follows the heroes for the run report: which of the ten were played, the skills started, the
// bodies and vehicles the kick and the skills struck, the changes of the transformer's form, and
// the hero's deaths and resurrections.
#pragma once

#include "hero/herodata.h"
#include "platform/engine.h"
#include "platform/json_fwd.h"

#include <array>

class PlayerController;
class Transformer;

namespace Game::Character::CharacterController {
class PlayerDieManager;
class PlayerManager;
}  // namespace Game::Character::CharacterController

namespace app {

class HeroesRecorder {
public:
    HeroesRecorder() = default;
    HeroesRecorder(const HeroesRecorder&) = delete;
    HeroesRecorder& operator=(const HeroesRecorder&) = delete;
    ~HeroesRecorder();

    // Looks for the scene's hero manager and death manager, once per scene the run goes through;
    // a scene without a hero manager records nothing.
    void Attach();
    // Once per frame.
    void Sample();
    // Whether the run met a scene with heroes.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    std::array<bool, HERODATA::kCount> played{};
    int skillsUsed = 0;
    int bodiesStruck = 0;
    int vehiclesStruck = 0;
    int transformations = 0;
    int deaths = 0;
    int resurrections = 0;

private:
    void Unsubscribe();

    bool seen = false;
    engine::Ref<Game::Character::CharacterController::PlayerManager> heroes;
    engine::Ref<Game::Character::CharacterController::PlayerDieManager> dying;
    engine::EventToken died = 0;
    engine::EventToken resurrected = 0;
    engine::EventToken struck = 0;
    // The current hero's skill and form, as last seen.
    engine::Ref<PlayerController> skills;
    bool wasInSkill = false;
    engine::Ref<Transformer> transformer;
    int lastForm = 0;
};

}  // namespace app
