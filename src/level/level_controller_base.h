#pragma once
// What the two level controllers share (GameControllerScript for bike levels,
// BackupGameControllerScript for engine-vehicle levels): the fields a level's scene sets alike on
// both (clock readout, the vehicle and its spawn, the panels and texts of pause, clear and game over,
// music, loading), the readout of the clock, the gameplay music and the scene choices of the clear and
// game-over panels. Each controller keeps its own states, its own way of switching panels and its own
// loading; the field and operation names are the same on both.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio_clip.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class CarLightController;

class LevelControllerBase : public engine::Component {
public:
    /// The two values of the "Sound" and "Music" settings.
    static constexpr int ON = 0;
    static constexpr int OFF = 1;

    int mins = 0, secs = 0;  ///< the clock's whole minutes and seconds
    std::string levelTime;   ///< the clock as "mm:ss"
    float gameScore = 0;     ///< whole tenths of a second left: the time part of the reward
    engine::Ref<engine::GameObject> playerRef;     ///< the spawned vehicle; empty until instPlayer
    engine::Ref<CarLightController> playerLights;  ///< the spawned vehicle's light controller, if any
    std::vector<engine::Ref<engine::GameObject>> truckArray;  ///< vehicle templates by "SelectedVehicle"
    engine::Ref<engine::GameObject> instPoint;  ///< spawn point
    engine::Ref<engine::GameObject> cameraObj;  ///< the camera rig that follows the vehicle
    int cutSceneSubsTime = 0;                   ///< seconds of objective phase
    std::vector<engine::Ref<engine::GameObject>> controls;           ///< the on-screen driving controls
    std::vector<engine::Ref<engine::GameObject>> objectiveElements;  ///< what the objective phase shows
    engine::Ref<engine::GameObject> controlDialogue, pauseDialogue, levelClearDialogue, gameOverDialogue;
    engine::Ref<engine::Text> gameTime, gameScoreDisplay;
    engine::Ref<engine::Text> pauseGameTime, levelClearTime, gameOverTime;
    engine::Ref<engine::Text> pauseScore, levelClearScore, gameOverScore;
    engine::Ref<engine::AudioSource> bgMusic;
    engine::AudioClipRef winningSound;
    engine::AudioClipRef tempClip;  ///< the gameplay track PlayMusic starts
    engine::Ref<engine::GameObject> loadingBG;
    std::shared_ptr<engine::AsyncOperation> loadingProgress;  ///< the load started by the last scene change

    /// The time texts' "{0:00}:{1:00}": each part at least two digits ("01:30", "60:00", "00:-05").
    static std::string formatTime(int minutes, int seconds);

    /// Starts the gameplay track on bgMusic, looping, unless "Music" is off.
    void PlayMusic();
    /// The clear panel's buttons: 0 the menu, 1 this level again, 2 the next level; others do nothing.
    void levelClearMenu(int action);
    /// The game-over panel's buttons: 0 the menu, 1 this level again; others do nothing.
    void gameOverMenu(int action);

protected:
    int sceneIndex() const;
    /// mins, secs, levelTime and gameScore from the seconds left on the clock.
    void readClock(float secondsLeft);
    /// The first step of instPlayer in both controllers: copies template `index` of truckArray at the
    /// spawn point and keeps it in playerRef and its light controller in playerLights. Null (with a
    /// debug line) when the index, the template or the spawn point is missing.
    engine::GameObject* spawnVehicle(int index);
    /// Loads scene `index` behind the controller's loading screen (a scene outside the build is refused).
    virtual void startLoading(int index) = 0;
};
