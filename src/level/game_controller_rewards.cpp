// GameControllerScript: the double reward, the connectivity and ad notices, the rating prompt and the
// store pages.

#include "core/pref_keys.h"
#include "core/saturating.h"
#include "core/wallet.h"
#include "level/game_controller_script.h"
#include "platform/engine/engine.h"
#include "platform/components/ui/text.h"

namespace {
void setActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.get()) go->setActive(on);
}
bool isActive(const engine::Ref<engine::GameObject>& ref) {
    engine::GameObject* go = ref.get();
    return go && go->activeSelf();
}
}  // namespace

void GameControllerScript::DoubleReward() {
    prefs().setInt(keys::kRewardAdCallDB, 1);
    isDoubleReward = true;
}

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
    const int32_t doubled = saturating::add(reward, reward);
    prefs().setInt(keys::kGameScore, doubled);
    if (engine::Text* t = levelClearScore.get()) t->text = std::to_string(doubled);
    Wallet(prefs()).addCash(doubled);
    prefs().setInt(keys::kRewardWatched1, 0);
}

void GameControllerScript::RateUsFunc() {
    prefs().setInt(keys::kRateUs, 1);
    setActive(rateUsCanvas, false);
    engine().application().openUrl(kStorePageUrl);
}

void GameControllerScript::MoreGamesLink() { engine().application().openUrl(kPublisherPageUrl); }

bool GameControllerScript::InternetStatus() {
    const auto r = engine().application().internetReachability;
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void GameControllerScript::RewardVideo() {
    if (InternetStatus()) return;
    log().info("No Internet Coonnection");
    setActive(noInternetConnection, true);
    Invoke("OffInternetStatus", 2);
}

void GameControllerScript::RewardAdButton() {
    log().info("Rewards done");
    if (InternetStatus()) {
        log().info("cash added");
        return;
    }
    setActive(NoInternetConnection, true);
    Invoke("disableNoInternetCanvas", 2);
}

void GameControllerScript::RewardFailed() {
    if (isActive(rewardUnavailibleCanvas)) setActive(rewardUnavailibleCanvas, false);
    setActive(rewardFailedCanvas, true);
    Invoke("OffInternetStatus", 2);
}

void GameControllerScript::RewardUnavailibe() {
    if (isActive(rewardFailedCanvas)) setActive(rewardFailedCanvas, false);
    setActive(rewardUnavailibleCanvas, true);
    Invoke("OffInternetStatus", 2);
}

void GameControllerScript::OffInternetStatus() {
    setActive(noInternetConnection, false);
    setActive(rewardFailedCanvas, false);
    setActive(rewardUnavailibleCanvas, false);
    setActive(grantedcanvass, false);
}

void GameControllerScript::disableNoInternetCanvas() { setActive(NoInternetConnection, false); }
