// The player's two volumes (sound effects and music) and the three channel mutes.
//
// Made on first use and kept for the whole run, across scene loads. The volumes are stored in
// the profile; the mutes start cleared every run. A change is broadcast to the channel's
// listeners as the channel's effective volume (0 while muted). `Sound` and `GameSound` share
// the effects volume; the game pause and the ads mute only `GameSound`.
#pragma once

#include "core/enum_names.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

enum class SoundType : std::int32_t {
    Sound = 0,
    Music = 1,
    GameSound = 2,
};

template <>
struct Game::GlobalComponent::EnumNames<SoundType> {
    static constexpr std::string_view typeName = "SoundType";
    static constexpr std::array<std::pair<SoundType, std::string_view>, 3> values{{
        {SoundType::Sound, "Sound"}, {SoundType::Music, "Music"}, {SoundType::GameSound, "GameSound"}}};
};

class SoundManager : public engine::EngineSystem {
public:
    using ValueChanged = std::function<void(float)>;

    explicit SoundManager(engine::Runtime& runtime);

    static SoundManager& instance();

    float GetSoundValue() const { return _soundValue; }
    float GetMusicValue() const { return _musicValue; }
    float GetValueByType(SoundType type) const;

    void SetSoundValue(float value);
    void SetMusicValue(float value);
    void SetValueByType(float value, SoundType type);

    // A listener with an owner is dropped once the owner is destroyed.
    void AddValueChangeByType(SoundType type, ValueChanged listener, engine::Ref<engine::Object> owner = nullptr);

    bool SoundMuted() const { return _soundMuted; }
    void SetSoundMuted(bool value);
    bool GameSoundMuted() const { return _gameSoundMuted; }
    void SetGameSoundMuted(bool value);
    bool MusicMuted() const { return _musicMuted; }
    void SetMusicMuted(bool value);

    // Plays the clip once at a world point, at the music volume for `Music` and at the effects
    // volume otherwise; the mutes play no part.
    static void PlaySoundAtPosition(engine::AudioClip* clip, const engine::Vector3& position, SoundType type);

private:
    engine::Event<float>& ListenersOf(SoundType type);

    engine::Event<float> SoundChanged;
    engine::Event<float> GameSoundChanged;
    engine::Event<float> MusicChanged;
    bool _soundMuted = false;
    bool _gameSoundMuted = false;
    bool _musicMuted = false;
    float _soundValue = 1;
    float _musicValue = 1;
};
