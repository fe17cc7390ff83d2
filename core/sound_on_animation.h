// Sounds played when an animation state is entered, at the animator's position, through the
// point sounds. Without a point-sound manager the sound is skipped.
#pragma once

#include "core/point_sound_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"

namespace Game::GlobalComponent {

class PlaySoundOnAnimation : public engine::StateMachineBehaviour {
public:
    engine::Ref<engine::AudioClip> sound;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(engine::TypeBuilder<PlaySoundOnAnimation>& t);
};

class PlaySoundTypeOnAnimation : public engine::StateMachineBehaviour {
public:
    TypeOfSound soundType = TypeOfSound::None;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(engine::TypeBuilder<PlaySoundTypeOnAnimation>& t);
};

}  // namespace Game::GlobalComponent
