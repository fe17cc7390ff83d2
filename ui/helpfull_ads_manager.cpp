/*
 * Rations rewarded videos by a cool-down in game time: OfferAssistance checks IsReady, restarts
 * the clock and plays the video that Placement names for the help.
 */
#include "ui/helpfull_ads_manager.h"

#include "platform/ads.h"

using namespace engine;

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    HelpfullAdsManager* manager = instance.Get();
    if (!manager) Debug::LogError("HelpfullAdsManager is not initialized");
    return manager;
}

void HelpfullAdsManager::Awake() {
    instance.Register(this);
    // Backdated by a whole cool-down so the first offer need not wait one out: waking at 10 with a
    // length of 60 stores -50, and any time after 10 is ready.
    lastHelpTime = Time::time() - HelpTimerLength;
}

bool HelpfullAdsManager::IsReady() const {
    return Time::time() > lastHelpTime + HelpTimerLength;
}

std::string_view HelpfullAdsManager::Placement(HelpfullAdsType type) {
    switch (type) {
        case HelpfullAdsType::Time: return "ra_add_time";
        case HelpfullAdsType::Stamina: return "ra_recover_stamina";
        case HelpfullAdsType::VehicleRepair: return "ra_vehicle_repair";
        case HelpfullAdsType::Ammo: return "ra_free_ammo";
        case HelpfullAdsType::Money:
        case HelpfullAdsType::FreeMoney: return "ra_money";
        case HelpfullAdsType::FreeGems: return "ra_gem";
        // None and Heal end here, with an empty name.
        default: return {};
    }
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType type, HelpCallback callback) {
    if (!IsReady()) {
        // A refusal leaves lastHelpTime alone, so asking early does not lengthen the wait.
        if (callback) callback(false);
        return;
    }
    // Showing the video stands for the player's answer: the cool-down starts here.
    lastHelpTime = Time::time();
    Ads::Current().ShowRewardedVideo(Placement(type));
}

void HelpfullAdsManager::Describe(TypeBuilder<HelpfullAdsManager>& t) {
    t.Field("HelpTimerLength", &HelpfullAdsManager::HelpTimerLength);
}

ENGINE_TYPE(HelpfullAdsManager, engine::Behaviour)
