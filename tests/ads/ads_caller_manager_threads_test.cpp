// The ad service with the SDK's worker running free, delivering while the main loop runs its frames:
// every field written in a callback and read on the main loop must hold up (run under ThreadSanitizer).

#include <gtest/gtest.h>

#include "ads/ads_caller_manager.h"
#include "ads/ads_world.h"
#include "level/game_controller_script.h"
#include "menu/main_menu_script.h"

namespace {

using adstest::AdsWorld;

TEST(AdsCallerManagerThreads, RequestsServedWhileTheWorkerDeliversConcurrently) {
    ads::NetworkSettings s = adstest::quickNetwork();
    s.lockstep = false;
    s.latencyFrames = 0;
    s.jitterFrames = 2;
    s.watchFrames = 2;
    s.fillOf(ads::AdFormat::Interstitial) = 0.7;
    AdsWorld w(s);
    AdsCallerManager& m = w.load(1);
    for (int i = 0; i < 600; ++i) {
        switch (i % 6) {
            case 0:
                MainMenuScript::isFreeCash = true;
                GameControllerScript::isDoubleReward = true;
                w.prefs().setInt(keys::kRewardAdCallDB, 1);
                break;
            case 2: w.prefs().setInt(keys::kPauseAdCallDB, 1); break;
            case 3: m.ShowAppOpenAd(); break;
            case 4: m.RewardedAdShow_Menu(i % 2); break;
            case 5: m.ShowBanner(); break;
            default: break;
        }
        w.frames(1);
    }
    for (int i = 0; i < 5; ++i) {
        w.frames(1);
        w.sdk.waitForWorker();
    }
    w.settle();
    EXPECT_FALSE(m.isShowingAppOpenAd);
    EXPECT_FALSE(w.sdk.fullScreenOnScreen());

    // Once the storm is over, a reward request is answered as usual.
    w.prefs().setInt(keys::kRewardWatched, 0);
    m.RequestAndLoadRewardedInterstitialAd();
    for (int i = 0; i < 200 && !m.rewardedInterstitialAd; ++i) {
        w.frames(1);
        w.sdk.waitForWorker();
    }
    ASSERT_TRUE(m.rewardedInterstitialAd);
    MainMenuScript::isFreeCash = true;
    w.prefs().setInt(keys::kRewardAdCallDB, 1);
    for (int i = 0; i < 200 && w.pref(keys::kRewardWatched) == 0; ++i) {
        w.frames(1);
        w.sdk.waitForWorker();
    }
    EXPECT_EQ(w.pref(keys::kRewardWatched), 1);
    EXPECT_FALSE(MainMenuScript::isFreeCash);
    w.settle();
}

}  // namespace
