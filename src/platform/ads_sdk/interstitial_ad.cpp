/*
 * Passes loads and shows of one ad to the SDK core, whose worker reports back through the ad's
 * events. loaded_ links the two: a filled load sets it and show() clears it. Callbacks hold the ad
 * by shared pointer and test destroyed_ again when they run.
 */
#include "platform/ads_sdk/interstitial_ad.h"

namespace ads {

InterstitialAd::InterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId)
    : core_(std::move(core)), unitId_(std::move(unitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdsSdk& sdk, std::string unitId) {
    return std::make_shared<InterstitialAd>(sdk.core(), std::move(unitId));
}

void InterstitialAd::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    // Drawn at the call, so later settings do not change the result; only the report waits for the
    // worker.
    bool filled = core_->drawFill(AdFormat::Interstitial, request);
    auto self = shared_from_this();
    core_->post([self, filled] {
        if (self->destroyed_) return;
        if (filled) {
            self->loaded_ = true;
            self->onAdLoaded.invoke();
        } else {
            self->onAdFailedToLoad.invoke(AdError{3, "no fill"});
        }
    });
}

void InterstitialAd::show() {
    if (!isLoaded()) return;
    loaded_ = false;  // an ad is shown once
    auto self = shared_from_this();
    FullScreenCallbacks cb;
    cb.opened = [self] {
        if (!self->destroyed_) self->onAdOpening.invoke();
    };
    cb.closed = [self] {
        if (!self->destroyed_) self->onAdClosed.invoke();
    };
    // This format has no failed-to-present event: an ad that cannot be presented just never opens.
    core_->present(AdFormat::Interstitial, unitId_, std::move(cb));
}

}  // namespace ads
