// A cutscene: frames played one after the other, each a set of actions played side by side. A
// frame ends when all its actions have ended, or when its main action ends if it says so; a frame
// that outlasts its time, or the hero's death, stops the whole cutscene with the forced callback.
// The cutscene panel is open exactly while a cutscene plays.
#pragma once

#include "platform/engine.h"
#include "quests/cutscene.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Character::CharacterController {
class Player;
class PlayerDieManager;
}  // namespace Game::Character::CharacterController

class CutsceneManager : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    struct Frame {
        std::string Name;
        std::vector<engine::Ref<Cutscene>> Scenes;
        // The most seconds of game time the frame may last.
        float Time = 10;
        // The frame ends as soon as its main action ends.
        bool EndMainAction = false;
        static void Describe(engine::TypeBuilder<Frame>& t);
    };

    // Starts from the first frame; both callbacks are needed (std::invalid_argument).
    void Init(Callback cb, Callback forcedCallback);
    bool Inited() const { return init; }
    int CurrentIndex() const { return sceneIndex; }
    Game::Character::CharacterController::Player* PlayerAtStart() const { return player.Get(); }

    // An action of the current frame ended by itself.
    void CheckFrame(Cutscene* scene);
    void StartMove();
    void StopFrame();
    // The normal end: the panel closes and `callback` runs.
    void StopScene();
    // The early end: the panel closes, every action ends and, when a cutscene was playing, the
    // forced callback runs.
    void StopAllFrame();

    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<CutsceneManager>& t);

    std::vector<Frame> Scenes;

private:
    void Check(bool mainEnded);
    void BindDeath();
    void UnbindDeath();

    Callback callback;
    Callback fCallback;
    int sceneIndex = 0;
    bool init = false;
    engine::Ref<Game::Character::CharacterController::Player> player;
    float timer = 0;
    // Actions that end while their frame starts are checked once it has started.
    bool starting = false;
    bool checkedWhileStarting = false;
    bool mainEndedWhileStarting = false;
    engine::Ref<Game::Character::CharacterController::PlayerDieManager> deathSource;
    engine::EventToken deathToken = 0;
};
