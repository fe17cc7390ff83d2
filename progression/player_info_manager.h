// The player's ten progression values (money, gems, experience, level, ...), kept for the whole
// run on an object that survives scene loads; the first copy that wakes wins.
//
// Each value has its own bounds, VIP multiplier and save step. A change clamps the value, stores
// it at once when it grew by at least the save step since the last such save or when it went
// down (a spend or a level-up must not come back after a crash), then calls the type's listeners
// with the new value. Everything is stored on pause, on quit, when the level screen's pause panel
// opens and when "Game" or "Menu" is unloaded.
#pragma once

#include "core/enum_names.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game::Character {

enum class PlayerInfoType : std::int32_t {
    Money = 0,
    Gems = 1,
    Experience = 2,
    LvL = 3,
    VipLvL = 4,
    UpgradePoints = 5,
    AllReceivedGems = 6,
    TotalReceivedMoney = 7,
    TotalSpentMoney = 8,
    TotalTimeInGame = 9,
};

}  // namespace Game::Character

template <>
struct Game::GlobalComponent::EnumNames<Game::Character::PlayerInfoType> {
    using P = Game::Character::PlayerInfoType;
    static constexpr std::string_view typeName = "Game.Character.PlayerInfoType";
    static constexpr std::array<std::pair<P, std::string_view>, 10> values{{
        {P::Money, "Money"}, {P::Gems, "Gems"}, {P::Experience, "Experience"}, {P::LvL, "LvL"},
        {P::VipLvL, "VipLvL"}, {P::UpgradePoints, "UpgradePoints"}, {P::AllReceivedGems, "AllReceivedGems"},
        {P::TotalReceivedMoney, "TotalReceivedMoney"}, {P::TotalSpentMoney, "TotalSpentMoney"},
        {P::TotalTimeInGame, "TotalTimeInGame"},
    }};
};

namespace Game::Character {

class PlayerInfoManager : public engine::Behaviour {
public:
    using OnInfoValueChanged = std::function<void(int newValue)>;

    class InfoItem {
    public:
        InfoItem() = default;
        InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave);
        // Takes the value, bounds, multiplier and save step; the copy counts as just saved.
        InfoItem(const InfoItem& other);
        InfoItem& operator=(const InfoItem& other) = default;

        int Value() const { return currentValue; }
        // `amount` grows by the multiplier per VIP level when asked, then the value is clamped.
        void ChangeCurrentValue(int amount, bool useVipMultipler);
        // Percent added to a gain at the current VIP level.
        float GetVipMult() const;
        int GetMaxValue() const { return maxValue; }
        bool AvaibleToSave() const { return currentValue - lastSavedValue >= changeToSave; }
        void OnValueSave() { lastSavedValue = currentValue; }
        int GetLastValueChange() const { return lastValueChange; }

    private:
        int minValue = 0;
        int maxValue = UniversalMaxValue;
        float vipMultipler = 1.0f;
        int changeToSave = 1;
        int currentValue = 0;
        int lastSavedValue = 0;
        int lastValueChange = 0;
    };

    static constexpr int UniversalMaxValue = 1'000'000;
    static constexpr int MoneyMaxValue = 2'147'000'000;
    static constexpr int VipLvLmaxValue = 10;
    static constexpr int LevelMaxValue = 50;
    static constexpr std::string_view SavedInfoSubstring = "PlayerInfo";
    static constexpr float MoneyVipMultipler = 10;
    static constexpr float ExpVipMultipler = 20;

    // Throws "PlayerInfoManager is not initialized" when none woke.
    static PlayerInfoManager& Instance();
    static PlayerInfoManager* TryInstance() { return instance.Get(); }

    static int Money() { return Instance().GetInfoValue(PlayerInfoType::Money); }
    static void SetMoney(int value) { Instance().SetInfoValue(PlayerInfoType::Money, value); }
    static int Gems() { return Instance().GetInfoValue(PlayerInfoType::Gems); }
    static void SetGems(int value) { Instance().SetInfoValue(PlayerInfoType::Gems, value); }
    static int VipLevel() { return Instance().GetInfoValue(PlayerInfoType::VipLvL); }
    static void SetVipLevel(int value) { Instance().SetInfoValue(PlayerInfoType::VipLvL, value); }
    static int Experience() { return Instance().GetInfoValue(PlayerInfoType::Experience); }
    static void SetExperience(int value) { Instance().SetInfoValue(PlayerInfoType::Experience, value); }
    static int Level() { return Instance().GetInfoValue(PlayerInfoType::LvL); }
    static void SetLevel(int value) { Instance().SetInfoValue(PlayerInfoType::LvL, value); }
    static int UpgradePoints() { return Instance().GetInfoValue(PlayerInfoType::UpgradePoints); }
    static void SetUpgradePoints(int value) { Instance().SetInfoValue(PlayerInfoType::UpgradePoints, value); }
    static int TotalTimeInGame() { return Instance().GetInfoValue(PlayerInfoType::TotalTimeInGame); }
    static void SetTotalTimeInGame(int value) { Instance().SetInfoValue(PlayerInfoType::TotalTimeInGame, value); }
    // The running totals are written by the manager only.
    static int AllRecievedGems() { return Instance().GetInfoValue(PlayerInfoType::AllReceivedGems); }
    static int TotalReceivedMoney() { return Instance().GetInfoValue(PlayerInfoType::TotalReceivedMoney); }
    static int TotalSpentMoney() { return Instance().GetInfoValue(PlayerInfoType::TotalSpentMoney); }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    int GetInfoValue(PlayerInfoType type) const { return Item(type).Value(); }
    int GetMaxValue(PlayerInfoType type) const { return Item(type).GetMaxValue(); }
    float GetVipMult(PlayerInfoType type) const { return Item(type).GetVipMult(); }
    void SetInfoValue(PlayerInfoType type, int value);
    void ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler);
    void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged callback);
    // The shop passes the negated price: the total spent is kept as a negative number.
    void AddSpendMoney(int money);
    // Stores every value, when this is the registered manager; the save marks stay.
    void SaveAllInfoValues();

    // The progress reset: every value but the running totals goes back to its start, and the
    // gems become every gem ever received.
    static void ClearPlayerInfo();

    // The stored key of a value: its type's name followed by "PlayerInfo".
    static std::string StoredKey(PlayerInfoType type);

private:
    static constexpr std::size_t TypeCount = 10;

    const InfoItem& Item(PlayerInfoType type) const { return InfoItems[static_cast<std::size_t>(type)]; }
    InfoItem& Item(PlayerInfoType type) { return InfoItems[static_cast<std::size_t>(type)]; }
    void InitInfoDictionary();
    // `lowered`: the change took the value down, which is stored at once.
    void CallChangeEvents(PlayerInfoType type, bool lowered);
    void Change(PlayerInfoType type, int amount, bool useVipMultipler);
    void OnSceneLoaded(engine::Scene& scene);
    void OnSceneUnloaded(engine::Scene& scene);
    // The running totals follow the gems and the money.
    void SaveRecievedGems();
    void AddReceivedMoney();
    void OnPausePanelOpen() { SaveAllInfoValues(); }

    std::array<InfoItem, TypeCount> InfoItems;
    std::array<std::vector<OnInfoValueChanged>, TypeCount> infoEvents;

    static inline SceneSingleton<PlayerInfoManager> instance{"PlayerInfoManager"};
};

}  // namespace Game::Character
