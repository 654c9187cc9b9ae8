// The launch's simulated ad network (app/ads_setup.cpp): every session's engine gets the SDK with the
// launch settings, which the command line can change.

#include "ads_setup.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "game_session.h"
#include "platform/components/ads_sdk/ads_sdk.h"

namespace {

/// The launch settings are the process's own; each test puts them back.
class AdsSetupTest : public ::testing::Test {
protected:
    void TearDown() override { adsetup::launchNetwork() = saved_; }
    ads::NetworkSettings saved_ = adsetup::launchNetwork();
};

TEST_F(AdsSetupTest, EverySessionAndRelaunchGetsTheSdkWithTheLaunchSettings) {
    CLI::App app;
    adsetup::addAdsNetworkOption(app);
    const char* argv[] = {"kickstand", "--ads", "rewarded=0,latency=5,player=close"};
    ASSERT_NO_THROW(app.parse(3, argv));
    SessionOptions opts;
    opts.savePath = ":memory:";
    GameSession session(opts);
    for (int launch = 0; launch < 2; ++launch) {
        ads::AdsSdk* sdk = ads::AdsSdk::find(session.engine());
        ASSERT_NE(sdk, nullptr);
        EXPECT_EQ(sdk->settings().fillOf(ads::AdFormat::Rewarded), 0.0);
        EXPECT_EQ(sdk->settings().fillOf(ads::AdFormat::Banner), 1.0);
        EXPECT_EQ(sdk->settings().latencyFrames, 5);
        EXPECT_EQ(sdk->settings().player, ads::PlayerAction::CloseEarly);
        session.relaunch();
    }
}

TEST_F(AdsSetupTest, ABadNetworkOnTheCommandLineIsAUsageError) {
    CLI::App app;
    adsetup::addAdsNetworkOption(app);
    const char* argv[] = {"kickstand", "--ads", "latency=fast"};
    EXPECT_THROW(app.parse(3, argv), CLI::ParseError);
    EXPECT_EQ(adsetup::launchNetwork().latencyFrames, saved_.latencyFrames);
}

}  // namespace
