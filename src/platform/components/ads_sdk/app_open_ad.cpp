#include "platform/components/ads_sdk/app_open_ad.h"

namespace ads {

AppOpenAd::AppOpenAd(std::shared_ptr<SdkCore> core, std::string unitId, ScreenOrientation orientation)
    : core_(std::move(core)), unitId_(std::move(unitId)), orientation_(orientation) {}

void AppOpenAd::load(AdsSdk& sdk, const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback) {
    auto core = sdk.core();
    bool filled = core->drawFill(AdFormat::AppOpen, request);
    core->post([core, unitId, orientation, filled, callback] {
        if (!callback) return;
        if (filled)
            callback(std::make_shared<AppOpenAd>(core, unitId, orientation), std::nullopt);
        else
            callback(nullptr, AdError{3, "no fill"});
    });
}

void AppOpenAd::show() {
    auto self = shared_from_this();
    if (used_.exchange(true) || destroyed_) {
        core_->post([self] { self->onAdFullScreenContentFailed.invoke(AdError{1, "the ad was already shown"}); });
        return;
    }
    FullScreenCallbacks cb;
    cb.opened = [self] { self->onAdFullScreenContentOpened.invoke(); };
    cb.impression = [self] { self->onAdImpressionRecorded.invoke(); };
    cb.paid = [self](const AdValue& v) { self->onAdPaid.invoke(v); };
    cb.failedToPresent = [self](const AdError& e) { self->onAdFullScreenContentFailed.invoke(e); };
    cb.closed = [self] { self->onAdFullScreenContentClosed.invoke(); };
    core_->present(AdFormat::AppOpen, unitId_, std::move(cb));
}

}  // namespace ads
