/*
 * Reads and writes the quest progress through BaseProfile, with a default passed on each read.
 */
#include "quests/qwest_profile.h"

#include "core/base_profile.h"
#include "quests/qwest_profile_list.h"

namespace Game::GlobalComponent::Qwest {

namespace {
// The keys come from the enum's name table, so changing a name there changes the key, and values
// stored under the old one are no longer found.
constexpr std::string_view StatusKey = EnumName(QwestProfileList::QwestStatus);
constexpr std::string_view ArrowKey = EnumName(QwestProfileList::QwestArrow);
}  // namespace

std::map<std::string, bool> QwestProfile::QwestStatus() {
    return BaseProfile::ResolveValue(StatusKey, std::map<std::string, bool>{});
}

void QwestProfile::SetQwestStatus(const std::map<std::string, bool>& value) { BaseProfile::StoreValue(value, StatusKey); }

bool QwestProfile::QwestArrow() { return BaseProfile::ResolveValue(ArrowKey, true); }

void QwestProfile::SetQwestArrow(bool value) { BaseProfile::StoreValue(value, ArrowKey); }

}  // namespace Game::GlobalComponent::Qwest
