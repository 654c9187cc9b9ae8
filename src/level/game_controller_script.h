#pragma once
// The controller of a bike level, on the object tagged "GameController": the objective phase with its
// intro camera, the control-scheme choice of the first level, gameplay under a countdown, the pause
// panel, the level clear and the game over with their panels, the money of the level, the bike spawn
// with camera and HUD binding, the double reward and the rating prompt.
//
// The panels, labels, controls and sources are optional: a level (or a test level) may leave any of
// them out, and the operation goes on without it (one debug line, the OPTIONAL guards of guard.h).
//
// Sources:
//   game_controller_script.cpp   fields, registration, level start, per-frame work, timer, background
//   game_controller_flow.cpp     pause, resume, clear, failure, panels' buttons, scene loads, music
//   game_controller_spawn.cpp    bike spawn, camera binding, control schemes, light and sound buttons
//   game_controller_rewards.cpp  double reward, notices, rating, store pages

#include <memory>
#include <string>
#include <vector>

#include "level/level_controller_base.h"
#include "platform/services/audio_clip.h"
#include "platform/engine/engine_fwd.h"
#include "platform/engine/routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine
class CarLightController;

class GameControllerScript : public LevelControllerBase {
public:
    /// One value per state; each state shows one panel. The fixed int type keeps any stored number a
    /// valid value (a scene's out-of-range state then shows no panel instead of being undefined).
    enum GameState : int {
        isObjective = 0,
        isControlSelection = 1,
        isGamePlay = 2,
        isPause = 3,
        isLevelClear = 4,
        isGameOver = 5,
        isLoading = 6,
    };

    // ---- fields, in the order the level sets them ----
    float skyboxSpeedMultiplier = 1.2f;  ///< degrees of sky rotation per second of game clock
    int gameTimer = 0;                   ///< pro-mode countdown of this level, whole seconds
    /// A double reward was asked for and not yet granted (the ad service reads and clears it).
    static bool isDoubleReward;
    /// Remaining seconds of the running level.
    static float presentLevelTimer;
    engine::Ref<engine::GameObject> noInternetConnection, rewardFailedCanvas, rewardUnavailibleCanvas;
    engine::MaterialRef skyboxMaterial;  ///< the pro-mode sky
    bool IsAlreadyPaused = false;        ///< paused: the time scale is held at 0 every frame
    GameState currentState = isObjective;
    engine::Ref<engine::GameObject> cutSceneCamera;
    engine::Ref<engine::GameObject> rewardbutton, NoInternetConnection;
    engine::Ref<engine::GameObject> beforeENVPanel;
    engine::Ref<engine::GameObject> objectiveDialogue, gameplayDialogue, loadingDialogue;
    engine::Ref<engine::GameObject> grantedcanvass, rateUsCanvas;
    engine::Ref<engine::GameObject> buttonControls, steeringControls, tiltControls;
    int soundStatus = 0, musicStatus = 0;
    std::vector<engine::Ref<engine::GameObject>> Sound, Music;  ///< element 1 of each is the indicator
    engine::Ref<engine::Text> speed, gear;
    engine::Ref<engine::Image> needle;
    int crashesThreshold = 0;  ///< crashes answered by a reset before the next one fails the level
    engine::Ref<engine::Image> lifeBarFill;

    // ---- lifecycle ----
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    // ---- timer, states, panels ----
    void UpdateTime();
    void SwitchStates();
    void pauseGame();
    void pauseElements(int action);
    void switchToPlayMode();
    void SwitchToPlay();
    void gameOver();
    void LevelClear();
    void clearScreen();
    void OffBeforeENVPanel();
    engine::Routine showProgress();

    // ---- bike, camera and controls ----
    void instPlayer(int index);
    void SetCamera();
    void SetControls();
    void ToggleControlElements(int on);
    void controlSelectionFunction();
    void selectControls(int controlsType);
    void selectControlsInPause(int TypeOfControls);
    void GameplayButtons(int action);
    void playSound(int soundToPlay);

    // ---- rewards, notices, rating ----
    void DoubleReward();
    void RateUsFunc();
    void MoreGamesLink();
    bool InternetStatus();
    void RewardVideo();
    void RewardAdButton();
    void RewardFailed();
    void RewardUnavailibe();
    void OffInternetStatus();
    void disableNoInternetCanvas();

    /// Store pages opened by the rating prompt and the more-games button.
    static constexpr const char* kStorePageUrl = "https://play.google.com/store/apps/details?id=com.kickstand.bikestunts";
    static constexpr const char* kPublisherPageUrl = "https://play.google.com/store/apps/developer?id=Kickstand+Games";

private:
    // Set by the failure and never cleared: a failed level is neither cleared nor paid until a new
    // level loads (a new controller). The time scale cannot guard this, since coming back from the
    // failure interstitial unfreezes the level.
    bool levelFailed = false;

    void refreshTime();
    void refreshLifeBar();
    void grantDoubleReward();
    void startLoading(int index) override;
    std::string shownTime() const;  // levelTime, or "UNLIMITED" in amateur mode
};
