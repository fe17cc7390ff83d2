// The short coloured lines of the HUD ("-500 money", "+25HP"). A message is formatted by its
// kind, queued, and shown one line at a time at least `StartedShowTime` apart; each line stays
// `MessageLifeTime` seconds of game time, and the oldest goes as soon as `MaxMessageCount` are
// shown. Lines are pooled copies of `TextSample`; a new line pushes the shown ones up by its
// height. While `StartTextPosition`'s object is hidden, messages wait in the queue.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

namespace Game::GlobalComponent {

enum class MessageType : std::int32_t {
    Money = 0,
    HealthPack = 1,
    Item = 2,
    Bullets = 3,
    QuestItem = 4,
    QuestStart = 5,
    QuestFinished = 6,
    QuestFailed = 7,
    SitInCar = 8,
    AddQuestTime = 9,
    RadioName = 10,
    Enegry = 11,
    Experience = 12,
    Gems = 13,
    Collect = 14,
    NegativeMoney = 15,
};

class InGameLogManager : public engine::Behaviour {
public:
    // Throws "InGameLogManager is not initialized" without one.
    static InGameLogManager& Instance();
    // The registered log, or none.
    static InGameLogManager* TryInstance() { return instance.Get(); }
    // The way for game code to log: queues the message in the registered log; without one the
    // text goes to the engine's log and is dropped, so no caller fails for want of a log.
    static void Register(MessageType messageType, std::string_view specificString);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The kind's format with `specificString` for "{0}", in the kind's colour.
    void RegisterNewMessage(MessageType messageType, std::string_view specificString);
    // A queued line would be shown now.
    bool LogFree() const;
    void RemoveMessageImmediate(engine::Text* message);

    // The lines waiting and on screen, oldest first.
    const std::deque<engine::Ref<engine::Text>>& Queued() const { return messageStack; }
    const std::vector<engine::Ref<engine::Text>>& Shown() const { return showedMessage; }

    static void Describe(engine::TypeBuilder<InGameLogManager>& t);

    engine::Ref<engine::Text> TextSample;
    engine::Ref<engine::GameObject> InGameLogPanel;
    engine::Ref<engine::RectTransform> StartTextPosition;
    int MaxMessageCount = 4;
    float StartedShowTime = 0.3f;
    float MessageLifeTime = 4;

private:
    void Show(engine::Text* line);
    // The removal routine takes its own line off without stopping itself.
    void Remove(engine::Text* message, bool stopRoutine);
    engine::Routine RemoveMessageFromLog(engine::Ref<engine::Text> message, float delay);

    float lastMessageShowedTime = 0;
    std::vector<std::pair<engine::Ref<engine::Text>, engine::Coroutine>> coroutineList;
    std::deque<engine::Ref<engine::Text>> messageStack;
    std::vector<engine::Ref<engine::Text>> showedMessage;

    static inline SceneSingleton<InGameLogManager> instance{"InGameLogManager", SingletonWins::Last};
};

}  // namespace Game::GlobalComponent
