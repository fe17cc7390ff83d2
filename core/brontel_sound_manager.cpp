/*
 * Finds a clip by its exact, case-sensitive name and plays it on the component's single audio
 * source; without a source it does nothing.
 */
#include "core/brontel_sound_manager.h"

#include <algorithm>

using namespace engine;

namespace Game::GlobalComponent {

void BrontelSoundManager::PlayClip(std::string_view clipName) {
    if (!audio) return;
    auto found = std::find_if(clips.begin(), clips.end(), [clipName](const Audio& a) { return a.name == clipName; });
    // An unknown name clears the clip, so Play does not repeat the previous sound. Among duplicate
    // names the first entry wins.
    audio->SetClip(found == clips.end() ? nullptr : found->clip.Get());
    audio->Play();
}

void BrontelSoundManager::Audio::Describe(TypeBuilder<Audio>& t) {
    t.Field("name", &Audio::name);
    t.Field("clip", &Audio::clip);
}

void BrontelSoundManager::Describe(TypeBuilder<BrontelSoundManager>& t) {
    t.Field("clips", &BrontelSoundManager::clips);
    t.Field("audio", &BrontelSoundManager::audio);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::BrontelSoundManager::Audio, void)
ENGINE_TYPE(Game::GlobalComponent::BrontelSoundManager, engine::Behaviour)
