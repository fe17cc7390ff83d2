#include "progression/level_manager.h"

#include "core/game_manager.h"
#include "progression/player_info_manager.h"
#include "quests/game_event_manager.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace Game::Character::Stats {

ENGINE_TYPE(LevelManager, Behaviour)

void LevelManager::Awake() {
    instance.Register(this);
    // The values may wake after this scene's managers; Start sets the need again then.
    if (PlayerInfoManager::TryInstance()) RefreshExpForNextLevel();
}

void LevelManager::Start() { RefreshExpForNextLevel(); }

void LevelManager::OnDestroy() { instance.Clear(this); }

void LevelManager::RefreshExpForNextLevel() {
    ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
}

int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
    for (int i = 0; i < lvl; ++i) {
        // The product is rounded to single precision before the sum; the sum is cut toward zero.
        const float grown = PercenOfExpForNextLevel * static_cast<float>(exp);
        exp = Mathf::TruncateToInt(grown + static_cast<float>(exp));
    }
    // A scene value of 0 or less would make every gain an endless run of level-ups.
    return std::max(exp, 1);
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    for (;;) {
        info.ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
        const int experience = info.GetInfoValue(PlayerInfoType::Experience);
        if (experience < ExpForNextLevel) return;
        LevelUp();
        exp = experience - ExpForNextLevel;
        RefreshExpForNextLevel();
        // Through the change, so that the experience listeners see the 0.
        info.SetInfoValue(PlayerInfoType::Experience, 0);
        // The surplus was multiplied already.
        useVIPmult = false;
    }
}

void LevelManager::LevelUp() {
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    info.ChangeInfoValue(PlayerInfoType::UpgradePoints, 1, false);
    info.ChangeInfoValue(PlayerInfoType::LvL, 1, false);
    const int level = info.GetInfoValue(PlayerInfoType::LvL);
    GlobalComponent::Qwest::GameEventManager::Raise().GetLevelEvent(level);
    // A failing listener must not leave the level raised with the experience not yet spent.
    Contain(this, [&] { OnLevelUpAction.Raise(); });
    if (Managers::GameManager::ShowDebugs) Debug::Log("new lvl: " + std::to_string(level), this);
}

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.Field("ExpForFirstLevel", &LevelManager::ExpForFirstLevel);
    t.Field("PercenOfExpForNextLevel", &LevelManager::PercenOfExpForNextLevel);
}

}  // namespace Game::Character::Stats
