/*
 * Every request ends in PlaySound, which takes a sound object from the pool, gives it the clip and
 * volume, and books its return for when the clip is over. The other play methods differ in how
 * they choose the clip, the prefab and the volume. They all scale by currentVolume, the game-sound
 * setting times Volume, which a listener keeps up to date; PlaySound itself applies the volume it
 * is given without further scaling.
 */
#include "core/point_sound_manager.h"

#include "core/pool_manager.h"
#include "core/sound_manager.h"
#include "platform/math.h"

#include <exception>

using namespace engine;

namespace Game::GlobalComponent {

PointSoundManager* PointSoundManager::Instance() {
    return instance.Logged();
}

void PointSoundManager::Awake() {
    // A copy that is refused stops here and adds no listener.
    if (!instance.Register(this)) return;
    SoundManager& sounds = SoundManager::instance();
    // Worked out at once rather than at the first change of the setting: a setting of 0.5 with a
    // Volume of 0.8 gives 0.4.
    currentVolume = sounds.GetSoundValue() * Volume;
    sounds.AddValueChangeByType(SoundType::GameSound, [this](float v) { currentVolume = Volume * v; }, this);
}

void PointSoundManager::PlaySoundAtPoint(Vector3 position, TypeOfSound type) {
    // Counting the matches first allows a random choice among them without building a list for
    // every sound.
    int matches = 0;
    for (const AudioClipConfig& config : AudioClips) matches += config.type == type ? 1 : 0;
    if (matches == 0) {
        Debug::LogError("Wrong type", this);
        return;
    }
    int pick = Random::Range(0, matches);
    for (const AudioClipConfig& config : AudioClips) {
        // Entries of another kind are skipped without lowering `pick`. With three matches and a
        // pick of 1, the first match lowers it to 0 and is passed over, and the second is played.
        if (config.type != type || pick-- > 0) continue;
        PlaySound(config.clip.Get(), position, currentVolume * config.volume, config.specificPointSound.Get());
        return;
    }
}

void PointSoundManager::PlaySoundAtPoint(Vector3 position, std::string_view soundName) {
    const AudioClipConfig* chosen = nullptr;
    for (const AudioClipConfig& config : AudioClips) {
        // The search runs on after a match, so when a name occurs twice the last entry wins.
        if (config.name == soundName) chosen = &config;
    }
    // An entry without a clip is reported just like an unknown name.
    if (!chosen || !chosen->clip) {
        Debug::LogError("Wrong sound name", this);
        return;
    }
    PlaySound(chosen->clip.Get(), position, currentVolume * chosen->volume, chosen->specificPointSound.Get());
}

void PointSoundManager::PlaySoundAtPoint(Vector3 position, AudioClip* clip, float soundVolume) {
    PlaySound(clip, position, currentVolume * soundVolume, nullptr);
}

void PointSoundManager::PlayCustomClipAtPoint(Vector3 position, AudioClip* clip, GameObject* specificPointSound) {
    PlaySound(clip, position, currentVolume, specificPointSound);
}

void PointSoundManager::Play3DSoundOnPoint(Vector3 position, AudioClip* clip) {
    // If no 3D sample is set, PlaySound falls back to the ordinary pointSound prefab.
    PlaySound(clip, position, currentVolume, SamplePointSound3D.Get());
}

void PointSoundManager::PlaySound(AudioClip* clip, Vector3 position, float volume, GameObject* specificPointSound) {
    if (!clip) return;
    // The caller's own prefab comes before the shared one. With neither, as with no clip, the
    // request ends without a sound or an error.
    GameObject* prefab = specificPointSound ? specificPointSound : pointSound.Get();
    if (!prefab) return;
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = nullptr;
    // A full pool costs this one sound, never the explosion or kick that asked for it.
    try {
        copy = pools.GetFromPool(prefab, position, Quaternion::identity);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("point sound skipped: ") + error.what(), this);
        return;
    }
    if (auto* source = copy->GetComponent<AudioSource>()) {
        source->SetClip(clip);
        source->SetVolume(volume);
        source->Play();
    }
    // Booked even for a copy without an AudioSource, which would otherwise stay out of its pool.
    // The delay is the clip's full length, so the sound is not cut off.
    pools.ReturnToPoolWithDelay(copy, clip->length());
}

void AudioClipConfig::Describe(TypeBuilder<AudioClipConfig>& t) {
    t.Field("name", &AudioClipConfig::name);
    t.Field("specificPointSound", &AudioClipConfig::specificPointSound);
    t.Field("clip", &AudioClipConfig::clip);
    t.Field("volume", &AudioClipConfig::volume);
    t.Field("type", &AudioClipConfig::type);
}

void PointSoundManager::Describe(TypeBuilder<PointSoundManager>& t) {
    t.Field("pointSound", &PointSoundManager::pointSound);
    t.Field("SamplePointSound3D", &PointSoundManager::SamplePointSound3D);
    t.Field("Volume", &PointSoundManager::Volume);
    t.Field("AudioClips", &PointSoundManager::AudioClips);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::AudioClipConfig, void)
ENGINE_TYPE(Game::GlobalComponent::PointSoundManager, engine::Behaviour)
