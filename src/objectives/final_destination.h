#pragma once
// The parking goal: the rider rides into the zone (backwards where the level asks for reverse parking)
// and stays 1.7 s without leaving; then the zone switches itself off and the level is cleared.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class GameControllerScript;
class BackupGameControllerScript;

class FinalDestination : public engine::Component {
public:
    /// Seconds the rider must stay inside.
    static constexpr float kHoldSeconds = 1.7f;
    /// Widest accepted angle, in degrees, between the rider's heading and the zone's backward axis.
    static constexpr float kReverseAngle = 45.0f;

    engine::Ref<engine::GameObject> parkingSign;  ///< shown while the rider waits (checked every second)
    bool reverseParking = false;                  ///< only an entry facing against the zone's forward counts
    bool startTimer = false;                      ///< an accepted rider is inside; the hold runs
    float timer = 0;                              ///< seconds held since the accepted entry
    std::vector<engine::Ref<engine::GameObject>> upDownCubes;  ///< markers hidden once the rider waits
    std::string desiredTag;                       ///< tag of the rider's colliders
    engine::Ref<GameControllerScript> gameManagerScript;  ///< receives LevelClear
    /// On an engine-vehicle level, its controller receives LevelClear instead (used when
    /// gameManagerScript is empty).
    engine::Ref<BackupGameControllerScript> carLevelScript;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// The sign update, every second from 5 s after Start.
    void CheckParking();

    /// The angle tested at entry: between the zone's backward axis and `heading`, 0..180 degrees,
    /// measured to a ten-thousandth of a degree so that a heading set to exactly 45° reads 45.
    static float entryAngle(const engine::Vector3& zoneForward, const engine::Vector3& heading);

};
