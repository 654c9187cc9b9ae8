#pragma once
// A full-screen interstitial of the simulated SDK: load, is-loaded, show (once), destroy.

#include <memory>
#include <string>

#include "platform/components/ads_sdk/in_place_ad.h"

namespace ads {

class InterstitialAd : public InPlaceAd {
public:
    static std::shared_ptr<InterstitialAd> create(AdsSdk& sdk, std::string unitId);

    /// Loaded, not yet shown and not destroyed.
    bool isLoaded() const { return loaded_ && !destroyed_; }
    /// Presents the loaded ad; opening and closed follow on the worker. Does nothing unless loaded.
    void show();
    /// No further event of this ad is delivered.
    void destroy() { destroyed_ = true; }

    InterstitialAd(std::shared_ptr<SdkCore> core, std::string unitId);
};

}  // namespace ads
