// The ads service on a desktop: ads "load" after a delay and "play" as a panel on the overlay.
#include "platform/src/sdk/sdk_config.h"
#include "platform/src/sdk/sdk_services.h"

#include <algorithm>

namespace engine {
namespace {

const char* const interstitialUnit = "Interstitial";
const char* const rewardedUnit = "Rewarded Video";

// Public methods change state under the mutex and leave the outcome to callbacks scheduled with
// services.After, which raise the events through Raise. No event is raised while the mutex is
// held, so a subscriber may call straight back into this object.
class DesktopAds : public Ads {
public:
    explicit DesktopAds(SdkServices& services) : services(services) {
        // The settings are read once. Delays and flags stay fixed afterwards and are read without
        // the lock; the three failure counters are used up as ads fail and need it.
        const SdkConfig config = SdkConfig::Load(services.File("ads.json"));
        appKey = config.Text("appKey", "");
        loadDelay = config.Number("loadDelay", 2, 0);
        showSeconds = config.Number("showSeconds", 5, 0);
        noVideo = config.Flag("noVideo", false);
        interstitialLoadFailures = config.Integer("interstitialLoadFailures", 0, 0);
        interstitialShowFailures = config.Integer("interstitialShowFailures", 0, 0);
        rewardedShowFailures = config.Integer("rewardedShowFailures", 0, 0);
        clickInterstitials = config.Flag("interstitialClicked", false);
        duplicateReward = config.Flag("duplicateReward", false);
    }

    std::string ApplicationKey() const override { return appKey; }

    // Each refusal leaves initialised false, so Init may be tried again; after a success further
    // calls only warn and start no second rewarded load.
    void Init(std::string_view key, const std::vector<AdUnit>& units) override {
        std::lock_guard lock(mutex);
        if (initialised) {
            Debug::LogWarning("Ads: already initialised");
            return;
        }
        if (appKey.empty()) {
            Debug::LogError("Ads: Init failed: no application key is configured");
            return;
        }
        if (key != appKey) {
            Debug::LogError("Ads: Init failed: the application key is not the configured one");
            return;
        }
        initialised = true;
        Debug::Log("Ads: initialised");
        // Rewarded videos load by themselves from here on, whereas interstitials wait for
        // LoadInterstitial. The mutex is held during this call, which works because
        // LoadRewardedVideo only schedules a callback that locks later.
        if (std::find(units.begin(), units.end(), AdUnit::RewardedVideo) != units.end()) LoadRewardedVideo();
    }

    void TrackNetworkState(bool track) override {
        Debug::Log(track ? "Ads: tracking the network state" : "Ads: not tracking the network state");
    }

    void ValidateIntegration() override {
        std::lock_guard lock(mutex);
        Debug::Log(std::string("Ads: integration: desktop stand-in; application key ") +
                   (appKey.empty() ? "missing" : "configured") + "; " + (initialised ? "initialised" : "not initialised"));
    }

    void OnApplicationPause(bool paused) override {
        Debug::Log(paused ? "Ads: application paused" : "Ads: application resumed");
    }

    void LoadInterstitial() override {
        std::lock_guard lock(mutex);
        if (!initialised) {
            Fail(interstitialLoadFailed, AdErrorCode::NotInitialised, "Init has not succeeded");
            return;
        }
        // While an ad is loading or waiting to be shown, a further call does nothing and raises no
        // event.
        if (interstitial != Interstitial::None) return;
        interstitial = Interstitial::Loading;
        services.After(loadDelay, [this] {
            // The result is carried out of the locked block so that Raise runs after the mutex is
            // released. With interstitialLoadFailures at 2, the first two loads end in "No fill"
            // and the third is ready; a failure returns the state to None, so the caller can load
            // again.
            bool failed = false;
            {
                std::lock_guard lock(mutex);
                failed = interstitialLoadFailures > 0;
                if (failed) --interstitialLoadFailures;
                interstitial = failed ? Interstitial::None : Interstitial::Ready;
            }
            if (failed) {
                Raise(interstitialLoadFailed, AdError{AdErrorCode::LoadFailed, "No fill"});
            } else {
                Raise(interstitialReady);
            }
        });
    }

    bool IsInterstitialReady() const override {
        std::lock_guard lock(mutex);
        return interstitial == Interstitial::Ready;
    }

    void ShowInterstitial(std::string_view placement) override {
        std::lock_guard lock(mutex);
        if (!Showable(interstitial == Interstitial::Ready, interstitialShowFailed)) return;
        // The ad is used up before the failure test, so even a failed show needs a new
        // LoadInterstitial.
        interstitial = Interstitial::None;
        if (interstitialShowFailures > 0) {
            --interstitialShowFailures;
            Fail(interstitialShowFailed, AdErrorCode::ShowFailed, "The ad failed to play");
            return;
        }
        const double seconds = OpenPanel(interstitialUnit, placement);
        services.After(0, [this] {
            Raise(interstitialOpened);
            Raise(interstitialShowSucceeded);
            if (clickInterstitials) Raise(interstitialClicked);
        });
        // Closed comes before the event, so a subscriber reacting to the close is not refused
        // because this ad still counts as showing.
        services.After(seconds, [this] {
            Closed();
            Raise(interstitialClosed);
        });
    }

    bool IsRewardedVideoAvailable() const override {
        std::lock_guard lock(mutex);
        return rewardedAvailable;
    }

    void ShowRewardedVideo(std::string_view placement) override {
        std::lock_guard lock(mutex);
        if (!Showable(rewardedAvailable, rewardedVideoShowFailed)) return;
        // Unlike an interstitial, a video that fails to play stays available, so the same one can
        // be shown on the next try.
        if (rewardedShowFailures > 0) {
            --rewardedShowFailures;
            Fail(rewardedVideoShowFailed, AdErrorCode::ShowFailed, "The video failed to play");
            return;
        }
        // Cleared at once to refuse a second show; subscribers learn of it from the availability
        // event in the callback below.
        rewardedAvailable = false;
        const double seconds = OpenPanel(rewardedUnit, placement);
        services.After(0, [this] {
            Raise(rewardedVideoOpened);
            Raise(rewardedVideoAvailabilityChanged, false);
            Raise(rewardedVideoStarted);
        });
        // The placement is copied into the reward because the view may no longer be valid when the
        // callback runs.
        services.After(seconds, [this, reward = AdPlacement{std::string(placement), "Reward", 1}] {
            Closed();
            Raise(rewardedVideoEnded);
            Raise(rewardedVideoRewarded, reward);
            // With duplicateReward one showing raises the reward event twice, so a subscriber that
            // pays out on each event pays double.
            if (duplicateReward) Raise(rewardedVideoRewarded, reward);
            Raise(rewardedVideoClosed);
            // Keeps the supply going: the next video starts loading only after this one has
            // closed.
            LoadRewardedVideo();
        });
    }

private:
    // LoadInterstitial moves None to Loading, its callback moves on to Ready or back to None, and
    // a show that gets past Showable returns Ready to None.
    enum class Interstitial { None, Loading, Ready };

    void LoadRewardedVideo() {
        // With noVideo nothing is ever scheduled, so rewardedAvailable stays false and every
        // attempt to show a video ends in NoAdsToShow.
        if (noVideo) return;
        services.After(loadDelay, [this] {
            {
                std::lock_guard lock(mutex);
                rewardedAvailable = true;
            }
            Raise(rewardedVideoAvailabilityChanged, true);
        });
    }

    // Takes the mutex itself, so it must not be called with the mutex held.
    void Closed() {
        std::lock_guard lock(mutex);
        showing = false;
    }

    // With `mutex` held: raises the show-failed event when nothing can be shown now.
    bool Showable(bool loaded, Event<const AdError&>& showFailed) {
        // Tested before showing, so asking for an unloaded ad during another one reports
        // NoAdsToShow, not AlreadyShowing. The showing flag is shared by both kinds, so a video
        // cannot open over an interstitial.
        if (!initialised || !loaded) {
            Fail(showFailed, AdErrorCode::NoAdsToShow, "No ads to show");
            return false;
        }
        if (showing) {
            Fail(showFailed, AdErrorCode::AlreadyShowing, "An ad is already showing");
            return false;
        }
        return true;
    }

    // With `mutex` held, on the main thread: the seconds until the ad closes.
    double OpenPanel(const char* unit, std::string_view placement) {
        showing = true;
        // Without a window the ad closes with no delay. The panel's end time and the caller's
        // closing callback both use this value, so they agree.
        const double seconds = services.windowed() ? showSeconds : 0;
        services.ShowAdPanel({unit, std::string(placement), services.now() + seconds});
        Debug::Log(std::string("Ads: showing ") + unit + " \"" + std::string(placement) + "\"");
        return seconds;
    }

    // Callers hold the mutex, so the event is put off to a callback; raised here, a subscriber
    // calling back in would lock the same mutex twice. The event is captured by reference and must
    // outlive the callback.
    void Fail(Event<const AdError&>& event, AdErrorCode code, const char* description) {
        services.After(0, [this, &event, error = AdError{code, description}] { Raise(event, error); });
    }

    // On the worker, without `mutex`: subscribers may be called at once and call back in.
    template <class... Args, class... Values>
    void Raise(Event<Args...>& event, Values... values) {
        // The values are copied into the closure, so delivery does not depend on the locals of the
        // callback that raised the event.
        services.Deliver([&event, values...] { event.Raise(values...); });
    }

    SdkServices& services;
    std::string appKey;
    double loadDelay = 0;
    double showSeconds = 0;
    bool noVideo = false;
    bool clickInterstitials = false;
    bool duplicateReward = false;

    mutable std::mutex mutex;  // guards the state below, which the worker changes
    int interstitialLoadFailures = 0;
    int interstitialShowFailures = 0;
    int rewardedShowFailures = 0;
    bool initialised = false;
    Interstitial interstitial = Interstitial::None;
    bool rewardedAvailable = false;
    bool showing = false;
};

}  // namespace

std::unique_ptr<Ads> MakeDesktopAds(SdkServices& services) { return std::make_unique<DesktopAds>(services); }

}  // namespace engine
