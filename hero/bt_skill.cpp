/*
 * Two button handlers fire the same SlamSkill on the hero's controller. The plain one then swaps
 * btNormal for btVideo, and the video one acts only while an ad is ready.
 */
#include "hero/bt_skill.h"

#include "hero/player.h"
#include "hero/player_controller.h"
#include "hero/player_manager.h"
#include "ui/ad_manager.h"

using namespace engine;
using Game::Character::CharacterController::PlayerManager;

ENGINE_TYPE(BtSkill, Behaviour)

void BtSkill::Describe(TypeBuilder<BtSkill>& t) {
    t.Field("btNormal", &BtSkill::btNormal);
    t.Field("btVideo", &BtSkill::btVideo);
    t.Method("OnButtonClick", &BtSkill::OnButtonClick);
    t.Method("OnButtonVideo", &BtSkill::OnButtonVideo);
}

PlayerController* BtSkill::FindController() {
    // Looked up again while the reference is empty, so a press before the player exists finds
    // nothing and a later one can still succeed.
    if (!controller) {
        PlayerManager* players = PlayerManager::Instance();
        if (players && players->Player) controller = players->Player->GetComponent<PlayerController>();
    }
    return controller.Get();
}

void BtSkill::OnButtonClick() {
    if (PlayerController* skill = FindController()) skill->SlamSkill();
    if (btNormal) btNormal->SetActive(false);
    if (btVideo) btVideo->SetActive(true);
}

void BtSkill::OnButtonVideo() {
    PlayerController* skill = FindController();
    if (!skill || !AdManager::IsReadySkip()) return;
    if (AdManager* ads = AdManager::instance()) ads->ShowAdUnit(VideoPlacement, true);
    skill->SlamSkill();
}
