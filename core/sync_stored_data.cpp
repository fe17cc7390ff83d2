#include "core/sync_stored_data.h"

#include "combat/weapon_name_list.h"
#include "core/base_profile.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/player_info_manager.h"

#include <string>

using namespace engine;
using Game::Character::PlayerInfoManager;

ENGINE_TYPE(SyncStoredData, Behaviour)

void SyncStoredData::Awake() {
    for (const auto& entry : Game::GlobalComponent::EnumNames<Game::Shop::WeaponNameList>::values) {
        WeaponsNames.emplace_back(entry.second);
    }
}

void SyncStoredData::Start() {
    if (!work) return;
    if (HasActualVersion()) {
        ShowMessage("User already have version actual key");
    } else {
        if (ReadOldData()) Migrate();
        // A new player gets the key too: without it, the first money earned would make the next
        // start take the progress for an old save and reset it.
        Prefs::SetString(VersionKeyHesh, VersionKey);
        Prefs::Save();
    }
    Invoke("DisablePanel", PanelTime);
}

bool SyncStoredData::HasActualVersion() const {
    return Prefs::HasKey(VersionKeyHesh) && Prefs::GetString(VersionKeyHesh) == VersionKey;
}

bool SyncStoredData::ReadOldData() {
    currentMoney = PlayerInfoManager::Money();
    currentExp = PlayerInfoManager::Experience();
    currentSP = PlayerInfoManager::UpgradePoints();
    // The stored money is at most 2,147,000,000, so the bonus for every weapon still fits.
    for (const std::string& name : WeaponsNames) {
        if (BaseProfile::ResolveValue(name, false)) currentMoney += OldWeaponBonus;
    }
    return currentMoney != 0 || currentExp != 0;
}

void SyncStoredData::Migrate() {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    newMoney = Mathf::TruncateToInt(MoneyExchangeRate * static_cast<float>(currentMoney));
    newExp = Mathf::TruncateToInt(ExpExchangeRate * static_cast<float>(currentExp));
    PlayerInfoManager::SetMoney(newMoney);
    PlayerInfoManager::SetExperience(newExp);
    PlayerInfoManager::SetUpgradePoints(currentSP);
    // Changes below a value's save step wait for a full save; the old values are gone already.
    PlayerInfoManager::Instance().SaveAllInfoValues();
    ShowMessage("old money " + std::to_string(currentMoney) + ", new money " + std::to_string(newMoney) + " \n old exp " +
                std::to_string(currentExp) + ", new exp " + std::to_string(newExp));
}

void SyncStoredData::ShowMessage(const std::string& text) {
    if (debug) debug->text = text;
}

void SyncStoredData::ClearAllPrefs() { BaseProfile::ClearBaseProfileWithoutSystemSettings(); }

void SyncStoredData::DisablePanel() {
    if (Panel) Panel->SetActive(false);
}

void SyncStoredData::Describe(TypeBuilder<SyncStoredData>& t) {
    t.Field("work", &SyncStoredData::work);
    t.Field("VersionKey", &SyncStoredData::VersionKey);
    t.Field("MoneyExchangeRate", &SyncStoredData::MoneyExchangeRate);
    t.Field("ExpExchangeRate", &SyncStoredData::ExpExchangeRate);
    t.Field("debug", &SyncStoredData::debug);
    t.Field("Panel", &SyncStoredData::Panel);
    t.Method("ClearAllPrefs", &SyncStoredData::ClearAllPrefs);
    t.Method("DisablePanel", &SyncStoredData::DisablePanel);
}
