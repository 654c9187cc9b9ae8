// The ad service: creation and duplicates, the SDK start, the frame loop's order and the gate table.

#include "ads/ads_caller_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "ads/ads_world.h"
#include "level/game_controller_script.h"
#include "menu/main_menu_script.h"
#include "support/result_assert.h"

namespace {

using adstest::AdsWorld;
using ads::AdFormat;

// ---------------------------------------------------------------- creation and start

TEST(AdsCallerManagerCreation, CopiesTheUnitIdsResetsTheStatusAndKeepsTheServiceAcrossScenes) {
    AdsWorld w;
    // A leftover value, so that the 0 expected after loading can only come from the service's
    // creation.
    w.prefs().setInt(keys::kRewardWacthed, 3);
    AdsCallerManager& m = w.load();
    EXPECT_EQ(m.AdmobBannerAdId, "test-banner-unit-0001");
    EXPECT_EQ(m.AdmobRectangleBannerAdId, "test-rectangle-unit-0001");
    EXPECT_EQ(m.AdmobIntestritialAdId, "test-interstitial-unit-0001");
    EXPECT_EQ(m.RewardedAdmobAdID, "test-rewarded-unit-0001");
    EXPECT_EQ(m.OpenAdId, "test-appopen-unit-0001");
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);
    EXPECT_EQ(AdsCallerManager::_instance.get(), &m);
    // Replaces the scene with one that has no service object; the instance must come through as
    // the same object.
    ASSERT_TRUE(testsupport::succeeded(w.eng.loadSceneNow(testsupport::fixturePath("ads/empty.json"), 1)));
    w.frames(1);
    EXPECT_EQ(AdsCallerManager::Instance(), &m);
}

// The accessor reports a missing service as null and does not create one.
TEST(AdsCallerManagerCreation, InstanceIsNoneWithoutAServiceObject) {
    AdsWorld w;
    ASSERT_TRUE(testsupport::succeeded(w.eng.loadSceneNow(testsupport::fixturePath("ads/empty.json"), 0)));
    EXPECT_EQ(AdsCallerManager::Instance(), nullptr);
}

// Loading a scene with its own service object must not disturb the one that is running: the ads,
// the SDK start count and the banner counter stay as they were.
TEST(AdsCallerManagerCreation, ASecondServiceObjectRemovesItselfAndLeavesTheAdsAlone) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    // Both ads are held by identity, so a silent reload by the duplicate would show as a different
    // object.
    auto banner = m.bannerView;
    auto inter = m.interstitial;
    int inits = w.sdk.stats().initializeCalls;
    w.prefs().setInt(keys::kRewardWacthed, 2);
    ASSERT_TRUE(testsupport::succeeded(w.eng.loadSceneNow(testsupport::fixturePath("ads/service_only.json"), 0)));
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);  // the duplicate's creation writes it
    // Thirty frames are well past the delay before the SDK start, so a surviving duplicate would
    // have raised the initialize count by now.
    w.frames(30);
    w.settle();
    EXPECT_EQ(w.eng.findObjectsOfType<AdsCallerManager>(true).size(), 1u);
    EXPECT_EQ(AdsCallerManager::Instance(), &m);
    EXPECT_EQ(m.bannerView, banner);
    EXPECT_EQ(m.interstitial, inter);
    EXPECT_EQ(w.sdk.stats().initializeCalls, inits);
    EXPECT_EQ(AdsCallerManager::BannerAdCounter, 2);  // the duplicate's first frame never ran
}

// Brackets the delay from both sides: no start 10 frames after the first frame, one start by 13
// frames after it.
TEST(AdsCallerManagerCreation, StartsTheSdkAFifthOfASecondAfterItsFirstFrameAndPreloadsInOrder) {
    AdsWorld w;
    w.load();
    w.frames(1);  // first frame
    w.frames(10);
    EXPECT_EQ(w.sdk.stats().initializeCalls, 0);
    w.frames(3);
    EXPECT_EQ(w.sdk.stats().initializeCalls, 1);
    w.ready();
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::AppOpen}) EXPECT_EQ(w.loads(f), 1) << ads::adFormatName(f);
    // One load for the top banner and one for the rectangle; both count under the same format.
    EXPECT_EQ(w.loads(AdFormat::Banner), 2);
    EXPECT_EQ(w.sdk.lastKeywords().size(), 1u);
}

// Both banners load, but their loaded events decide differently: the top one appears and the
// rectangle waits until it is asked for.
TEST(AdsCallerManagerBanners, TheTopBannerIsShownAndTheSecondHiddenOnLoad) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    ASSERT_TRUE(m.bannerView && m.RectangleBanner);
    EXPECT_TRUE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::BottomLeft));
    EXPECT_EQ(m.RectangleBanner->size(), ads::AdSize::MediumRectangle);
    // Each counter reads 2 after a successful load; a load without fill leaves it at 0, as a later
    // test shows.
    EXPECT_EQ(AdsCallerManager::BannerAdCounter, 2);
    EXPECT_EQ(AdsCallerManager::BannerAdCounter_2, 2);
    m.ShowBanner_2();
    EXPECT_TRUE(w.sdk.bannerOnScreen(ads::AdPosition::BottomLeft));
    // Every later loaded event (a banner refreshing) takes the decision again: the second banner goes
    // back into hiding even though it was shown, and the top banner comes back.
    m.HideBanner();
    // Loads through the banner objects themselves, which imitates a refresh that the service did
    // not request.
    m.bannerView->loadAd(ads::AdRequest());
    m.RectangleBanner->loadAd(ads::AdRequest());
    w.settle();
    EXPECT_TRUE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::BottomLeft));
}

// The top banner's switch governs the second one as well, so turning it off leaves both uncreated.
TEST(AdsCallerManagerBanners, WithoutTheTopBannerNeitherBannerIsCreated) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    // Must come before the SDK is ready, because the banners are created during that start.
    m.UseBanner = false;
    w.ready();
    EXPECT_FALSE(m.bannerView);
    EXPECT_FALSE(m.RectangleBanner);
    EXPECT_EQ(w.loads(AdFormat::Banner), 0);
    // Showing a banner that does not exist has to be harmless.
    m.ShowBanner();
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
}

// The connection is checked again when the banner arrives, so an ad requested online but delivered
// offline stays hidden until a later show call.
TEST(AdsCallerManagerBanners, ABannerLoadedOfflineIsHiddenAndShownAtTheNextLevelStart) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    // Leaves the top banner's load as the only one, so the wait below cannot stop at the
    // rectangle's.
    m.Use2ndBannerBool = false;
    ads::NetworkSettings s = w.sdk.settings();
    // The delay keeps the load pending long enough for the connection to drop before it completes.
    s.latencyFrames = 20;
    w.sdk.setSettings(s);
    // Stops at the first banner request; the limit of 200 frames only keeps a failure from looping
    // for ever.
    for (int i = 0; i < 200 && w.loads(AdFormat::Banner) == 0; ++i) w.frames(1);
    w.offline();  // the load is on its way
    w.settle();
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    // Restores the connection through the engine's reachability value, which is what the show call
    // is gated on.
    w.eng.application().internetReachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    AdsCallerManager::Instance()->ShowBanner();
    EXPECT_TRUE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    (void)m;
}

// Fill is zero from the start, so neither banner gets a successful load that could move its
// counter.
TEST(AdsCallerManagerBanners, AFailedLoadLeavesTheCounterAtZero) {
    ads::NetworkSettings s = adstest::quickNetwork();
    s.fillOf(AdFormat::Banner) = 0;
    AdsWorld w(s);
    AdsCallerManager& m = w.load();
    w.ready();
    EXPECT_EQ(AdsCallerManager::BannerAdCounter, 0);
    EXPECT_EQ(AdsCallerManager::BannerAdCounter_2, 0);
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    (void)m;
}

// ---------------------------------------------------------------- the frame loop

TEST(AdsCallerManagerFrameLoop, TwoInterstitialFlagsInOneFrameAreServedInTwoFrames) {
    // The frame loop serves at most one interstitial flag per frame, with pause ahead of level
    // complete. The flag left over is not lost but waits for the next frame.
    AdsWorld w;
    w.load();
    w.ready();
    int loadsBefore = w.loads(AdFormat::Interstitial);
    w.prefs().setInt(keys::kPauseAdCallDB, 1);
    w.prefs().setInt(keys::kLvlCompleteAdCallDB, 1);
    w.frames(1);
    EXPECT_EQ(w.pref(keys::kPauseAdCallDB), 0);
    EXPECT_EQ(w.pref(keys::kLvlCompleteAdCallDB), 1);
    w.frames(1);
    EXPECT_EQ(w.pref(keys::kLvlCompleteAdCallDB), 0);
    w.settle();
    // The first attempt shows the loaded interstitial; the second finds none loaded and requests one.
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 1);
    EXPECT_EQ(w.loads(AdFormat::Interstitial), loadsBefore + 1);
}

// The load flag ranks above the interstitial flags and uses up the frame's turn, so the
// level-failed flag is served one frame later.
TEST(AdsCallerManagerFrameLoop, TheLoadFlagIsClearedFirstAndShowsNothing) {
    AdsWorld w;
    w.load();
    w.ready();
    w.prefs().setInt(keys::kLoadAdCallDB, 1);
    w.prefs().setInt(keys::kLvlFailedAdCallDB, 1);
    w.frames(1);
    EXPECT_EQ(w.pref(keys::kLoadAdCallDB), 0);
    EXPECT_EQ(w.pref(keys::kLvlFailedAdCallDB), 1);
    // Clearing the load flag must not present anything, although an interstitial is loaded and
    // ready.
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 0);
    w.frames(1);
    EXPECT_EQ(w.pref(keys::kLvlFailedAdCallDB), 0);
    w.settle();
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 1);
}

// The reward flag is handled apart from the interstitial flags, so it does not wait for a turn;
// the two requests then compete for the screen.
TEST(AdsCallerManagerFrameLoop, AnInterstitialFlagAndTheRewardFlagAreServedInTheSameFrame) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    MainMenuScript::isFreeCash = true;
    w.prefs().setInt(keys::kLvlCompleteAdCallDB, 1);
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    w.frames(1);
    EXPECT_EQ(w.pref(keys::kLvlCompleteAdCallDB), 0);
    EXPECT_EQ(w.pref(keys::kRewardAdCallDB), 0);
    w.settle();
    // The interstitial went first; the rewarded ad cannot cover it, fails to present and is dropped.
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 1);
    EXPECT_EQ(w.sdk.stats().of(w.sdk.stats().failedToPresent, AdFormat::Rewarded), 1);
    // The failed ad is not kept for another try, while the raised request survives for a later
    // reward.
    EXPECT_FALSE(m.rewardedInterstitialAd);
    EXPECT_TRUE(MainMenuScript::isFreeCash);
    EXPECT_EQ(w.pref(keys::kRewardWatched), 0);
}

struct OddValueCase {
    const char* key;
    int value;
};

// The key and value together identify the case in a failure message.
std::ostream& operator<<(std::ostream& os, const OddValueCase& c) { return os << c.key << "=" << c.value; }

// Covers each call flag with at least one value that is neither 0 nor 1.
class AdsCallerManagerOddFlags : public ::testing::TestWithParam<OddValueCase> {};

// The loop compares with exactly 1, so 2, 7 or -1 stays in the preference and triggers nothing.
TEST_P(AdsCallerManagerOddFlags, AValueOtherThanZeroOrOneIsNeverServedNorCleared) {
    AdsWorld w;
    w.load();
    w.ready();
    // A copy of the counters, so the comparison covers the loads and showings of every format at
    // once.
    auto before = w.sdk.stats();
    w.prefs().setInt(GetParam().key, GetParam().value);
    w.frames(5);
    w.settle();
    EXPECT_EQ(w.pref(GetParam().key), GetParam().value);
    auto after = w.sdk.stats();
    EXPECT_EQ(after.loadsRequested, before.loadsRequested);
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, AdsCallerManagerOddFlags,
                         ::testing::Values(OddValueCase{keys::kLoadAdCallDB, 2}, OddValueCase{keys::kPauseAdCallDB, 2},
                                           OddValueCase{keys::kLvlCompleteAdCallDB, -1},
                                           OddValueCase{keys::kLvlFailedAdCallDB, 7}, OddValueCase{keys::kRewardAdCallDB, 2},
                                           OddValueCase{keys::kRewardAdCallDB, -1}),
                         [](const ::testing::TestParamInfo<OddValueCase>& i) {
                             // GoogleTest allows no minus sign in a test name, so -1 is written as
                             // Minus1 after the key.
                             return std::string(i.param.key) + (i.param.value < 0 ? "Minus" : "") +
                                    std::to_string(i.param.value < 0 ? -i.param.value : i.param.value);
                         });

// The loop does not wait for the SDK: both flags are lowered in the first frame and each becomes a
// load request.
TEST(AdsCallerManagerFrameLoop, FlagsRaisedBeforeTheSdkIsReadyAreServedAtOnce) {
    AdsWorld w;
    w.load();
    w.prefs().setInt(keys::kPauseAdCallDB, 1);
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    w.frames(1);
    EXPECT_EQ(w.pref(keys::kPauseAdCallDB), 0);
    EXPECT_EQ(w.pref(keys::kRewardAdCallDB), 0);
    // No rewarded ad is held yet, so the attempt reports status 2.
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 2);
    EXPECT_EQ(w.loads(AdFormat::Interstitial), 1);  // the flag turned into a request
    EXPECT_EQ(w.loads(AdFormat::Rewarded), 1);
}

// An interstitial that is still loading does not count as available, so each new flag discards it
// and begins again.
TEST(AdsCallerManagerFrameLoop, AnInterstitialFlagWhileItIsStillLoadingRestartsTheLoad) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    ads::NetworkSettings s = w.sdk.settings();
    // Forty frames is far longer than the three frames below, so no load can finish between the
    // flags.
    s.latencyFrames = 40;
    w.sdk.setSettings(s);
    m.LevelCompleteAdCall();  // shows the loaded one
    m.LevelCompleteAdCall();  // none loaded: a new load starts
    auto loading = m.interstitial;
    // Read after the first replacement load, so the later difference of 3 counts only the
    // restarts.
    int loadsBefore = w.loads(AdFormat::Interstitial);
    for (int i = 0; i < 3; ++i) {
        w.prefs().setInt(keys::kPauseAdCallDB, 1);
        w.frames(1);
        // The abandoned object has to be destroyed, not merely replaced.
        EXPECT_TRUE(loading->destroyed());
        EXPECT_NE(m.interstitial, loading);
        loading = m.interstitial;
    }
    EXPECT_EQ(w.loads(AdFormat::Interstitial), loadsBefore + 3);
    w.settle();
    // The one showing is the ad presented before the loop; the restarted loads presented nothing.
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 1);
    // Once the flags stop, the last restarted load is allowed to finish.
    EXPECT_TRUE(m.interstitial->isLoaded());
}

// Closing an interstitial requests the next, so a second showing works without any explicit load.
TEST(AdsCallerManagerFrameLoop, AClosedInterstitialRequestsTheNext) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    // Kept to prove that the ad loaded after the close is a different object.
    auto first = m.interstitial;
    w.prefs().setInt(keys::kLvlFailedAdCallDB, 1);
    w.settle();
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 1);
    EXPECT_NE(m.interstitial, first);
    EXPECT_TRUE(m.interstitial->isLoaded());
    // Cut only after the next ad has loaded: the connection gates loading, not the showing of a
    // loaded interstitial.
    w.offline();
    w.prefs().setInt(keys::kPauseAdCallDB, 1);  // offline, a loaded interstitial is still shown
    w.settle();
    EXPECT_EQ(w.shown(AdFormat::Interstitial), 2);
}

// ---------------------------------------------------------------- the gate table

struct GateCase {
    const char* name;
    int pservices;
    bool online;
    int lowerDvc;
    int scene;
    std::function<void(AdsCallerManager&)> act;
    std::optional<int> status;  // "RewardWacthed" afterwards; empty = not written
    // This array and the next are indexed by AdFormat in the check loop, so their order must
    // follow the enum.
    std::array<int, 4> loads;   // new load requests per format (banner, interstitial, rewarded, app-open)
    std::array<int, 4> shown;   // new showings per format
    // Defaults to 0, so rows that do not start the SDK can leave it out.
    int inits = 0;              // new SDK starts
};

std::ostream& operator<<(std::ostream& os, const GateCase& c) { return os << c.name; }

// Each row closes some gates, runs one operation and lists its effects. MenuLowEndScene1, for
// example, is online with LowerDvc 1 in scene 1: it writes status 3, asks for one rewarded load
// and shows nothing.
class AdsCallerManagerGates : public ::testing::TestWithParam<GateCase> {};

// The world is fully loaded first and the gates are closed afterwards; closing them earlier would
// leave nothing loaded to show.
TEST_P(AdsCallerManagerGates, EachOperationHonoursItsGates) {
    const GateCase& c = GetParam();
    AdsWorld w;
    AdsCallerManager& m = w.load(c.scene);
    w.ready();  // every ad loaded with the gates open
    // Both banners start hidden, so a row that shows one is counted as a new showing.
    m.HideBanner();
    m.HideBanner_2();
    w.prefs().setInt(keys::kPServicesDB, c.pservices);
    w.prefs().setInt(keys::kLowerDvc, c.lowerDvc);
    if (!c.online) w.offline();
    // With a fresh ad held, the app-open and SDK start rows would request no load and could not
    // tell a closed gate from an ad that is still available.
    w.clock.minutes = 4 * 60;  // the held app-open ad is no longer available
    // No operation writes 9, so it marks a status that was not touched.
    w.prefs().setInt(keys::kRewardWacthed, 9);
    // The start-up loads are already in these counters, so the checks compare differences.
    auto before = w.sdk.stats();
    c.act(m);
    w.settle();
    auto after = w.sdk.stats();
    EXPECT_EQ(w.pref(keys::kRewardWacthed), c.status.value_or(9));
    for (int f = 0; f < ads::kAdFormatCount; ++f) {
        EXPECT_EQ(after.loadsRequested[f] - before.loadsRequested[f], c.loads[f]) << "loads of " << ads::adFormatName(AdFormat(f));
        EXPECT_EQ(after.shown[f] - before.shown[f], c.shown[f]) << "showings of " << ads::adFormatName(AdFormat(f));
    }
    // Separates a blocked start from one that ran but found its loads gated.
    EXPECT_EQ(after.initializeCalls - before.initializeCalls, c.inits);
}

using M = AdsCallerManager;
// The banner was loaded and hidden beforehand, so showing it costs no load; either closed gate
// keeps it hidden.
const auto kShowBanner = [](M& m) { m.ShowBanner(); };
const auto kShowBanner2 = [](M& m) { m.ShowBanner_2(); };
// Unlike the plain show call, this loads a banner again, and the top banner appears once it has
// loaded.
const auto kInitBanner = [](M& m) { m.InitBanner(); };
// Loads the second banner, which stays hidden on arrival, so even the open row expects no showing.
const auto kBanner2 = [](M& m) { m.RequestBanner_2(); };
// Calling twice exposes both halves: the showing happens in all three rows, the load only with
// services on and a connection.
const auto kTwoInterstitials = [](M& m) {
    m.LevelCompleteAdCall();  // shows the loaded one, no gate
    m.LevelCompleteAdCall();  // none loaded: a gated request
};
const auto kRewardedLoad = [](M& m) { m.RequestAndLoadRewardedInterstitialAd(); };
// By these rows LowerDvc 1 and 3 count as low-end while 0 and 2 do not. A low-end device asks for
// a load instead of showing, and writes status 2 in scene 0 but nothing in scene 1.
const auto kMultiple = [](M& m) { m.RewardedAdShowMultiple(); };
// Counter 0 pays 500 and writes status 1, but only in scene 1. A refusal there, offline or on a
// low-end device, writes 3; in scene 0 the status is left alone.
const auto kMenu = [](M& m) { m.RewardedAdShow_Menu(0); };
// This load has no gate: its row runs offline with services off on a low-end device and still
// expects one request.
const auto kAppOpen = [](M& m) { m.RequestAndLoadAppOpenAd(); };
// The step that starts the SDK and preloads. Services off stops it before the start, while being
// offline stops only the gated loads behind it.
const auto kDelaySett = [](M& m) { m.DelaySett(); };

// A watched rewarded ad asks for two new ones: one from the reward, one from the dismissal.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsCallerManagerGates,
    ::testing::Values(
        GateCase{"ShowBannerOpen", 0, true, 0, 0, kShowBanner, {}, {0, 0, 0, 0}, {1, 0, 0, 0}},
        GateCase{"ShowBannerServicesOff", 1, true, 0, 0, kShowBanner, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"ShowBannerOffline", 0, false, 0, 0, kShowBanner, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"ShowBanner2Open", 0, true, 0, 0, kShowBanner2, {}, {0, 0, 0, 0}, {1, 0, 0, 0}},
        GateCase{"ShowBanner2ServicesOff", 1, true, 0, 0, kShowBanner2, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"ShowBanner2Offline", 0, false, 0, 0, kShowBanner2, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"InitBannerOpen", 0, true, 0, 0, kInitBanner, {}, {1, 0, 0, 0}, {1, 0, 0, 0}},
        GateCase{"InitBannerServicesOff", 1, true, 0, 0, kInitBanner, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"InitBannerOffline", 0, false, 0, 0, kInitBanner, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"RequestBanner2Open", 0, true, 0, 0, kBanner2, {}, {1, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"RequestBanner2ServicesOff", 1, true, 0, 0, kBanner2, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"RequestBanner2Offline", 0, false, 0, 0, kBanner2, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"InterstitialOpen", 0, true, 0, 0, kTwoInterstitials, {}, {0, 1, 0, 0}, {0, 1, 0, 0}},
        GateCase{"InterstitialServicesOff", 1, true, 0, 0, kTwoInterstitials, {}, {0, 0, 0, 0}, {0, 1, 0, 0}},
        GateCase{"InterstitialOffline", 0, false, 0, 0, kTwoInterstitials, {}, {0, 0, 0, 0}, {0, 1, 0, 0}},
        GateCase{"RewardedLoadOpen", 0, true, 0, 0, kRewardedLoad, {}, {0, 0, 1, 0}, {0, 0, 0, 0}},
        GateCase{"RewardedLoadServicesOff", 1, true, 0, 0, kRewardedLoad, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"RewardedLoadOffline", 0, false, 0, 0, kRewardedLoad, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MultipleOpen", 0, true, 0, 0, kMultiple, {}, {0, 0, 2, 0}, {0, 0, 1, 0}},
        GateCase{"MultipleOpenLowerDvc2", 0, true, 2, 0, kMultiple, {}, {0, 0, 2, 0}, {0, 0, 1, 0}},
        GateCase{"MultipleServicesOff", 1, true, 0, 0, kMultiple, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MultipleOffline", 0, false, 0, 0, kMultiple, 2, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MultipleLowEndScene0", 0, true, 1, 0, kMultiple, 2, {0, 0, 1, 0}, {0, 0, 0, 0}},
        GateCase{"MultipleLowEndScene1", 0, true, 1, 1, kMultiple, {}, {0, 0, 1, 0}, {0, 0, 0, 0}},
        GateCase{"MultipleLowEndServicesOff", 1, true, 3, 0, kMultiple, 2, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MenuOpenScene1", 0, true, 0, 1, kMenu, 1, {0, 0, 2, 0}, {0, 0, 1, 0}},
        GateCase{"MenuOpenScene0", 0, true, 0, 0, kMenu, {}, {0, 0, 2, 0}, {0, 0, 1, 0}},
        GateCase{"MenuServicesOff", 1, true, 0, 1, kMenu, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MenuOfflineScene1", 0, false, 0, 1, kMenu, 3, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MenuOfflineScene0", 0, false, 0, 0, kMenu, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"MenuLowEndScene1", 0, true, 1, 1, kMenu, 3, {0, 0, 1, 0}, {0, 0, 0, 0}},
        GateCase{"MenuLowEndServicesOffScene1", 1, true, 1, 1, kMenu, 3, {0, 0, 0, 0}, {0, 0, 0, 0}},
        GateCase{"AppOpenServicesOffOffline", 1, false, 1, 0, kAppOpen, {}, {0, 0, 0, 1}, {0, 0, 0, 0}},
        GateCase{"SdkStartServicesOff", 1, true, 0, 0, kDelaySett, {}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        // Started again offline, the set-up step loads only the ungated app-open ad.
        GateCase{"SdkStartOffline", 0, false, 0, 0, kDelaySett, {}, {0, 0, 0, 1}, {0, 0, 0, 0}, 1},
        // A low-end device skips only the rewarded preload; "LowerDvc" 2 counts as a normal device.
        GateCase{"SdkStartLowEnd", 0, true, 1, 0, kDelaySett, {}, {2, 1, 0, 1}, {1, 0, 0, 0}, 1},
        GateCase{"SdkStartLowerDvc2", 0, true, 2, 0, kDelaySett, {}, {2, 1, 1, 1}, {1, 0, 0, 0}, 1}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// Hiding must stay possible when showing is not, or a banner could remain on screen after the
// gates close.
TEST(AdsCallerManagerGatesHide, HidingWorksWithEveryGateClosed) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    // The second banner is hidden when it loads, so it has to be shown first for its hiding to be
    // visible.
    m.ShowBanner_2();
    ASSERT_TRUE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    ASSERT_TRUE(w.sdk.bannerOnScreen(ads::AdPosition::BottomLeft));
    // The gates close only now, since with them closed neither banner would have been loaded or
    // shown.
    w.prefs().setInt(keys::kPServicesDB, 1);
    w.prefs().setInt(keys::kLowerDvc, 1);
    w.offline();
    m.HideBanner();
    m.HideBanner_2();
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::Top));
    EXPECT_FALSE(w.sdk.bannerOnScreen(ads::AdPosition::BottomLeft));
}

// With this preference set before the service exists, the SDK is not started and each ad slot
// stays empty, yet the frame loop still consumes the call flags.
TEST(AdsCallerManagerGatesPServices, WithPServicesDBSetNoAdIsEverLoaded) {
    AdsWorld w;
    w.prefs().setInt(keys::kPServicesDB, 1);
    AdsCallerManager& m = w.load();
    // Gives the reward flag a waiting requester, so a mistaken grant would have somewhere to go.
    MainMenuScript::isFreeCash = true;
    // Plain frames, well past the usual start delay, because the SDK is not expected to start at
    // all.
    w.frames(60);
    // Flags are raised one at a time with two frames each, so none has to queue behind another.
    for (const char* flag : {keys::kPauseAdCallDB, keys::kLvlCompleteAdCallDB, keys::kLvlFailedAdCallDB, keys::kRewardAdCallDB}) {
        w.prefs().setInt(flag, 1);
        w.frames(2);
        EXPECT_EQ(w.pref(flag), 0) << flag;
    }
    m.ShowBanner();
    w.settle();
    auto st = w.sdk.stats();
    EXPECT_EQ(st.initializeCalls, 0);
    for (int f = 0; f < ads::kAdFormatCount; ++f) EXPECT_EQ(st.loadsRequested[f], 0) << ads::adFormatName(AdFormat(f));
    // A rewarded attempt blocked by this preference on a normal device reports no status, unlike
    // one made without a connection.
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);
    EXPECT_FALSE(m.bannerView || m.RectangleBanner || m.interstitial || m.rewardedInterstitialAd || m.appOpenAd);
}

}  // namespace
