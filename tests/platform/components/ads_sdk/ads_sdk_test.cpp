// The simulated ads SDK: callbacks on its own worker after the latency in frames, the executor on the
// main loop, the simulated network and player, full-screen presentation.

#include "platform/components/ads_sdk/ads_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/components/ads_sdk/app_open_ad.h"
#include "platform/components/ads_sdk/banner_view.h"
#include "platform/components/ads_sdk/interstitial_ad.h"
#include "platform/components/ads_sdk/rewarded_interstitial_ad.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"
#include "platform/components/ui/text.h"

namespace {

// Drives the SDK frame by frame against a network whose delay, fill, player and seed come from
// settings, then compares counts kept by the callbacks with expected numbers. A typical test
// installs an SDK on the fixture's engine, hooks handlers, asks for a load or a show, and calls
// settle() to run frames until nothing is pending. Handlers run on the SDK's worker while the
// assertions mostly run on the main thread, so counters are atomic and are read after the frames
// that deliver the callbacks. The settings built here keep runs short: one frame of latency unless
// told otherwise, and a three-frame watch.
ads::NetworkSettings quick(int latency = 1) {
    ads::NetworkSettings s;
    s.latencyFrames = latency;
    s.watchFrames = 3;
    return s;
}

class AdsSdkTest : public ::testing::Test {
protected:
    engine::Engine eng;
    // Null until install() runs, so a test must install before it calls settle(), which
    // dereferences this. The pointer is borrowed from the reference install() returns; the fixture
    // never deletes it.
    ads::AdsSdk* sdk = nullptr;

    void install(const ads::NetworkSettings& s) { sdk = &ads::AdsSdk::install(eng, s); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.frame(1.0f / 60.0f);
    }
    // Returns the number of frames it needed, 0 when the SDK is already idle. The cap of 1000
    // frames, about 16 s of game time, turns a callback that never arrives into a failed
    // expectation instead of a hang.
    int settle() {
        int n = 0;
        while (!sdk->idle() && n < 1000) {
            eng.frame(1.0f / 60.0f);
            ++n;
        }
        EXPECT_TRUE(sdk->idle());
        return n;
    }
    // The keyword is not decoration: the fill test looks for exactly this "k" in lastKeywords() to
    // show that the request reached the network.
    static ads::AdRequest request() { return ads::AdRequest::Builder().addKeyword("k").build(); }
};

// find() only looks, so it gives null before first use, while of() creates the SDK and then keeps
// returning it. The second engine shows that the instance belongs to an engine and not to the
// process.
TEST_F(AdsSdkTest, OneSdkPerEngineInstalledAtFirstUse) {
    EXPECT_EQ(ads::AdsSdk::find(eng), nullptr);
    ads::AdsSdk& a = ads::AdsSdk::of(eng);
    EXPECT_EQ(&ads::AdsSdk::of(eng), &a);
    EXPECT_EQ(ads::AdsSdk::find(eng), &a);
    engine::Engine other;
    EXPECT_NE(&ads::AdsSdk::of(other), &a);
}

// Counts frames by hand instead of settling because the exact frame matters: with a latency of 3,
// frames 1 and 2 leave the count at 0 and frame 3 makes it 1. This needs the worker to have
// finished the callback by the time frame() returns.
TEST_F(AdsSdkTest, InitialisationAnswersOnTheWorkerAfterTheLatencyInFrames) {
    install(quick(3));
    std::atomic<int> calls{0};
    std::thread::id seen;
    sdk->initialize([&](const ads::InitializationStatus&) {
        // A plain variable is enough here because it is written before the atomic increment, and
        // the main thread reads it after it has seen the count.
        seen = std::this_thread::get_id();
        ++calls;
    });
    frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk->initialized());
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk->initialized());
    EXPECT_EQ(seen, sdk->workerThreadId());
    EXPECT_NE(seen, std::this_thread::get_id());
}

// Frame 1 runs the callback on the worker, which merely queues the action; frame 2 runs the action
// on the main loop. The empty check between them would fail if the queue were drained in the same
// frame or if the action ran directly on the worker.
TEST_F(AdsSdkTest, ExecutorActionsRunOnTheMainLoopInTheFollowingFrame) {
    install(quick(1));
    std::vector<std::thread::id> where;
    std::atomic<bool> queued{false};
    sdk->initialize([&](const ads::InitializationStatus&) {
        sdk->executor().executeInUpdate([&] { where.push_back(std::this_thread::get_id()); });
        queued = true;
    });
    frames(1);
    EXPECT_TRUE(queued);
    EXPECT_TRUE(where.empty());
    frames(1);
    ASSERT_EQ(where.size(), 1u);
    EXPECT_EQ(where[0], std::this_thread::get_id());
}

// One format with its chance of being filled. The table uses only 0 and 1, so the outcome does not
// hang on a random draw.
struct FillCase {
    ads::AdFormat format;
    double fill;
    bool loaded;
};

std::ostream& operator<<(std::ostream& os, const FillCase& c) {
    return os << ads::adFormatName(c.format) << (c.loaded ? "Filled" : "Unfilled");
}

class AdsSdkFill : public AdsSdkTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(AdsSdkFill, LoadsSucceedOrFailPerFormat) {
    const FillCase& c = GetParam();
    auto s = quick();
    s.fillOf(c.format) = c.fill;
    install(s);
    std::atomic<int> ok{0}, failed{0};
    // Declared ahead of the switch so that the handles outlive their case and stay alive through
    // settle(), and because C++ does not let a later case label jump over an initialised local.
    std::shared_ptr<ads::BannerView> banner;
    std::shared_ptr<ads::InterstitialAd> inter;
    switch (c.format) {
        case ads::AdFormat::Banner:
            banner = ads::BannerView::create(*sdk, "b", ads::AdSize::Banner, ads::AdPosition::Top);
            banner->onAdLoaded += [&] { ++ok; };
            banner->onAdFailedToLoad += [&](const ads::AdError&) { ++failed; };
            banner->loadAd(request());
            break;
        case ads::AdFormat::Interstitial:
            inter = ads::InterstitialAd::create(*sdk, "i");
            inter->onAdLoaded += [&] { ++ok; };
            inter->onAdFailedToLoad += [&](const ads::AdError&) { ++failed; };
            inter->loadAd(request());
            break;
        case ads::AdFormat::Rewarded:
            // Banner and interstitial report through events, but this format and app-open answer
            // with one callback carrying an ad or an error. The conditional yields one of the two
            // counters itself, so the increment lands on ok or on failed, never on both.
            ads::RewardedInterstitialAd::load(*sdk, "r", request(), [&](auto ad, auto err) { ++(ad && !err ? ok : failed); });
            break;
        case ads::AdFormat::AppOpen:
            ads::AppOpenAd::load(*sdk, "a", ads::ScreenOrientation::LandscapeLeft, request(),
                                 [&](auto ad, auto err) { ++(ad && !err ? ok : failed); });
            break;
    }
    settle();
    EXPECT_EQ(ok, c.loaded ? 1 : 0);
    EXPECT_EQ(failed, c.loaded ? 0 : 1);
    // A request is counted whether or not it is filled, so the first number is 1 in every row and
    // just the second follows the outcome.
    auto st = sdk->stats();
    EXPECT_EQ(st.of(st.loadsRequested, c.format), 1);
    EXPECT_EQ(st.of(st.loadsFilled, c.format), c.loaded ? 1 : 0);
    EXPECT_EQ(sdk->lastKeywords(), std::vector<std::string>{"k"});
    // Set only in the interstitial rows; the other formats have no isLoaded() check here.
    if (inter) {
        EXPECT_EQ(inter->isLoaded(), c.loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsSdkFill,
                         ::testing::Values(FillCase{ads::AdFormat::Banner, 1, true}, FillCase{ads::AdFormat::Banner, 0, false},
                                           FillCase{ads::AdFormat::Interstitial, 1, true},
                                           FillCase{ads::AdFormat::Interstitial, 0, false},
                                           FillCase{ads::AdFormat::Rewarded, 1, true}, FillCase{ads::AdFormat::Rewarded, 0, false},
                                           FillCase{ads::AdFormat::AppOpen, 1, true}, FillCase{ads::AdFormat::AppOpen, 0, false}),
                         [](const ::testing::TestParamInfo<FillCase>& i) {
                             // Each format appears twice in the table, so the suffix is what keeps
                             // the generated test names unique, as in BannerFilled and
                             // BannerUnfilled.
                             return std::string(ads::adFormatName(i.param.format)) + (i.param.loaded ? "Filled" : "Unfilled");
                         });

// Repeats one scenario on a fresh engine per run, so nothing but the seed can carry over. Fill at
// 0.5 and jitter of 4 make both the result and the arrival order depend on random draws, and the
// recorded pairs capture both.
TEST_F(AdsSdkTest, TheSameSeedGivesTheSameRun) {
    auto run = [](uint64_t seed) {
        engine::Engine e;
        auto s = quick();
        s.seed = seed;
        s.jitterFrames = 4;
        s.fillOf(ads::AdFormat::Interstitial) = 0.5;
        ads::AdsSdk& net = ads::AdsSdk::install(e, s);
        std::vector<std::pair<int, bool>> outcomes;  // (index, loaded), in delivery order
        std::vector<std::shared_ptr<ads::InterstitialAd>> keep;
        for (int i = 0; i < 20; ++i) {
            auto ad = ads::InterstitialAd::create(net, "i");
            ad->onAdLoaded += [&outcomes, i] { outcomes.emplace_back(i, true); };
            ad->onAdFailedToLoad += [&outcomes, i](const ads::AdError&) { outcomes.emplace_back(i, false); };
            ad->loadAd(ads::AdRequest());
            keep.push_back(ad);
        }
        // Must be long enough for all the answers to arrive, since the handlers write to the local
        // outcomes vector. With latency 1 and jitter 4, 20 frames leave a wide margin, and the
        // size check of 20 below confirms it.
        for (int f = 0; f < 20; ++f) e.frame(1.0f / 60.0f);
        return outcomes;
    };
    auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
    // Twenty ads make a chance match between two seeds very unlikely; with two or three ads this
    // comparison could fail by luck.
    EXPECT_NE(a, c);
}

// What one show() should lead to for a given player action: how often the ad opens, closes, fails
// to present and pays out a reward.
struct PlayerCase {
    ads::PlayerAction action;
    int opened, closed, failed, rewards;
};

std::ostream& operator<<(std::ostream& os, const PlayerCase& c) { return os << ads::playerActionName(c.action); }

class AdsSdkPlayer : public AdsSdkTest, public ::testing::WithParamInterface<PlayerCase> {};

// Follows a rewarded ad from load to the end of its show. Closing early still gives one opened and
// one closed but no reward, while failing to present gives the failure event alone.
TEST_P(AdsSdkPlayer, FullScreenAdFollowsTheSimulatedPlayer) {
    const PlayerCase& c = GetParam();
    auto s = quick();
    s.player = c.action;
    install(s);
    std::shared_ptr<ads::RewardedInterstitialAd> ad;
    ads::RewardedInterstitialAd::load(*sdk, "r", request(), [&](auto a, auto) { ad = a; });
    settle();
    ASSERT_TRUE(ad);
    std::atomic<int> opened{0}, closed{0}, failed{0}, rewards{0};
    ad->onAdFullScreenContentOpened += [&] { ++opened; };
    ad->onAdFullScreenContentClosed += [&] { ++closed; };
    ad->onAdFullScreenContentFailed += [&](const ads::AdError&) { ++failed; };
    std::vector<bool> backgroundWhileShown;
    ad->show([&](const ads::Reward&) { ++rewards; });
    // Samples the background flag frame by frame because it is a passing state: after settle() it
    // is false again and the visit would go unseen. Five frames are enough to catch it with a
    // latency of 1 and a watch of 3.
    for (int i = 0; i < 5; ++i) {
        eng.frame(1.0f / 60.0f);
        backgroundWhileShown.push_back(eng.application().inBackground());
    }
    settle();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(rewards, c.rewards);
    bool wentToBackground = std::find(backgroundWhileShown.begin(), backgroundWhileShown.end(), true) != backgroundWhileShown.end();
    EXPECT_EQ(wentToBackground, c.opened == 1);
    EXPECT_FALSE(eng.application().inBackground());
    engine::GameObject* overlay = eng.findIncludingInactive("AdOverlay");
    // The overlay object comes into being with the first ad that opens and is switched off, not
    // destroyed, when the ad closes. After a failed presentation it therefore does not exist at
    // all.
    EXPECT_EQ(overlay != nullptr, c.opened == 1);
    if (overlay) {
        EXPECT_FALSE(overlay->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, AdsSdkPlayer,
                         ::testing::Values(PlayerCase{ads::PlayerAction::WatchToEnd, 1, 1, 0, 1},
                                           PlayerCase{ads::PlayerAction::CloseEarly, 1, 1, 0, 0},
                                           PlayerCase{ads::PlayerAction::FailToPresent, 0, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<PlayerCase>& i) {
                             return std::string(ads::playerActionName(i.param.action));
                         });

// Stops halfway through a show to look at the overlay, the background flag, the SDK's own flag and
// the log together, then settles and checks that they are undone. The watch of 3 frames is what
// leaves the ad still open after the two frames run here.
TEST_F(AdsSdkTest, AShownAdIsOnTheOverlayAndTheApplicationInTheBackground) {
    install(quick());
    auto inter = ads::InterstitialAd::create(*sdk, "i");
    inter->loadAd(request());
    settle();
    ASSERT_TRUE(inter->isLoaded());
    inter->show();
    EXPECT_FALSE(inter->isLoaded());  // shown once
    frames(2);  // opened on the worker, then the overlay on the main loop
    engine::GameObject* overlay = eng.findIncludingInactive("AdOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(eng.application().inBackground());
    EXPECT_TRUE(sdk->fullScreenOnScreen());
    EXPECT_EQ(eng.log().countExact("Ad on screen: interstitial (unit i)"), 1);
    EXPECT_EQ(eng.findIncludingInactive("AdOverlay/Format")->getComponent<engine::Text>()->text, "interstitial");
    // The overlay pointer found above is used again after this, which works because closing
    // deactivates the object and leaves it in place.
    settle();
    EXPECT_EQ(eng.log().countExact("Ad closed: interstitial (unit i)"), 1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(eng.application().inBackground());
    EXPECT_EQ(sdk->stats().of(sdk->stats().shown, ads::AdFormat::Interstitial), 1);
}

// Both shows are requested before another frame runs, so the second ad meets a screen already
// claimed by the first. One ad opens and is paid for; the other gets the failure event, and no
// payment is reported for it.
TEST_F(AdsSdkTest, ASecondFullScreenAdWhileOneIsShownFailsToPresent) {
    install(quick());
    std::vector<std::shared_ptr<ads::AppOpenAd>> held;
    for (int i = 0; i < 2; ++i)
        ads::AppOpenAd::load(*sdk, "a", ads::ScreenOrientation::LandscapeLeft, request(), [&](auto a, auto) { held.push_back(a); });
    settle();
    ASSERT_EQ(held.size(), 2u);
    std::atomic<int> failed{0}, opened{0}, paid{0};
    for (auto& a : held) {
        a->onAdFullScreenContentFailed += [&](const ads::AdError&) { ++failed; };
        a->onAdFullScreenContentOpened += [&] { ++opened; };
        a->onAdPaid += [&](const ads::AdValue& v) {
            EXPECT_EQ(v.currencyCode, "USD");
            EXPECT_GT(v.value, 0);
            ++paid;
        };
        a->show();
    }
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 1);
}

// Both full-screen formats show once: a second show, or one after destroy, fails to present.
struct ShowOnceCase {
    const char* name;
    bool destroyFirst;
    bool rewarded;  // else app-open
};

class AdsSdkShowOnce : public AdsSdkTest, public ::testing::WithParamInterface<ShowOnceCase> {};

TEST_P(AdsSdkShowOnce, AFullScreenAdIsShownAtMostOnce) {
    const ShowOnceCase& c = GetParam();
    install(quick());
    // The base type carries the events and destroy() shared by both formats. Their show() calls
    // take different arguments, so that part is wrapped in a function, whose captured pointer also
    // keeps the ad alive.
    std::shared_ptr<ads::FullScreenAd> ad;
    std::function<void()> show;
    if (c.rewarded) {
        std::shared_ptr<ads::RewardedInterstitialAd> r;
        ads::RewardedInterstitialAd::load(*sdk, "r", request(), [&](auto a, auto) { r = a; });
        settle();
        ASSERT_TRUE(r);
        // A null reward callback is allowed: the ad still opens and closes as usual, with nobody
        // told of the reward.
        show = [r] { r->show(nullptr); };
        ad = r;
    } else {
        std::shared_ptr<ads::AppOpenAd> a;
        ads::AppOpenAd::load(*sdk, "a", ads::ScreenOrientation::LandscapeLeft, request(), [&](auto x, auto) { a = x; });
        settle();
        ASSERT_TRUE(a);
        show = [a] { a->show(); };
        ad = a;
    }
    std::atomic<int> opened{0}, closed{0}, failed{0};
    std::string reason;
    ad->onAdFullScreenContentOpened += [&] { ++opened; };
    ad->onAdFullScreenContentClosed += [&] { ++closed; };
    ad->onAdFullScreenContentFailed += [&](const ads::AdError& e) {
        ++failed;
        reason = e.message;
    };
    // Destroying first uses up the ad before any show, so both show() calls below fail and the
    // count is 2. Otherwise the first show opens and closes and only the second fails, giving 1.
    if (c.destroyFirst) ad->destroy();
    show();
    settle();
    show();
    settle();
    EXPECT_EQ(opened, c.destroyFirst ? 0 : 1);
    EXPECT_EQ(closed, c.destroyFirst ? 0 : 1);
    EXPECT_EQ(failed, c.destroyFirst ? 2 : 1);
    // The same message is expected in both situations, so code reading it cannot tell a destroyed
    // ad from one that was really shown.
    EXPECT_EQ(reason, "the ad was already shown");
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsSdkShowOnce,
                         ::testing::Values(ShowOnceCase{"Rewarded", false, true}, ShowOnceCase{"AppOpen", false, false},
                                           ShowOnceCase{"RewardedDestroyed", true, true},
                                           ShowOnceCase{"AppOpenDestroyed", true, false}),
                         testsupport::CaseName());

// Walks one banner through its life. Loading is enough to put it on screen, with no show() call,
// and it takes up only its own position. hide() and show() are checked with no frame in between,
// so they must act at once, unlike the events, which need frames.
TEST_F(AdsSdkTest, BannerIsOnScreenOnceLoadedUnlessHidden) {
    install(quick());
    auto b = ads::BannerView::create(*sdk, "b", ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft);
    b->loadAd(request());
    EXPECT_FALSE(sdk->bannerOnScreen(ads::AdPosition::BottomLeft));
    settle();
    EXPECT_TRUE(sdk->bannerOnScreen(ads::AdPosition::BottomLeft));
    EXPECT_FALSE(sdk->bannerOnScreen(ads::AdPosition::Top));
    b->hide();
    EXPECT_FALSE(sdk->bannerOnScreen(ads::AdPosition::BottomLeft));
    b->show();
    EXPECT_TRUE(sdk->bannerOnScreen(ads::AdPosition::BottomLeft));
    std::atomic<int> opened{0}, closed{0};
    b->onAdOpening += [&] { ++opened; };
    b->onAdClosed += [&] { ++closed; };
    // A click gives two events at different times: the opening one after a single frame and the
    // closing one later, so the check between them sees 1 and 0.
    b->click();
    frames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 0);
    settle();
    EXPECT_EQ(closed, 1);
    b->hide();
    b->click();  // not on screen: nothing
    settle();
    EXPECT_EQ(opened, 1);
    b->destroy();
    EXPECT_FALSE(sdk->bannerOnScreen(ads::AdPosition::BottomLeft));
}

// With a latency of 2 the answer is still on its way when destroy() is called, so the load must be
// dropped on arrival: no event, and the ad does not count as loaded.
TEST_F(AdsSdkTest, ADestroyedAdGetsNoFurtherEvents) {
    install(quick(2));
    auto inter = ads::InterstitialAd::create(*sdk, "i");
    std::atomic<int> events{0};
    inter->onAdLoaded += [&] { ++events; };
    inter->loadAd(request());
    inter->destroy();
    settle();
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(inter->isLoaded());
}

// A single show() may call the reward callback more than once, here twice. Code that grants
// something in that callback has to cope with repeats itself.
TEST_F(AdsSdkTest, RewardCallbacksAsManyAsTheNetworkSends) {
    auto s = quick();
    s.rewardCallbacks = 2;
    install(s);
    std::shared_ptr<ads::RewardedInterstitialAd> ad;
    ads::RewardedInterstitialAd::load(*sdk, "r", request(), [&](auto a, auto) { ad = a; });
    settle();
    ASSERT_TRUE(ad);
    std::atomic<int> rewards{0};
    ad->show([&](const ads::Reward&) { ++rewards; });
    settle();
    EXPECT_EQ(rewards, 2);
}

// With lockstep off, a frame may return before the worker has delivered its callbacks, so the
// count cannot be checked frame by frame. One load is requested per frame, which keeps requests
// and deliveries overlapping.
TEST_F(AdsSdkTest, FreeRunningWorkerDeliversWithoutTheMainLoopWaiting) {
    auto s = quick();
    s.lockstep = false;
    install(s);
    std::atomic<int> loaded{0};
    std::vector<std::shared_ptr<ads::InterstitialAd>> keep;
    for (int i = 0; i < 50; ++i) {
        auto ad = ads::InterstitialAd::create(*sdk, "i");
        ad->onAdLoaded += [&] { ++loaded; };
        ad->loadAd(request());
        keep.push_back(ad);
        eng.frame(1.0f / 60.0f);
    }
    // The last load was requested just before the final frame of the loop above, so a few more
    // frames let its latency run out. waitForWorker() then lets the free-running thread catch up
    // before the total is read.
    for (int i = 0; i < 3; ++i) {
        eng.frame(1.0f / 60.0f);
        sdk->waitForWorker();
    }
    EXPECT_EQ(loaded, 50);
    EXPECT_TRUE(sdk->idle());
}

// One ad's events arrive in the order a player meets them, however late and uneven the network is:
// a "closed" ahead of its "opened" would leave the overlay up and the application in the background.
struct OrderCase {
    const char* name;
    int latency, jitter, watch;
    bool lockstep;
};
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

class AdsSdkEventOrder : public AdsSdkTest, public ::testing::WithParamInterface<OrderCase> {};

// Shows a rewarded ad because it has three events whose order can be compared: opened, reward,
// closed. Eight seeds per network vary the delays, and the trace names the seed that failed.
TEST_P(AdsSdkEventOrder, AnAdsEventsNeverOvertakeEachOther) {
    const OrderCase& c = GetParam();
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ads::NetworkSettings s;
        s.latencyFrames = c.latency;
        s.jitterFrames = c.jitter;
        s.watchFrames = c.watch;
        s.lockstep = c.lockstep;
        s.seed = seed;
        // Installs again on the same engine for every seed, so sdk must be used as refreshed by
        // this call and not kept from an earlier round.
        install(s);
        std::shared_ptr<ads::RewardedInterstitialAd> ad;
        ads::RewardedInterstitialAd::load(*sdk, "r", request(), [&](auto a, auto) { ad = a; });
        while (!ad) frames(1), sdk->waitForWorker();
        std::mutex m;
        std::vector<std::string> order;
        // Runs on the worker, and in the free-running case that can coincide with the main thread,
        // so the vector is guarded by the mutex both here and where it is compared.
        auto note = [&](const char* what) {
            std::lock_guard lock(m);
            order.push_back(what);
        };
        ad->onAdFullScreenContentOpened += [&] { note("opened"); };
        ad->onAdFullScreenContentClosed += [&] { note("closed"); };
        ad->show([&](const ads::Reward&) { note("reward"); });
        // Used in place of settle() because the free-running case needs the worker to catch up
        // after each frame. The limit of 200 makes a stuck SDK fail the assertion below instead of
        // looping forever.
        for (int i = 0; i < 200 && !sdk->idle(); ++i) {
            frames(1);
            sdk->waitForWorker();
        }
        ASSERT_TRUE(sdk->idle());
        {
            std::lock_guard lock(m);
            EXPECT_EQ(order, (std::vector<std::string>{"opened", "reward", "closed"}));
        }
        EXPECT_FALSE(eng.application().inBackground());
        EXPECT_FALSE(sdk->fullScreenOnScreen());
        engine::GameObject* overlay = eng.findIncludingInactive("AdOverlay");
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

// The first row sets jitter of 40 against a watch of 3: if events were delayed independently, a
// late "opened" could easily land behind its "closed". The last row repeats those numbers without
// lockstep, and the other two cover no latency and no jitter.
INSTANTIATE_TEST_SUITE_P(Networks, AdsSdkEventOrder,
                         ::testing::Values(OrderCase{"JitterFarAboveTheWatch", 2, 40, 3, true},
                                           OrderCase{"NoLatencyOneFrameWatch", 0, 5, 1, true},
                                           OrderCase{"SlowAndEven", 6, 0, 2, true},
                                           OrderCase{"FreeRunning", 2, 40, 3, false}),
                         testsupport::CaseName());

TEST_F(AdsSdkTest, PendingCallbacksAreDroppedWithTheEngine) {
    // Lives outside the inner scope so that it outlasts the engine and its worker. The engine goes
    // away after 1 of the 5 latency frames, with the callback still pending, and the count must
    // stay 0.
    std::atomic<int> calls{0};
    {
        engine::Engine e;
        ads::AdsSdk& s = ads::AdsSdk::install(e, quick(5));
        s.initialize([&](const ads::InitializationStatus&) { ++calls; });
        e.frame(1.0f / 60.0f);
    }
    EXPECT_EQ(calls, 0);
}

struct TextCase {
    const char* name;
    const char* settingsText;
    bool ok;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

class NetworkText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NetworkText, AWrittenNetworkAppliesWholeOrNotAtAll) {
    ads::NetworkSettings s;
    // A marker value that no row asks for. If a rejected text had been applied up to its bad
    // entry, "latency=1,speed=3" would leave 1 here instead of 9.
    s.latencyFrames = 9;
    const engine::Status applied = ads::applyNetworkText(GetParam().settingsText, s);
    EXPECT_EQ(applied.ok(), GetParam().ok) << (applied ? std::string("applied") : applied.error());
    if (!GetParam().ok) {
        EXPECT_EQ(s.latencyFrames, 9);  // nothing applied
    }
}

// An empty text and a trailing comma are accepted. The rejected rows cover an unknown name, a
// missing value, text where a number belongs, and values out of range. Those that put a valid
// latency=1 ahead of the bad entry are the ones that would expose a partial apply.
INSTANTIATE_TEST_SUITE_P(
    Texts, NetworkText,
    ::testing::Values(TextCase{"Empty", "", true}, TextCase{"Full", "fill=0.5,rewarded=1,latency=3,jitter=1,watch=5,"
                                                                     "rewards=2,seed=42,player=close,lockstep=off",
                                                             true},
                      TextCase{"TrailingComma", "latency=1,", true}, TextCase{"UnknownName", "latency=1,speed=3", false},
                      TextCase{"ChanceAboveOne", "latency=1,banner=1.5", false},
                      TextCase{"NegativeLatency", "latency=-1", false}, TextCase{"NoValue", "latency", false},
                      TextCase{"ZeroWatch", "watch=0", false}, TextCase{"BadPlayer", "latency=1,player=skip", false},
                      TextCase{"NotANumber", "seed=x", false}),
    testsupport::CaseName());

// "fill" sets the chance for the formats in general and a format's own name overrides it, so the
// banner ends at 0.25 while app-open ends at 0. Both values are exact in binary, which is why
// plain equality works.
TEST(NetworkTextValues, EachNameSetsItsSetting) {
    ads::NetworkSettings s;
    ASSERT_TRUE(testsupport::succeeded(ads::applyNetworkText(
        "fill=0.25,appopen=0,latency=4,jitter=2,watch=7,rewards=3,seed=99,player=fail,lockstep=off", s)));
    EXPECT_EQ(s.fillOf(ads::AdFormat::Banner), 0.25);
    EXPECT_EQ(s.fillOf(ads::AdFormat::AppOpen), 0.0);
    EXPECT_EQ(s.latencyFrames, 4);
    EXPECT_EQ(s.jitterFrames, 2);
    EXPECT_EQ(s.watchFrames, 7);
    EXPECT_EQ(s.rewardCallbacks, 3);
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.player, ads::PlayerAction::FailToPresent);
    EXPECT_FALSE(s.lockstep);
}

}  // namespace
