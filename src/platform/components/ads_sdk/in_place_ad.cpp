/*
 * Loads an ad into an existing object: the fill is drawn during the call, the outcome is applied
 * later on the worker.
 */
#include "platform/components/ads_sdk/in_place_ad.h"

namespace ads {

InPlaceAd::InPlaceAd(std::shared_ptr<SdkCore> core, std::string unitId, AdFormat format)
    : core_(std::move(core)), unitId_(std::move(unitId)), format_(format) {}

void InPlaceAd::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    bool filled = core_->drawFill(format_, request);
    auto self = shared_from_this();
    core_->post([self, filled] {
        if (self->destroyed_) return;
        if (filled) {
            // Set before the event, so a handler that checks the flag already finds it true.
            self->loaded_ = true;
            self->onAdLoaded.invoke();
        } else {
            self->onAdFailedToLoad.invoke(AdError{3, "no fill"});
        }
    });
}

}  // namespace ads
