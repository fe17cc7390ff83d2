// Help offered for a watched rewarded video (ammunition, stamina, time, repairs, money).
//
// Offers are kept apart by HelpTimerLength of game time. An offer plays a rewarded video of the
// help's placement through the ad service. Asking the player first, granting the help when the
// video was watched and answering the caller's callback then belong to the help kinds and the
// yes/no panel; until they exist only a refused offer answers (false).
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <functional>
#include <string_view>

enum class HelpfullAdsType {
    None = 0,
    Heal = 1,
    Time = 2,
    Stamina = 3,
    VehicleRepair = 4,
    Money = 5,
    Ammo = 6,
    FreeMoney = 7,
    FreeGems = 8,
};

class HelpfullAdsManager : public engine::Behaviour {
public:
    // Told whether the help was granted; false at once when no offer could be made.
    using HelpCallback = std::function<void(bool)>;

    float HelpTimerLength = 0;

    // Logs "HelpfullAdsManager is not initialized" and gives none when no manager woke.
    static HelpfullAdsManager* Instance();
    static bool HasInstance() { return instance.Get() != nullptr; }

    // Offers are ready once game time has moved past the waking moment.
    void Awake() override;
    void OnDestroy() override { instance.Clear(this); }

    // The cool-down has passed.
    bool IsReady() const;
    void OfferAssistance(HelpfullAdsType type, HelpCallback callback = nullptr);

    // The rewarded placement of a help; empty for a help without one.
    static std::string_view Placement(HelpfullAdsType type);

    static void Describe(engine::TypeBuilder<HelpfullAdsManager>& t);

private:
    static inline SceneSingleton<HelpfullAdsManager> instance{"HelpfullAdsManager", SingletonWins::Last};

    float lastHelpTime = 0;
};
