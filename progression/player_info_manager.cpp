/*
 * Holds the player's progression values in memory and keeps the profile store in step with them.
 * Awake registers the manager and loads each value; later sets and changes meet in Change, which
 * clamps, stores when due and then calls the listeners of that type. Loading a play scene adds
 * listeners that feed gem and money gains into the running totals, and unloading it empties the
 * listener lists and saves everything. The progress reset works on the store first and then
 * reloads the values from it.
 */
#include "progression/player_info_manager.h"

#include "combat/weapon_controller.h"
#include "core/base_profile.h"
#include "core/constants.h"
#include "hero/player_manager.h"
#include "ui/ui_game.h"

#include <algorithm>
#include <climits>

using namespace engine;

namespace Game::Character {

namespace {

using GlobalComponent::EnumNames;

// The start value and bounds of each type; types without a row take the parameterless item.
PlayerInfoManager::InfoItem DefaultItem(PlayerInfoType type) {
    using P = PlayerInfoManager;
    // Each row gives start, minimum, maximum, VIP percent per level and save step. The
    // parameterless item starts at 0, runs from 0 to 1,000,000 and is due for storing at a growth
    // of 1.
    switch (type) {
        case PlayerInfoType::VipLvL: return {0, 0, P::VipLvLmaxValue, 1.0f, 1};
        case PlayerInfoType::LvL: return {1, 1, P::LevelMaxValue, 1.0f, 1};
        case PlayerInfoType::Money: return {0, 0, P::MoneyMaxValue, P::MoneyVipMultipler, 1000};
        case PlayerInfoType::Experience: return {0, 0, P::UniversalMaxValue, P::ExpVipMultipler, 1000};
        // The one value with a negative minimum, since spending is added as a negative amount.
        // Spending therefore lowers it and is stored at once; the step of 1000 matters only when
        // it grows.
        case PlayerInfoType::TotalSpentMoney: return {0, -P::UniversalMaxValue, P::UniversalMaxValue, 0.0f, 1000};
        default: return {};
    }
}

// The scenes whose load wires the running totals and whose unload saves everything.
bool IsScene(const Scene& scene, Constants::Scenes which) { return scene.name() == Constants::SceneName(which); }

bool IsPlayScene(const Scene& scene) { return IsScene(scene, Constants::Scenes::Game) || IsScene(scene, Constants::Scenes::Menu); }

// The running totals survive a progress reset.
bool IsNotCleared(PlayerInfoType type) {
    return type == PlayerInfoType::AllReceivedGems || type == PlayerInfoType::TotalReceivedMoney ||
           type == PlayerInfoType::TotalSpentMoney || type == PlayerInfoType::TotalTimeInGame;
}

}  // namespace

PlayerInfoManager::InfoItem::InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave)
    : minValue(minValue),
      maxValue(maxValue),
      vipMultipler(vipMultipler),
      changeToSave(changeToSave),
      currentValue(startValue),
      lastSavedValue(startValue) {}

// The save mark comes from the other item's current value and the last change starts at 0.
// Assignment differs: it copies both as they are.
PlayerInfoManager::InfoItem::InfoItem(const InfoItem& other)
    : minValue(other.minValue),
      maxValue(other.maxValue),
      vipMultipler(other.vipMultipler),
      changeToSave(other.changeToSave),
      currentValue(other.currentValue),
      lastSavedValue(other.currentValue) {}

float PlayerInfoManager::InfoItem::GetVipMult() const {
    return vipMultipler * static_cast<float>(VipLevel());
}

void PlayerInfoManager::InfoItem::ChangeCurrentValue(int amount, bool useVipMultipler) {
    if (useVipMultipler) {
        // In single precision and in this order, truncated toward zero.
        const float vipPercent = vipMultipler * static_cast<float>(VipLevel());
        // The multiplier is a percentage per VIP level. Money has 10, so 100 at VIP level 3
        // becomes 30 * 100 / 100 + 100 = 130, and 7 at VIP level 1 becomes 7.7, cut to 7.
        amount = Mathf::TruncateToInt(vipPercent * static_cast<float>(amount) / 100.0f + static_cast<float>(amount));
    }
    // Recorded with the VIP bonus but before the clamp, so the running totals are fed the whole
    // gain even when the value stops at its maximum.
    lastValueChange = amount;
    // The sum needs 64 bits: money at 2,147,000,000 plus 1,000,000 is beyond the largest int, and
    // must reach the clamp without overflowing.
    const long long sum = static_cast<long long>(currentValue) + amount;
    currentValue = static_cast<int>(std::clamp<long long>(sum, minValue, maxValue));
}

PlayerInfoManager& PlayerInfoManager::Instance() { return instance.Required(); }

void PlayerInfoManager::Awake() {
    // A later copy removes its whole object and returns before it subscribes to scene events or
    // reads the store, so only the registered manager does either.
    if (!instance.Register(this)) {
        Destroy(gameObject());
        return;
    }
    SceneManager::sceneLoaded().Subscribe([this](Scene& scene, LoadSceneMode) { OnSceneLoaded(scene); }, this);
    SceneManager::sceneUnloaded().Subscribe([this](Scene& scene) { OnSceneUnloaded(scene); }, this);
    InitInfoDictionary();
    DontDestroyOnLoad(gameObject());
}

void PlayerInfoManager::OnDestroy() { instance.Clear(this); }

void PlayerInfoManager::OnApplicationPause(bool paused) {
    if (paused) SaveAllInfoValues();
}

void PlayerInfoManager::OnApplicationQuit() {
    if (auto* players = CharacterController::PlayerManager::Instance()) {
        if (players->DefaultWeaponController) players->DefaultWeaponController->Deinitialization();
    }
    SaveAllInfoValues();
}

void PlayerInfoManager::OnSceneLoaded(Scene& scene) {
    if (!IsPlayScene(scene)) return;
    // Added at each load because the unload empties the lists. The callbacks ignore the new value
    // they are passed and read the item's last change instead, since the totals need the gain and
    // not the balance.
    AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int) { SaveRecievedGems(); });
    AddOnValueChangedEvent(PlayerInfoType::Money, [this](int) { AddReceivedMoney(); });
    if (!IsScene(scene, Constants::Scenes::Game)) return;
    if (UI::UIGame* screen = UI::UIGame::Instance()) screen->OnPausePanelOpen.Subscribe([this] { OnPausePanelOpen(); }, this);
}

void PlayerInfoManager::OnSceneUnloaded(Scene& scene) {
    if (!IsPlayScene(scene)) return;
    // The displays and other listeners of that scene went with it.
    for (auto& callbacks : infoEvents) callbacks.clear();
    SaveAllInfoValues();
}

void PlayerInfoManager::SaveRecievedGems() {
    const int gained = Item(PlayerInfoType::Gems).GetLastValueChange();
    // Spending gems gives a negative change and is left out, so this total never falls when the
    // balance does. The nested Change stores the total and calls its listeners by the same rules.
    if (gained >= 1) Change(PlayerInfoType::AllReceivedGems, gained, false);
}

void PlayerInfoManager::AddReceivedMoney() {
    const int gained = Item(PlayerInfoType::Money).GetLastValueChange();
    if (gained >= 0) Change(PlayerInfoType::TotalReceivedMoney, gained, false);
}

void PlayerInfoManager::AddSpendMoney(int money) { Change(PlayerInfoType::TotalSpentMoney, money, false); }

void PlayerInfoManager::SaveAllInfoValues() {
    // A copy that lost the registration never loaded its items, so they still hold 0; saving them
    // would overwrite the real progress.
    if (instance.Get() != this) return;
    for (const auto& [type, name] : EnumNames<PlayerInfoType>::values) BaseProfile::StoreValue(Item(type).Value(), StoredKey(type));
}

std::string PlayerInfoManager::StoredKey(PlayerInfoType type) {
    return std::string(GlobalComponent::EnumName(type)) + std::string(SavedInfoSubstring);
}

void PlayerInfoManager::InitInfoDictionary() {
    for (const auto& [type, name] : EnumNames<PlayerInfoType>::values) {
        const InfoItem defaults = DefaultItem(type);
        InfoItem& item = Item(type);
        item = InfoItem(defaults);
        // Through the change, so that a stored value out of bounds is clamped; the save mark
        // stays at the start value.
        const int stored = BaseProfile::ResolveValue(StoredKey(type), defaults.Value());
        // A level stored as 7 over the start value 1 is a change of 6. This calls the item
        // directly and not Change, so loading neither calls listeners nor writes to the store.
        // With the mark at the start value, money loaded as 5000 is already past its step of 1000,
        // so the next change to it is stored.
        item.ChangeCurrentValue(stored - item.Value(), false);
    }
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int value) {
    // In 64 bits: the step to a far target (the lowest int from a positive value) does not fit an int.
    const long long difference = static_cast<long long>(value) - Item(type).Value();
    Change(type, static_cast<int>(std::clamp<long long>(difference, INT_MIN, INT_MAX)), false);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) {
    Change(type, amount, useVipMultipler);
}

// The single path for changes during play. Whether the value fell is judged after the clamp:
// taking 50 from a balance of 0 leaves 0 and does not count as lowered, yet the listeners are
// still called.
void PlayerInfoManager::Change(PlayerInfoType type, int amount, bool useVipMultipler) {
    const int before = Item(type).Value();
    Item(type).ChangeCurrentValue(amount, useVipMultipler);
    CallChangeEvents(type, Item(type).Value() < before);
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged callback) {
    infoEvents[static_cast<std::size_t>(type)].push_back(std::move(callback));
}

void PlayerInfoManager::CallChangeEvents(PlayerInfoType type, bool lowered) {
    InfoItem& item = Item(type);
    // With a step of 1000 and the mark at 5000, growth to 5900 is kept in memory only and 6000 is
    // stored. A drop to 4000 is stored and moves the mark down too, so the next growth is due at
    // 5000.
    if (lowered || item.AvaibleToSave()) {
        BaseProfile::StoreValue(item.Value(), StoredKey(type));
        item.OnValueSave();
    }
    // Read once before the loop, so each listener of this round gets the same number even if one
    // of them changes the value again.
    const int value = item.Value();
    const auto& callbacks = infoEvents[static_cast<std::size_t>(type)];
    // By index: a callback may add another.
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        Contain(this, [&] { callbacks[i](value); });
    }
}

// Static, so that the reset also works on the store alone when no manager is registered.
void PlayerInfoManager::ClearPlayerInfo() {
    PlayerInfoManager* manager = instance.Get();
    // The totals the reset keeps are read back from the store: it must hold the latest ones.
    if (manager) manager->SaveAllInfoValues();
    for (const auto& [type, name] : EnumNames<PlayerInfoType>::values) {
        if (!IsNotCleared(type)) BaseProfile::ClearValue(StoredKey(type));
    }
    BaseProfile::StoreValue(BaseProfile::ResolveValue(StoredKey(PlayerInfoType::AllReceivedGems), 0),
                            StoredKey(PlayerInfoType::Gems));
    // Without this reload the manager would keep the old values and write them back at its next
    // save. Listeners are not called.
    if (manager) manager->InitInfoDictionary();
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearPlayerInfo,
                                                    &PlayerInfoManager::ClearPlayerInfo);
}  // namespace

}  // namespace Game::Character

ENGINE_TYPE(Game::Character::PlayerInfoManager, engine::Behaviour)
