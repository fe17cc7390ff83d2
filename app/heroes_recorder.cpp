/*
 * Counts what the played heroes do, from two sources: events for strikes, deaths and
 * resurrections, and a comparison of each sample with the last for skills and changes of form.
 * Attach subscribes when it meets a new player manager, and Sample does nothing until then. The
 * counts run on across scenes and hero switches, while the remembered skill and form state starts
 * afresh with each new component.
 */
#include "app/heroes_recorder.h"

#include "hero/player.h"
#include "hero/player_controller.h"
#include "hero/player_die_manager.h"
#include "hero/player_manager.h"
#include "hero/strike_reaction.h"
#include "hero/transformer.h"
#include "platform/json.h"

using namespace engine;
using Game::Character::CharacterController::PlayerDieManager;
using Game::Character::CharacterController::PlayerManager;

namespace app {

namespace {

constexpr const char* kHeroNames[HERODATA::kCount] = {"SPIDER", "CAPTAIN", "BLACK",   "VORA",    "ZAZORUZ",
                                                      "DOCTOR", "SCARLET", "ZIDEVOZI", "SPIDER3", "VUDE"};

}  // namespace

HeroesRecorder::~HeroesRecorder() {
    // The listeners hold this recorder's address, so they must go before it does.
    Unsubscribe();
    if (seen) Game::Character::StruckEvent().Unsubscribe(struck);
}

void HeroesRecorder::Unsubscribe() {
    if (PlayerDieManager* manager = dying.Get()) {
        manager->PlayerDiedEvent.Unsubscribe(died);
        manager->PlayerResurrectEvent.Unsubscribe(resurrected);
    }
    dying = nullptr;
}

void HeroesRecorder::Attach() {
    PlayerManager* found = PlayerManager::Instance();
    if (!found || found == heroes.Get()) return;
    heroes = found;
    // The strike event does not come from the scene's managers, so one subscription serves the
    // whole run; another one per scene would count each strike twice.
    if (!seen) {
        struck = Game::Character::StruckEvent().Subscribe([this](bool vehicle) { ++(vehicle ? vehiclesStruck : bodiesStruck); });
    }
    seen = true;
    // Drops the listeners on the previous die manager, if it still exists, before died and
    // resurrected are overwritten with the new subscriptions.
    Unsubscribe();
    if (PlayerDieManager* manager = PlayerDieManager::Instance()) {
        dying = manager;
        died = manager->PlayerDiedEvent.Subscribe([this](float) { ++deaths; });
        resurrected = manager->PlayerResurrectEvent.Subscribe([this](float) { ++resurrections; });
    }
}

void HeroesRecorder::Sample() {
    PlayerManager* manager = heroes.Get();
    const auto* hero = manager ? manager->Player.Get() : nullptr;
    if (!hero) return;
    PlayerController* controller = hero->GetComponent<PlayerController>();
    // A different controller means another hero is in play. Clearing wasInSkill lets its first
    // skill count even if the previous hero was switched out in the middle of one.
    if (controller != skills.Get()) {
        skills = controller;
        wasInSkill = false;
        if (controller) played[static_cast<std::size_t>(controller->characterTYpe)] = true;
    }
    if (controller) {
        const bool inSkill = controller->playerState == PlayerState::Skill;
        // Counts the start of a skill, not its frames.
        if (inSkill && !wasInSkill) ++skillsUsed;
        wasInSkill = inSkill;
    }
    Transformer* form = hero->GetComponent<Transformer>();
    if (form != transformer.Get()) {
        transformer = form;
        // Takes the new hero's present form as the starting point, so a hero switch is not counted
        // as a transformation. Turning into a car and back then adds 2.
        lastForm = form ? static_cast<int>(form->currentForm) : 0;
    }
    if (form && static_cast<int>(form->currentForm) != lastForm) {
        lastForm = static_cast<int>(form->currentForm);
        ++transformations;
    }
}

Json HeroesRecorder::ToJson() const {
    Json names = Json::array();
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (played[i]) names.push_back(kHeroNames[i]);
    }
    return Json{{"heroesPlayed", names},         {"skillsUsed", skillsUsed},
                {"bodiesStruck", bodiesStruck},  {"vehiclesStruck", vehiclesStruck},
                {"transformations", transformations}, {"deaths", deaths},
                {"resurrections", resurrections}};
}

}  // namespace app
