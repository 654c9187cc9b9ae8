/*
 * Keeps one set of ad network settings for the whole process and gives it to the ads SDK of every
 * session. The settings are built on first use from the defaults and the environment, and the
 * command line may then change them. The setup hook reads them when an engine starts, so the
 * option must be parsed before the first session opens.
 */
#include "ads_setup.h"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "game_session.h"
#include "platform/components/ads_sdk/ads_sdk.h"

namespace adsetup {

namespace {

ads::NetworkSettings fromEnvironment() {
    ads::NetworkSettings s;
    // An unset variable and an empty one both leave the defaults untouched.
    if (const char* settingsText = std::getenv("KICKSTAND_ADS"); settingsText && *settingsText) {
        if (auto applied = ads::applyNetworkText(settingsText, s); !applied)
            std::cerr << "kickstand: KICKSTAND_ADS: " << applied.error() << " (ignored)\n";
    }
    return s;
}

}  // namespace

void registerAdsSessionHook() {
    GameSession::addSetupHook([](GameSession& session) { ads::AdsSdk::install(session.engine(), launchNetwork()); });
}

ads::NetworkSettings& launchNetwork() {
    // The environment is read once, on the first call; later calls return the same object, changes
    // included.
    static ads::NetworkSettings settings = fromEnvironment();
    return settings;
}

engine::Status configureLaunchNetwork(const std::string& settingsText) {
    return ads::applyNetworkText(settingsText, launchNetwork());
}

void addAdsNetworkOption(CLI::App& app) {
    app.add_option_function<std::string>(
        "--ads",
        [](const std::string& settingsText) {
            if (auto applied = configureLaunchNetwork(settingsText); !applied)
                throw CLI::ValidationError("--ads", applied.error());
        },
        "The simulated ad network: comma-separated fill=F, banner=F, interstitial=F, rewarded=F, appopen=F "
        "(chance 0..1), latency=N, jitter=N, watch=N (frames), rewards=N, seed=N, player=watch|close|fail, "
        "lockstep=on|off");
}

}  // namespace adsetup
