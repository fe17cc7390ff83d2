// Carries the player's progress over from a save of an older version, once: the old money (with
// a bonus for every weapon the old version sold), experience and upgrade points are taken, the
// progress is reset, and the converted values are written back. The stored version key marks the
// data as current; a store without old data only gets the key. An information panel shows what
// happened and hides itself 5 s after the start.
#pragma once

#include "platform/engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

class SyncStoredData : public engine::Behaviour {
public:
    // The stored setting, written straight into the store, that holds the data's version.
    static constexpr std::string_view VersionKeyHesh = "VersionKey";
    // Old money added for each weapon bought in the old version.
    static constexpr int OldWeaponBonus = 3000;
    static constexpr float PanelTime = 5;

    void Awake() override;
    void Start() override;

    // The progress reset, for a scene button.
    void ClearAllPrefs();
    void DisablePanel();

    static void Describe(engine::TypeBuilder<SyncStoredData>& t);

    bool work = false;
    std::string VersionKey;
    float MoneyExchangeRate = 1;
    float ExpExchangeRate = 1;
    engine::Ref<engine::Text> debug;
    engine::Ref<engine::GameObject> Panel;

    int currentMoney = 0;
    int currentSP = 0;
    int currentExp = 0;
    int newMoney = 0;
    int newExp = 0;
    std::vector<std::string> WeaponsNames;

private:
    bool HasActualVersion() const;
    // Reads the old values; true when there is money or experience to carry.
    bool ReadOldData();
    void Migrate();
    void ShowMessage(const std::string& text);
};
