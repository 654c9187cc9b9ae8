// GameControllerScript: pause and resume, the gameplay music, failure, level clear with progress and
// reward, the panels' scene changes and the loading routine.

#include <cmath>

#include "core/pref_keys.h"
#include "core/saturating.h"
#include "core/wallet.h"
#include "level/game_controller_script.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/kits/bike_rider.h"
#include "platform/components/ui/text.h"

namespace {
// The element of a panel's indicator list that the sound and music buttons switch (optional, like the
// panels: a list without it logs one debug line).
#define SET_INDICATOR(list, on)                                                   \
    do {                                                                          \
        if ((list).size() < 2) {                                                  \
            log().debug("GameControllerScript: indicator list has no element 1"); \
            break;                                                                \
        }                                                                         \
        SET_ACTIVE_AT_OPTIONAL(list, 1, on);                                      \
    } while (0)
constexpr int kAmateurReward = 2000;
}  // namespace

// ---------------------------------------------------------------- entering gameplay

void GameControllerScript::switchToPlayMode() {
    if (currentState == isControlSelection) {
        SET_ACTIVE_OPTIONAL(controlDialogue, false);
        ToggleControlElements(1);
        currentState = isGamePlay;
        SetControls();
        Invoke("PlayMusic", 2);
    }
    if (currentState == isPause) SetControls();
}

// ---------------------------------------------------------------- pause

void GameControllerScript::pauseGame() {
    SET_ACTIVE_OPTIONAL(pauseDialogue, true);
    currentState = isPause;
    ToggleControlElements(0);
    engine().time().timeScale = 0;
    engine().audio().setListenerVolume(0);
    SET_TEXT_OPTIONAL(pauseGameTime, shownTime());
    SET_TEXT_OPTIONAL(pauseScore, std::to_string(prefs().getInt(keys::kScore)));
    if (InternetStatus()) prefs().setInt(keys::kPauseAdCallDB, 1);
    IsAlreadyPaused = true;
}

void GameControllerScript::pauseElements(int action) {
    switch (action) {
    case 0:
        startLoading(keys::kMenuScene);
        break;
    case 1:
        startLoading(sceneIndex());
        break;
    case 2:
        engine().time().timeScale = 1;
        IsAlreadyPaused = false;
        currentState = isGamePlay;
        SET_ACTIVE_OPTIONAL(pauseDialogue, false);
        ToggleControlElements(1);
        if (prefs().getInt(keys::kSound) == ON) engine().audio().setListenerVolume(1);
        break;
    case 3:
        if (prefs().getInt(keys::kMusic) != ON) {
            prefs().setInt(keys::kMusic, ON);
            musicStatus = ON;
            SET_INDICATOR(Music, true);
            if (engine::AudioSource* m = bgMusic.get()) m->Play();
        } else {
            prefs().setInt(keys::kMusic, OFF);
            musicStatus = OFF;
            SET_INDICATOR(Music, false);
            if (engine::AudioSource* m = bgMusic.get()) m->Stop();
        }
        break;
    case 4:
        if (prefs().getInt(keys::kSound) != ON) {
            prefs().setInt(keys::kSound, ON);
            soundStatus = ON;
            SET_INDICATOR(Sound, false);
            engine().audio().setListenerVolume(1);
        } else {
            prefs().setInt(keys::kSound, OFF);
            soundStatus = OFF;
            SET_INDICATOR(Sound, true);
            engine().audio().setListenerVolume(0);
        }
        break;
    default:
        break;
    }
}

void GameControllerScript::SwitchToPlay() {
    if (currentState != isPause) return;
    IsAlreadyPaused = false;
    engine().time().timeScale = 1;
    engine().audio().setListenerVolume(1);
    SET_ACTIVE_OPTIONAL(pauseDialogue, false);
    ToggleControlElements(1);
    currentState = isGamePlay;
    SetControls();
}

// ---------------------------------------------------------------- failure

void GameControllerScript::gameOver() {
    if (InternetStatus()) prefs().setInt(keys::kLvlFailedAdCallDB, 1);

    // The rider must not report the failure again. A level without a rider object named "Player" (or
    // one without the rider component) still fails; the lookup just has nothing to clear.
    if (engine::GameObject* player = engine().find("Player")) {
        if (BikeRider* rider = player->getComponent<BikeRider>())
            rider->gameOverArmed = false;
        else
            log().debug("GameControllerScript: \"Player\" carries no BikeRider");
    } else {
        log().debug("GameControllerScript: no object named \"Player\" at gameOver");
    }

    currentState = isGameOver;
    levelFailed = true;
    engine().time().timeScale = 0;
    // A failure within a second of a clear must stay a failure: the frozen time keeps the pending
    // "clearScreen" back, but coming back from the background unfreezes a failed level, and the clear
    // screen would then turn it into a paid clear again.
    CancelInvoke("clearScreen");
    if (engine::AudioSource* music = bgMusic.get()) {
        music->Stop();
        music->clip = nullptr;
    }
    ToggleControlElements(0);
    SET_ACTIVE_OPTIONAL(gameOverDialogue, true);
    SET_TEXT_OPTIONAL(gameOverTime, shownTime());
    Wallet wallet(prefs());
    wallet.settleFailure();
    SET_TEXT_OPTIONAL(gameOverScore, std::to_string(wallet.score()));
}

// ---------------------------------------------------------------- level clear

void GameControllerScript::LevelClear() {
    if (levelFailed) {
        log().debug("GameControllerScript: LevelClear ignored, the level has failed");
        return;
    }
    if (prefs().getInt(keys::kMusic) == ON) {
        if (engine::AudioSource* music = bgMusic.get()) {
            music->Stop();
            music->clip = winningSound;
            music->loop = false;
            music->Play();
        }
    }
    ToggleControlElements(0);

    const int s = sceneIndex();
    const int mode = prefs().getInt(keys::kMode);
    const char* counter = mode == keys::kModeAmateur ? keys::kLevelsClearedAmature
                          : mode == keys::kModePro   ? keys::kLevelsClearedPro
                                                     : nullptr;
    if (counter && prefs().getInt(counter) <= s + 1) prefs().setInt(counter, s + 1);

    currentState = isLevelClear;
    SET_TEXT_OPTIONAL(levelClearTime, shownTime());
    Invoke("clearScreen", 1);
}

void GameControllerScript::clearScreen() {
    if (levelFailed) return;
    currentState = isLevelClear;
    if (InternetStatus()) prefs().setInt(keys::kLvlCompleteAdCallDB, 1);

    const int64_t s = sceneIndex();
    const int32_t timePart = saturating::wholeInt32(std::floor(gameScore));
    Wallet wallet(prefs());
    if (prefs().getInt(keys::kMode) != keys::kModeAmateur) {
        // "gamescore" keeps the reward as saved (32-bit); the cash is paid the whole sum.
        prefs().setInt(keys::kGameScore, saturating::add(timePart, 100 * s + 100));
        wallet.addCash(100 * s + timePart + 100);
    } else {
        prefs().setInt(keys::kGameScore, kAmateurReward);
        wallet.addCash(prefs().getInt(keys::kGameScore));
    }
    SET_TEXT_OPTIONAL(levelClearScore, std::to_string(prefs().getInt(keys::kGameScore)));

    if (InternetStatus() && prefs().getInt(keys::kRateUs) != 1 && keys::offersRating(s)) SET_ACTIVE_OPTIONAL(rateUsCanvas, true);
}

// ---------------------------------------------------------------- scene changes

void GameControllerScript::startLoading(int index) {
    // A scene the build does not have (next level after the last one) would leave the player on the
    // loading screen for good; the panel stays up instead, so another choice is still possible.
    if (index < 0 || index >= static_cast<int>(engine().buildList().size())) {
        log().debug("GameControllerScript: no scene " + std::to_string(index) + " in the build list");
        return;
    }
    currentState = isLoading;
    loadingProgress = engine().loadSceneAsync(index);
    StartCoroutine(showProgress());
}

engine::Routine GameControllerScript::showProgress() {
    SET_ACTIVE_OPTIONAL(loadingBG, true);
    while (loadingProgress && !loadingProgress->isDone() && !loadingProgress->failed()) co_await engine::NextFrame{};
}

void GameControllerScript::OffBeforeENVPanel() { SET_ACTIVE_OPTIONAL(beforeENVPanel, false); }
