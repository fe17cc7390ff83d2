/*
 * Turns the hero's faction relations into a block of lines, rebuilt only when a value differs from
 * the last one written. LateUpdate gathers the relations into an array indexed by faction number,
 * compares it with the copy kept from the last write and rebuilds the string on a difference. NaN
 * marks a faction without an entry, which then gets no line.
 */
#include "ui/wanted_level_text.h"

#include "hero/factions_manager.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace engine;
using namespace Game::Character::CharacterController;

ENGINE_TYPE(WantedLevelText, Behaviour)

namespace {

// By faction number, from the civilians on: the hero has no relation to the first two.
// Eleven lines of at most 40 characters.
constexpr std::size_t kTextCapacity = 512;

// Indexed by faction number, so the order must follow the Faction enum; the compile-time check in
// LateUpdate covers only the length.
constexpr const char* kFactionNames[] = {"", "", "Civilians", "Gang", "Police", "Military", "Rednecks",
                                         "Mafia", "Yakuza", "Transformers", "Boss"};

const char* RelationName(Relations relations) {
    switch (relations) {
    case Relations::Friendly: return "Friendly";
    case Relations::Neutral: return "Neutral";
    case Relations::Hostile: return "Hostile";
    }
    return "?";
}

}  // namespace

void WantedLevelText::Describe(TypeBuilder<WantedLevelText>& t) {
    t.Field("Text", &WantedLevelText::Text);
}

void WantedLevelText::Start() {
    if (!Text) Text = GetComponent<engine::Text>();
    if (!Text) {
        Debug::LogError("WantedLevelText needs a Text", this);
        return;
    }
    // Room for every line, so that a rewrite during play allocates nothing.
    Text->text.reserve(kTextCapacity);
}

void WantedLevelText::LateUpdate() {
    if (!Text || !FactionsManager::HasInstance()) return;
    const FactionsManager& factions = FactionsManager::Instance();

    static_assert(std::size(kFactionNames) == kFactions);
    std::array<float, kFactions> now;
    now.fill(std::numeric_limits<float>::quiet_NaN());
    for (const PlayerRelations& entry : factions.PlayerRelationsList()) {
        const auto index = static_cast<std::size_t>(entry.NpcFaction);
        // The first entry for a faction wins; a later duplicate finds the slot no longer NaN.
        if (index < kFactions && std::isnan(now[index])) now[index] = entry.RelationValue;
    }
    // NaN never equals itself, so without the second test a faction without an entry would count
    // as changed in every frame.
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    bool changed = !written;
    for (std::size_t i = 0; i < kFactions && !changed; ++i) changed = !same(now[i], shown[i]);
    if (!changed) return;
    shown = now;
    written = true;

    const float police = now[static_cast<std::size_t>(Faction::Police)];
    char line[96];
    // Without a police entry the stars are worked out from a relation of 0.
    std::snprintf(line, sizeof line, "Wanted: %d of %d stars", FactionsManager::WantedStars(std::isnan(police) ? 0 : police),
                  FactionsManager::MaxStars);
    std::string& text = Text->text;
    text.assign(line);
    for (std::size_t i = static_cast<std::size_t>(Faction::Civilian); i < kFactions; ++i) {
        if (std::isnan(now[i])) continue;
        // A temporary entry lets the relation be named by the same CurrentRelations rule, with no
        // thresholds repeated here.
        PlayerRelations relation{static_cast<Faction>(i), now[i]};
        std::snprintf(line, sizeof line, "\n%s: %s (%g)", kFactionNames[i],
                      RelationName(relation.CurrentRelations()), relation.RelationValue);
        text += line;
    }
}
