#pragma once
// A navigation agent: moves its object toward a destination on the ground plane (x and z; the height
// is kept), speeding up at `acceleration` to at most `speed`, turning its heading at `angularSpeed`
// and braking so that it comes to rest within `stoppingDistance` of the destination.
//
// There is no navigation mesh yet: the path is the straight line to the destination.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/speed_setting_source.h"

namespace engine {

class NavMeshAgent : public Component, public SpeedSettingSource {
public:
    float speed = 3.5f;          ///< top speed, metres per second
    float acceleration = 8;      ///< metres per second squared, for speeding up and braking
    float angularSpeed = 120;    ///< degrees per second the heading turns
    float stoppingDistance = 0;  ///< metres from the destination at which the agent stops

    /// Sends the agent toward `target`.
    void SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    /// Ground-plane distance from the object to its destination; 0 while it has none.
    float remainingDistance() const;
    /// World velocity of the last frame's move.
    Vector3 velocity() const { return velocity_; }
    /// Halts at once and forgets the destination.
    void ResetPath();

    float speedSetting() const override { return speed; }

    void Update() override;

private:
    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0;
    bool hasPath_ = false;
};

}  // namespace engine
