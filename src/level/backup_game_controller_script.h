#pragma once
// The controller of an engine-vehicle level: the objective phase, the control-scheme panel (in every
// level, the scheme kept for this level only), a wait for the engine start, gameplay under a countdown
// from a built-in table, pause, level clear, game over, the indicator, light and sound buttons, the
// vehicle's shadows and a loading bar drawn in the immediate-mode GUI. Panels are switched by the
// operations themselves; nothing forces them every frame.
//
// Sources:
//   backup_game_controller_script.cpp   fields, registration, level start, per-frame work, timer, spawn
//   backup_game_controller_flow.cpp     control choice, engine start, pause, clear, failure, loading

#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio_clip.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace engine {
class AudioSource;
class CarController;
class GameObject;
class Text;
}  // namespace engine
class CarLightController;

class BackupGameControllerScript : public engine::Component {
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
    static constexpr int ON = 0;
    static constexpr int OFF = 1;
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
    int mins = 0, secs = 0;
    std::string levelTime;  ///< "mm:ss" of presentLevelTimer
    float gameScore = 0;    ///< ⌊presentLevelTimer × 10⌋
    GameState currentState = isObjective;
    engine::Ref<engine::GameObject> playerRef;     ///< the spawned vehicle; empty until instPlayer
    engine::Ref<CarLightController> playerLights;  ///< the spawned vehicle's light controller
    std::vector<engine::Ref<engine::GameObject>> truckArray;  ///< vehicle templates by "SelectedVehicle"
    bool isTrailer = false;
    engine::Ref<engine::GameObject> instPoint;  ///< spawn point
    engine::Ref<engine::GameObject> cameraObj;  ///< rig with the kit's chase camera and KitCamManager
    engine::Ref<engine::GameObject> shadow, trailerShadow;
    std::vector<engine::Ref<engine::GameObject>> controls;  ///< every driving control, engine button too
    std::vector<engine::Ref<engine::GameObject>> objectiveElements;  ///< destroyed when the phase ends
    engine::Ref<engine::GameObject> pauseDialogue, controlDialogue, levelClearDialogue, gameOverDialogue;
    engine::Ref<engine::Text> gameTime, gameScoreDisplay, pauseGameTime, levelClearTime, gameOverTime;
    engine::Ref<engine::Text> pauseScore, levelClearScore, gameOverScore;
    float posx = 220;  ///< local x of the replay button on the last levels
    int cutSceneSubsTime = 0;  ///< seconds of objective phase
    engine::Ref<engine::GameObject> winningText;
    engine::Ref<engine::GameObject> nextLevelButton, sameLevelButton;
    int engineButton = 0;   ///< index in controls of the engine button
    int typeOfControl = 0;  ///< this level's scheme: 0 buttons, 1 steering wheel, 2 tilt
    engine::Ref<engine::AudioSource> bgMusic;
    engine::AudioClipRef winningSound, instructions;
    engine::AudioClipRef tempClip;  ///< the gameplay music, taken from bgMusic at level start
    engine::Ref<engine::GameObject> loadingBG;
    std::string truck, blackBG, blueBG;  ///< loading bar textures: vehicle icon, strip, fill
    std::shared_ptr<engine::AsyncOperation> loadingProgress;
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
    void levelClearMenu(int action);
    void gameOverMenu(int action);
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
    void PlayMusic();
    void clearScreen();
    void instPlayer(int index);
    void switchToPlayMode();
    void SetKitCamera();
    void SetControls();
    void UIKitControls();
    void StopEngineKit();
    engine::Routine showProgress();

private:
    int sceneIndex() const;
    engine::CarController* playerCar() const;
    CarLightController* lights();
    void refreshTime();
    void setControlsActive(bool on);
    void startLoading(int index);
};
