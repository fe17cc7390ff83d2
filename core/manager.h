// The save keeper: lives for the whole run, fixes the frame rate, keeps the play statistics
// ("pintler") and the hero roster ("data_character") as plain JSON in the stored settings,
// counts play time when the app is paused, and shows short toasts for the ads and shop code.
#pragma once

#include "core/data_character.h"
#include "core/database.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Manager : public engine::Behaviour {
public:
    struct Setting {
        // One name per hero; only the count is used here.
        std::vector<std::string> listIdCharacter;
        static void Describe(engine::TypeBuilder<Setting>& t);
    };

    static constexpr std::string_view VERSION = "1.0.1";
    static constexpr std::string_view jsonDataCharacter = "data_character";
    static constexpr int kTargetFrameRate = 60;

    // The surviving keeper: the first that woke.
    static Manager* instance() { return place.Get(); }
    // The play statistics; none before the first read.
    static inline std::optional<Database> database;

    DataCharacter dataCharacter;
    Setting setting;
    bool enableCheat = false;
    std::vector<engine::Ref<engine::Material>> listMatSkin;
    std::vector<engine::Ref<engine::Texture2D>> listTextures;
    float lastTimePlay = 0;
    float lastTimePlayInGame = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // A stored text that cannot be read gives a new record, with an error naming the key; the
    // text stays until the record is next saved.
    void ReadData();
    // A stored roster shorter than the hero list gets the missing heroes, locked, and is saved.
    void ReadDataCharacter();
    void SaveData();
    // A roster change is kept at once: the store saves.
    void SaveDataCharacter();
    static void ShowMessage(std::string_view msg);

    // Reads a stored text into `record`; false, with an error naming `key` and the place, when the
    // text is not JSON or not that record (which is then left as it was).
    static bool ReadStored(std::string_view key, std::string_view text, Database& record);
    static bool ReadStored(std::string_view key, std::string_view text, DataCharacter& record);

    static void Describe(engine::TypeBuilder<Manager>& t);

private:
    static inline SceneSingleton<Manager> place{"Manager"};
};
