#pragma once
// What rewarded and app-open ads share: the network hands the ad over through a load callback, and the
// ad is shown once, with opened, failed-to-present and closed events. (Banners and interstitials
// differ: they are created first and loaded in place, see in_place_ad.h.)

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/components/ads_sdk/ad_event.h"
#include "platform/components/ads_sdk/ads_sdk.h"

namespace ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    /// No further show succeeds; events of a show in progress still arrive.
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }

    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdFullScreenContentClosed;
    AdEvent<const AdError&> onAdFullScreenContentFailed;

protected:
    FullScreenAd(std::shared_ptr<SdkCore> core, std::string unitId, AdFormat format);
    ~FullScreenAd() = default;

    /// Asks the network for an ad of `format`; on the worker, `callback` receives a new `Ad` (made from
    /// the core, the unit id and `args`) or nullptr and the error.
    template <class Ad, class... Args>
    static void loadThrough(AdsSdk& sdk, AdFormat format, const std::string& unitId, const AdRequest& request,
                            std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> callback, Args... args) {
        auto core = sdk.core();
        const bool filled = core->drawFill(format, request);
        core->post([core, unitId, filled, callback = std::move(callback), args...] {
            if (!callback) return;
            if (filled)
                callback(std::make_shared<Ad>(core, unitId, args...), std::nullopt);
            else
                callback(nullptr, AdError{3, "no fill"});
        });
    }

    /// Presents the ad with the format's own callbacks in `cb` (reward, impression, paid); the opened,
    /// failed and closed events are added here. An ad shown before, or destroyed, fails to present.
    void present(FullScreenCallbacks cb);

private:
    std::shared_ptr<SdkCore> core_;
    std::string unitId_;
    AdFormat format_;
    std::atomic<bool> used_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace ads
