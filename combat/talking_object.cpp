#include "combat/talking_object.h"

namespace Game::Enemy {

void TalkingObject::Awake() {}
void TalkingObject::TalkPhraseOfType(PhraseType) {}
bool TalkingObject::IsGreetingAvaible() { return false; }

void TalkingObject::Phrase::Describe(engine::TypeBuilder<Phrase>& t) {
    t.Field("Type", &Phrase::Type);
    t.Field("Clips", &Phrase::Clips);
    t.Field("ChanceToProc", &Phrase::ChanceToProc);
}

void TalkingObject::Describe(engine::TypeBuilder<TalkingObject>& t) { t.Field("Phrases", &TalkingObject::Phrases); }

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::TalkingObject::Phrase, void)
ENGINE_TYPE(Game::Enemy::TalkingObject, engine::Behaviour)
