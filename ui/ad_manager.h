// The game's door to the interstitials of the ads service.
//
// Forced placements are shown at once when an interstitial is loaded; the pacing of the others,
// the rewarded videos and the impression reports are not here yet, so a placement that respects
// the pacing shows nothing. The manager keeps one interstitial loading while it lives.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <string>
#include <string_view>

class AdManager : public engine::Behaviour {
public:
    // The registered manager; none before one wakes.
    static AdManager* instance();

    void Awake() override;
    void OnDestroy() override;

    void ShowAdUnit(std::string_view position, bool ignoreCountdown);
    // An interstitial is loaded; asks nothing of the service.
    static bool IsReadySkip();

    static void Describe(engine::TypeBuilder<AdManager>& t);

    // The ads service's application key; without one the service is never started.
    std::string adsID;

private:
    static inline SceneSingleton<AdManager> place{"AdManager", SingletonWins::First};
};
