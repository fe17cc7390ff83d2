// Asks once in the game's life for a store rating, after a death: the stored "rate5star" says
// the player was asked. Without a rating panel nothing is asked and nothing is stored.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

class BrontelManager : public engine::Behaviour {
public:
    static constexpr const char* RatedKey = "rate5star";

    // The first manager to wake; none without one.
    static BrontelManager* instance();

    void Awake() override;
    void OnDestroy() override;

    void ShowRateGame();

    static void Describe(engine::TypeBuilder<BrontelManager>& t);

    engine::Ref<engine::GameObject> rateGame;

private:
    static inline SceneSingleton<BrontelManager> place{"BrontelManager", SingletonWins::First};
};
