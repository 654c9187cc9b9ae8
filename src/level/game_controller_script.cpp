// GameControllerScript: registration, level start, the per-frame work, the one-second tick and the
// background notice. The other sources are listed at the top of the header.

#include "level/game_controller_script.h"

#include "ads/ads_caller_manager.h"
#include "core/pref_keys.h"
#include "core/wallet.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/kits/bike_rider.h"
#include "platform/components/kits/car_light_controller.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

// Both statics belong to the class, not to a controller, so their values carry over from one level
// to the next until Start or the launch hook below sets them.
bool GameControllerScript::isDoubleReward = false;
float GameControllerScript::presentLevelTimer = 0;

namespace {
// Amateur mode shows "UNLIMITED", but the same countdown runs underneath: 3600 ticks of one
// second, an hour of gameplay, and then the level fails.
constexpr float kAmateurTimeLimit = 3600.0f;
const engine::Color kLifeBarWarning{255, 140, 0, 1};  // on the 0..1 scale this saturates to yellow
const engine::Color kLifeBarDanger = engine::Color::red();

}  // namespace

// levelTime is only as fresh as the last refreshTime call. The pause, clear and game over panels
// take their time from here, so they agree with the gameplay display.
std::string GameControllerScript::shownTime() const {
    return prefs().getInt(keys::kMode) != keys::kModeAmateur ? levelTime : std::string("UNLIMITED");
}

// ---------------------------------------------------------------- level start

void GameControllerScript::Start() {
    // Must be false before the first LateUpdate, which would otherwise freeze the new level.
    IsAlreadyPaused = false;
    // The other modes keep the skybox that is already set; Update turns whichever one is in place.
    if (prefs().getInt(keys::kMode) == keys::kModePro) engine().materials().skybox = skyboxMaterial;
    Wallet(prefs()).startLevel();
    // The tick starts at once and repeats every second through all states; UpdateTime itself
    // ignores the ticks outside gameplay. The method is found by its registered name, so the
    // string and the op entry below must stay the same.
    InvokeRepeating("UpdateTime", 0, 1);

    if (AdsCallerManager* ads = AdsCallerManager::Instance())
        ads->ShowBanner();
    else
        log().debug("GameControllerScript: no ad service, banner not shown");

    // A level restarted from the pause or game over panel begins with time still frozen at 0. The
    // invoked steps wait on that time, so without this line neither the countdown nor the control
    // choice would come.
    engine().time().timeScale = 1;
    // The objective phase lasts cutSceneSubsTime seconds, after which the control choice is due.
    Invoke("controlSelectionFunction", static_cast<float>(cutSceneSubsTime));
    currentState = isObjective;

    // These two copies serve the setup below; pauseElements updates them together with the stored
    // settings.
    soundStatus = prefs().getInt(keys::kSound);
    musicStatus = prefs().getInt(keys::kMusic);
    if (engine::AudioSource* music = bgMusic.get()) {
        if (musicStatus != ON) {
            music->Stop();
            music->loop = false;
        } else {
            music->Play();
            music->loop = true;
        }
    } else {
        log().debug("GameControllerScript: no bgMusic source");
    }
    // Set in both cases, because pauseGame mutes the listener and a restart from there would
    // otherwise stay silent.
    engine().audio().setListenerVolume(soundStatus != ON ? 0.0f : 1.0f);

    const int mode = prefs().getInt(keys::kMode);
    // In pro mode the level's own gameTimer gives the seconds. The timer is a float and the field
    // is converted, so 300 means 300 ticks.
    if (mode == keys::kModePro)
        presentLevelTimer = static_cast<float>(gameTimer);
    else if (mode == keys::kModeAmateur)
        presentLevelTimer = kAmateurTimeLimit;

    // The stored vehicle choice is passed on as the index to spawn.
    instPlayer(prefs().getInt(keys::kSelectedVehicle));
}

// ---------------------------------------------------------------- every frame

void GameControllerScript::refreshTime() {
    // Turns the remaining seconds into the text that shownTime returns; the timer itself is not
    // changed here.
    readClock(presentLevelTimer);
}

// Each crash takes a third off the bar: 0 crashes give 1.0, 1 gives about 0.67, 2 about 0.33 and 3
// empty it.
void GameControllerScript::refreshLifeBar() {
    engine::Image* fill = lifeBarFill.get();
    if (!fill) return;
    fill->setFillAmount(1.0f - static_cast<float>(BikeRider::crashCount) / 3.0f);
    // The order matters: 0.33 after two crashes passes both tests, and the danger colour must be
    // the one written last. One crash, at 0.67, passes only the first.
    if (fill->fillAmount() <= 0.7f) fill->color = kLifeBarWarning;
    if (fill->fillAmount() <= 0.4f) fill->color = kLifeBarDanger;
}

void GameControllerScript::Update() {
    // The angle is computed from the total time, not added up per frame, so it does not depend on
    // the frame rate: at a multiplier of 2, 30 seconds give 60.
    if (const engine::MaterialRef& sky = engine().materials().skybox)
        sky->setFloat("_Rotation", engine().time().time() * skyboxSpeedMultiplier);
    refreshLifeBar();
    // Outside gameplay the text is left alone, so the panels keep the last time shown in play.
    if (currentState == isGamePlay) refreshTime();
    SwitchStates();
    // Polled here because the answer arrives as a stored preference, not as a call.
    grantDoubleReward();
}

// Panels are derived from currentState every frame, so a panel switched by hand lasts only if the
// state agrees with it. The numbers are the raw values of the state enum; reordering the enum
// would show the wrong panels.
void GameControllerScript::SwitchStates() {
    SET_ACTIVE_IF_SET(objectiveDialogue, currentState == 0);
    SET_ACTIVE_IF_SET(controlDialogue, currentState == 1);
    SET_ACTIVE_IF_SET(gameplayDialogue, currentState == 2);
    SET_ACTIVE_IF_SET(pauseDialogue, currentState == 3);
    SET_ACTIVE_IF_SET(levelClearDialogue, currentState == 4);
    SET_ACTIVE_IF_SET(gameOverDialogue, currentState == 5);
    SET_ACTIVE_IF_SET(loadingDialogue, currentState == 6);

    // The else matters: pauseGame sets isPause at once, and a separate second test would resume in
    // the same frame. Resuming goes through pauseElements(2), the same path as the panel's button.
    if (engine().input().getKeyDown(engine::KeyCode::Escape)) {
        if (currentState == isGamePlay)
            pauseGame();
        else if (currentState == isPause)
            pauseElements(2);
    }
}

// Runs after the Update calls of the frame, so a time scale that another script set there does not
// break the pause.
void GameControllerScript::LateUpdate() {
    if (IsAlreadyPaused) engine().time().timeScale = 0;
}

// Returning from the background restarts time unless the player had paused before leaving; then
// the pause holds.
void GameControllerScript::OnApplicationPause(bool paused) {
    engine().time().timeScale = (paused || IsAlreadyPaused) ? 0.0f : 1.0f;
}

// ---------------------------------------------------------------- the one-second tick

void GameControllerScript::UpdateTime() {
    // The repeating call goes on during the objective, the control choice and the end panels; this
    // test keeps them from using up the countdown.
    if (currentState != isGamePlay) return;
    // The tick can fall in the very frame gameplay began, before any gameplay frame has formatted the
    // time; formatting here too makes the first tick show the full countdown.
    refreshTime();
    if (engine::Text* t = gameScoreDisplay.get()) t->text = std::to_string(prefs().getInt(keys::kScore));
    if (engine::Text* t = gameTime.get()) t->text = shownTime();
    // Taken off after the display, so a limit of 300 shows 300 on the first tick. The 300th tick
    // shows the last second, reaches 0 and fails the level.
    presentLevelTimer -= 1;
    if (presentLevelTimer <= 0) {
        currentState = isGameOver;
        gameOver();
        SET_ACTIVE_OPTIONAL(gameOverDialogue, true);
        ToggleControlElements(0);
    }
}

// ---------------------------------------------------------------- registration

KICKSTAND_COMPONENT(GameControllerScript) {
    using G = GameControllerScript;
    // Fields and operations are bound to text names, and Invoke uses the operation names, so
    // renaming a method means changing its string and every Invoke of it. Two fields here differ
    // only in the case of their first letter, noInternetConnection and NoInternetConnection;
    // swapping them would bind the wrong panel.
    c.field("skyboxSpeedMultiplier", &G::skyboxSpeedMultiplier)
        .field("gameTimer", &G::gameTimer)
        .staticField("isDoubleReward", &G::isDoubleReward)
        .staticField("presentLevelTimer", &G::presentLevelTimer)
        .field("mins", &G::mins)
        .field("secs", &G::secs)
        .field("levelTime", &G::levelTime)
        .field("gameScore", &G::gameScore)
        .field("noInternetConnection", &G::noInternetConnection)
        .field("rewardFailedCanvas", &G::rewardFailedCanvas)
        .field("rewardUnavailibleCanvas", &G::rewardUnavailibleCanvas)
        .field("skyboxMaterial", &G::skyboxMaterial)
        .field("IsAlreadyPaused", &G::IsAlreadyPaused)
        .field("currentState", &G::currentState)
        .field("playerRef", &G::playerRef)
        .field("playerLights", &G::playerLights)
        .field("truckArray", &G::truckArray)
        .field("instPoint", &G::instPoint)
        .field("cameraObj", &G::cameraObj)
        .field("cutSceneSubsTime", &G::cutSceneSubsTime)
        .field("cutSceneCamera", &G::cutSceneCamera)
        .field("rewardbutton", &G::rewardbutton)
        .field("NoInternetConnection", &G::NoInternetConnection)
        .field("beforeENVPanel", &G::beforeENVPanel)
        .field("controls", &G::controls)
        .field("objectiveElements", &G::objectiveElements)
        .field("objectiveDialogue", &G::objectiveDialogue)
        .field("controlDialogue", &G::controlDialogue)
        .field("gameplayDialogue", &G::gameplayDialogue)
        .field("pauseDialogue", &G::pauseDialogue)
        .field("levelClearDialogue", &G::levelClearDialogue)
        .field("gameOverDialogue", &G::gameOverDialogue)
        .field("loadingDialogue", &G::loadingDialogue)
        .field("grantedcanvass", &G::grantedcanvass)
        .field("rateUsCanvas", &G::rateUsCanvas)
        .field("gameTime", &G::gameTime)
        .field("gameScoreDisplay", &G::gameScoreDisplay)
        .field("pauseGameTime", &G::pauseGameTime)
        .field("levelClearTime", &G::levelClearTime)
        .field("gameOverTime", &G::gameOverTime)
        .field("pauseScore", &G::pauseScore)
        .field("levelClearScore", &G::levelClearScore)
        .field("gameOverScore", &G::gameOverScore)
        .field("buttonControls", &G::buttonControls)
        .field("steeringControls", &G::steeringControls)
        .field("tiltControls", &G::tiltControls)
        .field("bgMusic", &G::bgMusic)
        .field("winningSound", &G::winningSound)
        .field("tempClip", &G::tempClip)
        .field("soundStatus", &G::soundStatus)
        .field("musicStatus", &G::musicStatus)
        .field("Sound", &G::Sound)
        .field("Music", &G::Music)
        .field("loadingBG", &G::loadingBG)
        .field("speed", &G::speed)
        .field("gear", &G::gear)
        .field("needle", &G::needle)
        .field("crashesThreshold", &G::crashesThreshold)
        .field("lifeBarFill", &G::lifeBarFill)
        .atLaunch([] {
            // The statics need their own reset, because creating a new controller does not
            // initialise them again.
            GameControllerScript::isDoubleReward = false;
            GameControllerScript::presentLevelTimer = 0;
        })
        // timer, states, panels
        .op("UpdateTime", &G::UpdateTime)
        .op("SwitchStates", &G::SwitchStates)
        .op("pauseGame", &G::pauseGame)
        .op("pauseElements", &G::pauseElements)
        .op("switchToPlayMode", &G::switchToPlayMode)
        .op("SwitchToPlay", &G::SwitchToPlay)
        .op("PlayMusic", &G::PlayMusic)
        .op("gameOver", &G::gameOver)
        .op("LevelClear", &G::LevelClear)
        .op("clearScreen", &G::clearScreen)
        .op("levelClearMenu", &G::levelClearMenu)
        .op("gameOverMenu", &G::gameOverMenu)
        .op("OffBeforeENVPanel", &G::OffBeforeENVPanel)
        // bike, camera and controls
        .op("instPlayer", &G::instPlayer)
        .op("SetCamera", &G::SetCamera)
        .op("SetControls", &G::SetControls)
        .op("ToggleControlElements", &G::ToggleControlElements)
        .op("controlSelectionFunction", &G::controlSelectionFunction)
        .op("selectControls", &G::selectControls)
        .op("selectControlsInPause", &G::selectControlsInPause)
        .op("GameplayButtons", &G::GameplayButtons)
        .op("playSound", &G::playSound)
        // rewards, notices, rating
        .op("DoubleReward", &G::DoubleReward)
        .op("RateUsFunc", &G::RateUsFunc)
        .op("MoreGamesLink", &G::MoreGamesLink)
        .op("RewardVideo", &G::RewardVideo)
        .op("RewardAdButton", &G::RewardAdButton)
        .op("RewardFailed", &G::RewardFailed)
        .op("RewardUnavailibe", &G::RewardUnavailibe)
        .op("OffInternetStatus", &G::OffInternetStatus)
        .op("disableNoInternetCanvas", &G::disableNoInternetCanvas);
}
