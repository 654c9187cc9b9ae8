/*
 * Creates the ad service, starts the ads SDK and runs the per-frame loop that serves ad requests.
 * Control passes from Awake, which registers the one instance and takes the executor, to Start,
 * then after a delay to DelaySett, and from the SDK's completion callback back to the main loop
 * for SetUpAfterInit. From then on Update polls two kinds of state: the atomic banner counters
 * written by SDK events, and the request flags in the preference store. Awake has to come first,
 * because the SDK callbacks carry copies of the executor it stores.
 */
#include "ads/ads_caller_manager.h"

#include "core/pref_keys.h"
#include "platform/engine/engine.h"

engine::Ref<AdsCallerManager> AdsCallerManager::_instance;
std::atomic<int> AdsCallerManager::BannerAdCounter{0};
std::atomic<int> AdsCallerManager::BannerAdCounter_2{0};

AdsCallerManager::AdsCallerManager() = default;

// The op names are looked up as text, so "DelaySett" here must match the name Start passes to
// Invoke. The atomics go through load and store accessors: isShowingAppOpenAd is a reference
// member and the counters are static, so no member pointer can be formed to them.
KICKSTAND_COMPONENT(AdsCallerManager) {
    using A = AdsCallerManager;
    c.field("UseBanner", &A::UseBanner)
        .field("Use2ndBannerBool", &A::Use2ndBannerBool)
        .field("Android_AdmobBannerAdId", &A::Android_AdmobBannerAdId)
        .field("Android_AdmobRectangleBannerAdId", &A::Android_AdmobRectangleBannerAdId)
        .field("Android_AdmobIntestritialAdId", &A::Android_AdmobIntestritialAdId)
        .field("Android_RewardedAdmobIntestritialAdID", &A::Android_RewardedAdmobIntestritialAdID)
        .field("Android_OpenAdId", &A::Android_OpenAdId)
        .field("AdmobBannerAdId", &A::AdmobBannerAdId)
        .field("AdmobRectangleBannerAdId", &A::AdmobRectangleBannerAdId)
        .field("AdmobIntestritialAdId", &A::AdmobIntestritialAdId)
        .field("RewardedAdmobAdID", &A::RewardedAdmobAdID)
        .field("OpenAdId", &A::OpenAdId)
        .property<bool>(
            "isShowingAppOpenAd", [](const A& a) { return a.isShowingAppOpenAd.load(); },
            [](A& a, bool v) { a.isShowingAppOpenAd = v; })
        .property<int>(
            "BannerAdCounter", [](const A&) { return A::BannerAdCounter.load(); },
            [](A&, int v) { A::BannerAdCounter = v; })
        .property<int>(
            "BannerAdCounter_2", [](const A&) { return A::BannerAdCounter_2.load(); },
            [](A&, int v) { A::BannerAdCounter_2 = v; })
        .atLaunch([] {
            // Statics outlive an engine, so the launch hook clears what an earlier run in the same
            // process may have left.
            A::_instance = {};
            A::BannerAdCounter = 0;
            A::BannerAdCounter_2 = 0;
        })
        .op("DelaySett", &A::DelaySett)
        .op("InitBanner", &A::InitBanner)
        .op("RequestBanner_2", &A::RequestBanner_2)
        .op("ShowBanner", &A::ShowBanner)
        .op("HideBanner", &A::HideBanner)
        .op("ShowBanner_2", &A::ShowBanner_2)
        .op("HideBanner_2", &A::HideBanner_2)
        .op("LevelCompleteAdCall", &A::LevelCompleteAdCall)
        .op("PauseAdCall", &A::PauseAdCall)
        .op("LevelFailedAdCall", &A::LevelFailedAdCall)
        .op("LoadAdCall", &A::LoadAdCall)
        .op("RewardedAdShowMultiple", &A::RewardedAdShowMultiple)
        .op("RewardedAdShow_Menu", &A::RewardedAdShow_Menu)
        .op("RequestAndLoadRewardedInterstitialAd", &A::RequestAndLoadRewardedInterstitialAd)
        .op("RequestAndLoadAppOpenAd", &A::RequestAndLoadAppOpenAd)
        .op("ShowAppOpenAd", &A::ShowAppOpenAd);
}

// ---------------------------------------------------------------- lookup and lifecycle

AdsCallerManager* AdsCallerManager::Instance() {
    if (AdsCallerManager* registered = _instance.get()) return registered;
    if (!engine::Engine::hasCurrent()) return nullptr;
    AdsCallerManager* found = engine::Engine::current().findObjectOfType<AdsCallerManager>();
    if (!found) return nullptr;
    // Registers the object just as Awake does. If this happens before that object's Awake, Awake
    // finds itself registered and takes neither of its branches.
    _instance = engine::Ref<AdsCallerManager>(found);
    found->engine().dontDestroyOnLoad(&found->gameObject());
    return found;
}

void AdsCallerManager::Awake() {
    // Overwrites the working ids unconditionally; values set on them before this point are lost.
    // The ad requests read only these copies.
    AdmobBannerAdId = Android_AdmobBannerAdId;
    AdmobRectangleBannerAdId = Android_AdmobRectangleBannerAdId;
    AdmobIntestritialAdId = Android_AdmobIntestritialAdId;
    RewardedAdmobAdID = Android_RewardedAdmobIntestritialAdID;
    OpenAdId = Android_OpenAdId;
    prefs().setInt(keys::kRewardWacthed, 0);
    executor_ = Sdk().executor();
    if (!_instance.get()) {
        _instance = engine::Ref<AdsCallerManager>(this);
        engine().dontDestroyOnLoad(&gameObject());
    } else if (_instance.get() != this) {
        // A later copy of the service (its scene was loaded again): it takes no further part.
        duplicate_ = true;
        // The flag set above makes Start, DelaySett and Update return early should they still run
        // on this copy.
        engine().destroy(&gameObject());
    }
}

void AdsCallerManager::Start() {
    if (duplicate_) return;
    BannerAdCounter = 0;
    BannerAdCounter_2 = 0;
    // Invoked by name, 0.2 seconds from now.
    Invoke("DelaySett", 0.2f);
}

void AdsCallerManager::DelaySett() {
    if (duplicate_ || ServicesOff()) return;
    // Captures a Ref and the executor rather than the raw component, since the SDK may finish
    // after the service is gone.
    Sdk().initialize([service = engine::Ref<AdsCallerManager>(this), executor = executor_](
                         const ads::InitializationStatus& status) { HandleInitCompleteAction(service, executor, status); });
}

void AdsCallerManager::HandleInitCompleteAction(engine::Ref<AdsCallerManager> service, ads::MainThreadExecutor executor,
                                                const ads::InitializationStatus& /*status*/) {
    // Runs on the SDK's worker, where the preference store must not be touched, so the set-up is
    // queued. The Ref is resolved only when the queued step runs, and a service gone by then is
    // skipped.
    executor.executeInUpdate([service] {
        if (AdsCallerManager* s = service.get()) s->SetUpAfterInit();
    });
}

void AdsCallerManager::SetUpAfterInit() {
    int lowerDvc = prefs().getInt(keys::kLowerDvc);
    // Preloads a rewarded ad for the values 0 and 2 only, the same split as LowEndDevice; a value
    // of 1 skips it.
    if (lowerDvc == 0 || lowerDvc == 2) RequestAndLoadRewardedInterstitialAd();
    if (UseBanner) {
        InitBanner();
        if (Use2ndBannerBool) RequestBanner_2();
    }
    RequestInterstitial();
    RequestAndLoadAppOpenAd();
}

// ---------------------------------------------------------------- the frame loop

void AdsCallerManager::Update() {
    if (duplicate_) return;
    engine::PreferenceStore& p = prefs();

    // A load event sets the counter to 1 and this block moves it to 2, so the decision is taken
    // once per load, not every frame. A later load sets 1 again and the decision is repeated.
    if (BannerAdCounter == 1) {
        if (UseBanner && ConnectivityPasses())
            ShowBanner();
        else if (bannerView)
            bannerView->hide();
        // A failed load arriving meanwhile keeps its 0; otherwise the decision is taken.
        int loaded = 1;
        BannerAdCounter.compare_exchange_strong(loaded, 2);
    }
    if (BannerAdCounter_2 == 1) {
        // A freshly loaded second banner is hidden, not shown; ShowBanner_2 is what brings it up.
        if (Use2ndBannerBool && RectangleBanner) RectangleBanner->hide();
        int loaded = 1;
        BannerAdCounter_2.compare_exchange_strong(loaded, 2);
    }

    // At most one interstitial flag per frame, in this order; a value other than 1 is left alone.
    if (p.getInt(keys::kLoadAdCallDB) == 1) {
        // This flag is only cleared, yet it uses up the frame's turn: with the load and pause
        // flags both at 1, this frame clears the first and the next frame serves the second.
        p.setInt(keys::kLoadAdCallDB, 0);
    } else if (p.getInt(keys::kPauseAdCallDB) == 1) {
        // The flag is cleared whether an ad was shown or merely requested, so a request made
        // without a loaded ad is not retried.
        LevelCompleteAdCall();
        p.setInt(keys::kPauseAdCallDB, 0);
    } else if (p.getInt(keys::kLvlCompleteAdCallDB) == 1) {
        LevelCompleteAdCall();
        p.setInt(keys::kLvlCompleteAdCallDB, 0);
    } else if (p.getInt(keys::kLvlFailedAdCallDB) == 1) {
        LevelCompleteAdCall();
        p.setInt(keys::kLvlFailedAdCallDB, 0);
    }

    // Outside the chain above, so a reward request can be served in the same frame as an
    // interstitial flag.
    if (p.getInt(keys::kRewardAdCallDB) == 1) {
        RewardedAdShowMultiple();
        p.setInt(keys::kRewardAdCallDB, 0);
    }
}

// ---------------------------------------------------------------- gates

bool AdsCallerManager::ConnectivityPasses() const {
    return engine().application().internetReachability != engine::NetworkReachability::NotReachable;
}

bool AdsCallerManager::ServicesOff() const { return prefs().getInt(keys::kPServicesDB) != 0; }

// 0 and 2 give false; any other value, such as 1 or 3, gives true.
bool AdsCallerManager::LowEndDevice() const {
    int v = prefs().getInt(keys::kLowerDvc);
    return v != 0 && v != 2;
}

int AdsCallerManager::SceneIndex() const { return engine().activeSceneIndex(); }

// Looked up through the engine on each call; the service keeps no SDK pointer of its own.
ads::AdsSdk& AdsCallerManager::Sdk() const { return ads::AdsSdk::of(engine()); }
