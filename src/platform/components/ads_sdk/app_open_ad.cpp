/*
 * Loads and shows app-open ads by handing both steps to the full-screen base, adding only the
 * orientation and two extra events.
 */
#include "platform/components/ads_sdk/app_open_ad.h"

namespace ads {

AppOpenAd::AppOpenAd(std::shared_ptr<SdkCore> core, std::string unitId, ScreenOrientation orientation)
    : FullScreenAd(std::move(core), std::move(unitId), AdFormat::AppOpen), orientation_(orientation) {}

void AppOpenAd::load(AdsSdk& sdk, const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback) {
    loadThrough<AppOpenAd>(sdk, AdFormat::AppOpen, unitId, request, std::move(callback), orientation);
}

void AppOpenAd::show() {
    // The callbacks hold this pointer, so the ad outlives a caller that drops it before the events
    // arrive.
    auto self = std::static_pointer_cast<AppOpenAd>(shared_from_this());
    FullScreenCallbacks cb;
    cb.impression = [self] { self->onAdImpressionRecorded.invoke(); };
    cb.paid = [self](const AdValue& v) { self->onAdPaid.invoke(v); };
    present(std::move(cb));
}

}  // namespace ads
