#pragma once
// A full-screen interstitial of the simulated SDK: load, is-loaded, show (once), destroy.

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads_sdk/ad_event.h"
#include "platform/ads_sdk/ads_sdk.h"

namespace ads {

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> create(AdsSdk& sdk, std::string unitId);

    /// Loaded or failed-to-load follows on the worker.
    void loadAd(const AdRequest& request);
    /// Loaded, not yet shown and not destroyed.
    bool isLoaded() const { return loaded_ && !destroyed_; }
    /// Presents the loaded ad; opening and closed follow on the worker. Does nothing unless loaded.
    void show();
    /// No further event of this ad is delivered.
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;

    InterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId);

private:
    std::shared_ptr<SdkCore> core_;
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace ads
