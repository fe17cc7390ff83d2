/*
 * Loads, counts and stores two records: the play statistics, which are static, and the hero
 * roster, which belongs to the instance. The first Manager to wake takes `place`, and its Start
 * reads both records. Pausing adds the elapsed time to the statistics before saving them, and
 * quitting saves them as they stand. The roster is written by its own save call.
 */
#include "core/manager.h"

#include "core/constants.h"
#include "platform/android.h"
#include "platform/json.h"
#include "platform/prefs.h"

#include <string>

using namespace engine;

namespace {

// What Manager::ReadStored does for either record.
template <class T>
bool ReadRecord(std::string_view key, std::string_view text, T& record) {
    const std::string source = "stored '" + std::string(key) + "'";
    try {
        const Json parsed = ParseJson(text, source);
        // The codec fills a copy, so an error thrown halfway through leaves `record` as it was.
        T read = record;
        FieldCodec<T>::Read(parsed, read, nullptr);
        record = std::move(read);
        return true;
    } catch (const JsonError& error) {
        // Already names the source and the byte.
        Debug::LogError(error.what());
    } catch (const ContentError& error) {
        Debug::LogError(source + ": " + error.what());
    }
    return false;
}

// The whole seconds since `last`, which moves on by just those: the part second counts next time.
int CountSeconds(float& last) {
    // With `last` at 10 and the clock at 15.7, the cast gives 5 and `last` becomes 15; the
    // remaining 0.7 seconds go into the next count.
    const int seconds = static_cast<int>(Time::time() - last);
    last += static_cast<float>(seconds);
    return seconds;
}

}  // namespace

bool Manager::ReadStored(std::string_view key, std::string_view text, Database& record) { return ReadRecord(key, text, record); }

bool Manager::ReadStored(std::string_view key, std::string_view text, DataCharacter& record) {
    return ReadRecord(key, text, record);
}

void Manager::Setting::Describe(TypeBuilder<Setting>& t) { t.Field("listIdCharacter", &Setting::listIdCharacter); }

void Manager::Describe(TypeBuilder<Manager>& t) {
    t.Field("setting", &Manager::setting);
    t.Field("enableCheat", &Manager::enableCheat);
    t.Field("listMatSkin", &Manager::listMatSkin);
    t.Field("listTextures", &Manager::listTextures);
}

void Manager::Awake() {
    Application::SetTargetFrameRate(kTargetFrameRate);
    // A later copy gives way here, before it registers or is marked to outlive its scene.
    if (place.Get()) {
        Destroy(gameObject());
        return;
    }
    place.Register(this);
    DontDestroyOnLoad(gameObject());
}

void Manager::Start() {
    // A copy that gave way must not read the records: `database` is static, so a second read would
    // replace the survivor's unsaved statistics.
    if (place.Get() != this) return;
    ReadData();
    ReadDataCharacter();
}

void Manager::OnDestroy() { place.Clear(this); }

void Manager::ReadData() {
    if (!Prefs::HasKey(Constants::DATABASE)) {
        // On the first run the blank record is stored at once, so the key exists from then on.
        database = Database();
        SaveData();
        return;
    }
    Database read;
    // The result needs no check: after a failure `read` is still the blank record.
    ReadStored(Constants::DATABASE, Prefs::GetString(Constants::DATABASE), read);
    database = read;
}

void Manager::ReadDataCharacter() {
    const int count = static_cast<int>(setting.listIdCharacter.size());
    if (!Prefs::HasKey(jsonDataCharacter)) {
        dataCharacter = DataCharacter(count);
        SaveDataCharacter();
        return;
    }
    DataCharacter read;
    if (!ReadStored(jsonDataCharacter, Prefs::GetString(jsonDataCharacter), read)) {
        dataCharacter = DataCharacter(count);
        return;
    }
    // Compared before Extend changes the size. With 3 stored heroes and 5 in the list the roster
    // grows and is saved; with 5 and 5 nothing is written.
    const bool grows = static_cast<int>(read.characters.size()) < count;
    read.Extend(count);
    dataCharacter = std::move(read);
    // The heroes added since the roster was stored are kept with it at once.
    if (grows) SaveDataCharacter();
}

void Manager::SaveData() {
    // Before the first read there is no record, and writing a blank one would overwrite the stored
    // statistics.
    if (database) Prefs::SetString(Constants::DATABASE, ToJson(*database));
}

void Manager::SaveDataCharacter() {
    Prefs::SetString(jsonDataCharacter, ToJson(dataCharacter));
    Prefs::Save();
}

void Manager::OnApplicationPause(bool paused) {
    if (!paused || place.Get() != this || !database) return;
    // Counted before the save, so that a kill in the background keeps this pause's time.
    database->SetTimePlay(database->TimePlay() + CountSeconds(lastTimePlay));
    if (SceneManager::GetActiveScene().name() == Constants::SceneName(Constants::Scenes::Game)) {
        // The level time has its own mark. Sharing lastTimePlay would add nothing here, since the
        // count above has just moved that mark up to the present second.
        database->SetTimePlayLevel(database->TimePlayLevel() + CountSeconds(lastTimePlayInGame));
    }
    SaveData();
}

void Manager::OnApplicationQuit() {
    if (place.Get() == this) SaveData();
}

void Manager::ShowMessage(std::string_view msg) { Android::Current().ShowToast(msg, ToastLength::LENGTH_SHORT); }

ENGINE_TYPE(Manager::Setting, void)
ENGINE_TYPE(Manager, engine::Behaviour)
