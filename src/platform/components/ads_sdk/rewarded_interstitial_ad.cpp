#include "platform/components/ads_sdk/rewarded_interstitial_ad.h"

namespace ads {

RewardedInterstitialAd::RewardedInterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId)
    : core_(std::move(core)), unitId_(std::move(unitId)) {}

void RewardedInterstitialAd::load(AdsSdk& sdk, const std::string& unitId, const AdRequest& request,
                                  LoadCallback callback) {
    auto core = sdk.core();
    bool filled = core->drawFill(AdFormat::Rewarded, request);
    core->post([core, unitId, filled, callback] {
        if (!callback) return;
        if (filled)
            callback(std::make_shared<RewardedInterstitialAd>(core, unitId), std::nullopt);
        else
            callback(nullptr, AdError{3, "no fill"});
    });
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> onReward) {
    auto self = shared_from_this();
    if (used_.exchange(true) || destroyed_) {
        core_->post([self] { self->onAdFullScreenContentFailed.invoke(AdError{1, "the ad was already shown"}); });
        return;
    }
    FullScreenCallbacks cb;
    cb.opened = [self] { self->onAdFullScreenContentOpened.invoke(); };
    cb.failedToPresent = [self](const AdError& e) { self->onAdFullScreenContentFailed.invoke(e); };
    cb.closed = [self] { self->onAdFullScreenContentClosed.invoke(); };
    cb.reward = [onReward](const Reward& r) {
        if (onReward) onReward(r);
    };
    core_->present(AdFormat::Rewarded, unitId_, std::move(cb));
}

}  // namespace ads
