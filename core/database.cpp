/*
 * Holds four counters and reports each one as an analytics user property whenever it is set. The
 * setters do not write to storage themselves, so saving is left to the caller.
 */
#include "core/database.h"

#include "core/constants.h"
#include "platform/analytics.h"

#include <string>

namespace {

void Send(std::string_view property, int value) {
    engine::Analytics::Current().SetUserProperty(property, std::to_string(value));
}

}  // namespace

void Database::SetTimePlay(int value) {
    _timePlay = value;
    Send(Constants::TIME_PLAY, value);
}

void Database::SetTimePlayLevel(int value) {
    _timePlayLevel = value;
    Send(Constants::TIME_PLAY_LEVEL, value);
}

void Database::SetIAPCount(int value) {
    _iapCount = value;
    Send(Constants::IAP_COUNT, value);
}

void Database::SetAdsCount(int value) {
    _adsCount = value;
    Send(Constants::ADS_COUNT, value);
}

// Binds the members directly rather than the setters, so filling them through these fields reports
// nothing.
void Database::Describe(engine::TypeBuilder<Database>& t) {
    t.Field("_timePlay", &Database::_timePlay);
    t.Field("_timePlayLevel", &Database::_timePlayLevel);
    t.Field("_iapCount", &Database::_iapCount);
    t.Field("_adsCount", &Database::_adsCount);
}

ENGINE_TYPE(Database, void)
