#include "platform/components/ads_sdk/interstitial_ad.h"

namespace ads {

InterstitialAd::InterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId)
    : InPlaceAd(std::move(core), std::move(unitId), AdFormat::Interstitial) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdsSdk& sdk, std::string unitId) {
    return std::make_shared<InterstitialAd>(sdk.core(), std::move(unitId));
}

void InterstitialAd::show() {
    if (!isLoaded()) return;
    loaded_ = false;  // an ad is shown once
    auto self = shared_from_this();
    FullScreenCallbacks cb;
    cb.opened = [self] {
        if (!self->destroyed()) self->onAdOpening.invoke();
    };
    cb.closed = [self] {
        if (!self->destroyed()) self->onAdClosed.invoke();
    };
    // This format has no failed-to-present event: an ad that cannot be presented just never opens.
    core_->present(AdFormat::Interstitial, unitId_, std::move(cb));
}

}  // namespace ads
