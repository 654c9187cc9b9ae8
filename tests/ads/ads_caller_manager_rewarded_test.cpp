// The ad service's rewarded and app-open ads: routing an earned reward to the requesters, the fixed
// menu grant, the app-open availability window, its events and log lines.

#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "ads/ads_caller_manager.h"
#include "ads/ads_world.h"
#include "level/game_controller_script.h"
#include "menu/main_menu_script.h"
#include "platform/components/ads_sdk/app_open_ad.h"
#include "support/result_assert.h"

namespace {

using adstest::AdsWorld;
using ads::AdFormat;

// Number of presentations of this format that the simulated SDK counted as failed.
int failedToPresent(AdsWorld& w, AdFormat f) { return w.sdk.stats().of(w.sdk.stats().failedToPresent, f); }

// ---------------------------------------------------------------- RewardedAdShowMultiple

struct RoutingCase {
    const char* name;
    bool freeCash, doubleReward;
};
// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const RoutingCase& c) { return os << c.name; }


// Runs the four combinations of the two request flags against a single earned reward.
class AdsCallerManagerRewardRouting : public ::testing::TestWithParam<RoutingCase> {};

// The flags are independent: with both raised, one reward writes both watched keys, and with
// neither raised it is still earned but writes no key.
TEST_P(AdsCallerManagerRewardRouting, OneEarnedRewardAnswersEveryRaisedRequestAndLowersItsFlag) {
    const RoutingCase& c = GetParam();
    AdsWorld w;
    w.load();
    w.ready();
    // Taken after the preload, so the final check counts just the loads caused by this showing.
    int loadsBefore = w.loads(AdFormat::Rewarded);
    MainMenuScript::isFreeCash = c.freeCash;
    GameControllerScript::isDoubleReward = c.doubleReward;
    // Raising this key asks the service's frame loop to show the rewarded ad; the test does not
    // call the show method itself.
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    w.settle();
    EXPECT_EQ(w.sdk.stats().rewardsEarned, 1);
    EXPECT_EQ(w.pref(keys::kRewardWatched), c.freeCash ? 1 : 0);
    EXPECT_EQ(w.pref(keys::kRewardWatched1), c.doubleReward ? 1 : 0);
    EXPECT_FALSE(MainMenuScript::isFreeCash);
    EXPECT_FALSE(GameControllerScript::isDoubleReward);
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);  // a shown ad writes no status
    // One new load from the reward, one from the dismissal.
    EXPECT_EQ(w.loads(AdFormat::Rewarded), loadsBefore + 2);
}

INSTANTIATE_TEST_SUITE_P(Requesters, AdsCallerManagerRewardRouting,
                         ::testing::Values(RoutingCase{"Menu", true, false}, RoutingCase{"Level", false, true},
                                           RoutingCase{"Both", true, true}, RoutingCase{"Neither", false, false}),
                         testsupport::CaseName());

// Covers a request left over from an attempt that had no ad to show: the flag is not lowered, so
// the next reward pays it together with the newer request.
TEST(AdsCallerManagerRewarded, AnUnansweredRequestStaysRaisedAndTheNextRewardAnswersItToo) {
    AdsWorld w;
    w.load();
    // Before the SDK has started no rewarded ad is held.
    MainMenuScript::isFreeCash = true;
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    w.frames(1);
    // Status 2 reports that no ad could be shown, while the watched key stays 0 because nothing
    // was earned.
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 2);
    EXPECT_EQ(w.pref(keys::kRewardWatched), 0);
    EXPECT_TRUE(MainMenuScript::isFreeCash);
    w.ready();
    GameControllerScript::isDoubleReward = true;
    // The first attempt consumed the call key, so it has to be raised again; isFreeCash is
    // deliberately left as it was.
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    w.settle();
    EXPECT_EQ(w.pref(keys::kRewardWatched1), 1);
    EXPECT_EQ(w.pref(keys::kRewardWatched), 1);
    EXPECT_FALSE(MainMenuScript::isFreeCash);
}

struct EarlyEndCase {
    const char* name;
    ads::PlayerAction action;
    int newLoads;  // a dismissal asks for the next ad, a failed presentation does not
};
std::ostream& operator<<(std::ostream& os, const EarlyEndCase& c) { return os << c.name; }


// Covers the two ways a showing can end without a reward.
class AdsCallerManagerRewardedEnds : public ::testing::TestWithParam<EarlyEndCase> {};

TEST_P(AdsCallerManagerRewardedEnds, AnAdEndedWithoutARewardDropsTheAdAndLeavesTheRequestRaised) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    ads::NetworkSettings s = w.sdk.settings();
    // Set after the preload, so the ad already held is the one that ends this way.
    s.player = GetParam().action;
    w.sdk.setSettings(s);
    int loadsBefore = w.loads(AdFormat::Rewarded);
    GameControllerScript::isDoubleReward = true;
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    // This one frame serves the request while the ad is still held. Fill is cut only afterwards;
    // otherwise the reload after an early close would put a new ad in the slot and hide the drop.
    w.frames(1);
    ads::NetworkSettings f = w.sdk.settings();
    f.fillOf(AdFormat::Rewarded) = 0;  // what is loaded next does not come, so the slot shows the drop
    w.sdk.setSettings(f);
    w.settle();
    EXPECT_FALSE(m.rewardedInterstitialAd);
    // The request outlives the ad, so a later reward can still answer it.
    EXPECT_TRUE(GameControllerScript::isDoubleReward);
    EXPECT_EQ(w.pref(keys::kRewardWatched1), 0);
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);
    EXPECT_EQ(w.loads(AdFormat::Rewarded), loadsBefore + GetParam().newLoads);
}

INSTANTIATE_TEST_SUITE_P(Player, AdsCallerManagerRewardedEnds,
                         ::testing::Values(EarlyEndCase{"ClosedEarly", ads::PlayerAction::CloseEarly, 1},
                                           EarlyEndCase{"FailedToPresent", ads::PlayerAction::FailToPresent, 0}),
                         testsupport::CaseName());

// A new ad replaces the held one only once it has loaded, so a request that gets no fill costs
// nothing.
TEST(AdsCallerManagerRewarded, AFailedLoadKeepsTheAdHeldBefore) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    auto held = m.rewardedInterstitialAd.load();
    ASSERT_TRUE(held);
    ads::NetworkSettings s = w.sdk.settings();
    s.fillOf(AdFormat::Rewarded) = 0;
    w.sdk.setSettings(s);
    m.RequestAndLoadRewardedInterstitialAd();
    w.settle();
    // Compares identity, not just presence, so a replacement by another ad would fail too.
    EXPECT_EQ(m.rewardedInterstitialAd.load(), held);
}

// ---------------------------------------------------------------- RewardedAdShow_Menu

struct MenuGrantCase {
    const char* name;
    int adCounter;
    int cash;                // added to "CashDB"
    std::optional<int> status;  // "RewardWacthed"; empty = left alone
};
std::ostream& operator<<(std::ostream& os, const MenuGrantCase& c) { return os << c.name; }


// Covers the two counters that pay, 0 and 1, and two values outside them that pay nothing.
class AdsCallerManagerMenuGrant : public ::testing::TestWithParam<MenuGrantCase> {};

// The grant belongs to the showing, not to the callback: for counter 0 the cash goes from 100 to
// 600, and a second payment would make it 1100.
TEST_P(AdsCallerManagerMenuGrant, GrantsOnceInSceneOneEvenWhenTheNetworkRewardsTwice) {
    const MenuGrantCase& c = GetParam();
    ads::NetworkSettings s = adstest::quickNetwork();
    // Makes the simulated network report the same reward twice for one showing.
    s.rewardCallbacks = 2;
    AdsWorld w(s);
    AdsCallerManager& m = w.load(1);
    w.ready();
    w.prefs().setInt(keys::kCashDB, 100);
    // No grant writes 9, so finding it afterwards proves that the status was left alone.
    w.prefs().setInt(keys::kRewardWacthed, 9);
    int loadsBefore = w.loads(AdFormat::Rewarded);
    m.RewardedAdShow_Menu(c.adCounter);
    w.settle();
    EXPECT_EQ(w.pref(keys::kCashDB), 100 + c.cash);
    EXPECT_EQ(w.pref(keys::kRewardWacthed), c.status.value_or(9));
    // Every reward callback asks for a new ad, and so does the dismissal.
    EXPECT_EQ(w.loads(AdFormat::Rewarded), loadsBefore + 3);
}

INSTANTIATE_TEST_SUITE_P(Counters, AdsCallerManagerMenuGrant,
                         ::testing::Values(MenuGrantCase{"Counter0", 0, 500, 1}, MenuGrantCase{"Counter1", 1, 1000, 2},
                                           MenuGrantCase{"Counter2", 2, 0, std::nullopt},
                                           MenuGrantCase{"Negative", -1, 0, std::nullopt}),
                         testsupport::CaseName());

struct MenuGrantLimitCase {
    const char* name;
    int adCounter;
    int before;  // "CashDB" before the grant
    int after;
};
std::ostream& operator<<(std::ostream& os, const MenuGrantLimitCase& c) { return os << c.name; }

// Covers grants that start near either end of the int range.
class AdsCallerManagerMenuGrantLimit : public ::testing::TestWithParam<MenuGrantLimitCase> {};

// The sum saturates instead of overflowing: 100 below the maximum, a grant of 500 adds just 100.
// Starting from the minimum there is room, so the full 1000 is added.
TEST_P(AdsCallerManagerMenuGrantLimit, TheGrantStopsAtTheTopOfTheRange) {
    const MenuGrantLimitCase& c = GetParam();
    AdsWorld w;
    AdsCallerManager& m = w.load(1);
    w.ready();
    w.prefs().setInt(keys::kCashDB, c.before);
    m.RewardedAdShow_Menu(c.adCounter);
    w.settle();
    EXPECT_EQ(w.pref(keys::kCashDB), c.after);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
INSTANTIATE_TEST_SUITE_P(
    Limits, AdsCallerManagerMenuGrantLimit,
    ::testing::Values(MenuGrantLimitCase{"FiveHundredJustFits", 0, kIntMax - 500, kIntMax},
                      MenuGrantLimitCase{"FiveHundredPastTheTop", 0, kIntMax - 100, kIntMax},
                      MenuGrantLimitCase{"ThousandAtTheTop", 1, kIntMax, kIntMax},
                      MenuGrantLimitCase{"ThousandFromTheBottom", 1, kIntMin, kIntMin + 1000}),
    testsupport::CaseName());

// The scene is checked when the reward arrives, not when the ad is requested.
TEST(AdsCallerManagerMenuGrantScene, ARewardArrivingAfterTheSceneLeftIndexOneGrantsNothing) {
    AdsWorld w;
    AdsCallerManager& m = w.load(1);
    w.ready();
    int loadsBefore = w.loads(AdFormat::Rewarded);
    m.RewardedAdShow_Menu(1);
    // Lets the showing begin, so that the scene change falls between the request and the reward.
    w.frames(1);
    ASSERT_TRUE(testsupport::succeeded(w.eng.loadSceneNow(testsupport::fixturePath("ads/empty.json"), 0)));
    w.settle();
    // Proves the reward did arrive, so the zero cash below comes from the scene check and not from
    // a missing reward.
    EXPECT_EQ(w.sdk.stats().rewardsEarned, 1);
    EXPECT_EQ(w.pref(keys::kCashDB), 0);
    EXPECT_EQ(w.pref(keys::kRewardWacthed), 0);
    // The grant is skipped but the reloads are not: one follows the reward and one the dismissal.
    EXPECT_EQ(w.loads(AdFormat::Rewarded), loadsBefore + 2);
}

// ---------------------------------------------------------------- app-open ad

struct AvailabilityCase {
    const char* name;
    int minutesLater;
    int newLoads;
};
std::ostream& operator<<(std::ostream& os, const AvailabilityCase& c) { return os << c.name; }


// Covers ages on both sides of the limit, in minutes of the fake clock.
class AdsCallerManagerAppOpenAvailability : public ::testing::TestWithParam<AvailabilityCase> {};

// The limit is 240 minutes: at 239 the held ad still counts and the request is dropped, at exactly
// 240 a new one is loaded.
TEST_P(AdsCallerManagerAppOpenAvailability, AHeldAdIsAvailableForStrictlyLessThanFourHours) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();  // loaded at minute 0 of the fake clock
    ASSERT_TRUE(m.appOpenAd);
    EXPECT_EQ(m.loadTime.load(), w.clock.now());
    int before = w.loads(AdFormat::AppOpen);
    // Moves the fake clock only; no frames run, so nothing but the age of the ad changes.
    w.clock.minutes = GetParam().minutesLater;
    m.RequestAndLoadAppOpenAd();
    w.settle();
    EXPECT_EQ(w.loads(AdFormat::AppOpen), before + GetParam().newLoads);
    if (GetParam().newLoads) {
        // A reload must also restart the age, or the new ad would count as expired at once.
        EXPECT_EQ(m.loadTime.load(), w.clock.now());
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, AdsCallerManagerAppOpenAvailability,
                         ::testing::Values(AvailabilityCase{"Fresh", 0, 0}, AvailabilityCase{"ThreeHours59", 239, 0},
                                           AvailabilityCase{"FourHours", 240, 1}, AvailabilityCase{"Day", 1440, 1}),
                         testsupport::CaseName());

// Follows one app-open ad from presentation to replacement, including the log lines that its
// events leave.
TEST(AdsCallerManagerAppOpen, ShowingLogsItsEventsOnTheMainLoopThenReplacesTheAd) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    // Keeps the old ad reachable after the service drops it, so its destruction can be checked.
    auto held = m.appOpenAd.load();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->orientation(), ads::ScreenOrientation::LandscapeLeft);
    int loadsBefore = w.loads(AdFormat::AppOpen);
    m.ShowAppOpenAd();
    // The showing flag is not expected right after the call, so up to ten frames are run while
    // waiting for it.
    for (int i = 0; i < 10 && !m.isShowingAppOpenAd; ++i) w.frames(1);
    ASSERT_TRUE(m.isShowingAppOpenAd);
    // The single showing and the zero failures checked below prove that this second call never
    // reached the SDK.
    m.ShowAppOpenAd();  // one is on screen: nothing
    w.settle();
    EXPECT_FALSE(m.isShowingAppOpenAd);
    EXPECT_TRUE(held->destroyed());
    EXPECT_NE(m.appOpenAd.load(), held);
    EXPECT_TRUE(m.appOpenAd);
    EXPECT_EQ(w.loads(AdFormat::AppOpen), loadsBefore + 1);
    EXPECT_EQ(w.shown(AdFormat::AppOpen), 1);
    EXPECT_EQ(failedToPresent(w, AdFormat::AppOpen), 0);
    const engine::Log& log = w.eng.log();
    EXPECT_EQ(log.countExact("AppOpenAd presented."), 1);
    EXPECT_EQ(log.countExact("AppOpenAd recorded an impression."), 1);
    int paid = 0;
    for (const engine::LogLine& l : log.lines()) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (l.text.rfind("AppOpenAd received a paid event.", 0) != 0) continue;
        ++paid;
        EXPECT_EQ(l.level, engine::LogLevel::Info);
        // regex_match must cover the whole line, so the text has to end right after the digits,
        // with no closing bracket.
        EXPECT_TRUE(std::regex_match(l.text, std::regex(R"(AppOpenAd received a paid event\. \(currency: USD, value: \d+)")))
            << l.text;
    }
    EXPECT_EQ(paid, 1);
}

// Unlike the rewarded ad, which is not reloaded after a failed presentation, the app-open ad is
// replaced here.
TEST(AdsCallerManagerAppOpen, AnAdThatFailsToPresentIsReplacedWithoutALogLine) {
    AdsWorld w;
    AdsCallerManager& m = w.load();
    w.ready();
    ads::NetworkSettings s = w.sdk.settings();
    s.player = ads::PlayerAction::FailToPresent;
    w.sdk.setSettings(s);
    auto held = m.appOpenAd.load();
    int loadsBefore = w.loads(AdFormat::AppOpen);
    m.ShowAppOpenAd();
    w.settle();
    EXPECT_FALSE(m.isShowingAppOpenAd);
    EXPECT_TRUE(held->destroyed());
    EXPECT_EQ(w.loads(AdFormat::AppOpen), loadsBefore + 1);
    EXPECT_EQ(w.eng.log().count("AppOpenAd"), 0);
}

// Fill is zero before the world is created, so the preload itself fails. The one counted load is
// that preload: showing with an empty slot does not ask for another.
TEST(AdsCallerManagerAppOpen, AFailedLoadIsNotRequestedAgainAndNothingIsShown) {
    ads::NetworkSettings s = adstest::quickNetwork();
    s.fillOf(AdFormat::AppOpen) = 0;
    AdsWorld w(s);
    AdsCallerManager& m = w.load();
    w.ready();
    m.ShowAppOpenAd();
    w.settle();
    EXPECT_FALSE(m.appOpenAd);
    EXPECT_EQ(w.loads(AdFormat::AppOpen), 1);
    EXPECT_EQ(w.shown(AdFormat::AppOpen), 0);
}

}  // namespace
