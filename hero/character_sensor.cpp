#include "hero/character_sensor.h"

#include "combat/talking_object.h"

using Game::Enemy::TalkingObject;

void CharacterSensor::OnTriggerEnter(engine::Collider* other) {
    TalkingObject* voice = other ? other->GetComponentInParent<TalkingObject>() : nullptr;
    if (voice && voice->IsGreetingAvaible()) voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
}

ENGINE_TYPE(CharacterSensor, engine::Behaviour)
