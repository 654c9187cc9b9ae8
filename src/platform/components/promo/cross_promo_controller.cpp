/*
 * Records and logs each showing of a descriptor address. Enabling the component and changing the
 * address while active both end in show(), which alone moves the counter.
 */
#include "platform/components/promo/cross_promo_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

// The timesShown setter discards its value, so a written count has no effect.
KICKSTAND_COMPONENT(CrossPromoController) {
    c.property<std::string>(
         "descriptorUrl", [](const CrossPromoController& p) { return p.descriptorUrl(); },
         [](CrossPromoController& p, std::string v) { p.setDescriptorUrl(v); })
        .property<int>("timesShown", [](const CrossPromoController& p) { return p.timesShown(); },
                       [](CrossPromoController&, int) {});
}

void CrossPromoController::setDescriptorUrl(const std::string& url) {
    descriptorUrl_ = url;
    if (isActiveAndEnabled()) show();
}

void CrossPromoController::OnEnable() { show(); }

void CrossPromoController::show() {
    // An empty address leaves the count and the last shown address as they were.
    if (descriptorUrl_.empty()) return;
    lastShown_ = descriptorUrl_;
    ++timesShown_;
    log().debug("cross-promotion: showing " + descriptorUrl_);
}

}  // namespace engine
