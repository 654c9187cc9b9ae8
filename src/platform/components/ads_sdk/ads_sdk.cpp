/*
 * Simulates an ad network on a clock of frames. post() queues callbacks by due frame, the worker
 * thread in run() takes them out one at a time and runs them without the mutex, and work that
 * touches the engine goes to executorQueue_, which drain() empties on the main thread before it
 * advances tick_. The core's mutex guards both queues, the settings, the counters and the
 * on-screen count. With lockstep on, drain() also waits for the worker, so due callbacks finish
 * within that frame; otherwise they run alongside the game.
 */
#include "platform/components/ads_sdk/ads_sdk.h"

#include <algorithm>

#include "platform/components/ads_sdk/banner_view.h"
#include "platform/engine/engine.h"
#include "platform/components/ui/text.h"

namespace ads {

namespace {

constexpr const char* kOverlayName = "AdOverlay";

// Which SDK belongs to which engine. The engine owns its SDK (through the frame hook); this table only
// lets gameplay find it.
std::mutex gTableMutex;
// Callers hold gTableMutex. The weak pointers keep no SDK alive, so an entry may outlast its SDK
// until install() clears it.
std::map<const engine::Engine*, std::weak_ptr<AdsSdk>>& table() {
    static std::map<const engine::Engine*, std::weak_ptr<AdsSdk>> t;
    return t;
}

}  // namespace

// ---------------------------------------------------------------- executor handle

void MainThreadExecutor::executeInUpdate(std::function<void()> action) const {
    if (core_) core_->executeInUpdate(std::move(action));
}

// ---------------------------------------------------------------- core

SdkCore::SdkCore(NetworkSettings settings) : settings_(settings), rng_(settings.seed) {}

void SdkCore::post(std::function<void()> callback, int extraFrames) {
    {
        std::lock_guard lock(mutex_);
        // At tick 100 with latency 3, no extra frames and a drawn jitter of 2, the callback is due
        // at 105. seq_ orders callbacks due in the same frame by posting.
        int64_t due = tick_ + std::max(0, settings_.latencyFrames) + std::max(0, extraFrames) + drawJitterLocked();
        queue_.emplace(std::make_pair(due, seq_++), std::move(callback));
    }
    workCv_.notify_all();
}

void SdkCore::executeInUpdate(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    executorQueue_.push_back(std::move(action));
}

// Needs the mutex held, as rng_ is shared. A setting of 2 gives 0, 1 or 2. With no jitter rng_ is
// not advanced, so the fill draws keep their sequence.
int SdkCore::drawJitterLocked() {
    if (settings_.jitterFrames <= 0) return 0;
    return static_cast<int>(rng_() % static_cast<uint64_t>(settings_.jitterFrames + 1));
}

bool SdkCore::drawFill(AdFormat format, const AdRequest& request) {
    std::lock_guard lock(mutex_);
    int i = static_cast<int>(format);
    ++stats_.loadsRequested[i];
    lastKeywords_ = request.keywords();
    double chance = settings_.fill[i];
    bool filled;
    // Certain outcomes are settled without a draw, leaving rng_ where it was; at 0.25 about a
    // quarter of the loads are filled.
    if (chance >= 1.0)
        filled = true;
    else if (chance <= 0.0)
        filled = false;
    else
        filled = std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < chance;
    ++(filled ? stats_.loadsFilled : stats_.loadsFailed)[i];
    return filled;
}

int64_t SdkCore::drawPaidValue() {
    std::lock_guard lock(mutex_);
    // From 1000 to 49999, so 0.001 up to just under 0.05 of the currency unit.
    return 1000 + static_cast<int64_t>(rng_() % 49000);  // micros
}

NetworkSettings SdkCore::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SdkCore::setSettings(const NetworkSettings& s) {
    std::lock_guard lock(mutex_);
    // Reseeded only for a new seed: setting the rest again lets the random sequence run on.
    if (s.seed != settings_.seed) rng_.seed(s.seed);
    settings_ = s;
}

AdStats SdkCore::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void SdkCore::countBannerShown() {
    std::lock_guard lock(mutex_);
    ++stats_.shown[static_cast<int>(AdFormat::Banner)];
}

std::vector<std::string> SdkCore::lastKeywords() const {
    std::lock_guard lock(mutex_);
    return lastKeywords_;
}

void SdkCore::addBanner(const std::shared_ptr<BannerView>& b) {
    std::lock_guard lock(mutex_);
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    banners_.push_back(b);
}

std::vector<std::shared_ptr<BannerView>> SdkCore::banners() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : banners_)
        if (auto b = w.lock()) out.push_back(std::move(b));
    return out;
}

// Needs the mutex held. The queue is sorted by due frame, so its first entry decides.
bool SdkCore::dueLocked(int64_t upTo) const { return !queue_.empty() && queue_.begin()->first.first <= upTo; }

bool SdkCore::idle() const {
    std::lock_guard lock(mutex_);
    // A running callback has already left the queue, hence the test of inCallback_.
    return queue_.empty() && executorQueue_.empty() && !inCallback_ && onScreen_ == 0;
}

int64_t SdkCore::frame() const {
    std::lock_guard lock(mutex_);
    return tick_;
}

bool SdkCore::fullScreenOnScreen() const {
    std::lock_guard lock(mutex_);
    return onScreen_ > 0;
}

// Shows or hides the overlay that stands for a full-screen ad, and moves the application to the
// background and back as a phone does. Main loop only (an executor action).
static void setOverlay(engine::Engine* e, bool on, AdFormat format, const std::string& unitId) {
    if (!e) return;
    // Closing only deactivates the overlay, so the search includes inactive objects to reuse it.
    engine::GameObject* overlay = e->findIncludingInactive(kOverlayName);
    if (on) {
        if (!overlay) {
            overlay = e->createObject(kOverlayName);
            e->dontDestroyOnLoad(overlay);
            engine::GameObject* label = e->createObject("Format");
            label->transform().setParent(&overlay->transform());
            label->addComponent<engine::Text>();
        }
        if (engine::Transform* child = overlay->transform().find("Format"))
            if (auto* text = child->gameObject().getComponent<engine::Text>()) text->text = adFormatName(format);
        overlay->setActive(true);
        // What a player would see on a phone, so it goes with the game's own lines.
        e->log().info(std::string("Ad on screen: ") + adFormatName(format) + " (unit " + unitId + ")");
        e->setBackground(true);
    } else {
        if (overlay) overlay->setActive(false);
        e->log().info(std::string("Ad closed: ") + adFormatName(format) + " (unit " + unitId + ")");
        e->setBackground(false);
    }
}

void SdkCore::present(AdFormat format, const std::string& unitId, FullScreenCallbacks cb) {
    PlayerAction action;
    int watch;
    int rewardCallbacks;
    {
        std::lock_guard lock(mutex_);
        action = settings_.player;
        watch = std::max(1, settings_.watchFrames);
        rewardCallbacks = std::max(0, settings_.rewardCallbacks);
        // A second full-screen ad cannot cover one that is already on screen.
        if (onScreen_ > 0) action = PlayerAction::FailToPresent;
        // The screen is claimed now and not at opening, so a second ad presented during the first
        // one's latency fails too.
        if (action != PlayerAction::FailToPresent) ++onScreen_;
    }
    auto self = shared_from_this();
    if (action == PlayerAction::FailToPresent) {
        // Failure is queued like the other events and so comes from the worker, not from inside
        // this call.
        post([self, format, cb] {
            {
                std::lock_guard lock(self->mutex_);
                ++self->stats_.failedToPresent[static_cast<int>(format)];
            }
            if (cb.failedToPresent) cb.failedToPresent(AdError{3, "the simulated player's device could not present the ad"});
        });
        return;
    }
    // The player's end of the ad (reward, then closed) is scheduled only once the ad has opened, and
    // the watch time counts from there: one ad's events never overtake each other, whatever the
    // latency and jitter of the network.
    auto finish = [self, format, unitId, cb, action, rewardCallbacks] {
        if (action == PlayerAction::WatchToEnd && cb.reward) {
            {
                std::lock_guard lock(self->mutex_);
                // Counted once per ad, even when rewardCallbacks makes the handler run several
                // times.
                ++self->stats_.rewardsEarned;
            }
            for (int i = 0; i < rewardCallbacks; ++i) cb.reward(Reward{"coins", 1});
        }
        {
            std::lock_guard lock(self->mutex_);
            // Freed before closed() runs, so its handler can present the next ad. The closing
            // overlay action is queued under the same lock, ahead of the next ad's opening one.
            --self->onScreen_;
            self->executorQueue_.push_back([self, format, unitId] { setOverlay(self->engine_, false, format, unitId); });
        }
        if (cb.closed) cb.closed();
    };
    post([self, format, unitId, cb, watch, finish] {
        {
            std::lock_guard lock(self->mutex_);
            ++self->stats_.shown[static_cast<int>(format)];
            // The overlay appears at the next drain, so the opened handler can run before it is
            // visible.
            self->executorQueue_.push_back([self, format, unitId] { setOverlay(self->engine_, true, format, unitId); });
        }
        if (cb.opened) cb.opened();
        if (cb.impression) cb.impression();
        if (cb.paid) cb.paid(AdValue{"USD", self->drawPaidValue()});
        self->postLocal(finish, watch);
    });
}

void SdkCore::postLocal(std::function<void()> callback, int frames) {
    {
        std::lock_guard lock(mutex_);
        // No latency or jitter, and at least one frame later: 60 watch frames from tick 100 end at
        // 160.
        queue_.emplace(std::make_pair(tick_ + std::max(1, frames), seq_++), std::move(callback));
    }
    workCv_.notify_all();
}

// ---------------------------------------------------------------- the SDK of one engine

AdsSdk::AdsSdk(engine::Engine& engine, NetworkSettings settings) : core_(std::make_shared<SdkCore>(settings)) {
    // Set before the thread starts, so run() finds it in place.
    core_->engine_ = &engine;
    worker_ = std::thread([this] { run(); });
}

AdsSdk::~AdsSdk() {
    {
        std::lock_guard lock(core_->mutex_);
        core_->stop_ = true;
    }
    core_->workCv_.notify_all();
    // No callback runs after the join, which makes it possible to drop the queues.
    if (worker_.joinable()) worker_.join();
    // Queued callbacks hold ads, and ads hold the core: drop the queues to break the cycle.
    std::multimap<std::pair<int64_t, uint64_t>, std::function<void()>> queue;
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(core_->mutex_);
        // Swapped into locals, so what the callbacks hold is destroyed after the lock is released
        // and those destructors do not meet a held mutex.
        queue.swap(core_->queue_);
        actions.swap(core_->executorQueue_);
        core_->engine_ = nullptr;
    }
}

AdsSdk* AdsSdk::find(engine::Engine& engine) {
    std::lock_guard lock(gTableMutex);
    auto it = table().find(&engine);
    if (it == table().end()) return nullptr;
    auto sdk = it->second.lock();
    return sdk.get();  // owned by the engine's frame hook
}

AdsSdk& AdsSdk::install(engine::Engine& engine, const NetworkSettings& settings) {
    if (AdsSdk* existing = find(engine)) {
        existing->setSettings(settings);
        return *existing;
    }
    auto sdk = std::make_shared<AdsSdk>(engine, settings);
    {
        std::lock_guard lock(gTableMutex);
        std::erase_if(table(), [](const auto& kv) { return kv.second.expired(); });
        table()[&engine] = sdk;
    }
    // The hook's copy of sdk keeps it alive, so the SDK lasts as long as the hook does.
    engine.frameHooks.push_back([sdk] { sdk->drain(); });
    return *sdk;
}

AdsSdk& AdsSdk::of(engine::Engine& engine) {
    if (AdsSdk* existing = find(engine)) return *existing;
    return install(engine, NetworkSettings{});
}

void AdsSdk::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    {
        std::lock_guard lock(core_->mutex_);
        ++core_->stats_.initializeCalls;
    }
    // Capturing this is enough: the destructor joins the worker and drops the queue, so the
    // callback cannot run after the SDK is gone.
    core_->post([this, onComplete] {
        // Set first, so onComplete already sees initialized() as true.
        initialized_ = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool AdsSdk::initialized() const { return initialized_; }

bool AdsSdk::bannerOnScreen(AdPosition position) const {
    for (auto& b : core_->banners())
        if (b->position() == position && b->onScreen()) return true;
    return false;
}

void AdsSdk::drain() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(core_->mutex_);
        // Taken out first, so the actions run without the mutex and those they queue wait for the
        // next frame.
        actions.swap(core_->executorQueue_);
    }
    for (auto& a : actions) {
        try {
            a();
        } catch (const std::exception& ex) {
            if (core_->engine_) core_->engine_->log().debug(std::string("ads: a main-thread action failed: ") + ex.what());
        }
    }
    std::unique_lock lock(core_->mutex_);
    ++core_->tick_;
    if (core_->settings_.lockstep) {
        // Opens the gate for the worker up to this frame. The wait gives up the mutex meanwhile,
        // and a callback that posts another due at once has it delivered in this drain as well.
        core_->deliverUpTo_ = core_->tick_;
        core_->workCv_.notify_all();
        core_->idleCv_.wait(lock, [&] { return core_->stop_ || (!core_->inCallback_ && !core_->dueLocked(core_->tick_)); });
        // Closes the gate, so nothing is delivered between drains.
        core_->deliverUpTo_ = -1;
    } else {
        core_->workCv_.notify_all();
    }
}

void AdsSdk::waitForWorker() {
    std::unique_lock lock(core_->mutex_);
    // In lockstep the worker delivers only inside a drain, which has already waited for it.
    if (core_->settings_.lockstep) return;
    // Not to be called from an ad callback: there inCallback_ stays true and the wait would hold
    // up the worker it waits for.
    core_->idleCv_.wait(lock, [&] { return core_->stop_ || (!core_->inCallback_ && !core_->dueLocked(core_->tick_)); });
}

bool AdsSdk::waitForWorker(std::chrono::milliseconds limit) {
    std::unique_lock lock(core_->mutex_);
    if (core_->settings_.lockstep) return true;
    return core_->idleCv_.wait_for(lock, limit, [&] {
        return core_->stop_ || (!core_->inCallback_ && !core_->dueLocked(core_->tick_));
    });
}

void AdsSdk::run() {
    SdkCore& c = *core_;
    std::unique_lock lock(c.mutex_);
    for (;;) {
        // Evaluated again at each test, since tick_, the gate and the lockstep setting change
        // while the worker sleeps.
        auto limit = [&] { return c.settings_.lockstep ? c.deliverUpTo_ : c.tick_; };
        c.workCv_.wait(lock, [&] { return c.stop_ || c.dueLocked(limit()); });
        if (c.stop_) return;
        std::function<void()> fn = std::move(c.queue_.begin()->second);
        c.queue_.erase(c.queue_.begin());
        c.inCallback_ = true;
        // Callbacks run unlocked, as they call post() and other methods that take the mutex.
        lock.unlock();
        try {
            fn();
        } catch (const std::exception& ex) {
            std::string what = ex.what();
            // The text is copied because the exception is gone when drain() logs it on the main
            // thread.
            c.executeInUpdate([&c, what] {
                if (c.engine_) c.engine_->log().debug("ads: an SDK callback failed: " + what);
            });
        }
        fn = nullptr;  // release what the callback held before reporting idle
        lock.lock();
        c.inCallback_ = false;
        if (!c.dueLocked(limit())) c.idleCv_.notify_all();
    }
}

}  // namespace ads
