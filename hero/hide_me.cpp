/*
 * Compares the hero's seated state with the last applied one each frame and switches the models
 * when the two differ.
 */
#include "hero/hide_me.h"

#include "hero/player_interactions_manager.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;

ENGINE_TYPE(HideMe, Behaviour)

void HideMe::Describe(TypeBuilder<HideMe>& t) {
    t.Field("Models", &HideMe::Models);
    t.Field("isHiden", &HideMe::isHiden);
}

void HideMe::Update() {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    const bool seated = interactions && interactions->sitInVehicle;
    if (isHiden != seated) SwitchModels(seated);
}

void HideMe::SwitchModels(bool hidden) {
    for (const Ref<GameObject>& model : Models) {
        // A model destroyed with its part of the scene is skipped.
        if (!model) continue;
        model->SetActive(!hidden);
        // While no model is live the flag stays behind, so Update comes back here every frame.
        isHiden = hidden;
    }
}
