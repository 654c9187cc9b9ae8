#pragma once
// How the simulated ad network behaves: fill per format, latency, the simulated player, the seed.

#include <array>
#include <cstdint>
#include <string>

#include "platform/components/ads_sdk/ad_types.h"
#include "platform/services/result.h"

namespace ads {

struct NetworkSettings {
    /// Chance that a load of each format is filled, 0..1 (1 = always, 0 = never), by AdFormat.
    std::array<double, kAdFormatCount> fill{1.0, 1.0, 1.0, 1.0};
    /// Frames (executor drains) between a call into the SDK and its callback on the worker.
    int latencyFrames = 2;
    /// Up to this many extra frames per callback, drawn from the seed.
    int jitterFrames = 0;
    /// Frames a full-screen ad stays on screen before the simulated player watches it out or closes it.
    int watchFrames = 30;
    /// What the simulated player does with every full-screen ad.
    PlayerAction player = PlayerAction::WatchToEnd;
    /// How often the SDK calls a rewarded ad's reward callback for one watched ad (a real network may
    /// call it twice); 1 normally.
    int rewardCallbacks = 1;
    /// Seeds the draws for fill chances, jitter and paid-event values.
    uint64_t seed = 1;
    /// Lockstep: the worker delivers callbacks only while the main loop waits in the frame's drain, so
    /// a run is reproducible. Off: the worker delivers as soon as a callback is due (concurrency tests).
    bool lockstep = true;

    double& fillOf(AdFormat f) { return fill[static_cast<int>(f)]; }
    double fillOf(AdFormat f) const { return fill[static_cast<int>(f)]; }
};

/// Applies a written description of the network to `s`: comma-separated `name=value` items, applied in
/// order, of
///   fill=F (every format), banner=F, interstitial=F, rewarded=F, appopen=F   fill chance 0..1
///   latency=N, jitter=N, watch=N (frames), rewards=N, seed=N, player=watch|close|fail,
///   lockstep=on|off
/// e.g. "fill=1,rewarded=0,latency=3,player=close,seed=7". Fails naming the first bad item, and then
/// leaves `s` as it was.
engine::Status applyNetworkText(const std::string& settingsText, NetworkSettings& s);

/// What the network has done so far, per format (index AdFormat).
struct AdStats {
    std::array<int, kAdFormatCount> loadsRequested{};
    std::array<int, kAdFormatCount> loadsFilled{};
    std::array<int, kAdFormatCount> loadsFailed{};
    /// Full-screen ads that reached the screen; for banners, show() calls on a loaded banner.
    std::array<int, kAdFormatCount> shown{};
    std::array<int, kAdFormatCount> failedToPresent{};
    int rewardsEarned = 0;
    int initializeCalls = 0;

    int of(const std::array<int, kAdFormatCount>& a, AdFormat f) const { return a[static_cast<int>(f)]; }
};

}  // namespace ads
