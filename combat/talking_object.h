// An NPC's voice: plays a random clip of a requested kind with the phrase's chance, and keeps
// the NPC silent for a while after each phrase.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Enemy {

class BaseNPC;

class TalkingObject : public engine::Behaviour {
public:
    enum class PhraseType {
        Greeting = 0,
        Alarm = 1,
        RunOut = 2,
        Attack = 3,
    };

    class Phrase {
    public:
        PhraseType Type = PhraseType::Greeting;
        std::vector<engine::Ref<engine::AudioClip>> Clips;
        // Chance that a chosen clip is played.
        float ChanceToProc = 1;
        static void Describe(engine::TypeBuilder<Phrase>& t);
    };

    static constexpr float SuccessfulPhraseCooldownCounter = 2;

    std::vector<Phrase> Phrases;

    void Awake() override;

    void TalkPhraseOfType(PhraseType type);
    // Only a walker greets.
    bool IsGreetingAvaible();

    static void Describe(engine::TypeBuilder<TalkingObject>& t);

private:
    float nextAvaibleTalkTime = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<BaseNPC> parentNPC;
};

}  // namespace Game::Enemy
