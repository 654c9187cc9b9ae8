// GameControllerScript: the bike spawn, the camera and HUD binding, the control schemes and the light
// and sound buttons.

#include "cameras/camera_set_player.h"
#include "core/pref_keys.h"
#include "level/game_controller_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "platform/components/kits/bike_camera.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/kits/car_light_controller.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "vehicle/bike_gui.h"

namespace {
// These numbers are the stored form of the choice: selectControls and selectControlsInPause save
// their argument as it comes, and SetControls and ToggleControlElements compare the saved number
// with these. Renumbering would change the meaning of choices already saved. The range check in
// ToggleControlElements also needs buttons to stay the lowest value and steering the highest, with
// no gap.
constexpr int kSchemeButtons = 0;
constexpr int kSchemeTilt = 1;
constexpr int kSchemeSteering = 2;
}  // namespace

// ---------------------------------------------------------------- spawn and camera

void GameControllerScript::instPlayer(int index) {
    // Has to come first: it fills playerRef and playerLights, which SetCamera, SetControls and the
    // light buttons read. With no bike, the HUD and the camera are left as they were.
    engine::GameObject* bike = spawnVehicle(index);
    if (!bike) return;

    // Handed over before the bike's first frame, so BikeGUI makes no tag lookups.
    if (BikeGUI* gui = bike->getComponentInChildren<BikeGUI>(true)) {
        gui->GearText = gear;
        gui->speedText = speed;
        gui->tachometerNeedle = needle;
    } else {
        log().debug("GameControllerScript: the bike has no BikeGUI");
    }
    SET_ACTIVE_OPTIONAL(cameraObj, true);
    SetCamera();
}

// Works from cameraObj and playerRef, so it needs a spawned bike. The target is set before the
// anchors are looked up, which means a bike without a CameraSetPlayer is still followed, only
// without its rider and its three views.
void GameControllerScript::SetCamera() {
    engine::GameObject* rig = cameraObj.get();
    BikeCamera* cam = rig ? rig->getComponentInChildren<BikeCamera>(true) : nullptr;
    engine::GameObject* bike = playerRef.get();
    if (!cam || !bike) {
        log().debug("GameControllerScript: camera binding needs the camera rig and a spawned bike");
        return;
    }
    cam->target = bike;
    CameraSetPlayer* anchors = bike->getComponentInChildren<CameraSetPlayer>(true);
    if (!anchors) {
        log().debug("GameControllerScript: the bike has no CameraSetPlayer");
        return;
    }
    cam->biker = anchors->PlayerBiker;
    // Only ever grows the list: a scene with one view gets three slots, while one with five keeps
    // its elements 3 and 4 untouched.
    if (cam->cameraSwitchView.size() < 3) cam->cameraSwitchView.resize(3);
    cam->cameraSwitchView[0] = anchors->View1;
    cam->cameraSwitchView[1] = anchors->View2;
    cam->cameraSwitchView[2] = anchors->View3;
}

// ---------------------------------------------------------------- control schemes

void GameControllerScript::SetControls() {
    engine::GameObject* bike = playerRef.get();
    BikeController* controller = bike ? bike->getComponentInChildren<BikeController>(true) : nullptr;
    if (!controller) {
        log().debug("GameControllerScript: no bike controller to hand the controls to");
        return;
    }
    // Only buttons and tilt set a mode here; with any other stored number the controller keeps the
    // mode it already had.
    const int scheme = prefs().getInt(keys::kTypeOfControl);
    if (scheme == kSchemeButtons)
        controller->controlMode = BikeController::kSimple;
    else if (scheme == kSchemeTilt)
        controller->controlMode = BikeController::kTilt;
}

// 1 shows the controls of the stored scheme, any other value hides them all. When showing, each
// scheme's panel is set to the result of a comparison, so the panels of the other two schemes go
// off in the same pass.
void GameControllerScript::ToggleControlElements(int on) {
    if (on == 1) {
        const int scheme = prefs().getInt(keys::kTypeOfControl);
        // Checked before anything is switched: a stored 3 is logged and leaves the screen exactly
        // as it was.
        if (scheme < kSchemeButtons || scheme > kSchemeSteering) {
            log().info("Problem in the ShowControlElements Funtion");
            return;
        }
        SET_ACTIVE_OPTIONAL(buttonControls, scheme == kSchemeButtons);
        SET_ACTIVE_OPTIONAL(tiltControls, scheme == kSchemeTilt);
        SET_ACTIVE_OPTIONAL(steeringControls, scheme == kSchemeSteering);
        SET_ACTIVE_ALL_OPTIONAL(controls, true);
        return;
    }
    SET_ACTIVE_ALL_OPTIONAL(controls, false);
    SET_ACTIVE_OPTIONAL(buttonControls, false);
    SET_ACTIVE_OPTIONAL(tiltControls, false);
    SET_ACTIVE_OPTIONAL(steeringControls, false);
}

// Ends the objective phase. Both branches move currentState away from isObjective, so a second
// call, for example from button 0 of GameplayButtons, only switches the intro camera off again.
void GameControllerScript::controlSelectionFunction() {
    SET_ACTIVE_OPTIONAL(cutSceneCamera, false);
    if (currentState != isObjective) return;
    SET_ACTIVE_ALL_OPTIONAL(objectiveElements, false);
    // Only the scene kControlSchemeScene stops to ask for a scheme. Elsewhere the stored one is
    // applied at once and play begins.
    if (sceneIndex() != keys::kControlSchemeScene) {
        SET_ACTIVE_OPTIONAL(controlDialogue, false);
        ToggleControlElements(1);
        currentState = isGamePlay;
        SetControls();
        // The operation is found by its name as text, so renaming PlayMusic means changing this
        // string too.
        Invoke("PlayMusic", 2);
    } else {
        SET_ACTIVE_OPTIONAL(controlDialogue, true);
        currentState = isControlSelection;
    }
}

// The choice is stored before play begins, so code that reads the key from then on finds the new
// scheme.
void GameControllerScript::selectControls(int controlsType) {
    prefs().setInt(keys::kTypeOfControl, controlsType);
    switchToPlayMode();
}

void GameControllerScript::selectControlsInPause(int TypeOfControls) {
    prefs().setInt(keys::kTypeOfControl, TypeOfControls);
    SwitchToPlay();
}

// ---------------------------------------------------------------- lights and sounds

void GameControllerScript::GameplayButtons(int action) {
    if (action == 0) {
        controlSelectionFunction();
        return;
    }
    // Unknown numbers are dropped before the light controller is looked up, so they leave no log
    // line.
    if (action < 1 || action > 3) return;
    CarLightController* lights = playerLights.get();
    if (!lights) {
        log().debug("GameControllerScript: the bike has no light controller");
        return;
    }
    if (action == 1) lights->leftIndicatorOn();
    if (action == 2) lights->rightIndicatorOn();
    if (action == 3) lights->bothIndicators();
}

// The number is checked before the light controller, so a wrong entry is reported as such even on
// a bike that has no lights.
void GameControllerScript::playSound(int soundToPlay) {
    if (soundToPlay < 0 || soundToPlay > 4) {
        log().info("Wrong entry in playSound");
        return;
    }
    CarLightController* lights = playerLights.get();
    if (!lights) {
        log().debug("GameControllerScript: the bike has no light controller");
        return;
    }
    switch (soundToPlay) {
    case 0: lights->reverseSound(); break;
    case 1: lights->brakeSound(); break;
    case 2: lights->wiperSound(); break;
    case 3: lights->horn(); break;
    case 4: lights->radioChatter(); break;
    }
}
