#pragma once
// The persistent ad service: one per run, kept across scene changes. Scenes request ads by raising
// ad-call flags in the preference store; the service reads them once per frame and serves them
// through the ads SDK, and answers an earned reward through the reward result keys.
//
// Sources:
//   ads_caller_manager.cpp           fields, registration, creation, first frame, SDK start, frame loop, gates
//   ads_caller_manager_banners.cpp   banners, interstitial and ad requests
//   ads_caller_manager_rewarded.cpp  rewarded ad and app-open ad
//
// Threads: the SDK reports on its worker thread. Callbacks there touch only `callbackState_` (the
// loaded rewarded and app-open ads, isShowingAppOpenAd, loadTime) and the class-wide banner counters,
// all atomic or locked; everything else is queued on the SDK's main-thread executor.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/components/ads_sdk/ads_sdk.h"
#include "platform/components/ads_sdk/app_open_ad.h"
#include "platform/components/ads_sdk/banner_view.h"
#include "platform/components/ads_sdk/interstitial_ad.h"
#include "platform/components/ads_sdk/rewarded_interstitial_ad.h"
#include "platform/components/ads_sdk/shared_slot.h"
#include "platform/engine/component.h"

class AdsCallerManager : public engine::Component {
public:
    using UtcClock = std::chrono::system_clock;

    AdsCallerManager();
    AdsCallerManager(const AdsCallerManager&) = delete;

    // ---- scene values ----
    bool UseBanner = false;          ///< the top banner is wanted
    bool Use2ndBannerBool = false;   ///< the medium-rectangle banner is wanted as well
    std::string Android_AdmobBannerAdId;
    std::string Android_AdmobRectangleBannerAdId;
    std::string Android_AdmobIntestritialAdId;
    std::string Android_RewardedAdmobIntestritialAdID;
    std::string Android_OpenAdId;

    // ---- working ad unit ids, copied from the scene values when the component is created ----
    std::string AdmobBannerAdId, AdmobRectangleBannerAdId, AdmobIntestritialAdId, RewardedAdmobAdID, OpenAdId;

private:
    // Written inside SDK callbacks, read on the main loop; shared with the callbacks so that they never
    // touch the component itself.
    struct CallbackState {
        ads::SharedSlot<ads::RewardedInterstitialAd> rewarded;
        ads::SharedSlot<ads::AppOpenAd> appOpen;
        std::atomic<bool> showingAppOpen{false};
        std::atomic<UtcClock::time_point> loadTime{UtcClock::time_point{}};
    };
    std::shared_ptr<CallbackState> callbackState_ = std::make_shared<CallbackState>();

public:
    // ---- ads (none until created) ----
    std::shared_ptr<ads::BannerView> bannerView;        ///< the top banner; main loop only
    std::shared_ptr<ads::BannerView> RectangleBanner;   ///< the second banner; main loop only
    std::shared_ptr<ads::InterstitialAd> interstitial;  ///< the current interstitial; main loop only
    ads::SharedSlot<ads::RewardedInterstitialAd>& rewardedInterstitialAd = callbackState_->rewarded;
    ads::SharedSlot<ads::AppOpenAd>& appOpenAd = callbackState_->appOpen;
    /// An app-open ad is on screen: from its presented event until dismissed or failed.
    std::atomic<bool>& isShowingAppOpenAd = callbackState_->showingAppOpen;
    /// When the held app-open ad arrived (UTC).
    std::atomic<UtcClock::time_point>& loadTime = callbackState_->loadTime;

    /// The current UTC time; tests replace it.
    std::function<UtcClock::time_point()> utcNow = [] { return UtcClock::now(); };

    // ---- class-wide ----
    /// The one registered service; empty until the first service object is created or found.
    static engine::Ref<AdsCallerManager> _instance;
    /// Top banner: 0 = not loaded or last load failed, 1 = loaded and a show-or-hide decision pending,
    /// 2 = decided. Written by the SDK's banner events.
    static std::atomic<int> BannerAdCounter;
    /// The same for the second banner.
    static std::atomic<int> BannerAdCounter_2;

    /// The registered service; if none is registered, the first service object among the loaded
    /// objects, which is then registered and kept across scene changes. nullptr if there is none.
    static AdsCallerManager* Instance();

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- banners and interstitial ----
    /// Creates and loads the top banner. Gates: "PServicesDB" 0, connectivity.
    void InitBanner();
    /// Creates and loads the second banner. Gates: Use2ndBannerBool, "PServicesDB" 0, connectivity.
    void RequestBanner_2();
    /// Shows the top banner if it exists. Gates: "PServicesDB" 0, connectivity.
    void ShowBanner();
    /// Hides the top banner if it exists.
    void HideBanner();
    /// Shows the second banner if it exists. Gates: "PServicesDB" 0, connectivity, Use2ndBannerBool.
    void ShowBanner_2();
    /// Hides the second banner if it exists. Gate: Use2ndBannerBool.
    void HideBanner_2();
    /// Shows the interstitial if it is loaded, else requests a new one.
    void LevelCompleteAdCall();
    void PauseAdCall();
    void LevelFailedAdCall();
    /// Does nothing.
    void LoadAdCall();

    // ---- rewarded and app-open ----
    /// Shows the rewarded ad for the pending reward requests, or records in "RewardWacthed" why not.
    void RewardedAdShowMultiple();
    /// Shows the rewarded ad for a fixed "CashDB" grant (500 for counter 0, 1000 for counter 1), made
    /// only while the active scene is index 1; one call grants at most once.
    void RewardedAdShow_Menu(int Adcounter);
    /// Loads a rewarded ad. Gates: "PServicesDB" 0, connectivity.
    void RequestAndLoadRewardedInterstitialAd();
    /// Loads an app-open ad unless an available one is held. No other gate.
    void RequestAndLoadAppOpenAd();
    /// Shows the held app-open ad unless one is already showing.
    void ShowAppOpenAd();

    /// Starts the SDK unless "PServicesDB" is set; invoked by name 0.2 s after the first frame.
    void DelaySett();

private:
    /// Completion callback of the SDK's start; runs on the SDK's worker and only queues the set-up step.
    static void HandleInitCompleteAction(engine::Ref<AdsCallerManager> service, ads::MainThreadExecutor executor,
                                         const ads::InitializationStatus& status);
    void SetUpAfterInit();
    void RequestInterstitial();
    ads::AdRequest CreateAdRequest() const;
    bool IsAdAvailable() const;
    void ReleaseAppOpenAd();
    void AnswerMultipleReward();
    struct MenuRewardRecord {
        int Adcounter = 0;
        engine::Ref<AdsCallerManager> service;
    };
    static void GrantMenuReward(MenuRewardRecord& record);

    // Gates.
    bool ConnectivityPasses() const;
    bool ServicesOff() const;
    bool LowEndDevice() const;
    int SceneIndex() const;

    ads::AdsSdk& Sdk() const;

    // Banner and interstitial events; they run on the SDK's worker.
    static void HandleAdLoaded();
    static void HandleAdFailedToLoad(const ads::AdError& error);
    static void HandleAdOpened();
    static void HandleAdClosed();
    static void HandleAdLoaded2();
    static void HandleAdFailedToLoad2(const ads::AdError& error);
    static void HandleAdOpened2();
    static void HandleAdClosed2();
    static void HandleInterstitialLoaded();
    static void HandleInterstitialFailedToLoad(const ads::AdError& error);
    static void HandleInterstitialOpened();
    static void HandleInterstitialClosed(engine::Ref<AdsCallerManager> service, ads::MainThreadExecutor executor);

    ads::MainThreadExecutor executor_;  // set in Awake; used from SDK callbacks
    bool duplicate_ = false;            // a later service object that removes itself
};
