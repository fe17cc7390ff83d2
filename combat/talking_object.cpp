#include "combat/talking_object.h"

#include "combat/base_npc.h"

using namespace engine;

namespace Game::Enemy {

void TalkingObject::Awake() { audioSource = GetComponent<AudioSource>(); }

void TalkingObject::TalkPhraseOfType(PhraseType type) {
    if (Time::time() < nextAvaibleTalkTime) return;
    // Only the first entry of a kind speaks: later ones of the same kind are never reached.
    const Phrase* phrase = nullptr;
    for (const Phrase& candidate : Phrases) {
        if (candidate.Type == type) {
            phrase = &candidate;
            break;
        }
    }
    if (!phrase || phrase->Clips.empty()) return;
    AudioClip* clip = phrase->Clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(phrase->Clips.size())))].Get();
    if (!clip) return;
    // A phrase not spoken still keeps the NPC quiet for as long as it would have lasted.
    float cooldown = clip->length();
    if (Random::value() <= phrase->ChanceToProc) {
        if (audioSource) audioSource->PlayOneShot(clip);
        cooldown *= SuccessfulPhraseCooldownCounter;
    }
    nextAvaibleTalkTime = Time::time() + cooldown;
}

bool TalkingObject::IsGreetingAvaible() {
    if (!parentNPC) parentNPC = GetComponentInParent<BaseNPC>();
    return parentNPC && parentNPC->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

void TalkingObject::Phrase::Describe(engine::TypeBuilder<Phrase>& t) {
    t.Field("Type", &Phrase::Type);
    t.Field("Clips", &Phrase::Clips);
    t.Field("ChanceToProc", &Phrase::ChanceToProc);
}

void TalkingObject::Describe(engine::TypeBuilder<TalkingObject>& t) { t.Field("Phrases", &TalkingObject::Phrases); }

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::TalkingObject::Phrase, void)
ENGINE_TYPE(Game::Enemy::TalkingObject, engine::Behaviour)
