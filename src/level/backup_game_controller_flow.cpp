// BackupGameControllerScript: the objective phase's end, the control choice, the engine start, pause
// and resume, failure, level clear, the panels' scene changes and the loading bar.

#include "cameras/kit_cam_manager.h"
#include "core/pref_keys.h"
#include "core/saturating.h"
#include "core/wallet.h"
#include "level/backup_game_controller_script.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/kits/car_chase_camera.h"
#include "platform/components/kits/car_controller.h"
#include "platform/components/kits/car_touch_control.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/ui/text.h"

namespace {
// These match the number selectControls receives; any other number leaves both flags off in
// SetControls.
constexpr int kSchemeWheel = 1;
constexpr int kSchemeTilt = 2;
}  // namespace

void BackupGameControllerScript::setControlsActive(bool on) { SET_ACTIVE_ALL_OPTIONAL(controls, on); }

// ---------------------------------------------------------------- objective phase and control choice

void BackupGameControllerScript::skipCutScene() { controlSelectionFunction(); }

void BackupGameControllerScript::controlSelectionFunction() {
    // Both the delayed call set up in Start and skipCutScene arrive here. Whichever comes second
    // finds the state moved on and returns, so an early skip does not bring the dialogue back when
    // the delay runs out.
    if (currentState != isObjective) return;
    currentState = isControlSelection;
    for (auto& e : objectiveElements)
        if (engine::GameObject* go = e.get()) engine().destroy(go);
    SET_ACTIVE_OPTIONAL(controlDialogue, true);
}

void BackupGameControllerScript::selectControls(int controlsType) {
    // Stored before the switch because SetControls, called from switchToPlayMode, reads it.
    typeOfControl = controlsType;
    switchToPlayMode();
}

void BackupGameControllerScript::switchToPlayMode() {
    // Only an open control choice may move on to waiting for the engine start; a repeated press
    // must not put a running level back into that state.
    if (currentState != isControlSelection) return;
    SET_ACTIVE_OPTIONAL(controlDialogue, false);
    setControlsActive(true);
    SetKitCamera();
    SetControls();
    currentState = isWaitForStart;
}

// Points the camera rig at the spawned vehicle in two independent steps: first the CarChaseCamera,
// then the KitCamManager. A rig without the first is logged and still gets the second.
void BackupGameControllerScript::SetKitCamera() {
    engine::GameObject* rig = cameraObj.get();
    engine::GameObject* vehicle = playerRef.get();
    if (!rig || !vehicle) {
        log().debug("BackupGameControllerScript: camera binding needs the camera rig and a spawned vehicle");
        return;
    }
    if (CarChaseCamera* chase = rig->getComponentInChildren<CarChaseCamera>(true)) {
        chase->playerCar = vehicle;
        // The followed body: the vehicle's rigid body, or without one the kit's own drive.
        if (engine::Rigidbody* body = vehicle->getComponent<engine::Rigidbody>()) {
            chase->playerRigid = body;
        } else {
            for (auto& comp : vehicle->components())
                if (dynamic_cast<engine::ForceReceiver*>(comp.get())) {
                    // The first component that is a ForceReceiver wins, so the order of the
                    // vehicle's components decides when there are several.
                    chase->playerRigid = comp.get();
                    break;
                }
        }
    } else {
        log().debug("BackupGameControllerScript: the camera rig has no CarChaseCamera");
    }
    KitCamManager* manager = rig->getComponentInChildren<KitCamManager>(true);
    if (!manager) {
        log().debug("BackupGameControllerScript: the camera rig has no KitCamManager");
        return;
    }
    // Set before ChangeCamera, so that call already finds the new vehicle as its target.
    manager->target = vehicle;
    manager->ChangeCamera();
}

void BackupGameControllerScript::SetControls() {
    engine::CarController* car = playerCar();
    if (!car) {
        log().debug("BackupGameControllerScript: no vehicle controller to hand the scheme to");
        return;
    }
    // Both flags are written each time, so choosing one scheme clears the other: 2 gives
    // accelerometer on and wheel off, 1 the reverse.
    car->useAccelerometer = typeOfControl == kSchemeTilt;
    car->steeringWheelControl = typeOfControl == kSchemeWheel;
}

// ---------------------------------------------------------------- engine start

void BackupGameControllerScript::toggleEngine() {
    // Accepts one press per start: the state becomes isGamePlay at the end, so another press
    // returns here and neither hands over the controls nor schedules the music again.
    if (currentState != isWaitForStart) return;
    UIKitControls();
    // engineButton is an index into controls, so it is checked against the list before use. A
    // wrong index only leaves the button showing; the level still starts.
    if (engineButton >= 0 && engineButton < static_cast<int>(controls.size()))
        SET_ACTIVE_AT_OPTIONAL(controls, engineButton, false);
    else
        log().debug("BackupGameControllerScript: engineButton " + std::to_string(engineButton) + " is outside controls (size " +
                    std::to_string(controls.size()) + ")");
    Invoke("PlayMusic", 2);
    // From here on UpdateTime counts the level clock down and Escape can pause; in the earlier
    // states both do nothing.
    currentState = isGamePlay;
}

void BackupGameControllerScript::UIKitControls() {
    // The kit takes throttle, brake, left, right, handbrake; the scene lists right before left.
    static constexpr int kOrder[engine::CarController::kTouchControlCount] = {0, 1, 3, 2, 4};
    std::vector<CarTouchControl*> touch;
    // The slots are filled from controls[0], [1], [3], [2] and [4], in that order.
    for (int index : kOrder) {
        CarTouchControl* t = nullptr;
        if (index < static_cast<int>(controls.size()))
            if (engine::GameObject* go = controls[index].get()) t = go->getComponent<CarTouchControl>();
        if (!t) log().debug("BackupGameControllerScript: controls[" + std::to_string(index) + "] is no touch control");
        // A missing control is passed as null to keep its slot. If it were skipped with
        // controls[1] absent, left would slide into the brake slot and the rest would follow.
        touch.push_back(t);
    }
    engine::CarController* car = playerCar();
    if (!car) {
        log().debug("BackupGameControllerScript: no vehicle controller for the touch controls");
        return;
    }
    car->setTouchControls(touch);
    car->setEngineRunning(true);
    car->setTouchMode(true);
}

void BackupGameControllerScript::StopEngineKit() {
    if (engine::CarController* car = playerCar()) car->setEngineRunning(false);
}

// ---------------------------------------------------------------- pause

void BackupGameControllerScript::pauseGame() {
    // Resuming sets isGamePlay, so a pause taken while waiting for the start would bypass
    // toggleEngine, which hands over the touch controls and starts the engine.
    if (currentState == isWaitForStart) return;
    SET_ACTIVE_OPTIONAL(pauseDialogue, true);
    currentState = isPause;
    setControlsActive(false);
    // Stays 0 until pauseElements resumes the game or the Start of a reloaded level sets it back
    // to 1.
    engine().time().timeScale = 0;
    engine().audio().setListenerVolume(0);
    SET_TEXT_OPTIONAL(pauseGameTime, levelTime);
    // Shows the level's purse with its charges taken off, not "Cash", which is unchanged until the
    // level ends.
    SET_TEXT_OPTIONAL(pauseScore, std::to_string(prefs().getInt(keys::kScore)));
}

void BackupGameControllerScript::pauseElements(int action) {
    // The codes come from the panel's buttons, and Update passes 2 for Escape: 2 resumes, 1 loads
    // this scene again, 0 loads the menu. Other codes are ignored.
    switch (action) {
    case 2:
        engine().time().timeScale = 1;
        currentState = isGamePlay;
        SET_ACTIVE_OPTIONAL(pauseDialogue, false);
        // pauseGame hid the whole list, including the engine button that toggleEngine had already
        // put away. Restoring skips that one by name, so it does not reappear while the engine
        // runs.
        for (auto& c : controls)
            if (engine::GameObject* go = c.get(); go && go->name != kEngineButtonName) go->setActive(true);
        if (prefs().getInt(keys::kSound) == ON) engine().audio().setListenerVolume(1);
        break;
    case 1: startLoading(sceneIndex()); break;
    case 0: startLoading(keys::kMenuScene); break;
    default: break;
    }
}

// ---------------------------------------------------------------- failure

void BackupGameControllerScript::gameOver() {
    if (sceneIndex() != 1) log().info("in Ad area Game Over");
    currentState = isGameOver;
    StopEngineKit();
    // A failure after a clear stays a failure: the clear screen still due would pay the level.
    CancelInvoke("clearScreen");
    if (engine::AudioSource* music = bgMusic.get()) {
        music->Stop();
        music->clip = nullptr;
    }
    setControlsActive(false);
    SET_ACTIVE_OPTIONAL(gameOverDialogue, true);
    SET_TEXT_OPTIONAL(gameOverTime, levelTime);
    Wallet wallet(prefs());
    // For example, a level begun with 500 and charged 50 has "Score" 450, and "Cash" drops from
    // 500 to 450. A second call would write the same 450, so repeating it costs the player nothing
    // more.
    wallet.settleFailure();
    SET_TEXT_OPTIONAL(gameOverScore, std::to_string(wallet.score()));
}

// ---------------------------------------------------------------- level clear

void BackupGameControllerScript::LevelClear() {
    // Leaving isGamePlay stops the countdown in UpdateTime, so the clock cannot run out during the
    // wait before clearScreen.
    currentState = isLevelClear;
    StopEngineKit();
    if (prefs().getInt(keys::kMusic) == ON)
        if (engine::AudioSource* music = bgMusic.get()) music->PlayOneShot(winningSound);
    SET_ACTIVE_OPTIONAL(winningText, true);

    const int s = sceneIndex();
    // Beyond this level there is no next one to offer, so that button is hidden and the replay
    // button moves sideways to posx, keeping its height and depth.
    if (s > kLastLevelWithNext) {
        SET_ACTIVE_OPTIONAL(nextLevelButton, false);
        if (engine::GameObject* replay = sameLevelButton.get()) {
            engine::Vector3 at = replay->transform().localPosition;
            at.x = posx;
            replay->transform().setLocalPosition(at);
        }
    }
    const int mode = prefs().getInt(keys::kMode);
    // Each of the two modes has its own progress key; in any other mode the pointer is null and no
    // progress is saved.
    const char* progress = mode == keys::kModeAmateur ? keys::kLevelsClearedAmature
                           : mode == keys::kModePro   ? keys::kLevelsClearedPro
                                                      : nullptr;
    // Progress never goes down. Clearing scene 4 gives 5: a stored 3 becomes 5, a stored 5 is
    // rewritten as 5, and a stored 7 from later levels stays 7.
    if (progress && prefs().getInt(progress) <= s + 1) prefs().setInt(progress, s + 1);
    // The reward is paid in clearScreen, not here, which is why gameOver can still withdraw it by
    // cancelling this call.
    Invoke("clearScreen", 6);
    setControlsActive(false);
}

void BackupGameControllerScript::clearScreen() {
    const long long s = sceneIndex();
    if (s != 1) log().info("in Ad area clear level ");
    SET_ACTIVE_OPTIONAL(winningText, false);
    SET_ACTIVE_OPTIONAL(levelClearDialogue, true);
    SET_TEXT_OPTIONAL(levelClearTime, levelTime);
    // A reward that is not a number (a broken countdown) pays nothing.
    Wallet wallet(prefs());
    // Scene 3 with a gameScore of 42.7 pays 300 + 42 + 100 = 442. The sum is made in double so
    // that a NaN score survives up to wholeAmount, which turns it into 0. It is added to "Cash",
    // which charges against "Score" have not reduced.
    wallet.addCash(saturating::wholeAmount(100.0 * static_cast<double>(s) +
                                           std::floor(static_cast<double>(gameScore)) + 100.0));
    SET_TEXT_OPTIONAL(levelClearScore, std::to_string(wallet.cash()));
}

// ---------------------------------------------------------------- scene changes and the loading bar

void BackupGameControllerScript::startLoading(int index) {
    // A scene the build does not have would leave the player on the loading bar for good; the panel
    // stays up instead, so another choice is still possible.
    if (index < 0 || index >= static_cast<int>(engine().buildList().size())) {
        log().debug("BackupGameControllerScript: no scene " + std::to_string(index) + " in the build list");
        return;
    }
    // OnGUI draws the bar only in this state.
    currentState = isLoading;
    loadingProgress = engine().loadSceneAsync(index);
    StartCoroutine(showProgress());
}

engine::Routine BackupGameControllerScript::showProgress() {
    SET_ACTIVE_OPTIONAL(loadingBG, true);
    for (;;) {
        // A load that is null, finished or failed ends the loop, so the coroutine does not keep
        // waiting for a completion that cannot come.
        if (!loadingProgress || loadingProgress->isDone() || loadingProgress->failed()) {
            counter = 100;
            co_return;
        }
        // The bar is paced by frames and does not measure the load. From 0 it reaches 60 in 120
        // frames, needs about 400 more to reach 80 and about 2000 more to near 100, so a long load
        // still shows movement.
        if (counter < 60)
            counter += 0.5f;
        else if (counter < 80)
            counter += 0.05f;
        else if (counter < 100)
            counter += 0.01f;
        // Waiting for a frame and not for a time span lets the bar advance when a scene change
        // from the pause panel has left timeScale at 0.
        co_await engine::NextFrame{};
    }
}

void BackupGameControllerScript::OnGUI() {
    if (currentState != isLoading) return;
    const float w = static_cast<float>(engine().screen().width);
    const float h = static_cast<float>(engine().screen().height);
    // On a screen 1000 wide, a counter of 50 puts the truck's left edge at 500 with a width of
    // 100, and the blue strip covers 0 to 500. The black strip is drawn first because the other
    // two lie on top of it.
    const float p = counter / 100.0f;
    engine::Gui& gui = engine().gui();
    gui.drawTexture({0, 0.9f * h, w, 0.1f * h}, blackBG);
    gui.drawTexture({p * w, 0.9f * h, 0.1f * w, 0.1f * h}, truck);
    gui.drawTexture({0, 0.9f * h, p * w, 0.1f * h}, blueBG);
}
