// The play statistics, stored as plain JSON under "pintler": play time, play time in the city,
// purchases and watched videos. Each setter also hands the figure to the analytics service.
#pragma once

#include "platform/reflect.h"

class Database {
public:
    int TimePlay() const { return _timePlay; }
    int TimePlayLevel() const { return _timePlayLevel; }
    int IAPCount() const { return _iapCount; }
    int AdsCount() const { return _adsCount; }
    void SetTimePlay(int value);
    void SetTimePlayLevel(int value);
    void SetIAPCount(int value);
    void SetAdsCount(int value);

    bool operator==(const Database&) const = default;

    static void Describe(engine::TypeBuilder<Database>& t);

private:
    int _timePlay = 0;
    int _timePlayLevel = 0;
    int _iapCount = 0;
    int _adsCount = 0;
};
