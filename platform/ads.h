// The ads mediation service: interstitials and rewarded videos.
//
// `Ads::Current()` is the desktop stand-in, set by "sdk/ads.json" in the data folder:
//   "appKey"                   the application key `Init` must be given; none: `Init` fails
//   "loadDelay"                seconds from a load request to readiness (default 2)
//   "showSeconds"              seconds an ad stays on screen in a window (default 5; headless 0)
//   "noVideo"                  rewarded videos never become available (default false)
//   "interstitialLoadFailures" the first N interstitial loads fail (default 0)
//   "interstitialShowFailures", "rewardedShowFailures"   the first N shows of each fail
//   "interstitialClicked"      every interstitial shown is also clicked (default false)
//   "duplicateReward"          every rewarded video reports its reward twice (default false)
// Its events keep the service's order: an interstitial is opened, show succeeded, then closed;
// a rewarded video is opened, becomes unavailable, started, ended, rewarded, then closed, and is
// available again one load delay later. A failed or refused show raises only its show-failed
// event. Events are raised as sdk.h delivers them.
#pragma once

#include "platform/engine/event.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdUnit { RewardedVideo, Interstitial };

enum class AdErrorCode { NotInitialised, NoAdsToShow, LoadFailed, ShowFailed, AlreadyShowing };

struct AdError {
    AdErrorCode code = AdErrorCode::ShowFailed;
    std::string description;
};

// The placement a reward was earned in.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

class Ads {
public:
    virtual ~Ads() = default;

    static Ads& Current();

    // The application key from the configuration; empty when none is configured.
    virtual std::string ApplicationKey() const = 0;

    // Fails with a logged error when `appKey` is not the configured key. A rewarded-video unit
    // starts loading its first video.
    virtual void Init(std::string_view appKey, const std::vector<AdUnit>& units) = 0;
    virtual void TrackNetworkState(bool track) = 0;
    // Logs what the service knows of its set-up.
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // Ignored while a load is under way or an interstitial is ready.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Uses up the loaded interstitial.
    virtual void ShowInterstitial(std::string_view placement) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(std::string_view placement) = 0;

    Event<> rewardedVideoOpened;
    Event<> rewardedVideoClosed;
    Event<bool> rewardedVideoAvailabilityChanged;
    Event<> rewardedVideoStarted;
    Event<> rewardedVideoEnded;
    Event<const AdPlacement&> rewardedVideoRewarded;
    Event<const AdError&> rewardedVideoShowFailed;

    Event<> interstitialReady;
    Event<const AdError&> interstitialLoadFailed;
    Event<> interstitialShowSucceeded;
    Event<const AdError&> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialOpened;
    Event<> interstitialClosed;
};

}  // namespace engine
