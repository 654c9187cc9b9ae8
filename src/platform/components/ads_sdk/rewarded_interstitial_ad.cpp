/*
 * Requests and presents rewarded interstitials through the FullScreenAd base, with both the
 * request and the ad filed under AdFormat::Rewarded.
 */
#include "platform/components/ads_sdk/rewarded_interstitial_ad.h"

namespace ads {

RewardedInterstitialAd::RewardedInterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId), AdFormat::Rewarded) {}

void RewardedInterstitialAd::load(AdsSdk& sdk, const std::string& unitId, const AdRequest& request,
                                  LoadCallback callback) {
    loadThrough<RewardedInterstitialAd>(sdk, AdFormat::Rewarded, unitId, request, std::move(callback));
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> onReward) {
    FullScreenCallbacks cb;
    // An empty onReward is allowed: the wrapper tests it first, because calling an empty
    // std::function throws std::bad_function_call.
    cb.reward = [onReward = std::move(onReward)](const Reward& r) {
        if (onReward) onReward(r);
    };
    present(std::move(cb));
}

}  // namespace ads
