// Turns experience into player levels: the experience curve and the level-up step.
//
// The need to leave level L is a growth step applied L times to `ExpForFirstLevel`, each step
// truncated in single precision, so the needs are not a plain power (1100, 1210, 1331, ...).
// A gain that crosses several needs levels up once per need; the surplus of the last stays.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::Character::Stats {

class LevelManager : public engine::Behaviour {
public:
    // The manager of the running scene, or none; a later one takes the place.
    static LevelManager* Instance() { return instance.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The only way the game grants experience; a negative gain lowers it and never levels down.
    void AddExperience(int exp, bool useVIPmult);
    // `exp` after `lvl` growth steps; at least 1, so that a level always costs something.
    int CalculateExpForLvl(int lvl, int exp) const;

    static void Describe(engine::TypeBuilder<LevelManager>& t);

    int ExpForFirstLevel = 1000;
    float PercenOfExpForNextLevel = 0.1f;
    // The experience that leaves the current level.
    int ExpForNextLevel = 0;
    engine::Event<> OnLevelUpAction;

private:
    void LevelUp();
    void RefreshExpForNextLevel();

    static inline SceneSingleton<LevelManager> instance{"LevelManager", SingletonWins::Last};
};

}  // namespace Game::Character::Stats
