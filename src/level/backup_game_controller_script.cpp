// BackupGameControllerScript: registration, level start, per-frame work, the one-second tick, the
// vehicle spawn with its shadows, and the light and sound buttons. The flow is in
// backup_game_controller_flow.cpp.

#include "level/backup_game_controller_script.h"


#include "cameras/follow_script.h"
#include "core/pref_keys.h"
#include "core/wallet.h"
#include "level/game_controller_script.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/kits/car_controller.h"
#include "platform/components/kits/car_light_controller.h"
#include "platform/components/ui/text.h"

// Searched afresh on each call, and null while no vehicle is spawned or it carries no
// CarController, so callers test the result.
engine::CarController* BackupGameControllerScript::playerCar() const {
    engine::GameObject* v = playerRef.get();
    return v ? v->getComponentInChildren<engine::CarController>(true) : nullptr;
}

// ---------------------------------------------------------------- level start

void BackupGameControllerScript::Start() {
    // gameOver copies "Score" back over "Cash", so the purse has to be filled before the level can
    // fail; otherwise a failure would restore the amount left from an earlier level.
    Wallet(prefs()).startLevel();
    // The tick runs from the first moment, but UpdateTime returns until the state is isGamePlay,
    // so the objective and control screens use up none of the level's time.
    InvokeRepeating("UpdateTime", 0, 1);
    // Restarting from the pause panel arrives here with timeScale still 0.
    engine().time().timeScale = 1;
    Invoke("controlSelectionFunction", static_cast<float>(cutSceneSubsTime));
    // controlSelectionFunction acts only in this state, so it must be set before the delayed call
    // falls due.
    currentState = isObjective;

    const int music = prefs().getInt(keys::kMusic);
    const int sound = prefs().getInt(keys::kSound);
    // Muted only when both settings are OFF; with either one on, the listener stays at full
    // volume.
    engine().audio().setListenerVolume(music == OFF && sound == OFF ? 0.0f : 1.0f);
    if (sound == ON) {
        if (engine::AudioSource* src = bgMusic.get()) {
            // The instructions borrow the music source, so its own clip is kept in tempClip before
            // being replaced. Taking it after the assignment would save the instructions clip
            // instead.
            tempClip = src->clip;
            src->Stop();
            src->clip = instructions;
            src->loop = false;
            src->Play();
        } else {
            log().debug("BackupGameControllerScript: no bgMusic source for the instructions");
        }
    }

    const int s = sceneIndex();
    const int mode = prefs().getInt(keys::kMode);
    if (mode == keys::kModePro || mode == keys::kModeAmateur) {
        // One table serves both modes: amateur times sit at the scene index, pro times
        // kProTimerOffset entries further on. In another mode, or with an index outside the table,
        // presentLevelTimer keeps the value it already has.
        const int entry = mode == keys::kModePro ? s + kProTimerOffset : s;
        if (entry >= 0 && entry < static_cast<int>(gameTimer.size()))
            presentLevelTimer = static_cast<float>(gameTimer[entry]);
        else
            log().debug("BackupGameControllerScript: gameTimer has no entry " + std::to_string(entry) + " (size " +
                        std::to_string(gameTimer.size()) + ")");
    }
    SET_ACTIVE_OPTIONAL(fences, mode == keys::kModePro);
    instPlayer(prefs().getInt(keys::kSelectedVehicle));
}

// ---------------------------------------------------------------- spawn

void BackupGameControllerScript::instPlayer(int index) {
    engine::GameObject* vehicle = spawnVehicle(index);
    // With no vehicle there is nothing to follow, so the shadows are left as they are and the
    // camera rig is not switched on here.
    if (!vehicle) return;

    // A missing shadow, FollowScript or follow point is only logged: the level stays playable
    // without a shadow, so the spawn carries on.
    if (FollowScript* follow = shadow ? shadow->getComponent<FollowScript>() : nullptr) {
        if (engine::Transform* point = vehicle->transform().find("ShadowFollowPoint"))
            follow->followObject(point, false);
        else
            log().debug("BackupGameControllerScript: the vehicle has no ShadowFollowPoint");
    } else {
        log().debug("BackupGameControllerScript: no shadow with a FollowScript");
    }
    if (isTrailer) {
        FollowScript* follow = trailerShadow ? trailerShadow->getComponent<FollowScript>() : nullptr;
        // The point is looked up in two steps, the cargo box first and then its child, so a
        // vehicle without the box yields a null point and not a call on null.
        engine::Transform* cargo = vehicle->transform().find("Cargo_Box");
        engine::Transform* point = cargo ? cargo->find("TrailerShadowPoint") : nullptr;
        if (follow && point)
            follow->followObject(point, true);
        else
            log().debug("BackupGameControllerScript: trailer shadow needs a FollowScript and Cargo_Box/TrailerShadowPoint");
        log().info("trailerAttached");
    } else if (engine::GameObject* ts = trailerShadow.get()) {
        // Without a trailer, any transform the trailer shadow was set to follow is dropped, so it
        // does not keep tracking something unrelated to this vehicle.
        if (FollowScript* follow = ts->getComponent<FollowScript>()) follow->followTransform = nullptr;
    }
    // Comes last, so the rig wakes only after the vehicle exists and its shadows have been given
    // their targets.
    SET_ACTIVE_OPTIONAL(cameraObj, true);
}

// ---------------------------------------------------------------- every frame

void BackupGameControllerScript::refreshTime() {
    readClock(presentLevelTimer);
}

void BackupGameControllerScript::Update() {
    refreshTime();
    if (engine().input().getKeyDown(engine::KeyCode::Escape)) {
        // The else matters: resuming sets isGamePlay at once, so two separate tests would let a
        // single press resume and then pause again. In states other than these two, Escape does
        // nothing.
        if (currentState == isPause)
            pauseElements(2);
        else if (currentState == isGamePlay)
            pauseGame();
    }
}

void BackupGameControllerScript::UpdateTime() {
    // Pausing, failing or clearing the level stops the countdown through this test alone; the
    // repeating call itself keeps going.
    if (currentState != isGamePlay) return;
    if (engine::Text* t = gameScoreDisplay.get()) t->text = std::to_string(prefs().getInt(keys::kScore));
    if (engine::Text* t = gameTime.get()) t->text = levelTime;
    // One unit per tick equals one second only because Start repeats this method every second; a
    // change to that interval has to change this step too. A timer of 90 runs out on the 90th tick
    // spent in play.
    presentLevelTimer -= 1;
    if (presentLevelTimer <= 0) {
        // Out of isGamePlay, the next tick returns at the top, so running out of time is handled
        // once.
        currentState = isGameOver;
        gameOver();
        SET_ACTIVE_OPTIONAL(gameOverDialogue, true);
        setControlsActive(false);
    }
}

// ---------------------------------------------------------------- lights and sounds

CarLightController* BackupGameControllerScript::lights() {
    // The indicator, light and sound buttons all reach the vehicle through this lookup. Null means
    // there is no controller to act on, so each caller tests the result and a press without one is
    // logged and otherwise ignored.
    CarLightController* l = playerLights.get();
    if (!l) log().debug("BackupGameControllerScript: the vehicle has no light controller");
    return l;
}

void BackupGameControllerScript::leftInd() {
    if (CarLightController* l = lights()) l->leftIndicatorOn();
}
void BackupGameControllerScript::rightInd() {
    if (CarLightController* l = lights()) l->rightIndicatorOn();
}
void BackupGameControllerScript::doubleInd() {
    if (CarLightController* l = lights()) l->bothIndicators();
}
void BackupGameControllerScript::frontLights() {
    if (CarLightController* l = lights()) l->frontLights();
}

void BackupGameControllerScript::playSound(int soundToPlay) {
    // Checked before the vehicle is looked up, so a wrongly wired button is reported even when no
    // light controller is present. The bounds mirror the cases below: a sixth sound needs a new
    // case and a higher upper limit.
    if (soundToPlay < 0 || soundToPlay > 4) {
        log().info("Wrong entry in playSound");
        return;
    }
    CarLightController* l = lights();
    if (!l) return;
    switch (soundToPlay) {
    case 0: l->reverseSound(); break;
    case 1: l->brakeSound(); break;
    case 2: l->wiperSound(); break;
    case 3: l->horn(); break;
    case 4: l->radioChatter(); break;
    }
}

// ---------------------------------------------------------------- registration

KICKSTAND_COMPONENT(BackupGameControllerScript) {
    using B = BackupGameControllerScript;
    // Ties string names to members. The methods that this class schedules by name with Invoke and
    // InvokeRepeating, controlSelectionFunction, UpdateTime, PlayMusic and clearScreen, are listed
    // as operations under the same spelling, so a rename has to be made in both places.
    // loadingProgress is exposed as a yes-or-no property telling whether a load object is held;
    // its setter ignores what is written, so setting it can neither start nor drop a load.
    c.field("gameTimer", &B::gameTimer)
        .field("presentLevelTimer", &B::presentLevelTimer)
        .field("mins", &B::mins)
        .field("secs", &B::secs)
        .field("levelTime", &B::levelTime)
        .field("gameScore", &B::gameScore)
        .field("currentState", &B::currentState)
        .field("playerRef", &B::playerRef)
        .field("playerLights", &B::playerLights)
        .field("truckArray", &B::truckArray)
        .field("isTrailer", &B::isTrailer)
        .field("instPoint", &B::instPoint)
        .field("cameraObj", &B::cameraObj)
        .field("shadow", &B::shadow)
        .field("trailerShadow", &B::trailerShadow)
        .field("controls", &B::controls)
        .field("objectiveElements", &B::objectiveElements)
        .field("pauseDialogue", &B::pauseDialogue)
        .field("controlDialogue", &B::controlDialogue)
        .field("levelClearDialogue", &B::levelClearDialogue)
        .field("gameOverDialogue", &B::gameOverDialogue)
        .field("gameTime", &B::gameTime)
        .field("gameScoreDisplay", &B::gameScoreDisplay)
        .field("pauseGameTime", &B::pauseGameTime)
        .field("levelClearTime", &B::levelClearTime)
        .field("gameOverTime", &B::gameOverTime)
        .field("pauseScore", &B::pauseScore)
        .field("levelClearScore", &B::levelClearScore)
        .field("gameOverScore", &B::gameOverScore)
        .field("posx", &B::posx)
        .field("cutSceneSubsTime", &B::cutSceneSubsTime)
        .field("winningText", &B::winningText)
        .field("nextLevelButton", &B::nextLevelButton)
        .field("sameLevelButton", &B::sameLevelButton)
        .field("engineButton", &B::engineButton)
        .field("typeOfControl", &B::typeOfControl)
        .field("bgMusic", &B::bgMusic)
        .field("winningSound", &B::winningSound)
        .field("instructions", &B::instructions)
        .field("tempClip", &B::tempClip)
        .field("loadingBG", &B::loadingBG)
        .field("truck", &B::truck)
        .field("blackBG", &B::blackBG)
        .field("blueBG", &B::blueBG)
        .property<bool>(
            "loadingProgress", [](const B& b) { return b.loadingProgress != nullptr; }, [](B&, bool) {})
        .field("fences", &B::fences)
        .field("counter", &B::counter)
        .op("selectControls", &B::selectControls)
        .op("skipCutScene", &B::skipCutScene)
        .op("toggleEngine", &B::toggleEngine)
        .op("pauseGame", &B::pauseGame)
        .op("pauseElements", &B::pauseElements)
        .op("levelClearMenu", &B::levelClearMenu)
        .op("gameOverMenu", &B::gameOverMenu)
        .op("leftInd", &B::leftInd)
        .op("rightInd", &B::rightInd)
        .op("doubleInd", &B::doubleInd)
        .op("frontLights", &B::frontLights)
        .op("playSound", &B::playSound)
        .op("LevelClear", &B::LevelClear)
        .op("gameOver", &B::gameOver)
        .op("UpdateTime", &B::UpdateTime)
        .op("controlSelectionFunction", &B::controlSelectionFunction)
        .op("PlayMusic", &B::PlayMusic)
        .op("clearScreen", &B::clearScreen)
        .op("instPlayer", &B::instPlayer)
        .op("switchToPlayMode", &B::switchToPlayMode)
        .op("SetKitCamera", &B::SetKitCamera)
        .op("SetControls", &B::SetControls)
        .op("UIKitControls", &B::UIKitControls)
        .op("StopEngineKit", &B::StopEngineKit);
}
