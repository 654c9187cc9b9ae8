// GameControllerScript: the double reward, the connectivity and ad notices, the rating prompt and the
// store pages.

#include "core/pref_keys.h"
#include "core/saturating.h"
#include "core/wallet.h"
#include "level/game_controller_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/ui/text.h"


// Only asks for the reward. The payment waits in grantDoubleReward for another key,
// kRewardWatched1, to become 1.
void GameControllerScript::DoubleReward() {
    prefs().setInt(keys::kRewardAdCallDB, 1);
    isDoubleReward = true;
}

// Update calls this every frame, so the stored answer works as a one-shot flag: it must be 1 to
// pay and is cleared on both ways out.
void GameControllerScript::grantDoubleReward() {
    if (prefs().getInt(keys::kRewardWatched1) != 1) return;
    if (levelFailed) {
        // The reward belonged to a level that has failed since: nothing is paid, and the answer is
        // consumed so that the next level does not pay it either.
        log().debug("GameControllerScript: double reward dropped, the level has failed");
        prefs().setInt(keys::kRewardWatched1, 0);
        return;
    }
    const int32_t reward = prefs().getInt(keys::kGameScore);
    // A saved reward of 2000 becomes 4000, and that figure is saved, shown and handed to addCash.
    // The saturating sum avoids the overflow of a plain 32-bit addition.
    const int32_t doubled = saturating::add(reward, reward);
    prefs().setInt(keys::kGameScore, doubled);
    if (engine::Text* t = levelClearScore.get()) t->text = std::to_string(doubled);
    Wallet(prefs()).addCash(doubled);
    // Without this reset the next frame would double and pay again.
    prefs().setInt(keys::kRewardWatched1, 0);
}

void GameControllerScript::RateUsFunc() {
    // clearScreen offers the rating panel only while this key is not 1, so one press ends the
    // prompting for later levels too.
    prefs().setInt(keys::kRateUs, 1);
    SET_ACTIVE_OPTIONAL(rateUsCanvas, false);
    engine().application().openUrl(kStorePageUrl);
}

void GameControllerScript::MoreGamesLink() { engine().application().openUrl(kPublisherPageUrl); }

// Any reachability value other than these two counts as offline.
bool GameControllerScript::InternetStatus() {
    const auto r = engine().application().internetReachability;
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Acts only when offline; with a connection it does nothing.
void GameControllerScript::RewardVideo() {
    if (InternetStatus()) return;
    log().info("No Internet Coonnection");
    SET_ACTIVE_OPTIONAL(noInternetConnection, true);
    Invoke("OffInternetStatus", 2);
}

void GameControllerScript::RewardAdButton() {
    log().info("Rewards done");
    if (InternetStatus()) {
        log().info("cash added");
        return;
    }
    // NoInternetConnection is a different field from noInternetConnection, and only
    // disableNoInternetCanvas closes it, so the name invoked below must match.
    SET_ACTIVE_OPTIONAL(NoInternetConnection, true);
    Invoke("disableNoInternetCanvas", 2);
}

void GameControllerScript::RewardFailed() {
    // The failed and unavailable notices hide each other first, so they do not overlap.
    if (rewardUnavailibleCanvas && rewardUnavailibleCanvas.get()->activeSelf()) rewardUnavailibleCanvas.get()->setActive(false);
    SET_ACTIVE_OPTIONAL(rewardFailedCanvas, true);
    Invoke("OffInternetStatus", 2);
}

void GameControllerScript::RewardUnavailibe() {
    if (rewardFailedCanvas && rewardFailedCanvas.get()->activeSelf()) rewardFailedCanvas.get()->setActive(false);
    SET_ACTIVE_OPTIONAL(rewardUnavailibleCanvas, true);
    Invoke("OffInternetStatus", 2);
}

// Shared closing step of several notices: it hides all four panels, whichever of them was opened.
void GameControllerScript::OffInternetStatus() {
    SET_ACTIVE_OPTIONAL(noInternetConnection, false);
    SET_ACTIVE_OPTIONAL(rewardFailedCanvas, false);
    SET_ACTIVE_OPTIONAL(rewardUnavailibleCanvas, false);
    SET_ACTIVE_OPTIONAL(grantedcanvass, false);
}

void GameControllerScript::disableNoInternetCanvas() { SET_ACTIVE_OPTIONAL(NoInternetConnection, false); }
