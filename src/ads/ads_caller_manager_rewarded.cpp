// The rewarded ad and the app-open ad of the ad service.
//
// What runs where: inside an SDK callback only the loaded ads, isShowingAppOpenAd and loadTime are
// stored or cleared (in callbackState_, shared with the callbacks), events subscribed and the paid
// event's values taken; anything that reads or writes the preference store, requests an ad, destroys
// an ad or logs is queued on the main-thread executor.

#include <cstdint>

#include "ads/ads_caller_manager.h"
#include "core/pref_keys.h"
#include "core/wallet.h"
#include "level/game_controller_script.h"
#include "menu/main_menu_script.h"
#include "platform/engine/engine.h"

namespace {
constexpr auto kAppOpenLifetime = std::chrono::hours(4);
}  // namespace

// ---------------------------------------------------------------- rewarded ad

void AdsCallerManager::RequestAndLoadRewardedInterstitialAd() {
    if (ServicesOff() || !ConnectivityPasses()) return;
    auto state = callbackState_;
    auto service = engine::Ref<AdsCallerManager>(this);
    auto executor = executor_;
    ads::RewardedInterstitialAd::load(
        Sdk(), RewardedAdmobAdID, CreateAdRequest(),
        [state, service, executor](std::shared_ptr<ads::RewardedInterstitialAd> ad, std::optional<ads::AdError> error) {
            if (error || !ad) return;  // the ad held before, if any, stays
            state->rewarded.store(ad);
            // The ad's own handlers hold the state weakly: the state holds the ad.
            std::weak_ptr<CallbackState> weakState = state;
            ad->onAdFullScreenContentClosed += [weakState, service, executor] {
                if (auto st = weakState.lock()) st->rewarded.reset();
                executor.executeInUpdate([service] {
                    if (AdsCallerManager* s = service.get()) s->RequestAndLoadRewardedInterstitialAd();
                });
            };
            ad->onAdFullScreenContentFailed += [weakState](const ads::AdError&) {
                if (auto st = weakState.lock()) st->rewarded.reset();
            };
            ad->onAdFullScreenContentOpened += [] {};
        });
}

void AdsCallerManager::RewardedAdShowMultiple() {
    if (LowEndDevice()) {
        if (SceneIndex() != 1) prefs().setInt(keys::kRewardWacthed, 2);
        RequestAndLoadRewardedInterstitialAd();
        return;
    }
    if (ServicesOff()) return;
    if (ConnectivityPasses()) {
        if (auto ad = rewardedInterstitialAd.load()) {
            ad->show([service = engine::Ref<AdsCallerManager>(this), executor = executor_](const ads::Reward&) {
                executor.executeInUpdate([service] {
                    if (AdsCallerManager* s = service.get()) s->AnswerMultipleReward();
                });
            });
            return;
        }
    }
    prefs().setInt(keys::kRewardWacthed, 2);
    RequestAndLoadRewardedInterstitialAd();
}

void AdsCallerManager::AnswerMultipleReward() {
    // One earned reward answers every pending request.
    if (MainMenuScript::isFreeCash) {
        prefs().setInt(keys::kRewardWatched, 1);
        MainMenuScript::isFreeCash = false;
    }
    if (GameControllerScript::isDoubleReward) {
        prefs().setInt(keys::kRewardWatched1, 1);
        GameControllerScript::isDoubleReward = false;
    }
    RequestAndLoadRewardedInterstitialAd();
}

void AdsCallerManager::RewardedAdShow_Menu(int Adcounter) {
    auto record = std::make_shared<MenuRewardRecord>(MenuRewardRecord{Adcounter, engine::Ref<AdsCallerManager>(this)});
    if (!LowEndDevice()) {
        if (ServicesOff()) return;
        if (ConnectivityPasses()) {
            if (auto ad = rewardedInterstitialAd.load()) {
                ad->show([record, executor = executor_](const ads::Reward&) {
                    executor.executeInUpdate([record] { GrantMenuReward(*record); });
                });
                return;
            }
        }
    }
    if (SceneIndex() == 1) prefs().setInt(keys::kRewardWacthed, 3);
    RequestAndLoadRewardedInterstitialAd();
}

void AdsCallerManager::GrantMenuReward(MenuRewardRecord& record) {
    AdsCallerManager* s = record.service.get();
    if (!s) return;  // the service is gone with its engine
    engine::PreferenceStore& p = s->prefs();
    if (s->SceneIndex() == 1) {
        if (record.Adcounter == 0) {
            Wallet(p).creditAdCash(500);
            p.setInt(keys::kRewardWacthed, 1);
            record.Adcounter = 2;
        } else if (record.Adcounter == 1) {
            Wallet(p).creditAdCash(1000);
            p.setInt(keys::kRewardWacthed, 2);
            record.Adcounter = 2;
        }
    }
    s->RequestAndLoadRewardedInterstitialAd();
}

// ---------------------------------------------------------------- app-open ad

bool AdsCallerManager::IsAdAvailable() const {
    return appOpenAd.load() != nullptr && utcNow() - loadTime.load() < kAppOpenLifetime;
}

void AdsCallerManager::RequestAndLoadAppOpenAd() {
    if (IsAdAvailable()) return;
    auto state = callbackState_;
    ads::AppOpenAd::load(Sdk(), OpenAdId, ads::ScreenOrientation::LandscapeLeft, CreateAdRequest(),
                         [state, clock = utcNow](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> error) {
                             if (error || !ad) return;
                             // The time first, so the main loop never sees the new ad with an old time.
                             state->loadTime = clock();
                             state->appOpen.store(ad);
                         });
}

void AdsCallerManager::ReleaseAppOpenAd() {
    if (auto ad = appOpenAd.take()) {
        ad->destroy();
        RequestAndLoadAppOpenAd();
    }
}

void AdsCallerManager::ShowAppOpenAd() {
    if (isShowingAppOpenAd) return;
    auto ad = appOpenAd.load();
    if (!ad) return;
    // The ad's handlers hold the state weakly: the state holds the ad.
    std::weak_ptr<CallbackState> state = callbackState_;
    auto service = engine::Ref<AdsCallerManager>(this);
    auto executor = executor_;
    auto release = [service] {
        if (AdsCallerManager* s = service.get()) s->ReleaseAppOpenAd();
    };
    auto logLine = [service](std::string line) {
        if (AdsCallerManager* s = service.get()) s->log().info(line);
    };
    ad->onAdFullScreenContentClosed += [state, executor, release] {
        if (auto st = state.lock()) st->showingAppOpen = false;
        executor.executeInUpdate(release);
    };
    ad->onAdFullScreenContentFailed += [state, executor, release](const ads::AdError&) {
        if (auto st = state.lock()) st->showingAppOpen = false;
        executor.executeInUpdate(release);
    };
    ad->onAdFullScreenContentOpened += [state, executor, logLine] {
        if (auto st = state.lock()) st->showingAppOpen = true;
        executor.executeInUpdate([logLine] { logLine("AppOpenAd presented."); });
    };
    ad->onAdImpressionRecorded += [executor, logLine] {
        executor.executeInUpdate([logLine] { logLine("AppOpenAd recorded an impression."); });
    };
    ad->onAdPaid += [executor, logLine](const ads::AdValue& value) {
        std::string currency = value.currencyCode;
        int64_t amount = value.value;
        executor.executeInUpdate([logLine, currency, amount] {
            logLine(std::string("AppOpenAd received a paid event.") + " (currency: " + currency +
                    ", value: " + std::to_string(amount));
        });
    };
    ad->show();
}
