#pragma once
// An app-open ad of the simulated SDK: loaded with an orientation through a callback; shown once,
// with presented, impression, paid, dismissed and failed-to-present events.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/components/ads_sdk/ad_event.h"
#include "platform/components/ads_sdk/ads_sdk.h"

namespace ads {

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

    /// Asks the network for an ad; `callback` runs on the worker.
    static void load(AdsSdk& sdk, const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);

    /// Presents the ad; the events follow on the worker. An ad shown before (or destroyed) fails to present.
    void show();
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    ScreenOrientation orientation() const { return orientation_; }

    AdEvent<> onAdFullScreenContentClosed;
    AdEvent<const AdError&> onAdFullScreenContentFailed;
    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<const AdValue&> onAdPaid;

    AppOpenAd(std::shared_ptr<SdkCore> core, std::string unitId, ScreenOrientation orientation);

private:
    std::shared_ptr<SdkCore> core_;
    std::string unitId_;
    ScreenOrientation orientation_;
    std::atomic<bool> used_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace ads
