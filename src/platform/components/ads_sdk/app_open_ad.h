#pragma once
// An app-open ad of the simulated SDK: loaded with an orientation through a callback; shown once,
// with presented, impression, paid, dismissed and failed-to-present events.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/components/ads_sdk/full_screen_ad.h"

namespace ads {

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

    /// Asks the network for an ad; `callback` runs on the worker.
    static void load(AdsSdk& sdk, const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);

    /// Presents the ad; the events follow on the worker. An ad shown before (or destroyed) fails to present.
    void show();
    ScreenOrientation orientation() const { return orientation_; }

    AdEvent<> onAdImpressionRecorded;
    AdEvent<const AdValue&> onAdPaid;

    AppOpenAd(std::shared_ptr<SdkCore> core, std::string unitId, ScreenOrientation orientation);

private:
    ScreenOrientation orientation_;
};

}  // namespace ads
