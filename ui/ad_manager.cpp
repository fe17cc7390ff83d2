/*
 * Keeps one ad manager across scene loads and passes forced requests to the ads service. Awake
 * claims the shared place first; only the winner, and only with a non-empty adsID, starts the
 * service, subscribes the reload and loads the first interstitial.
 */
#include "ui/ad_manager.h"

#include "platform/ads.h"

using namespace engine;

ENGINE_TYPE(AdManager, Behaviour)

void AdManager::Describe(TypeBuilder<AdManager>& t) { t.Field("adsID", &AdManager::adsID); }

AdManager* AdManager::instance() { return place.Get(); }

void AdManager::Awake() {
    if (!place.Register(this)) {
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
    if (adsID.empty()) return;
    Ads& ads = Ads::Current();
    ads.Init(adsID, {AdUnit::Interstitial});
    // The next interstitial loads as soon as one is used up.
    ads.interstitialClosed.Subscribe([] { Ads::Current().LoadInterstitial(); }, Ref<Object>(this), "reload");
    ads.LoadInterstitial();
}

void AdManager::OnDestroy() {
    // Owner and key must match those given to Subscribe in Awake.
    Ads::Current().interstitialClosed.Unsubscribe(Ref<Object>(this), "reload");
    place.Clear(this);
}

void AdManager::ShowAdUnit(std::string_view position, bool ignoreCountdown) {
    if (!ignoreCountdown || !IsReadySkip()) return;
    Ads::Current().ShowInterstitial(position);
}

bool AdManager::IsReadySkip() { return Ads::Current().IsInterstitialReady(); }
