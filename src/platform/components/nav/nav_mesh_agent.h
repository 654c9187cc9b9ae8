#pragma once
// A navigation agent: moves its object to a destination, speeding up at `acceleration` to at most
// `speed`, turning its heading at `angularSpeed` and braking so that it comes to rest within
// `stoppingDistance` of the destination.
//
// On a scene with a navigation mesh (NavWorld) the agent follows the shortest path over the mesh and
// steers around the other agents of the crowd; its object stands on the mesh (plus `baseOffset`).
// A destination off the mesh, or one that cannot be reached, becomes the nearest reachable point, and
// the agent says so once in the log. Without a mesh the path is the straight line to the destination
// on the ground plane (x and z; the height is kept).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/speed_setting_source.h"

namespace engine {

class NavMeshAgent : public Component, public SpeedSettingSource {
public:
    NavMeshAgent() = default;
    /// A copy has the settings and destination but is not in any crowd yet.
    NavMeshAgent(const NavMeshAgent& other);
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;

    float speed = 3.5f;          ///< top speed, metres per second
    float acceleration = 8;      ///< metres per second squared, for speeding up and braking
    float angularSpeed = 120;    ///< degrees per second the heading turns
    float stoppingDistance = 0;  ///< metres from the destination at which the agent stops
    float radius = 0.5f;         ///< how much room the agent takes among the others
    float height = 2;            ///< the agent's height
    float baseOffset = 0;        ///< height of the object's origin above the mesh

    /// Sends the agent toward `target`.
    void SetDestination(const Vector3& target);
    /// Where the agent was sent (as asked).
    Vector3 destination() const { return destination_; }
    /// Where it is really going: the destination, or the nearest reachable point to it.
    Vector3 steeringTarget() const { return target_; }
    bool hasPath() const { return hasPath_; }
    /// Distance along the path to the destination; 0 while there is none.
    float remainingDistance() const;
    /// Corners of the path from the object to the destination (the straight line without a mesh).
    std::vector<Vector3> path() const;
    /// World velocity of the last frame's move.
    Vector3 velocity() const { return velocity_; }
    /// True once the agent stands on a navigation mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Halts at once and forgets the destination.
    void ResetPath();

    float speedSetting() const override { return speed; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class NavWorld;
    void driveStraight();  // the ground-plane motion without a mesh

    Vector3 destination_;
    Vector3 target_;
    Vector3 velocity_;
    Vector3 placed_;  // where the crowd last put the object, to notice moves from gameplay
    std::vector<Vector3> planned_;  // the path found when the destination was set
    float currentSpeed_ = 0;
    bool hasPath_ = false;
    bool targetSent_ = false;   // the crowd has this destination
    bool offMeshLogged_ = false;
    bool stopped_ = false;      // within the stopping distance: braking to rest
    bool lostLogged_ = false;
    int crowdIndex_ = -1;
};

}  // namespace engine
