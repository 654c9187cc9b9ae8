#pragma once
// A rewarded interstitial of the simulated SDK: loaded through a callback that receives the ad or an
// error; shown once with a reward callback.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/components/ads_sdk/full_screen_ad.h"

namespace ads {

class RewardedInterstitialAd : public FullScreenAd {
public:
    /// The ad, or nullptr and the error.
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;

    /// Asks the network for an ad; `callback` runs on the worker.
    static void load(AdsSdk& sdk, const std::string& unitId, const AdRequest& request, LoadCallback callback);

    /// Presents the ad; `onReward` runs on the worker when the player has earned the reward. An ad
    /// shown before (or destroyed) fails to present.
    void show(std::function<void(const Reward&)> onReward);

    RewardedInterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId);
};

}  // namespace ads
