// Follows the city's people for the run report, from what the pools, the entity registry and the
// factions already hold: the NPCs alive now and at the most, the fights and flights they took up,
// those the hero killed, the knock-downs and get-ups, the ragdolls back in their pool, the
// pickups the dead dropped and the hero took, the highest wanted level and the damage the hero
// took. It looks at fixed-size lists, so a frame of it allocates nothing.
#pragma once

#include "platform/engine.h"
#include "platform/json_fwd.h"

#include <array>
#include <cstddef>

namespace Game::Enemy {
class BaseNPC;
}
namespace Game::Character::CharacterController {
class HitEntity;
}

namespace app {

class NpcRecorder {
public:
    NpcRecorder() = default;
    NpcRecorder(const NpcRecorder&) = delete;
    NpcRecorder& operator=(const NpcRecorder&) = delete;
    ~NpcRecorder();

    // Looks for the scene's pools and hero, once per scene the run goes through; a scene without
    // them records nothing.
    void Attach();
    // Once per frame.
    void Sample();
    // Whether the run met a scene with people.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    int aliveNow = 0;
    int alivePeak = 0;
    int alarmed = 0;
    int killedByHero = 0;
    int knockedDown = 0;
    int gotUp = 0;
    int ragdollsReturned = 0;
    int pickupsDropped = 0;
    int pickupsTaken = 0;
    int highestWantedLevel = 0;
    float heroDamageTaken = 0;

    // More than a city holds at once.
    static constexpr std::size_t Room = 256;

private:
    using HitEntity = Game::Character::CharacterController::HitEntity;

    struct Person {
        engine::Ref<Game::Enemy::BaseNPC> npc;
        bool down = false;
        bool fighting = false;
        bool seenThisFrame = false;
    };
    struct Lying {
        engine::Ref<engine::GameObject> ragdoll;
    };

    void SamplePeople();
    void SampleRagdolls();
    void SamplePickups();
    void SampleHero();
    Person& Find(Game::Enemy::BaseNPC* npc);
    void FollowRagdoll(engine::GameObject* ragdoll);

    bool seen = false;
    bool subscribed = false;
    engine::EventToken killToken = 0;
    engine::Ref<HitEntity> hero;
    float heroHealth = 0;

    std::array<Game::Enemy::BaseNPC*, Room> inUse{};
    std::array<Person, Room> people{};
    std::size_t peopleCount = 0;
    std::array<Lying, Room> ragdolls{};
    std::size_t ragdollCount = 0;
};

}  // namespace app
