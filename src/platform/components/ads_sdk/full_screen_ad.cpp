/*
 * Presents a full-screen ad at most once and routes what the core reports to the ad's own events.
 */
#include "platform/components/ads_sdk/full_screen_ad.h"

namespace ads {

FullScreenAd::FullScreenAd(std::shared_ptr<SdkCore> core, std::string unitId, AdFormat format)
    : core_(std::move(core)), unitId_(std::move(unitId)), format_(format) {}

void FullScreenAd::present(FullScreenCallbacks cb) {
    auto self = shared_from_this();
    // The exchange runs first, so a destroyed ad is marked used too, and of two simultaneous calls
    // only one gets past.
    if (used_.exchange(true) || destroyed_) {
        core_->post([self] { self->onAdFullScreenContentFailed.invoke(AdError{1, "the ad was already shown"}); });
        return;
    }
    cb.opened = [self] { self->onAdFullScreenContentOpened.invoke(); };
    cb.failedToPresent = [self](const AdError& e) { self->onAdFullScreenContentFailed.invoke(e); };
    cb.closed = [self] { self->onAdFullScreenContentClosed.invoke(); };
    core_->present(format_, unitId_, std::move(cb));
}

}  // namespace ads
