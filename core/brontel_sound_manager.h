// Named clips played on one audio source, each replacing the last; the slam skills' sounds.
#pragma once

#include "core/scene_singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game::GlobalComponent {

class BrontelSoundManager : public engine::Behaviour {
public:
    class Audio {
    public:
        std::string name;
        engine::Ref<engine::AudioClip> clip;

        static void Describe(engine::TypeBuilder<Audio>& t);
    };

    std::vector<Audio> clips;
    engine::Ref<engine::AudioSource> audio;

    // The first that woke; null when none.
    static BrontelSoundManager* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }
    // The first clip of that name; an unknown name leaves the source silent.
    void PlayClip(std::string_view clipName);

    static void Describe(engine::TypeBuilder<BrontelSoundManager>& t);

private:
    static inline SceneSingleton<BrontelSoundManager> instance{"BrontelSoundManager", SingletonWins::First};
};

}  // namespace Game::GlobalComponent
