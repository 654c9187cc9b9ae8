#pragma once
// A banner ad view of the simulated SDK. A new banner is visible by default: it appears on screen as
// soon as it has loaded, unless hidden.

#include <atomic>
#include <memory>
#include <string>

#include "platform/components/ads_sdk/in_place_ad.h"

namespace ads {

class BannerView : public InPlaceAd {
public:
    /// Main loop. The banner registers with `sdk` for on-screen checks.
    static std::shared_ptr<BannerView> create(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position);

    void show();
    void hide();
    /// The banner leaves the screen for good; no event of it is delivered any more.
    void destroy();
    /// The simulated player taps the banner on screen: opening follows on the worker, then closed once
    /// the player comes back (the network's watch frames later). Does nothing unless on screen.
    void click();

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    /// Loaded, visible and not destroyed.
    bool onScreen() const { return loaded_ && visible_ && !destroyed_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

    BannerView(std::shared_ptr<SdkCore> core, std::string unitId, AdSize size, AdPosition position);

private:
    AdSize size_;
    AdPosition position_;
    std::atomic<bool> visible_{true};
};

}  // namespace ads
