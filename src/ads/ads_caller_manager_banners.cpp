// Banners, the interstitial and the ad request of the ad service.

#include "ads/ads_caller_manager.h"
#include "platform/engine/engine.h"

namespace {
// The one targeting keyword every request carries.
constexpr const char* kRequestKeyword = "motorbike stunt game";
}  // namespace

ads::AdRequest AdsCallerManager::CreateAdRequest() const {
    return ads::AdRequest::Builder().addKeyword(kRequestKeyword).build();
}

// ---------------------------------------------------------------- banners

void AdsCallerManager::InitBanner() {
    // The gates come before the destroy below, so a blocked call leaves an existing banner in
    // place.
    if (ServicesOff() || !ConnectivityPasses()) return;
    if (bannerView) bannerView->destroy();
    bannerView = ads::BannerView::create(Sdk(), AdmobBannerAdId, ads::AdSize::Banner, ads::AdPosition::Top);
    // Handlers are attached before loadAd so that no event of this load can be missed. They
    // capture nothing and reach only static functions, so they do not depend on the service still
    // existing.
    bannerView->onAdLoaded += [] { HandleAdLoaded(); };
    bannerView->onAdFailedToLoad += [](const ads::AdError& e) { HandleAdFailedToLoad(e); };
    bannerView->onAdOpening += [] { HandleAdOpened(); };
    bannerView->onAdClosed += [] { HandleAdClosed(); };
    // Returns without waiting for the result; it arrives through BannerAdCounter, which Update
    // acts on in a later pass.
    bannerView->loadAd(CreateAdRequest());
}

void AdsCallerManager::RequestBanner_2() {
    if (!Use2ndBannerBool || ServicesOff() || !ConnectivityPasses()) return;
    if (RectangleBanner) RectangleBanner->destroy();
    // Follows the same steps as InitBanner, but its events write BannerAdCounter_2, so the two
    // banners never disturb each other's state.
    RectangleBanner = ads::BannerView::create(Sdk(), AdmobRectangleBannerAdId, ads::AdSize::MediumRectangle,
                                              ads::AdPosition::BottomLeft);
    RectangleBanner->onAdLoaded += [] { HandleAdLoaded2(); };
    RectangleBanner->onAdFailedToLoad += [](const ads::AdError& e) { HandleAdFailedToLoad2(e); };
    RectangleBanner->onAdOpening += [] { HandleAdOpened2(); };
    RectangleBanner->onAdClosed += [] { HandleAdClosed2(); };
    RectangleBanner->loadAd(CreateAdRequest());
}

void AdsCallerManager::ShowBanner() {
    if (ServicesOff() || !ConnectivityPasses()) return;
    // The view is null until InitBanner has passed its gates once; the call then does nothing.
    if (bannerView) bannerView->show();
}

void AdsCallerManager::HideBanner() {
    // Not gated, so the banner can still be hidden while offline or after the services flag was
    // set.
    if (bannerView) bannerView->hide();
}

void AdsCallerManager::ShowBanner_2() {
    if (ServicesOff() || !ConnectivityPasses() || !Use2ndBannerBool) return;
    if (RectangleBanner) RectangleBanner->show();
}

void AdsCallerManager::HideBanner_2() {
    if (!Use2ndBannerBool) return;
    if (RectangleBanner) RectangleBanner->hide();
}

// Sets 1 even when the counter already stands at 2, which makes Update decide again after a new
// load.
void AdsCallerManager::HandleAdLoaded() { BannerAdCounter = 1; }
// Overwrites a pending 1 as well, so a failure that arrives before Update looks cancels the
// decision.
void AdsCallerManager::HandleAdFailedToLoad(const ads::AdError&) { BannerAdCounter = 0; }
void AdsCallerManager::HandleAdOpened() {}
void AdsCallerManager::HandleAdClosed() {}
void AdsCallerManager::HandleAdLoaded2() { BannerAdCounter_2 = 1; }
void AdsCallerManager::HandleAdFailedToLoad2(const ads::AdError&) { BannerAdCounter_2 = 0; }
void AdsCallerManager::HandleAdOpened2() {}
void AdsCallerManager::HandleAdClosed2() {}

// ---------------------------------------------------------------- interstitial

void AdsCallerManager::RequestInterstitial() {
    if (ServicesOff() || !ConnectivityPasses()) return;
    // Destroys the old ad before its pointer is replaced; the service holds one interstitial at a
    // time.
    if (interstitial) interstitial->destroy();
    interstitial = ads::InterstitialAd::create(Sdk(), AdmobIntestritialAdId);
    interstitial->onAdLoaded += [] { HandleInterstitialLoaded(); };
    interstitial->onAdFailedToLoad += [](const ads::AdError& e) { HandleInterstitialFailedToLoad(e); };
    interstitial->onAdOpening += [] { HandleInterstitialOpened(); };
    // The only interstitial event that needs the service, so it carries a Ref and the executor to
    // get back to the main loop.
    interstitial->onAdClosed += [service = engine::Ref<AdsCallerManager>(this), executor = executor_] {
        HandleInterstitialClosed(service, executor);
    };
    interstitial->loadAd(CreateAdRequest());
}

void AdsCallerManager::LevelCompleteAdCall() {
    // With no ad, or one not loaded yet, nothing is shown for this call; the new request serves a
    // later one.
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        RequestInterstitial();
}

void AdsCallerManager::PauseAdCall() { LevelCompleteAdCall(); }
void AdsCallerManager::LevelFailedAdCall() { LevelCompleteAdCall(); }
void AdsCallerManager::LoadAdCall() {}

void AdsCallerManager::HandleInterstitialLoaded() {}
// A failed load is not retried from here. The next LevelCompleteAdCall finds the ad not loaded and
// requests another.
void AdsCallerManager::HandleInterstitialFailedToLoad(const ads::AdError&) {}
void AdsCallerManager::HandleInterstitialOpened() {}

void AdsCallerManager::HandleInterstitialClosed(engine::Ref<AdsCallerManager> service, ads::MainThreadExecutor executor) {
    // The next interstitial is requested on the main loop: the request reads the preference store and
    // replaces `interstitial`, neither of which may be touched from the SDK's worker.
    executor.executeInUpdate([service] {
        // The service may have been destroyed while this step was queued, hence the check.
        // RequestInterstitial then applies its gates afresh, so closing an ad while offline
        // requests nothing.
        if (AdsCallerManager* s = service.get()) s->RequestInterstitial();
    });
}
