#pragma once
// What banners and interstitials share: an ad object that is created first and then loaded in place,
// with the four events of that kind of ad. (Rewarded and app-open ads differ: the network hands them
// over through a load callback.)

#include <atomic>
#include <memory>
#include <string>

#include "platform/components/ads_sdk/ad_event.h"
#include "platform/components/ads_sdk/ads_sdk.h"

namespace ads {

class InPlaceAd : public std::enable_shared_from_this<InPlaceAd> {
public:
    InPlaceAd(const InPlaceAd&) = delete;
    InPlaceAd& operator=(const InPlaceAd&) = delete;

    /// Asks the network for an ad; loaded (the ad then counts as loaded) or failed-to-load follows on
    /// the worker. Does nothing once destroyed; a result arriving after destroy is dropped.
    void loadAd(const AdRequest& request);
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;

protected:
    InPlaceAd(std::shared_ptr<SdkCore> core, std::string unitId, AdFormat format);
    ~InPlaceAd() = default;

    std::shared_ptr<SdkCore> core_;
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};

private:
    AdFormat format_;
};

}  // namespace ads
