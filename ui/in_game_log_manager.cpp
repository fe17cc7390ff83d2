/*
 * Turns game messages into coloured text lines that pass through two lists. RegisterNewMessage
 * formats a pooled copy and leaves it hidden in messageStack; Update hands at most one per frame
 * to Show, which puts it in showedMessage and starts its removal timer. A line leaves by that
 * timer or by the count limit, both through Remove, which gives it back to the pool. coroutineList
 * pairs a shown line with its timer, so an early removal can stop it.
 */
#include "ui/in_game_log_manager.h"

#include "core/pool_manager.h"

#include <algorithm>
#include <array>
#include <string>

using namespace engine;

namespace Game::GlobalComponent {

ENGINE_TYPE(InGameLogManager, Behaviour)

namespace {

// One kind's text pattern and colour. The enum's number is the index into the table, so a new
// MessageType needs its entry at the matching place.
struct Preset {
    std::string_view format;
    Color color;
};

// By MessageType.
constexpr std::array<Preset, 16> kPresets{{
    {"{0} money", {0.8f, 1, 0.8f, 1}},       {"+{0}HP", {1, 0.8f, 0.8f, 1}},
    {"{0}", {0.7f, 0.4f, 0.7f, 1}},          {"{0} ammo", {0.8f, 0.8f, 0.8f, 1}},
    {"{0}", {0.8f, 0.8f, 1, 1}},             {"'{0}' starting.", {1, 1, 0.8f, 1}},
    {"'{0}' complete!", {1, 1, 0.8f, 1}},    {"'{0}' failed!", {1, 0, 0, 1}},
    {"{0}", {1, 0.8f, 0.1f, 1}},             {"+{0} seconds", {1, 0.5f, 0.5f, 1}},
    {"{0}", {0, 0.5f, 1, 1}},                {"+{0} enegry", {1, 0.5f, 1, 1}},
    {"+{0} EXP", {0, 0.8f, 0, 1}},           {"+{0} Gems", {1, 1, 1, 1}},
    {"+{0}", {1, 1, 1, 1}},                  {"{0} money", {1, 0, 0, 1}},
}};

// Replaces the first "{0}" only, 3 being the length of that mark: "{0} money" with "-500" gives
// "-500 money". A pattern without the mark comes back unchanged.
std::string Format(std::string_view format, std::string_view argument) {
    std::string text(format);
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

}  // namespace

void InGameLogManager::Describe(TypeBuilder<InGameLogManager>& t) {
    t.Field("TextSample", &InGameLogManager::TextSample);
    t.Field("InGameLogPanel", &InGameLogManager::InGameLogPanel);
    t.Field("StartTextPosition", &InGameLogManager::StartTextPosition);
    t.Field("MaxMessageCount", &InGameLogManager::MaxMessageCount);
    t.Field("StartedShowTime", &InGameLogManager::StartedShowTime);
    t.Field("MessageLifeTime", &InGameLogManager::MessageLifeTime);
}

InGameLogManager& InGameLogManager::Instance() { return instance.Required(); }

void InGameLogManager::Register(MessageType messageType, std::string_view specificString) {
    if (InGameLogManager* log = instance.Get()) {
        log->RegisterNewMessage(messageType, specificString);
        return;
    }
    Debug::Log("InGameLogManager is not initialized, message dropped: " +
               Format(kPresets.at(static_cast<std::size_t>(messageType)).format, specificString));
}

void InGameLogManager::Awake() { instance.Register(this); }

void InGameLogManager::OnDestroy() { instance.Clear(this); }

void InGameLogManager::RegisterNewMessage(MessageType messageType, std::string_view specificString) {
    Text* sample = TextSample.Get();
    if (!sample) return;
    // A number outside the table throws std::out_of_range here, before a copy is taken from the
    // pool.
    const Preset& preset = kPresets.at(static_cast<std::size_t>(messageType));
    GameObject* copy = PoolManager::Instance().GetFromPool(sample->gameObject());
    Text* line = copy->GetComponent<Text>();
    if (GameObject* panel = InGameLogPanel.Get()) copy->transform()->SetParent(panel->transform(), false);
    copy->transform()->SetLocalScale(Vector3::one);
    line->text = Format(preset.format, specificString);
    line->color = preset.color;
    // Waits hidden; Show places and activates it when its turn comes.
    copy->SetActive(false);
    messageStack.emplace_back(line);
}

// With a spacing of 0.3, a line shown at 10 lets the next one through only after 10.3.
bool InGameLogManager::LogFree() const { return Time::time() > lastMessageShowedTime + StartedShowTime; }

void InGameLogManager::Update() {
    RectTransform* start = StartTextPosition.Get();
    // This holds back the count limit below as well as the queue.
    if (!start || !start->gameObject()->activeInHierarchy()) return;
    // Lines given back to the pool by someone else are gone from the queue too.
    while (!messageStack.empty() && !messageStack.front()) messageStack.pop_front();
    if (!messageStack.empty() && LogFree()) {
        Text* line = messageStack.front().Get();
        messageStack.pop_front();
        Show(line);
    }
    // Reaching the limit is enough: with MaxMessageCount 4, the fourth line drives out the first
    // in the same frame and three remain. The empty check protects front() when the limit is 0 or
    // less.
    if (!showedMessage.empty() && static_cast<int>(showedMessage.size()) >= MaxMessageCount) {
        RemoveMessageImmediate(showedMessage.front().Get());
    }
}

void InGameLogManager::Show(Text* line) {
    const RectTransform* start = StartTextPosition.Get();
    const float height = start->sizeDelta().y;
    // Frees the start position by moving the older lines up one row; with a height of 30, a line
    // followed by two newer ones sits 60 above the start.
    for (const Ref<Text>& shown : showedMessage) {
        if (RectTransform* rect = shown ? shown->rectTransform() : nullptr) {
            rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2(0, height));
        }
    }
    if (RectTransform* rect = line->rectTransform()) rect->SetAnchoredPosition(start->anchoredPosition());
    line->gameObject()->SetActive(true);
    // Must come before StartCoroutine, because the removal routine gives up when its line is not
    // in showedMessage.
    showedMessage.emplace_back(line);
    const bool known = std::any_of(coroutineList.begin(), coroutineList.end(), [&](const auto& entry) { return entry.first.Get() == line; });
    if (known) {
        Debug::LogWarning("InGameLogManager: Unexpected logic, skipping message: " + line->text, this);
        return;
    }
    coroutineList.emplace_back(line, StartCoroutine(RemoveMessageFromLog(line, MessageLifeTime)));
    lastMessageShowedTime = Time::time();
}

Routine InGameLogManager::RemoveMessageFromLog(Ref<Text> message, float delay) {
    if (std::find(showedMessage.begin(), showedMessage.end(), message) == showedMessage.end()) co_return;
    co_await WaitForSeconds(delay);
    // The reference is resolved only after the wait; Remove ignores it if it has become null.
    Remove(message.Get(), false);
}

void InGameLogManager::RemoveMessageImmediate(Text* message) { Remove(message, true); }

void InGameLogManager::Remove(Text* message, bool stopRoutine) {
    if (!message) return;
    std::erase_if(showedMessage, [&](const Ref<Text>& shown) { return shown.Get() == message; });
    for (auto entry = coroutineList.begin(); entry != coroutineList.end(); ++entry) {
        if (entry->first.Get() != message) continue;
        // A timer left running would later take off whatever message the reused copy shows by
        // then.
        if (stopRoutine) StopCoroutine(entry->second);
        coroutineList.erase(entry);
        // Erasing invalidates the iterator, so the loop has to end here.
        break;
    }
    PoolManager::Instance().ReturnToPool(message->gameObject());
}

}  // namespace Game::GlobalComponent
