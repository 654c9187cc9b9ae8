#pragma once
// A launch with the ad service loaded from a fixture scene and the simulated SDK answering on its own
// worker, `latency` frames after each call. Frames are run explicitly; nothing waits on the clock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "ads/ads_caller_manager.h"
#include "core/pref_keys.h"
#include "platform/components/ads_sdk/ads_sdk.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace adstest {

inline ads::NetworkSettings quickNetwork() {
    ads::NetworkSettings s;
    s.latencyFrames = 1;
    s.watchFrames = 3;
    return s;
}

/// A controllable UTC clock that SDK callbacks may read from the worker.
struct FakeUtc {
    std::atomic<int64_t> minutes{0};
    AdsCallerManager::UtcClock::time_point now() const {
        return AdsCallerManager::UtcClock::time_point{} + std::chrono::hours(24 * 365 * 50) +
               std::chrono::minutes(minutes.load());
    }
};

class AdsWorld {
public:
    explicit AdsWorld(const ads::NetworkSettings& s = quickNetwork()) : sdk(ads::AdsSdk::install(eng, s)) {}

    engine::Engine eng;
    ads::AdsSdk& sdk;
    FakeUtc clock;

    engine::PreferenceStore& prefs() { return eng.prefs(); }
    int pref(const char* key) { return eng.prefs().getInt(key); }

    /// Loads the service's fixture scene as scene `sceneIndex` (Awake runs at once); the service reads
    /// the fake clock.
    AdsCallerManager& load(int sceneIndex = 0, const std::string& fixture = "ads/service_only.json") {
        EXPECT_TRUE(testsupport::succeeded(eng.loadSceneNow(testsupport::fixturePath(fixture), sceneIndex)));
        AdsCallerManager* m = AdsCallerManager::Instance();
        EXPECT_NE(m, nullptr);
        m->utcNow = [this] { return clock.now(); };
        return *m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.frame(1.0f / 60.0f);
    }
    /// Runs frames until nothing is in flight in the SDK, then one more, in which the frame loop acts
    /// on what the last callbacks wrote.
    /// Each frame waits for the worker to deliver what fell due, so a busy machine that leaves the
    /// worker thread unscheduled cannot run the frames out before it answers.
    void settle() {
        eng.frame(1.0f / 60.0f);  // flags raised just now are served first
        for (int i = 0; i < 2000 && !sdk.idle(); ++i) {
            eng.frame(1.0f / 60.0f);
            (void)sdk.waitForWorker(std::chrono::seconds(10));
        }
        eng.frame(1.0f / 60.0f);
        EXPECT_TRUE(sdk.idle()) << "the simulated SDK never settled";
    }
    /// Runs frames until the SDK has started (0.2 s after the first frame) and every preload answered.
    void ready() {
        for (int i = 0; i < 200 && !sdk.initialized(); ++i) eng.frame(1.0f / 60.0f);
        EXPECT_TRUE(sdk.initialized());
        frames(1);  // the set-up step runs from the executor
        settle();
    }
    void offline() { eng.application().internetReachability = engine::NetworkReachability::NotReachable; }
    int loads(ads::AdFormat f) const { return sdk.stats().of(sdk.stats().loadsRequested, f); }
    int shown(ads::AdFormat f) const { return sdk.stats().of(sdk.stats().shown, f); }
};

}  // namespace adstest
