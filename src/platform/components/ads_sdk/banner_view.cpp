/*
 * Keeps a banner's visibility and turns a simulated tap into an opening and a closed event, each
 * dropped if the banner is destroyed before the worker reaches it.
 */
#include "platform/components/ads_sdk/banner_view.h"

#include <algorithm>

namespace ads {

BannerView::BannerView(std::shared_ptr<SdkCore> core, std::string unitId, AdSize size, AdPosition position)
    : InPlaceAd(std::move(core), std::move(unitId), AdFormat::Banner), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position) {
    auto b = std::make_shared<BannerView>(sdk.core(), std::move(unitId), size, position);
    sdk.core()->addBanner(b);
    return b;
}

void BannerView::show() {
    if (destroyed_) return;
    visible_ = true;
    // A banner still loading is not counted here, while showing an already visible one counts
    // again.
    if (loaded_) core_->countBannerShown();
}

void BannerView::hide() { visible_ = false; }

void BannerView::click() {
    if (!onScreen()) return;
    auto self = shared_from_this();
    core_->post([self] {
        if (!self->destroyed()) self->onAdOpening.invoke();
    });
    // The extra delay is at least one frame, even with watchFrames at 0.
    core_->post(
        [self] {
            if (!self->destroyed()) self->onAdClosed.invoke();
        },
        std::max(1, core_->settings().watchFrames));
}

void BannerView::destroy() {
    destroyed_ = true;
    visible_ = false;
}

}  // namespace ads
