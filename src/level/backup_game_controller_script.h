#pragma once
// The controller of an engine-vehicle level: the objective phase, the control-scheme panel (in every
// level, the scheme kept for this level only), a wait for the engine start, gameplay under a countdown
// from a built-in table, pause, level clear, game over, the indicator, light and sound buttons, the
// vehicle's shadows and a loading bar drawn in the immediate-mode GUI. Panels are switched by the
// operations themselves; nothing forces them every frame.
//
// The panels, labels, controls and sources are optional: a level (or a test level) may leave any of
// them out, and the operation goes on without it (one debug line, the OPTIONAL guards of guard.h).
//
// Sources:
//   backup_game_controller_script.cpp   fields, registration, level start, per-frame work, timer, spawn
//   backup_game_controller_flow.cpp     control choice, engine start, pause, clear, failure, loading

#include <memory>
#include <string>
#include <vector>

#include "level/level_controller_base.h"
#include "platform/services/audio_clip.h"
#include "platform/engine/routine.h"

namespace engine {
class AudioSource;
class CarController;
class GameObject;
class Text;
}  // namespace engine
class CarLightController;

class BackupGameControllerScript : public LevelControllerBase {
public:
    /// The fixed int type keeps any stored number a valid value.
    enum GameState : int {
        isObjective = 0,
        isControlSelection = 1,
        isWaitForStart = 2,
        isGamePlay = 3,
        isPause = 4,
        isLevelClear = 5,
        isGameOver = 6,
        isLoading = 7,
    };
    /// Entries of gameTimer: amateur mode reads entry s, pro mode entry s + 15 (s the scene index).
    static constexpr int kTimerEntries = 31;
    static constexpr int kProTimerOffset = 15;
    /// Scene indices above this have no next level: the clear panel offers replay only.
    static constexpr int kLastLevelWithNext = 14;
    static constexpr const char* kEngineButtonName = "Engine ON/OFF";

    // ---- fields, in declaration order ----
    std::vector<int> gameTimer{300, 300, 360, 360, 340, 340, 200, 280, 200, 320, 300, 240, 300, 300, 300, 300,
                               180, 120, 240, 220, 260, 140, 240, 200, 300, 300, 240, 300, 300, 300, 300};
    float presentLevelTimer = 0;  ///< remaining seconds of the level
    GameState currentState = isObjective;
    bool isTrailer = false;
    engine::Ref<engine::GameObject> shadow, trailerShadow;
    float posx = 220;  ///< local x of the replay button on the last levels
    engine::Ref<engine::GameObject> winningText;
    engine::Ref<engine::GameObject> nextLevelButton, sameLevelButton;
    int engineButton = 0;   ///< index in controls of the engine button
    int typeOfControl = 0;  ///< this level's scheme: 0 buttons, 1 steering wheel, 2 tilt
    engine::AudioClipRef instructions;
    std::string truck, blackBG, blueBG;  ///< loading bar textures: vehicle icon, strip, fill
    engine::Ref<engine::GameObject> fences;  ///< active in pro mode only
    float counter = 0;  ///< loading-bar progress, 0..100

    // ---- lifecycle ----
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // ---- buttons ----
    void selectControls(int controlsType);
    void skipCutScene();
    void toggleEngine();
    void pauseGame();
    void pauseElements(int action);
    void leftInd();
    void rightInd();
    void doubleInd();
    void frontLights();
    void playSound(int soundToPlay);

    // ---- goal and hazards ----
    void LevelClear();
    void gameOver();

    // ---- invoked by name and steps of the flow ----
    void UpdateTime();
    void controlSelectionFunction();
    void clearScreen();
    void instPlayer(int index);
    void switchToPlayMode();
    void SetKitCamera();
    void SetControls();
    void UIKitControls();
    void StopEngineKit();
    engine::Routine showProgress();

private:
    engine::CarController* playerCar() const;
    CarLightController* lights();
    void refreshTime();
    void setControlsActive(bool on);
    void startLoading(int index) override;
};
