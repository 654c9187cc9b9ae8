#pragma once
// The simulated mobile ads SDK: initialisation, ad loads over a simulated network, full-screen
// presentation, and the main-thread executor.
//
// Threads: every load result and ad event is delivered on the SDK's own worker thread, `latency`
// frames after the call that caused it; the end of a full-screen ad (its reward and "closed") comes
// `watch` frames after its "opened", so one ad's events keep their order. Work that must touch the
// game goes through the main-thread executor (executeInUpdate), which the engine drains once per
// frame through a frame hook.
//
// One frame's drain, on the main thread:
//   1. run the executor actions queued so far (callbacks of earlier frames)
//   2. advance the simulated network by one frame; in lockstep mode wait until the worker has
//      delivered every callback now due (their executor work runs in the next frame's drain)
//
// Showing a full-screen ad sends the application to the background and shows the "AdOverlay" object
// (a Text child tells the format); closing it hides the overlay and brings the application back.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/components/ads_sdk/ad_types.h"
#include "platform/components/ads_sdk/network_settings.h"

namespace engine {
class Engine;
}

namespace ads {

class SdkCore;
class BannerView;

/// Queues actions for the main loop; copyable, usable from any thread.
class MainThreadExecutor {
public:
    MainThreadExecutor() = default;
    explicit MainThreadExecutor(std::shared_ptr<SdkCore> core) : core_(std::move(core)) {}
    /// Runs `action` on the main loop during a following frame. Does nothing on an empty handle.
    void executeInUpdate(std::function<void()> action) const;
    explicit operator bool() const { return core_ != nullptr; }

private:
    std::shared_ptr<SdkCore> core_;
};

/// What a full-screen ad tells its owner; each runs on the worker thread.
struct FullScreenCallbacks {
    std::function<void()> opened;
    std::function<void(const AdError&)> failedToPresent;
    std::function<void()> closed;
    /// Rewarded ads only.
    std::function<void(const Reward&)> reward;
    /// App-open ads only: impression and paid events, right after opened.
    std::function<void()> impression;
    std::function<void(const AdValue&)> paid;
};

/// The shared state of one SDK: the simulated network, the worker's queue and the executor's queue.
/// Ads keep it alive; only AdsSdk owns the worker thread.
class SdkCore : public std::enable_shared_from_this<SdkCore> {
public:
    explicit SdkCore(NetworkSettings settings);

    /// Delivers `callback` on the worker after the network latency (plus `extraFrames`).
    void post(std::function<void()> callback, int extraFrames = 0);
    void executeInUpdate(std::function<void()> action);
    /// Draws whether a load of `format` is filled, and counts the request.
    bool drawFill(AdFormat format, const AdRequest& request);
    /// Starts presenting a full-screen ad: the simulated player's choice decides what follows.
    void present(AdFormat format, const std::string& unitId, FullScreenCallbacks callbacks);
    int64_t drawPaidValue();

    NetworkSettings settings() const;
    void setSettings(const NetworkSettings& s);
    AdStats stats() const;
    void countBannerShown();
    std::vector<std::string> lastKeywords() const;
    /// Live banners, for "is a banner on screen" checks (main loop).
    void addBanner(const std::shared_ptr<BannerView>& b);
    std::vector<std::shared_ptr<BannerView>> banners() const;
    /// No callback in flight, none queued for the main loop, no full-screen ad on screen.
    bool idle() const;
    int64_t frame() const;
    bool fullScreenOnScreen() const;

private:
    friend class AdsSdk;
    struct Pending {
        int64_t due;
        uint64_t seq;
        std::function<void()> fn;
    };
    /// Delivers `callback` on the worker `frames` frames from now (at least one), without the network's
    /// latency and jitter: for what happens on the device itself, such as the player closing an ad.
    void postLocal(std::function<void()> callback, int frames);
    bool dueLocked(int64_t upTo) const;
    int drawJitterLocked();

    mutable std::mutex mutex_;
    std::condition_variable workCv_, idleCv_;
    std::multimap<std::pair<int64_t, uint64_t>, std::function<void()>> queue_;
    uint64_t seq_ = 0;
    int64_t tick_ = 0;
    int64_t deliverUpTo_ = -1;  // lockstep: the worker may deliver callbacks due up to this tick
    bool inCallback_ = false;
    bool stop_ = false;
    std::vector<std::function<void()>> executorQueue_;
    NetworkSettings settings_;
    std::mt19937_64 rng_;
    AdStats stats_;
    std::vector<std::string> lastKeywords_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    int onScreen_ = 0;  // full-screen ads being presented
    engine::Engine* engine_ = nullptr;  // main loop only (drain and executor actions)
};

/// One SDK per engine. Installed by the game's setup (or at first use) as a frame hook of the engine,
/// which owns it; it lives until the engine goes.
class AdsSdk {
public:
    AdsSdk(engine::Engine& engine, NetworkSettings settings);
    /// Stops the worker; callbacks not yet delivered are dropped.
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    /// The SDK of `engine`, installed with default settings if it has none.
    static AdsSdk& of(engine::Engine& engine);
    /// Installs an SDK with `settings` on `engine`, or changes the settings of the one it has.
    static AdsSdk& install(engine::Engine& engine, const NetworkSettings& settings);
    /// The SDK of `engine`, or nullptr.
    static AdsSdk* find(engine::Engine& engine);

    /// Starts the SDK; `onComplete` runs on the worker once the simulated network answers.
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const;
    MainThreadExecutor executor() const { return MainThreadExecutor(core_); }
    const std::shared_ptr<SdkCore>& core() const { return core_; }

    /// The frame's drain (see the top of this file). The engine calls it once per frame.
    void drain();

    NetworkSettings settings() const { return core_->settings(); }
    void setSettings(const NetworkSettings& s) { core_->setSettings(s); }
    AdStats stats() const { return core_->stats(); }
    /// Keywords of the latest ad request.
    std::vector<std::string> lastKeywords() const { return core_->lastKeywords(); }
    /// Whether a banner at `position` is loaded and visible.
    bool bannerOnScreen(AdPosition position) const;
    bool fullScreenOnScreen() const { return core_->fullScreenOnScreen(); }

    // ---- test hooks ----
    /// Nothing in flight (see SdkCore::idle).
    bool idle() const { return core_->idle(); }
    /// Blocks until the worker has delivered every callback due so far (for the free-running mode;
    /// in lockstep this is already so after each drain).
    void waitForWorker();
    /// The same, giving up after `limit` of wall time; false when the worker was still busy then.
    bool waitForWorker(std::chrono::milliseconds limit);
    std::thread::id workerThreadId() const { return worker_.get_id(); }

private:
    void run();
    std::shared_ptr<SdkCore> core_;
    std::thread worker_;
    std::atomic<bool> initialized_{false};
};

}  // namespace ads
