/*
 * Plays a sound where the animator stands when a state is entered. The two behaviours differ in
 * what they hand to the point-sound manager: one gives a clip of its own, the other a sound type.
 */
#include "core/sound_on_animation.h"

using namespace engine;

namespace Game::GlobalComponent {

void PlaySoundOnAnimation::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    // The manager is looked up on every entry and not kept, so one that appears or goes between
    // two entries is taken into account.
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        sounds->PlayCustomClipAtPoint(animator->transform()->position(), sound.Get(), nullptr);
    }
}

void PlaySoundTypeOnAnimation::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        // The position is read at the moment of entry and passed as a point, not as a transform to
        // follow.
        sounds->PlaySoundAtPoint(animator->transform()->position(), soundType);
    }
}

void PlaySoundOnAnimation::Describe(TypeBuilder<PlaySoundOnAnimation>& t) {
    t.Field("sound", &PlaySoundOnAnimation::sound);
}

void PlaySoundTypeOnAnimation::Describe(TypeBuilder<PlaySoundTypeOnAnimation>& t) {
    t.Field("soundType", &PlaySoundTypeOnAnimation::soundType);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::PlaySoundOnAnimation, engine::StateMachineBehaviour)
ENGINE_TYPE(Game::GlobalComponent::PlaySoundTypeOnAnimation, engine::StateMachineBehaviour)
