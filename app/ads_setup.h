#pragma once
// The simulated ad network of every launch. Each session's engine gets the simulated ads SDK, drained
// once per frame, with the launch's network settings: the defaults (every load filled, the player
// watches every ad to the end), then the KICKSTAND_ADS environment variable, then the `--ads` option;
// both take the written form of ads::applyNetworkText ("fill=1,rewarded=0,player=close,seed=7").
// Scenarios change the running network with the `ads` commands (app/scenario_ads.cpp).

#include <string>

#include "platform/components/ads_sdk/network_settings.h"

namespace CLI {
class App;
}

namespace adsetup {

/// Installs the simulated SDK in every session from now on (called once, from registerKickstand).
void registerAdsSessionHook();
/// The settings every new launch starts with (main thread only).
ads::NetworkSettings& launchNetwork();
/// Applies `settingsText` to the launch settings; fails naming the first bad item.
engine::Status configureLaunchNetwork(const std::string& settingsText);
/// Adds `--ads SETTINGS` to a command line; a bad SETTINGS text is a usage error.
void addAdsNetworkOption(CLI::App& app);

}  // namespace adsetup
